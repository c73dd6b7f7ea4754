/*
 * Gives a derived form its two groups, the helpers that fill them and the query built from them. A
 * derived constructor adds its criteria through addText, addDropDown and addCriterion; criteria()
 * later finds them again by walking the groups, so no separate list has to be kept in step.
 * generateQueryLogic() stores text, parameter names and values together, and the getters read that
 * stored result, so it has to run before them. Picks in the drop-downs reach the derived form
 * through one listener and onDropDownItemSelected.
 */
#include "search/widgets/HomeSearchForm.h"

#include "controls/ISearchComponent.h"
#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "database/Database.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"

#include <QBoxLayout>

namespace qtx {

using namespace Qt::StringLiterals;

HomeSearchForm::HomeSearchForm(Database &db, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
{
    // Read once and kept for the form's life; resizeView() reads the width anew but goes on using
    // this scale.
    m_scale = AuditConstants::APP_SCALE_FACTOR();
    if (m_scale <= 0)
        m_scale = 1;
    m_groups = new QBoxLayout(QBoxLayout::LeftToRight, this);
    const int margin = qRound(20 * m_scale);
    m_groups->setContentsMargins(margin, margin, margin, margin);
    for (QWidget **group : {&m_vla, &m_vlb}) {
        *group = new QWidget(this);
        auto *column = new QVBoxLayout(*group);
        column->setContentsMargins(0, 0, 0, 0);
        column->setAlignment(Qt::AlignTop);
        m_groups->addWidget(*group, 1, Qt::AlignTop);
    }
    m_vla->setObjectName(u"vla"_s);
    m_vlb->setObjectName(u"vlb"_s);
    // One listener on the form serves its drop-downs; the event's target tells the derived form
    // which of them was picked.
    EventTarget::addEventListener(this, QString(MobileDropDownEvent::ITEM_SELECTED), this, [this](Event &e) {
        onDropDownItemSelected(e.target(), int(static_cast<MobileDropDownEvent &>(e).selectedIndex));
    });
    // Has to come after the loop above, because it sets the spacing of both groups' layouts.
    resizeView();
}

QString HomeSearchForm::text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}

QList<ISearchComponent *> HomeSearchForm::criteria() const
{
    QList<ISearchComponent *> found;
    // Only direct children are looked at, so a criterion nested inside another one is not
    // collected on its own. Within a group the children come in the order they were added, which
    // therefore decides the order of the conditions. Children that are not criteria are passed
    // over.
    for (QWidget *group : {m_vla, m_vlb})
        for (QWidget *child : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (auto *criterion = dynamic_cast<ISearchComponent *>(child))
                found.append(criterion);
    return found;
}

QString HomeSearchForm::generateQueryLogic()
{
    m_query = SearchQueryAssembler::assemble(queryBaseWhere, criteria());
    return m_query.text;
}

std::optional<QStringList> HomeSearchForm::getParamNames() const
{
    // A query without parameters gives no value at all rather than an empty list; getParamValues()
    // does the same.
    return m_query.names.isEmpty() ? std::nullopt : std::optional(m_query.names);
}

std::optional<QVariantList> HomeSearchForm::getParamValues() const
{
    return m_query.values.isEmpty() ? std::nullopt : std::optional(m_query.values);
}

void HomeSearchForm::clearSearch()
{
    for (ISearchComponent *criterion : criteria())
        criterion->clearSelection();
    m_query.names.clear();
    m_query.values.clear();
}

void HomeSearchForm::resizeView()
{
    const double width = AuditConstants::APP_WIDTH() > 0 ? AuditConstants::APP_WIDTH() : 1024;
    // The threshold grows with the scale. At 1.5 it is 900, so the fallback width of 1024 still
    // gives two columns, 150 apart; at 2 it is 1200, and the same width puts the groups one above
    // the other, 40 apart.
    const bool twoColumns = width >= 600 * m_scale;
    m_groups->setDirection(twoColumns ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_groups->setSpacing(qRound((twoColumns ? 100 : 20) * m_scale));
    static_cast<QBoxLayout *>(m_vla->layout())->setSpacing(qRound(20 * m_scale));
    static_cast<QBoxLayout *>(m_vlb->layout())->setSpacing(qRound(20 * m_scale));
    updateGeometry();
}

void HomeSearchForm::addCriterion(QWidget *group, QWidget *criterion)
{
    // The group becomes the owner, also of a criterion made without a parent, and as its direct
    // child the criterion is found by criteria().
    criterion->setParent(group);
    group->layout()->addWidget(criterion);
}

QTXFormTiLabelled *HomeSearchForm::addText(QWidget *group, const QString &name, const char *captionKey,
    const QString &table, const QString &field, bool matchExact)
{
    auto *input = new QTXFormTiLabelled(group);
    input->setObjectName(name);
    input->setLblTxt(text(captionKey));
    input->setTable(table);
    input->setField(field);
    input->matchExact = matchExact;
    // A criterion is never required and never shows an error line, so its
    // input keeps no line's room under the caption and sits as close to it as
    // the drop-downs' do. The field sets its own distance when it builds its
    // children, so they are built first.
    (void)input->captionLabel();
    input->setTextTop(0);
    addCriterion(group, input);
    connect(input->nativeInput(), &QLineEdit::returnPressed, this, &HomeSearchForm::submitRequested);
    return input;
}

QTXLabelledMobileDropDown *HomeSearchForm::addDropDown(
    QWidget *group, const QString &name, const char *captionKey, const QString &table, const QString &field)
{
    auto *dropDown = new QTXLabelledMobileDropDown(group);
    dropDown->setObjectName(name);
    dropDown->setLblTxt(text(captionKey));
    dropDown->setLabelField(u"label"_s);
    dropDown->setTable(table);
    dropDown->setField(field);
    // Kept at their own height: a tall neighbour (the date spinners) would squeeze them.
    dropDown->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    dropDown->setMinimumHeight(dropDown->sizeHint().height());
    addCriterion(group, dropDown);
    return dropDown;
}

QVariantList HomeSearchForm::items(
    const QString &statement, const QStringList &names, const QVariantList &values) const
{
    QVariantList rows;
    // Each row is wrapped as a map in a QVariant, the shape in which the forms read a picked item
    // back with toMap(). Names and values are parallel lists, so they must be given in the same
    // order.
    for (const QVariantMap &row : m_db.executeQuery(statement, names, values).toMaps())
        rows.append(row);
    return rows;
}

void HomeSearchForm::fill(QTXLabelledMobileDropDown *dropDown, const QVariantList &rows)
{
    // The old pick belongs to the old rows, so it is dropped before the new ones arrive.
    dropDown->clearSelection();
    dropDown->setDataProvider(rows);
    dropDown->setEnabled(!rows.isEmpty());
}

} // namespace qtx

#include "moc_HomeSearchForm.cpp"
