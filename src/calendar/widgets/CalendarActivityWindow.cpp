/*
 * Lays out a form for one calendar activity and turns what is entered into a queued database
 * change. The constructor builds the controls and init() must then fill them; onSave() and
 * onDelete() hand a transaction to the master, bring its item list up to date, refresh it and
 * close the window. m_item decides the mode throughout: null means add, anything else means edit.
 * The master is held through a QPointer, so both handlers check that it still exists before they
 * use it.
 */
#include "calendar/widgets/CalendarActivityWindow.h"

#include "calendar/ActivityWriter.h"
#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/CalendarStyler.h"
#include "calendar/widgets/MobileCalendar.h"
#include "controls/widgets/DateField.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/TimePicker.h"
#include "legacy/widgets/TextAreaWithLabel.h"
#include "legacy/widgets/TextInputWithLabel.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// The logger is made at the first call, so it does not depend on the order in which static objects
// are set up.
const Logger &log()
{
    static const Logger logger(u"org.qtx.calendar.CalendarActivityWindow"_s);
    return logger;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}
} // namespace

CalendarActivityWindow::CalendarActivityWindow(CalendarMaster &master, QWidget *parent)
    : QtxTitleWindow(parent)
    , m_master(&master)
{
    setObjectName(u"calendarActivityWindow"_s);
    QWidget *content = contentGroup();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    m_name = new TextInputWithLabel(content);
    m_name->setObjectName(u"txtName"_s);
    m_name->setLabel(text(u"CalendarActivityWindowName"_s));
    m_name->setEnabled(true);
    m_description = new TextAreaWithLabel(content);
    m_description->setObjectName(u"txtDescription"_s);
    m_description->setLabel(text(u"CalendarActivityWindowDescription"_s));
    m_description->setEnabled(true);
    column->addWidget(m_name);
    column->addWidget(m_description);

    // Builds one captioned row of day and time and adds it to the column. field and picker are
    // references to the member pointers, so each call stores its new controls in the two members
    // passed to it.
    const auto timeGroup = [this, content, column](const QString &name, const QString &caption,
                               DateField *&field, TimePicker *&picker) {
        auto *group = new QWidget(content);
        group->setObjectName(name);
        // The caption above the day and time, so a phone's window holds both.
        auto *stack = new QVBoxLayout(group);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        auto *label = new QLabel(caption, group);
        StyleRegistry::instance().applyTextStyle(label, u"text14Bold"_s);
        stack->addWidget(label);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        stack->addLayout(row);
        field = new DateField(group, m_master->clock());
        picker = new TimePicker(TimePicker::Form::Spinner, group, m_master->clock());
        row->addWidget(field, 1);
        row->addWidget(picker, 1);
        // A click on the text field opens the month calendar; watching the field lets
        // eventFilter() style that calendar.
        field->textField()->installEventFilter(this);
        column->addWidget(group);
        return group;
    };
    m_startGroup
        = timeGroup(u"grpStartTime"_s, text(u"CalendarActivityWindowStart"_s), m_startDate, m_startTime);
    m_endGroup = timeGroup(u"grpEndTime"_s, text(u"CalendarActivityWindowEnd"_s), m_endDate, m_endTime);
    m_message = new QLabel(content);
    m_message->setObjectName(u"lblMessage"_s);
    m_message->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(m_message, u"text14Bold"_s);
    // Takes no room until showMessage() has something to tell.
    m_message->hide();
    column->addWidget(m_message);
    column->addStretch(1);

    QWidget *bar = controlBar();
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 6, 12, 10);
    buttons->setSpacing(8);
    const auto button = [bar, buttons](const QString &name, const QString &caption) {
        auto *b = new QTXActionButton(caption, bar);
        b->setObjectName(name);
        b->setStyleName(u"actionButton"_s);
        // Equal stretch lets the visible buttons share the width, two of them when adding and
        // three when editing.
        buttons->addWidget(b, 1);
        return b;
    };
    m_save = button(u"btnSave"_s, text(u"CalendarActivityWindowAdd"_s));
    m_delete = button(u"btnDelete"_s, text(u"CalendarActivityWindowDelete"_s));
    m_cancel = button(u"btnCancel"_s, text(u"CalendarActivityWindowCancel"_s));
    // init() shows it again when there is an item to delete.
    m_delete->hide();
    setDefaultButton(m_save);
    connect(m_save, &QAbstractButton::clicked, this, &CalendarActivityWindow::onSave);
    connect(m_delete, &QAbstractButton::clicked, this, &CalendarActivityWindow::onDelete);
    // Cancel goes straight to close(), so nothing is queued and the master's item list stays as it
    // was.
    connect(m_cancel, &QAbstractButton::clicked, this, &QtxTitleWindow::close);
}

QString CalendarActivityWindow::currentState() const
{
    return m_item ? u"edit"_s : u"add"_s;
}

void CalendarActivityWindow::init(const CalendarItem &item, const QDateTime &start, const QDateTime &end)
{
    // currentState(), onSave() and onDelete() all read this member, so the mode is settled here.
    m_item = item;
    // An existing activity shows its own times, whatever the opening carried.
    const QDateTime from = (item ? item->startTime : start).toLocalTime();
    // The controls work in local time, and startTime() and endTime() read them back as local time;
    // without the conversion a UTC value would come back shifted.
    const QDateTime to = (item ? item->endTime : end).toLocalTime();
    m_startDate->setSelectedDate(from.date());
    m_startTime->setInitialTime(from.time().hour(), from.time().minute(), from.date());
    m_endDate->setSelectedDate(to.date());
    m_endTime->setInitialTime(to.time().hour(), to.time().minute(), to.date());
    // The item's label holds the description and its title the name. When adding, both texts are
    // left untouched.
    if (item) {
        m_description->setText(item->label);
        m_name->setText(item->title);
    }
    // Read-only locks just the two time groups; the name and description can still be edited.
    const bool readOnly = item && item->readOnly;
    m_startGroup->setEnabled(!readOnly);
    m_endGroup->setEnabled(!readOnly);
    setTitle(text(item ? u"CalendarActivityWindowEditTitle"_s : u"CalendarActivityWindowAddTitle"_s));
    m_save->setLabel(text(item ? u"CalendarActivityWindowUpdate"_s : u"CalendarActivityWindowAdd"_s));
    m_delete->setVisible(bool(item));
}

bool CalendarActivityWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The date fields make their month calendar as they open it.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (DateField *field : {m_startDate, m_endDate}) {
            if (watched == field->textField()) {
                // The filter sees the release before the field does, so calendar() may still be
                // null now. The zero timer waits until the event loop has delivered the click.
                // With this window as its context, the call is dropped if the window is destroyed
                // first.
                QTimer::singleShot(0, this, [field] {
                    if (QCalendarWidget *calendar = field->calendar())
                        CalendarStyler::applyMiniCalendarStyle(*calendar);
                });
            }
        }
    }
    // The styling does not use up the release; the base class decides whether it goes on to the
    // field.
    return QtxTitleWindow::eventFilter(watched, event);
}

QDateTime CalendarActivityWindow::startTime() const
{
    // Without a given time zone this is local time, as init() filled it in. Only hours and minutes
    // are kept, so an activity stored at 09:30:45 reads back as 09:30:00.
    return QDateTime(m_startDate->selectedDate(), QTime(m_startTime->hours(), m_startTime->minutes()));
}

QDateTime CalendarActivityWindow::endTime() const
{
    return QDateTime(m_endDate->selectedDate(), QTime(m_endTime->hours(), m_endTime->minutes()));
}

void CalendarActivityWindow::showMessage(const QString &message)
{
    m_message->setText(message);
    m_message->show();
}

void CalendarActivityWindow::onSave()
{
    if (!m_master)
        return;
    const ActivityWriter writer(
        m_master->db(), m_master->clock(), m_master->userName(), ResourceManager::instance());
    const QString name = m_name->text();
    const QString description = m_description->text();
    // The writer gives back either a transaction or a message; the item it was given decides
    // between update and add.
    const ActivityWriter::Change change = m_item
        ? writer.update(m_item, name, description, startTime(), endTime())
        : writer.add(name, description, startTime(), endTime());
    // Without a transaction nothing is queued or listed, and the window stays open with the
    // message and the entered texts.
    if (!change.transaction) {
        showMessage(change.message);
        return;
    }
    // Only a new activity is appended to the list; an edit works on the item that init() was
    // given.
    if (m_item) {
        log().info(u"editActivity: Now editing activity {0}"_s, name);
    } else {
        m_master->items().append(change.item);
    }
    // The list is changed before this point, so the refresh below starts from the new state.
    m_master->queueActivityChange(*change.transaction);
    m_master->refreshCalendar();
    close();
}

void CalendarActivityWindow::onDelete()
{
    if (!m_master || !m_item)
        return;
    const ActivityWriter writer(
        m_master->db(), m_master->clock(), m_master->userName(), ResourceManager::instance());
    const QString key = m_item->activitySeq;
    m_master->queueActivityChange(writer.remove(key));
    // Entries are matched by key and not by pointer, so another object for the same activity goes
    // too. Null entries are skipped, and isActivity keeps an entry of another type whose
    // activitySeq happens to be equal.
    m_master->items().removeIf(
        [&key](const CalendarItem &each) { return each && each->isActivity && each->activitySeq == key; });
    m_master->refreshCalendar();
    close();
}

} // namespace qtx

#include "moc_CalendarActivityWindow.cpp"
