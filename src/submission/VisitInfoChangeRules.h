#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace qtx {

// Whether an edit of the Info tab makes it dirty. While the tab settles (from
// its construction until its load has ended) an edit counts only when it
// leaves a text that is not empty, not the loaded one and not the one seen
// last, or a date that is not the loaded one; once the load has ended every
// edit counts, also after a save, so a value typed back after a save is not
// lost on leaving the tab.
class VisitInfoChangeRules
{
public:
    enum class Field { Contact, Hours, Directions };

    void setLoaded(const QString &contact, const QString &hours, const QString &directions,
        const std::optional<QDateTime> &start, const std::optional<QDateTime> &end);
    void loadEnded() { m_isInitialLoad = false; }
    [[nodiscard]] bool isInitialLoad() const { return m_isInitialLoad; }

    // Whether the edit counts, which ends the settling; the text becomes the field's last seen text either
    // way.
    [[nodiscard]] bool textEdited(Field field, const QString &text);
    [[nodiscard]] bool dateChanged(bool start, const QDateTime &date);

private:
    struct Text {
        QString loaded;
        std::optional<QString> lastSeen;
    };
    Text &text(Field field);

    bool m_isInitialLoad = true;
    Text m_contact;
    Text m_hours;
    Text m_directions;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
};

} // namespace qtx
