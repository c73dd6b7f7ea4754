#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QWidget>

namespace qtx {

class SearchDatePicker;

// The look of SearchDateRange: its content area with the low picker above
// the high one. Disabled, the whole skin is drawn at half opacity over pickers
// drawn at three quarters.
class SearchDateRangeSkin : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView NORMAL{"normal"};
    static constexpr QLatin1StringView DISABLED{"disabled"};

    explicit SearchDateRangeSkin(QWidget *host);

    [[nodiscard]] QWidget *contentGroup() const { return m_content; }
    [[nodiscard]] SearchDatePicker *lowPicker() const { return m_low; }
    [[nodiscard]] SearchDatePicker *highPicker() const { return m_high; }
    [[nodiscard]] const QString &currentState() const { return m_state; }
    void setCurrentState(QLatin1StringView state);
    // The skin's own alpha: 1, or 0.5 while disabled, each picker then at 0.75 of it.
    [[nodiscard]] double skinAlpha() const;
    [[nodiscard]] double pickerAlpha() const;

private:
    QWidget *m_content = nullptr;
    SearchDatePicker *m_low = nullptr;
    SearchDatePicker *m_high = nullptr;
    QString m_state = NORMAL;
};

} // namespace qtx
