#pragma once

#include "database/Transaction.h"
#include "submission/ActualTimes.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QDateEdit;
class QLineEdit;

namespace qtx {

class Clock;
class Database;
class DatabaseTransactionManager;
class HourStepper;
class MinuteStepper;
class SkinFade;
class TimePicker;

// The controls a skin of the actual-times pane may have. Any of them may be
// missing; the pane works with those its skin has.
struct ActualTimesPaneParts {
    QDateEdit *dteStart = nullptr;
    QDateEdit *dteEnd = nullptr;
    HourStepper *stpStartHour = nullptr;
    HourStepper *stpEndHour = nullptr;
    MinuteStepper *stpStartMinute = nullptr;
    MinuteStepper *stpEndMinute = nullptr;
    TimePicker *timeStart = nullptr;
    TimePicker *timeEnd = nullptr;
    QLineEdit *txtDisplayStart = nullptr;
    QLineEdit *txtDisplayEnd = nullptr;
    QAbstractButton *btnStart = nullptr;
    QAbstractButton *btnEnd = nullptr;
    QWidget *contentGroup = nullptr;
};

// Records when a visit really started and ended, for the submission window,
// which adds the pane's statements to its submit transaction. Manual visits
// pick both times by hand on the scheduled days; a visit whose audits ask for
// automatic times stamps its start with a button (a quarter hour before the
// tap) and its end at submission.
class ActualTimesPane : public QWidget
{
    Q_OBJECT

public:
    ActualTimesPane(Database &db, const Clock &clock, const QString &userName, QWidget *parent = nullptr);
    ~ActualTimesPane() override;

    [[nodiscard]] const QString &visitNumber() const { return m_visitNumber; }
    // Chooses the mode, and so the skin, from the visit's audits.
    void setVisitNumber(const QString &visitNumber);
    [[nodiscard]] bool isAutomatic() const { return m_automatic; }

    // Seed the pickers; nothing clears the stored value and leaves the parts as they are.
    void setScheduledStartDate(const std::optional<QDateTime> &start);
    void setScheduledEndDate(const std::optional<QDateTime> &end);

    // The two manual statements, or none in automatic mode. Throws
    // ActualTimesError when the start is after the end.
    [[nodiscard]] QList<SqlStatement> getActualTimesStatement(const QString &visitNumber) const;
    // What the submission adds: the manual statements, or in automatic mode
    // the end stamped now, for the pane's own visit.
    [[nodiscard]] QList<SqlStatement> getSubmitActualTimesStatement(const QString &visitNumber) const;

    [[nodiscard]] const std::optional<QDateTime> &recordedStart() const { return m_recorded.start; }
    [[nodiscard]] const std::optional<QDateTime> &recordedEnd() const { return m_recorded.end; }

    // The current skin (ActualTimesPaneSkin or ActualTimesPaneCalculatedSkin) and its parts.
    [[nodiscard]] QWidget *skin() const { return m_skin; }
    [[nodiscard]] const ActualTimesPaneParts &parts() const { return m_parts; }
    // Puts another skin in place of the current one, which goes.
    void setSkin(QWidget *skin, const ActualTimesPaneParts &parts);
    [[nodiscard]] DatabaseTransactionManager *queue() const { return m_queue; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void seedStart();
    void seedEnd();
    void redraw();
    void stamp(bool start);
    [[nodiscard]] std::optional<QDateTime> pickedStart() const;
    [[nodiscard]] std::optional<QDateTime> pickedEnd() const;

    Database &m_db;
    const Clock &m_clock;
    QString m_userName;
    QString m_visitNumber;
    bool m_automatic = false;
    std::optional<QDateTime> m_scheduledStart;
    std::optional<QDateTime> m_scheduledEnd;
    ActualTimes::Recorded m_recorded;
    QPointer<QWidget> m_skin;
    ActualTimesPaneParts m_parts;
    SkinFade *m_fade = nullptr;
    DatabaseTransactionManager *m_queue = nullptr;
    bool m_stamping = false;
};

} // namespace qtx
