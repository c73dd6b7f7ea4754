/*
 * Loads the predefined notes of one question, shows them in a list and keeps a running count of
 * the chosen ones. Setting a question id queries the database, wraps the rows in shared pointers
 * and marks as selected those that carry a stored sequence. The list receives its rows in the
 * commit pass, while the count is announced at once, on loading and on a toggle. The SQL getters
 * pass the current id and the rows to the statement builder.
 */
#include "answers/widgets/QTXPredefinedNotesComp.h"

#include "answers/widgets/PAPreDefNotedRenderer.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/AuditMasterSql.h"
#include "database/Database.h"
#include "platform/events/EventTarget.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

QTXPredefinedNotesComp::QTXPredefinedNotesComp(
    Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_statements(clock, userName)
    , m_commit(this, [this] { commitProperties(); })
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list = new QTXVerticalList(this);
    m_list->setObjectName(u"notesList"_s);
    m_list->setDisableHScroll(true);
    m_list->setItemRenderer([this] {
        auto *row = new PAPreDefNotedRenderer;
        connect(row, &PAPreDefNotedRenderer::toggled, this, &QTXPredefinedNotesComp::rowToggled);
        return row;
    });
    column->addWidget(m_list);
}

void QTXPredefinedNotesComp::setQSectionID(const QString &id)
{
    // An empty id leaves the current question and its notes in place. A repeated id is not
    // filtered out and loads the notes afresh.
    if (id.isEmpty())
        return;
    m_qSectionID = id;
    EventTarget::announceChange(this, u"qSectionID"_s);
    loadNotes();
}

QList<QVariantMap> QTXPredefinedNotesComp::noteItems() const
{
    // The maps are copied, so a caller who edits the result leaves the shared rows alone.
    QList<QVariantMap> rows;
    for (const SharedNoteRow &note : m_notes)
        rows.append(*note);
    return rows;
}

void QTXPredefinedNotesComp::setNoteItems(const QList<QVariantMap> &rows)
{
    m_notes.clear();
    for (const QVariantMap &row : rows)
        m_notes.append(std::make_shared<QVariantMap>(row));
    m_notesDirty = true;
    EventTarget::announceChange(this, u"noteItems"_s);
    m_commit.invalidate();
}

void QTXPredefinedNotesComp::setNumSelectedPN(int count)
{
    m_numSelectedPN = count;
    // Announced on every setting, the same value included: the host's header follows each.
    Event changed(QString(NUM_SELECTED_PN_CHANGE), true);
    EventTarget::dispatchEvent(this, changed);
}

void QTXPredefinedNotesComp::loadNotes()
{
    const QList<QVariantMap> rows
        = m_db.executeQuery(AuditMasterSql::QUERY_PREDEFINED_NOTES, {u":parameter"_s}, {m_qSectionID})
              .toMaps();
    setNoteItems(rows);
    if (rows.isEmpty())
        return;
    // The count restarts at 0 and is announced at each step: three rows, two of them stored,
    // announce 0, 1 and 2.
    setNumSelectedPN(0);
    for (const SharedNoteRow &note : m_notes) {
        const bool stored = !note->value(u"AUSQ_SEQ"_s).toString().isEmpty();
        // The flag goes into the shared map, so the list sees it through its own pointer to the
        // same row.
        note->insert(QString(PredefinedNoteStatements::IS_SELECTED), stored);
        if (stored)
            setNumSelectedPN(m_numSelectedPN + 1);
    }
}

void QTXPredefinedNotesComp::commitProperties()
{
    if (!m_notesDirty)
        return;
    m_notesDirty = false;
    QVariantList items;
    for (const SharedNoteRow &note : m_notes)
        items.append(QVariant::fromValue(note));
    m_list->setDataProvider(items);
}

void QTXPredefinedNotesComp::rowToggled(bool selected)
{
    // The count moves before the event goes out, so a listener that reads numSelectedPN() gets the
    // new number.
    setNumSelectedPN(m_numSelectedPN + (selected ? 1 : -1));
    Event count(QString(UPDATE_PN_COUNT), true);
    EventTarget::dispatchEvent(this, count);
}

std::optional<QList<SqlStatement>> QTXPredefinedNotesComp::getNoteSQLStatements() const
{
    return m_statements.getNoteSQLStatements(m_qSectionID, noteItems());
}

QList<SqlStatement> QTXPredefinedNotesComp::getSQLStatement(const QVariantMap &row) const
{
    return m_statements.getSQLStatement(m_qSectionID, row);
}

} // namespace qtx

#include "moc_QTXPredefinedNotesComp.cpp"
