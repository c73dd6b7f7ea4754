#pragma once

#include "calendar/QtxCalendarObject.h"
#include "legacy/widgets/QtxTitleWindow.h"

#include <QPointer>

class QLabel;

namespace qtx {

class CalendarMaster;
class DateField;
class QTXActionButton;
class TextAreaWithLabel;
class TextInputWithLabel;
class TimePicker;

// The window an activity of the auditor is added, changed or deleted in.
// Each change goes to the calendar component's write queue and into its
// item list at once; the component tells a write that fails later.
class CalendarActivityWindow : public QtxTitleWindow
{
    Q_OBJECT

public:
    explicit CalendarActivityWindow(CalendarMaster &master, QWidget *parent = nullptr);

    // "add" without an item, "edit" with one; fixed here.
    void init(const CalendarItem &item, const QDateTime &start, const QDateTime &end);
    [[nodiscard]] QString currentState() const;
    [[nodiscard]] const CalendarItem &item() const { return m_item; }

    [[nodiscard]] TextInputWithLabel *txtName() const { return m_name; }
    [[nodiscard]] TextAreaWithLabel *txtDescription() const { return m_description; }
    [[nodiscard]] DateField *startDateField() const { return m_startDate; }
    [[nodiscard]] TimePicker *startHourTimePicker() const { return m_startTime; }
    [[nodiscard]] DateField *endDateField() const { return m_endDate; }
    [[nodiscard]] TimePicker *endHourTimePicker() const { return m_endTime; }
    [[nodiscard]] QWidget *grpStartTime() const { return m_startGroup; }
    [[nodiscard]] QWidget *grpEndTime() const { return m_endGroup; }
    [[nodiscard]] QLabel *lblMessage() const { return m_message; }
    [[nodiscard]] QTXActionButton *btnSave() const { return m_save; }
    [[nodiscard]] QTXActionButton *btnDelete() const { return m_delete; }
    [[nodiscard]] QTXActionButton *btnCancel() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onSave();
    void onDelete();
    void showMessage(const QString &message);
    [[nodiscard]] QDateTime startTime() const;
    [[nodiscard]] QDateTime endTime() const;

    QPointer<CalendarMaster> m_master;
    CalendarItem m_item;
    TextInputWithLabel *m_name = nullptr;
    TextAreaWithLabel *m_description = nullptr;
    QWidget *m_startGroup = nullptr;
    QWidget *m_endGroup = nullptr;
    DateField *m_startDate = nullptr;
    TimePicker *m_startTime = nullptr;
    DateField *m_endDate = nullptr;
    TimePicker *m_endTime = nullptr;
    QLabel *m_message = nullptr;
    QTXActionButton *m_save = nullptr;
    QTXActionButton *m_delete = nullptr;
    QTXActionButton *m_cancel = nullptr;
};

} // namespace qtx
