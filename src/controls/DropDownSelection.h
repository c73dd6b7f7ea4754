#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace qtx {

// The selection rules that a touch drop-down and its slide-up menu share: a
// list of records (maps of named fields), the selected position (-1 for
// none) and the selected record. A new list keeps the position while it is
// still inside the list, else falls back to the first row; a new position
// takes the record at it; clearing the position keeps the record.
class DropDownSelection
{
public:
    [[nodiscard]] bool hasList() const { return m_hasList; }
    [[nodiscard]] const QVariantList &list() const { return m_list; }
    [[nodiscard]] int selectedIndex() const { return m_index; }
    [[nodiscard]] const QVariant &selectedItem() const { return m_item; }

    // False when the list equals the one already held (nothing changes then).
    bool setList(const QVariantList &list);
    // False when the position is the current one.
    bool setSelectedIndex(int index);
    // Stores the record alone: the position does not follow.
    void setSelectedItem(const QVariant &item) { m_item = item; }
    // Takes the record at the current position, when there is one.
    void followIndex();

    // What the box shows for the current state: the prompt while nothing is
    // selected, the label of the selected row, nothing when the position has
    // no row; no value while no list was ever given (the text stays as it is).
    [[nodiscard]] std::optional<QString> shownText(const QString &labelField, const QString &prompt) const;

    // Sorts the held list ascending by the text of the label field.
    void sortBy(const QString &labelField);

    [[nodiscard]] static QString labelOf(const QVariant &record, const QString &labelField);

private:
    QVariantList m_list;
    bool m_hasList = false;
    int m_index = -1;
    QVariant m_item;
};

} // namespace qtx
