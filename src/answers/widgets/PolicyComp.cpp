/*
 * Reads the policies of one question from the database and stacks them as wrapped labels. setQID()
 * asks the commit scheduler for a load, while a resize loads directly; both end in loadPolicies().
 * The m_shown flag stops a further load from rebuilding blocks that are already up, and a resize
 * clears it because the blocks have fixed widths. After destroy() the pane stays empty and later
 * loads return at once.
 */
#include "answers/widgets/PolicyComp.h"

#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/ui/StyleRegistry.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

PolicyComp::PolicyComp(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_commit(this, [this] { loadPolicies(); })
{
    m_scale = StyleRegistry::instance().scaleFactor();
    m_stack = new QWidget(this);
    m_stack->setObjectName(u"policyStack"_s);
    m_column = new QVBoxLayout(m_stack);
    const int inset = qRound(10 * m_scale);
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(inset);
    m_column->setSizeConstraint(QLayout::SetMinAndMaxSize);
}

void PolicyComp::setQID(const QString &id)
{
    if (id.isEmpty())
        return;
    m_qID = id;
    EventTarget::announceChange(this, u"policyText"_s);
    m_commit.invalidate();
}

int PolicyComp::blockWidth() const
{
    // The host makes the pane 30 narrower than the application; the blocks
    // keep to the pane within the stack's insets, so no line is cut off.
    const int wanted = AuditConstants::APP_WIDTH() - qRound(30 * m_scale);
    // With scale 1, an application width of 1000 and a pane of 600, wanted is 970 and room is 580,
    // so 580 is used. A pane with no usable width yet has no positive room and falls back to
    // wanted.
    const int room = width() - 2 * qRound(10 * m_scale);
    return qMax(1, room > 0 ? qMin(wanted, room) : wanted);
}

void PolicyComp::loadPolicies()
{
    if (m_destroyed || m_qID.isEmpty())
        return;
    ++m_loads;
    const QList<QVariantMap> rows
        = m_db.executeQuery(AuditMasterSql::QUERY_POLICIES, {u":question_id"_s}, {m_qID}).toMaps();
    if (rows.isEmpty() || m_shown)
        return;
    // Deleting a label also takes it out of the column layout, so the new blocks start in an empty
    // column.
    qDeleteAll(m_blocks);
    m_blocks.clear();
    const int width = blockWidth();
    for (const QVariantMap &row : rows) {
        auto *block = new QLabel(m_stack);
        block->setTextFormat(Qt::PlainText);
        block->setWordWrap(true);
        block->setTextInteractionFlags(Qt::NoTextInteraction);
        StyleRegistry::instance().applyTextStyle(block, u"text14Normal"_s);
        block->setText(row.value(u"POLICY_TEXT"_s).toString());
        block->setFixedWidth(width);
        // The stack lays out at its own, wider width; the block keeps the
        // height its own width needs, so no line is cut off below.
        block->setMinimumHeight(block->heightForWidth(width));
        m_column->addWidget(block);
        m_blocks.append(block);
    }
    m_shown = true;
    // The stack is sized first, since its height becomes the minimum height of the pane.
    m_stack->adjustSize();
    setMinimumHeight(m_stack->height());
}

void PolicyComp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_destroyed)
        return;
    m_stack->setFixedWidth(qMax(AuditConstants::APP_WIDTH(), width()));
    m_shown = false;
    loadPolicies();
}

void PolicyComp::destroy()
{
    // Set first, because a pending load or a later resize would otherwise use the stack and column
    // pointers cleared below.
    m_destroyed = true;
    // The blocks go before their parent: deleting the stack first would delete them too and leave
    // dangling pointers in m_blocks.
    qDeleteAll(m_blocks);
    m_blocks.clear();
    delete m_stack;
    m_stack = nullptr;
    m_column = nullptr;
    setMinimumHeight(0);
}

} // namespace qtx

#include "moc_PolicyComp.cpp"
