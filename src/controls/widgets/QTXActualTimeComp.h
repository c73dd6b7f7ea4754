#pragma once

#include "platform/core/Clock.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QWidget>

namespace qtx {

class LabelledLabel;
class VerticalStyleableTextField;
class QTXDateSpinner;

// One date and time of a visit (its actual start or end), chosen with a date
// spinner: a title tab, a date row, a time row and the spinner. Each property
// announces "<name>Change" when it takes a new value; every change the user
// makes with the spinner is announced with "changeDate" after the new value is
// in place. Values set from code announce no "changeDate".
class QTXActualTimeComp : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CHANGE_DATE{"changeDate"};

    explicit QTXActualTimeComp(QWidget *parent = nullptr, const Clock &clock = Clock::system());

    [[nodiscard]] const QString &titleLabel() const { return m_titleLabel; }
    void setTitleLabel(const QString &text);
    [[nodiscard]] const QString &dateLabel() const { return m_dateLabel; }
    void setDateLabel(const QString &text);
    [[nodiscard]] const QString &timeLabel() const { return m_timeLabel; }
    void setTimeLabel(const QString &text);
    [[nodiscard]] const QString &timeString() const { return m_timeString; }
    void setTimeString(const QString &text);
    [[nodiscard]] int minuteStepSize() const { return m_minuteStepSize; }
    void setMinuteStepSize(int step);
    [[nodiscard]] const QString &visitNumber() const { return m_visitNumber; }
    void setVisitNumber(const QString &visitNumber);
    // Null until a date is given or the user moves the spinner.
    [[nodiscard]] const QDateTime &selecetdDate() const { return m_selecetdDate; }
    void setSelecetdDate(const QDateTime &date);

    [[nodiscard]] VerticalStyleableTextField *title() const { return m_title; }
    [[nodiscard]] LabelledLabel *dateLbl() const { return m_dateLbl; }
    [[nodiscard]] LabelledLabel *timeLbl() const { return m_timeLbl; }
    [[nodiscard]] QTXDateSpinner *ds() const { return m_ds; }

private:
    void onSpinnerChanged();

    QString m_titleLabel;
    QString m_dateLabel;
    QString m_timeLabel;
    QString m_timeString;
    int m_minuteStepSize = 1;
    QString m_visitNumber;
    QDateTime m_selecetdDate;

    VerticalStyleableTextField *m_title = nullptr;
    LabelledLabel *m_dateLbl = nullptr;
    LabelledLabel *m_timeLbl = nullptr;
    QTXDateSpinner *m_ds = nullptr;
};

} // namespace qtx
