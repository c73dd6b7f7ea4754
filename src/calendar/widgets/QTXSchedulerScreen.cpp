/*
 * Shows a visit's scheduling details, lets the user pick start and end times, and saves them
 * through a database transaction queue. createChildren() builds the form and the slide-in
 * calendar, and commitProperties() loads a visit whenever its number differs from the loaded one.
 * A save checks the times first, queues a transaction only if they pass, and stays locked until
 * the queue reports completion. The outcome is then shown as an alert and the slide-in calendar
 * reloaded.
 */
#include "calendar/widgets/QTXSchedulerScreen.h"

#include "calendar/ScheduleProcessor.h"
#include "calendar/SchedulerScreenData.h"
#include "calendar/VisitReschedule.h"
#include "calendar/widgets/QTXScheduleCalendarPopOver.h"
#include "controls/widgets/DatePicker.h"
#include "controls/widgets/DateRange.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXActionButton.h"
#include "database/Database.h"
#include "database/DatabaseTransactionManager.h"
#include "database/DatabaseTransactionManagerEvent.h"
#include "database/TransactionList.h"
#include "platform/core/Clock.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "shell/Session.h"
#include "shell/widgets/AlertManager.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The logger is made at the first call, not at program start.
const Logger &log()
{
    static const Logger logger(u"org.qtx.calendar.QTXSchedulerScreen"_s);
    return logger;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
} // namespace

// The database, session and clock are kept by reference for loading and saving, so they must
// outlive the screen.
QTXSchedulerScreen::QTXSchedulerScreen(Database &db, Session &session, const Clock &clock, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(db)
    , m_session(session)
    , m_clock(clock)
{
    setObjectName(u"schedulerScreen"_s);
}

// The panel is made without a parent, so this check also covers a calendar that was never opened.
// A panel that has a parent is left to it, because Qt deletes children with their parent and a
// second delete would be an error.
QTXSchedulerScreen::~QTXSchedulerScreen()
{
    // A closed panel has left the screen and is no child of it any more.
    if (m_popOver && !m_popOver->parent())
        delete m_popOver;
}

void QTXSchedulerScreen::createChildren()
{
    setTitle(text(u"SchedulerScreenTitle"_s));
    m_transactions = new TransactionList(this);
    m_queue = new DatabaseTransactionManager(&m_db, true, this);
    m_queue->setControl(m_transactions);
    m_processor = std::make_unique<ScheduleProcessor>(
        m_db, m_clock, m_session.username(), ResourceManager::instance());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"schedulerContent"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the viewport's width, which lets the message wrap although the
    // horizontal scroll bar is off.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    scroll->setWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(6);

    m_bar = new QTXActionBar(content);
    m_bar->setObjectName(u"schedulerBar"_s);
    m_bar->setIncludeSaveBtn(true);
    column->addWidget(m_bar);
    EventTarget::addEventListener(this, QString(QTXActionBar::SAVE_DATA), this, [this](Event &event) {
        // Save events from anything but this screen's own bar are ignored.
        if (event.target() == m_bar)
            save();
    });

    // The order matters: load() fills the rows by index, so these captions and its values must be
    // changed together.
    const QString captions[] = {u"SchedulerScreenCustomer"_s, u"SchedulerScreenVisitNumber"_s,
        u"SchedulerScreenAuditType"_s, u"SchedulerScreenDuration"_s, u"SchedulerScreenDontScheduleBefore"_s,
        u"SchedulerScreenDeadline"_s};
    auto *form = new QVBoxLayout;
    form->setContentsMargins(12, 0, 12, 0);
    form->setSpacing(6);
    column->addLayout(form);
    for (const QString &caption : captions) {
        auto *row = new LabelledLabel(content);
        row->setObjectName(caption);
        row->setLblTxt(text(caption));
        form->addWidget(row);
        m_rows.append(row);
    }
    m_dateRange = new DateRange(content, m_clock);
    m_dateRange->setObjectName(u"schedulerDateRange"_s);
    m_dateRange->lowPicker()->setTimeAllowed(true);
    m_dateRange->highPicker()->setTimeAllowed(true);
    m_dateRange->lowPicker()->setLabel(text(u"SchedulerScreenStart"_s));
    m_dateRange->highPicker()->setLabel(text(u"SchedulerScreenEnd"_s));
    form->addWidget(m_dateRange);
    // Wraps the date range for the processor, which load() gives a bare pointer; the screen keeps
    // ownership.
    m_picker = std::make_unique<DateRangeSchedulePicker>(m_dateRange);

    m_message = new QLabel(content);
    m_message->setObjectName(u"schedulerMessage"_s);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    StyleRegistry::instance().applyTextStyle(m_message, u"text14Bold"_s);
    m_message->hide();
    form->addWidget(m_message);

    m_calendarButton = new QTXActionButton(text(u"SchedulerScreenCalendarButton"_s), content);
    m_calendarButton->setObjectName(u"schedulerCalendarButton"_s);
    form->addWidget(m_calendarButton);
    connect(m_calendarButton, &QAbstractButton::clicked, this, &QTXSchedulerScreen::openCalendar);
    column->addStretch(1);

    // No parent is passed here, so the destructor has to deal with a panel that still has none.
    m_popOver = new QTXScheduleCalendarPopOver(m_db, m_clock, m_session.username(), navigator());
    m_popOver->hide();

    // The message goes with the next move inside the screen.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A null widget means the focus has left the application, and that keeps the message. So
        // does focus returning to the widget that had it when the message appeared, or going to
        // one outside this screen.
        if (now && now != m_focusAtMessage && isAncestorOf(now) && m_message->isVisible())
            m_message->hide();
    });
}

void QTXSchedulerScreen::commitProperties()
{
    QTXMobileView::commitProperties();
    // m_loaded forces the first load even when the visit number is empty and so equals the initial
    // value.
    if (visitNumber() != m_loadedVisit || !m_loaded)
        load();
}

void QTXSchedulerScreen::load()
{
    m_loaded = true;
    m_loadedVisit = visitNumber();
    // Each load replaces the data object, so nothing of the previous visit's data is carried over.
    m_data = std::make_unique<SchedulerScreenData>(m_db, m_loadedVisit);
    m_data->load();
    const QString values[] = {m_data->customerName(), m_data->visitNumber(), m_data->auditType(),
        m_data->auditDuration(), m_data->auditSchBeforeTxt(), m_data->auditDeadLineTxt()};
    // Values are matched to rows by position, in the order of the captions in createChildren().
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setFieldTxt(values[i]);
    // Without a valid date the panel keeps the one it had.
    if (m_data->popOverInitialDate().isValid())
        m_popOver->setInitialDate(m_data->popOverInitialDate().date());
    m_popOver->setVisitNumber(m_loadedVisit);
    // The processor gets its date range before it processes the visit's schedule.
    m_processor->setDateRange(m_picker.get());
    m_processor->processVisitSchedule(m_loadedVisit);
    m_dateRange->duration = m_data->pickerDuration();
}

void QTXSchedulerScreen::showMessage(const QString &message)
{
    m_message->setText(message);
    m_message->show();
    // Where the focus is now does not count as a move.
    m_focusAtMessage = QApplication::focusWidget();
}

void QTXSchedulerScreen::save()
{
    // Nothing can be saved before the first load, and a save under way blocks another.
    if (m_saving || !m_data)
        return;
    // A picker's pending commit may still owe it its time entry.
    m_dateRange->lowPicker()->validateNow();
    m_dateRange->highPicker()->validateNow();
    VisitReschedule reschedule(m_db, m_clock, m_session.username());
    // The result carries either a transaction to queue or a message saying why there is none.
    const SchedulerScreenData::SaveCheck check = m_data->save(*m_processor, reschedule,
        ResourceManager::instance(), m_dateRange->lowPicker()->date(), m_dateRange->highPicker()->date());
    // A refused save queues nothing and leaves the button enabled, so the times can be corrected
    // and saved again.
    if (!check.transaction) {
        showMessage(check.message);
        return;
    }
    // A second Save would read the times this one has not stored yet.
    m_saving = true;
    // The flag above does the blocking; disabling the button makes it visible.
    m_bar->setIsSaveBtnEnabled(false);
    // Listening starts before the transaction is queued, so its completion can't be missed.
    EventTarget::listen<DatabaseTransactionManagerEvent>(m_queue,
        QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this,
        [this](const DatabaseTransactionManagerEvent &done) {
            // Each save adds a listener, so this one removes itself; otherwise a second save would
            // also run the first one's handler and show two alerts.
            EventTarget::removeEventListeners(
                m_queue, QString(DatabaseTransactionManagerEvent::PROCESSING_COMPLETE), this);
            // Unlocked before the outcome is looked at, so a failed save can be tried again.
            m_saving = false;
            m_bar->setIsSaveBtnEnabled(true);
            if (done.errorEncountered()) {
                log().error(
                    u"save: the schedule of {0} was not written: {1}"_s, m_loadedVisit, done.errorMessage());
                AlertManager::showAlert({.message = text(QString(SAVE_ERROR_KEY)), .host = this});
            } else {
                AlertManager::showAlert({.title = text(u"SchedulerScreenSuccessTitle"_s),
                    .message = text(QString(SAVE_SUCCESS_KEY)),
                    .host = this,
                    .isError = false,
                    .isSuccess = true});
            }
            // The panel is reloaded after a failure as well as after a success.
            m_popOver->refreshData();
        });
    m_queue->addTransaction(*check.transaction);
}

void QTXSchedulerScreen::openCalendar()
{
    // Set at each opening, so a changed duration takes effect the next time the panel slides in.
    m_popOver->setSlideDuration(m_slideMs);
    m_popOver->open(QString(QTXPopOverView::DIRECTION_UP), {}, this, true);
}

void QTXSchedulerScreen::popView()
{
    // Going back with the calendar open or still sliding closes only the calendar; the screen
    // itself is left by the next call.
    if (m_popOver && (m_popOver->isOpen() || m_popOver->isSliding())) {
        m_popOver->close();
        m_popOver->hide();
        return;
    }
    QTXMobileView::popView();
}

} // namespace qtx

#include "moc_QTXSchedulerScreen.cpp"
