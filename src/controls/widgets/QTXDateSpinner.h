#pragma once

#include "platform/core/Clock.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QWidget>

namespace qtx {

class QTXSpinnerListContainerSkin;
class SpinnerWheel;

// The application's date spinner: wheels for the day, the hour, the minute
// and AM/PM, their texts centred, in a container of its own. Turning a wheel
// changes the date at once and announces it; setting the date from code
// announces nothing. Once created it sends the bubbling "renderDone".
class QTXDateSpinner : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView RENDER_DONE{"renderDone"};
    // How many days before and after the selected one the day wheel offers.
    static constexpr int DAY_REACH = 366;
    static constexpr QLatin1StringView LONG_DAY_FORMAT{"ddd MMM d"};

    enum class DisplayMode { Date, Time, DateAndTime };

    explicit QTXDateSpinner(
        DisplayMode mode, QWidget *parent = nullptr, const Clock &clock = Clock::system());

    [[nodiscard]] DisplayMode displayMode() const { return m_mode; }
    [[nodiscard]] const QDateTime &selectedDate() const { return m_date; }
    void setSelectedDate(const QDateTime &date);

    [[nodiscard]] int minuteStepSize() const { return m_minuteStep; }
    void setMinuteStepSize(int step);

    [[nodiscard]] SpinnerWheel *dateItemList() const { return m_dayList; }
    [[nodiscard]] SpinnerWheel *hourList() const { return m_hourList; }
    [[nodiscard]] SpinnerWheel *minuteList() const { return m_minuteList; }
    [[nodiscard]] SpinnerWheel *meridianList() const { return m_meridianList; }
    [[nodiscard]] QTXSpinnerListContainerSkin *listContainer() const { return m_container; }

Q_SIGNALS:
    // The user turned a wheel; selectedDate() holds the new date.
    void changed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SpinnerWheel *addWheel(bool wrapping);
    void showDate();
    void fillDays();
    void fillMinutes();
    void readWheels();

    DisplayMode m_mode;
    const Clock &m_clock;
    QDateTime m_date;
    int m_minuteStep = 1;
    QDate m_firstDay;
    QString m_dayFormat;
    QTXSpinnerListContainerSkin *m_container = nullptr;
    SpinnerWheel *m_dayList = nullptr;
    SpinnerWheel *m_hourList = nullptr;
    SpinnerWheel *m_minuteList = nullptr;
    SpinnerWheel *m_meridianList = nullptr;
};

} // namespace qtx
