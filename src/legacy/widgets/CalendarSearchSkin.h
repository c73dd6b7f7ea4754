#pragma once

#include <QColor>
#include <QLatin1StringView>
#include <QString>
#include <QWidget>

class QLabel;

namespace qtx {

class Database;
class SearchDropDown;

// The look and criteria of the desktop calendar's filter of unscheduled
// visits, as the skin of a SearchableGroup: a background, then in the
// content area a caption, a country list and a list of that country's states
// (each with its caption), and a hint. The group finds its content area by
// the part name "contentGroup" and gathers both lists from it. The background
// is drawn only while the style "backgroundColor" names a colour, at the
// style "backgroundAlpha"; disabled, the whole skin is drawn at half opacity.
class CalendarSearchSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NORMAL{"normal"};
    static constexpr QLatin1StringView DISABLED{"disabled"};
    static constexpr QLatin1StringView STYLE_NAME{"CalendarSearchSkin"};
    static constexpr QLatin1StringView COUNTRIES_SELECT{
        "SELECT NAME AS label, CODE AS value FROM countries ORDER BY NAME"};
    static constexpr QLatin1StringView STATES_SELECT{
        "SELECT NAME AS label, CODE AS value FROM states WHERE COU_CODE = :country ORDER BY NAME"};

    explicit CalendarSearchSkin(Database &db, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *background() const { return m_background; }
    [[nodiscard]] QWidget *contentGroup() const { return m_content; }
    [[nodiscard]] SearchDropDown *drpCountries() const { return m_countries; }
    [[nodiscard]] SearchDropDown *drpStates() const { return m_states; }
    [[nodiscard]] QList<QLabel *> captions() const { return m_captions; }
    [[nodiscard]] const QString &currentState() const { return m_state; }
    // The background's fill, or an invalid colour while it is not shown.
    [[nodiscard]] QColor bgFill() const;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyState();

    QWidget *m_background = nullptr;
    QWidget *m_content = nullptr;
    SearchDropDown *m_countries = nullptr;
    SearchDropDown *m_states = nullptr;
    QList<QLabel *> m_captions;
    QString m_state = NORMAL;
};

} // namespace qtx
