/*
 * Lets the user reschedule, unschedule, open or perform one calendar visit. init() stores the
 * item, reads the visit's schedule rows and then has display() set the widgets from both. Saving
 * and unscheduling are left to m_scheduler, which reports back through events; answered() ends the
 * busy state and brings the item and the calendar up to date. Viewing and performing close the
 * window and push another screen, passing on the display mode and date given to init().
 */
#include "calendar/widgets/CalendarVisitEditorWindow.h"

#include "calendar/DateUtil.h"
#include "calendar/ScheduleProcessorEvent.h"
#include "calendar/VisitBoundsMessage.h"
#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/CalendarVisitScheduler.h"
#include "calendar/widgets/MobileCalendar.h"
#include "controls/widgets/QTXActionButton.h"
#include "database/Database.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "visit/BUPerformCutoffUtil.h"
#include "visit/PerformVisitPackage.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// Plain text format shows any markup in a visit's label or instructions as typed instead of
// interpreting it.
QLabel *wrappedLabel(QWidget *parent, const QString &name, const QString &style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    StyleRegistry::instance().applyTextStyle(label, style);
    return label;
}
} // namespace

CalendarVisitEditorWindow::CalendarVisitEditorWindow(
    Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : QtxTitleWindow(parent)
    , m_db(db)
    , m_clock(clock)
{
    setObjectName(u"calendarVisitEditor"_s);
    setTitle(text(u"CalendarVisitWindowTitle"_s));
    QWidget *content = contentGroup();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    m_description = wrappedLabel(content, u"txtDescription"_s, u"text14Normal"_s);
    m_instructions = wrappedLabel(content, u"lblSplInstructions"_s, u"text14Normal"_s);
    m_bounds = wrappedLabel(content, u"lblMinMax"_s, u"text14Bold"_s);
    m_scheduler = new CalendarVisitScheduler(db, clock, userName, content);
    m_message = wrappedLabel(content, u"lblMessage"_s, u"text14Bold"_s);
    // The list's type is spelled out because the parts are of different widget classes.
    for (QWidget *part :
        std::initializer_list<QWidget *>{m_description, m_instructions, m_bounds, m_scheduler, m_message})
        column->addWidget(part);
    // The stretch takes the spare height, keeping the parts together at the top.
    column->addStretch(1);

    QWidget *bar = controlBar();
    auto *buttons = new QGridLayout(bar);
    buttons->setContentsMargins(12, 6, 12, 10);
    buttons->setSpacing(8);
    const auto button = [bar](const QString &name, const QString &caption) {
        auto *b = new QTXActionButton(caption, bar);
        b->setObjectName(name);
        b->setStyleName(u"actionButton"_s);
        return b;
    };
    m_save = button(u"btnSave"_s, text(u"CalendarVisitWindowSave"_s));
    m_unschedule = button(u"btnUnschedule"_s, text(u"CalendarVisitWindowUnschedule"_s));
    m_view = button(u"btnView"_s, text(u"CalendarVisitWindowView"_s));
    m_perform = button(u"btnPerform"_s, text(u"CalendarVisitWindowPerform"_s));
    buttons->addWidget(m_save, 0, 0);
    buttons->addWidget(m_unschedule, 0, 1);
    buttons->addWidget(m_view, 1, 0);
    buttons->addWidget(m_perform, 1, 1);
    // Stays disabled until display() applies the result of the status and cutoff checks.
    m_perform->setEnabled(false);
    setDefaultButton(m_save);
    connect(m_save, &QAbstractButton::clicked, this, &CalendarVisitEditorWindow::onSave);
    connect(m_unschedule, &QAbstractButton::clicked, this, &CalendarVisitEditorWindow::onUnschedule);
    connect(m_view, &QAbstractButton::clicked, this, &CalendarVisitEditorWindow::onView);
    connect(m_perform, &QAbstractButton::clicked, this, &CalendarVisitEditorWindow::onPerform);
}

// The rows must be read before display(), which uses the instructions and the permission to
// perform taken from them. An item without a visit number skips the query and is only displayed.
void CalendarVisitEditorWindow::init(const CalendarItem &item, int displayMode, QDate date)
{
    m_item = item;
    m_displayMode = displayMode;
    m_date = date;
    if (m_item && !m_item->visitNumber.isEmpty())
        readScheduleRows();
    display();
}

void CalendarVisitEditorWindow::readScheduleRows()
{
    const SqlResult rows
        = m_db.executeQuery(QString(QUERY_SCHEDULE_ROWS), {u":visit_no"_s}, {m_item->visitNumber});
    if (rows.isEmpty())
        return;
    // Only the first row counts, even if the query returns several.
    const SqlRow &first = rows.at(0);
    m_instructionsText = first.text(u"SPL_INSTRUCTIONS"_s);
    // The business unit's rule is measured against the local day: a start held as 23:30 UTC falls
    // at 01:30 on the next day in a UTC+2 zone. The status and validity tests come first in the
    // condition, so the rule is not checked for a visit that fails them.
    const QDateTime start = first.dateTime(u"SCHDL_START_DATETIME"_s);
    // Without a start there is no day to measure the business unit's rule against.
    m_performAllowed = first.text(u"AUDIT_STATUS"_s) == u"CREATED"_s && start.isValid()
        && BUPerformCutoffUtil::checkBURule(
            m_db, first.text(u"BU_CODE"_s), DateUtil::startOfDay(start.toLocalTime().date()), m_clock.now());
}

void CalendarVisitEditorWindow::display()
{
    const bool hasVisit = m_item && !m_item->visitNumber.isEmpty();
    if (hasVisit) {
        m_scheduler->setVisitNumber(m_item->visitNumber);
        m_scheduler->advanceSchedule = m_item->advanceSchedule;
    }
    // No item counts as read-only. Performing does not depend on this flag, so a read-only visit
    // can still be performed if the checks allow it.
    const bool readOnly = !m_item || m_item->readOnly;
    m_scheduler->setEnabled(!readOnly);
    m_save->setEnabled(!readOnly);
    m_unschedule->setEnabled(!readOnly);
    m_perform->setEnabled(m_performAllowed);
    m_description->setText(m_item ? m_item->label : QString());
    m_instructions->setText(m_instructionsText);
    m_instructions->setVisible(!m_instructionsText.isEmpty());
    const QString bounds
        = m_item ? VisitBoundsMessage::text(*m_item, ResourceManager::instance()) : QString();
    m_bounds->setText(bounds);
    m_bounds->setVisible(!bounds.isEmpty());
    // A result message from an earlier save or error does not belong to the item now shown.
    m_message->hide();
}

// Leaving the busy state enables the two buttons only for an item that may be edited, so a
// read-only visit does not become editable after a request. The view and perform buttons are not
// touched.
void CalendarVisitEditorWindow::setBusy(bool busy)
{
    m_busy = busy;
    const bool editable = !busy && m_item && !m_item->readOnly;
    m_save->setEnabled(editable);
    m_unschedule->setEnabled(editable);
}

void CalendarVisitEditorWindow::onSave()
{
    // The busy test keeps a second request, and a second set of listeners, from starting before
    // the first is answered.
    if (m_busy || !m_item || m_item->visitNumber.isEmpty())
        return;
    setBusy(true);
    // Both outcomes are listened for before save() is called, so an answer sent during the call is
    // not missed.
    for (const QLatin1StringView type :
        {ScheduleProcessorEvent::VISIT_SCHEDULE_COMPLETE, ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR}) {
        EventTarget::listen<ScheduleProcessorEvent>(m_scheduler, QString(type), this,
            [this](ScheduleProcessorEvent &event) { answered(event, false); });
    }
    // Taken from the item again, so the save uses its present value rather than the one display()
    // copied.
    m_scheduler->advanceSchedule = m_item->advanceSchedule;
    m_scheduler->save();
}

void CalendarVisitEditorWindow::onUnschedule()
{
    if (m_busy || !m_item || m_item->visitNumber.isEmpty())
        return;
    setBusy(true);
    // Same pattern as onSave(), but the handler passes true, which is how answered() tells the two
    // requests apart, as both use the same event types.
    for (const QLatin1StringView type :
        {ScheduleProcessorEvent::VISIT_SCHEDULE_COMPLETE, ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR}) {
        EventTarget::listen<ScheduleProcessorEvent>(m_scheduler, QString(type), this,
            [this](ScheduleProcessorEvent &event) { answered(event, true); });
    }
    m_scheduler->unschedule();
}

void CalendarVisitEditorWindow::answered(const ScheduleProcessorEvent &event, bool unschedule)
{
    // Only one of the two events answers a request, so both listeners are removed whichever came.
    // One left behind would handle the answer to the next request as well, perhaps with the wrong
    // unschedule flag.
    for (const QLatin1StringView type :
        {ScheduleProcessorEvent::VISIT_SCHEDULE_COMPLETE, ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR})
        EventTarget::removeEventListeners(m_scheduler, QString(type), this);
    setBusy(false);
    // After an error the item keeps its times and the window stays open with the buttons released,
    // so the user can try again.
    if (event.type() == QString(ScheduleProcessorEvent::VISIT_SCHEDULE_ERROR)) {
        m_message->setText(event.message);
        m_message->show();
        return;
    }
    if (unschedule) {
        if (m_parentRef) {
            CalendarItems &items = m_parentRef->items();
            const QString visit = m_item->visitNumber;
            // Entries are matched by visit number, so every entry of this visit goes, not just the
            // one being edited. Null entries are passed over and stay in the list.
            items.removeIf([&visit](const CalendarItem &each) { return each && each->visitNumber == visit; });
            m_parentRef->onEditorClose();
        }
        close();
        return;
    }
    m_message->setText(text(QString(SAVE_SUCCESS_KEY)));
    m_message->show();
    // The times come from the event, that is, from what the scheduler reports. They must be stored
    // before the refresh below, or the calendar could be redrawn with the old ones. The parent is
    // refreshed if there is one, the mobile calendar only otherwise; the window stays open.
    m_item->startTime = event.start;
    m_item->endTime = event.end;
    if (m_parentRef)
        m_parentRef->refreshCalendar();
    else if (m_mobileCalendar)
        m_mobileCalendar->refresh();
}

void CalendarVisitEditorWindow::onView()
{
    if (!m_navigator || !m_item || m_item->visitNumber.isEmpty())
        return;
    // Everything the push needs is copied before close(), which may delete this window and its
    // members.
    QPointer<QtxViewNavigator> navigator = m_navigator;
    const QString visit = m_item->visitNumber;
    const int mode = m_displayMode;
    const QDate date = m_date;
    close();
    navigator->pushViewWIthCalendarState(QString(ScreenNames::VISIT_MAIN_VIEW), visit, mode, date);
}

void CalendarVisitEditorWindow::onPerform()
{
    QPointer<QtxViewNavigator> navigator = m_navigator;
    const QString visit = m_item ? m_item->visitNumber : QString();
    const int mode = m_displayMode;
    const QDate date = m_date;
    // Unlike onView(), this closes the window even when there is no navigator or visit number;
    // only the push is skipped then.
    close();
    if (!navigator || visit.isEmpty())
        return;
    // The screen's argument is a struct here, wrapped in a QVariant, where onView() passes the
    // bare visit number.
    const PerformVisitPackage package{visit, u"audits"_s};
    navigator->pushViewWIthCalendarState(
        QString(ScreenNames::PV_MAIN_VIEW), QVariant::fromValue(package), mode, date);
}

} // namespace qtx

#include "moc_CalendarVisitEditorWindow.cpp"
