/*
 * Fills a section's text fields from a database row, builds its display name and passes changes of
 * the two selection flags to EventTarget.
 */
#include "perform/Section.h"

#include "platform/events/EventTarget.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {

void copyWhenPresent(const QVariantMap &row, const QString &column, QString &field)
{
    const QVariant value = row.value(column);
    // An absent column gives an invalid value; like NULL or empty text it changes nothing, so a
    // partial row cannot wipe what an earlier one filled in.
    if (value.isNull() || !value.isValid())
        return;
    const QString text = value.toString();
    if (!text.isEmpty())
        field = text;
}

} // namespace

Section::Section(QObject *parent)
    : AuditElement(parent)
{ }

void Section::gatherSectionInfoFromElement(const QVariantMap &row)
{
    copyWhenPresent(row, u"SEQ"_s, seq);
    copyWhenPresent(row, u"SEC_DSP_ID"_s, sectionNumber);
    copyWhenPresent(row, u"SECTION_NAME"_s, name);
    copyWhenPresent(row, u"NA_FLG"_s, naFlg);
}

QString Section::displayName() const
{
    // Number "2" and name "Storage" give "2: Storage".
    return sectionNumber.isEmpty() ? name : sectionNumber + u": "_s + name;
}

void Section::setIsSelected(bool selected)
{
    EventTarget::changeProperty(this, m_isSelected, selected, u"isSelected"_s);
}

void Section::setDescSelected(bool selected)
{
    EventTarget::changeProperty(this, m_descSelected, selected, u"descSelected"_s);
}

} // namespace qtx

#include "moc_Section.cpp"
