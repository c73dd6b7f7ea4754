/*
 * Keeps a list, a position and a record together. setList and setSelectedIndex take the record
 * from the list again, while sortBy moves the rows alone, so the position may then point at
 * another row until followIndex fetches its record.
 */
#include "controls/DropDownSelection.h"

#include <algorithm>

namespace qtx {

bool DropDownSelection::setList(const QVariantList &list)
{
    // The first list counts as a change even when it is empty and so equals the initial one.
    if (m_hasList && list == m_list)
        return false;
    m_list = list;
    m_hasList = true;
    // Position 4 with a new list of three rows becomes 0; -1 stays -1.
    if (m_index >= m_list.size())
        m_index = 0;
    if (m_index >= 0) {
        // An empty list leaves the position at 0 with no row there: nothing is selected then.
        m_item = m_list.isEmpty() ? QVariant() : m_list.at(m_index);
    }
    return true;
}

bool DropDownSelection::setSelectedIndex(int index)
{
    if (index < -1)
        index = -1;
    if (index == m_index)
        return false;
    m_index = index;
    if (m_index >= 0)
        followIndex();
    return true;
}

void DropDownSelection::followIndex()
{
    if (m_index < 0)
        return;
    // A position past the end is kept, with a null record.
    m_item = m_index < m_list.size() ? m_list.at(m_index) : QVariant();
}

std::optional<QString> DropDownSelection::shownText(const QString &labelField, const QString &prompt) const
{
    if (!m_hasList)
        return std::nullopt;
    if (m_index < 0)
        return prompt;
    if (m_index < m_list.size())
        return labelOf(m_list.at(m_index), labelField);
    return QString();
}

void DropDownSelection::sortBy(const QString &labelField)
{
    // Rows with equal labels keep their order; the comparison is case-sensitive, so "Z" comes
    // before "a".
    std::stable_sort(m_list.begin(), m_list.end(), [&](const QVariant &a, const QVariant &b) {
        return labelOf(a, labelField) < labelOf(b, labelField);
    });
}

QString DropDownSelection::labelOf(const QVariant &record, const QString &labelField)
{
    if (labelField.isEmpty())
        return {};
    return record.toMap().value(labelField).toString();
}

} // namespace qtx
