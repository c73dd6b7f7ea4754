/*
 * Builds the widget trees of the calendar skins and gives them a common background and disabled
 * look. Each constructor nests a contentGroup in a column without margins, puts its calendar
 * control inside, and keeps plain pointers for the accessors to return. The widgets belong to
 * their Qt parents, so those pointers hold for as long as the skin lives and nothing here deletes
 * them. A skin overrides just the accessors of the parts it makes; the others return null, which
 * callers have to test for.
 */
#include "calendar/widgets/CalendarSkin.h"

#include "calendar/widgets/CustomCalendarControlBar.h"
#include "calendar/widgets/DesktopCalendar.h"
#include "calendar/widgets/MobileCalendar.h"
#include "controls/widgets/SearchableGroup.h"
#include "legacy/widgets/CalendarSearchSkin.h"
#include "platform/i18n/ResourceManager.h"

#include <QCheckBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// Passing the widget to the layout's constructor installs the layout on it. Margins and spacing
// are zeroed because the style's defaults would leave a gap at each level of the nested groups.
QVBoxLayout *bareColumn(QWidget *widget)
{
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}
} // namespace

// An invalid colour only switches the fill off; the palette keeps its last Window colour,
// unpainted. A valid one goes into a copy of the palette that is then set back, since palette() is
// read-only.
void CalendarSkin::setBackgroundColour(const QColor &colour)
{
    setAutoFillBackground(colour.isValid());
    if (!colour.isValid())
        return;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
}

// isEnabled() is also false while a parent is disabled, so the state follows the host as well as
// the skin itself.
QString CalendarSkin::currentState() const
{
    return isEnabled() ? u"normal"_s : u"disabled"_s;
}

void CalendarSkin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        // Setting an effect makes the widget delete the one it had, so null both restores full
        // opacity and frees the old effect, and repeated changes do not pile effects up.
        setGraphicsEffect(nullptr);
    } else {
        auto *half = new QGraphicsOpacityEffect(this);
        half->setOpacity(0.5);
        setGraphicsEffect(half);
    }
}

CalendarMobileViewSkin::CalendarMobileViewSkin(QWidget *parent)
    : CalendarSkin(parent)
{
    setObjectName(u"calendarMobileViewSkin"_s);
    // Opaque from the start, in the palette's Window colour, until setBackgroundColour() gives
    // another colour or switches the fill off.
    setAutoFillBackground(true);
    QVBoxLayout *outer = bareColumn(this);
    m_content = new QWidget(this);
    m_content->setObjectName(u"contentGroup"_s);
    outer->addWidget(m_content);
    QVBoxLayout *content = bareColumn(m_content);
    m_sizing = new QWidget(m_content);
    m_sizing->setObjectName(u"grpSizing"_s);
    content->addWidget(m_sizing);
    QVBoxLayout *sizing = bareColumn(m_sizing);
    m_calendar = new MobileCalendar(m_sizing);
    sizing->addWidget(m_calendar);
}

CalendarViewSkin::CalendarViewSkin(Database &db, const Clock &clock, const QString &userName, QWidget *parent)
    : CalendarSkin(parent)
{
    setObjectName(u"calendarViewSkin"_s);
    QVBoxLayout *outer = bareColumn(this);
    m_content = new QWidget(this);
    m_content->setObjectName(u"contentGroup"_s);
    outer->addWidget(m_content);
    QVBoxLayout *content = bareColumn(m_content);
    m_controlBar = new CustomCalendarControlBar(db, clock, userName, m_content);
    content->addWidget(m_controlBar);
    auto *sizing = new QWidget(m_content);
    sizing->setObjectName(u"grpSizing"_s);
    // With stretch 1 against the control bar's 0, this row takes the height the bar leaves over.
    content->addWidget(sizing, 1);
    auto *row = new QHBoxLayout(sizing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    m_side = new QWidget(sizing);
    m_side->setObjectName(u"tabContainer"_s);
    // The left margin of 6 comes out of the 240, leaving 234 for the contents. The right margin is
    // 0 because the row's own spacing already parts this column from the calendar.
    m_side->setFixedWidth(240);
    auto *side = new QVBoxLayout(m_side);
    side->setContentsMargins(6, 6, 0, 6);
    auto *caption = new QLabel(text(u"CalendarUnscheduledCaption"_s), m_side);
    caption->setObjectName(u"unscheduledCaption"_s);
    caption->setWordWrap(true);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    side->addWidget(caption);
    m_unscheduled = new QListWidget(m_side);
    m_unscheduled->setObjectName(u"lstUnscheduled"_s);
    m_unscheduled->setSelectionMode(QAbstractItemView::SingleSelection);
    m_unscheduled->setDragEnabled(true);
    // Rows can be dragged out of the list, but it accepts no drops.
    m_unscheduled->setDragDropMode(QAbstractItemView::DragOnly);
    m_unscheduled->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    side->addWidget(m_unscheduled, 1);
    m_searcher = new SearchableGroup(m_side);
    m_searcher->setObjectName(u"searcher"_s);
    m_searcher->setSkin(new CalendarSearchSkin(db));
    side->addWidget(m_searcher);
    auto *buttons = new QHBoxLayout;
    auto *filter = new QPushButton(text(u"CalendarFilterButtonLabel"_s), m_side);
    filter->setObjectName(u"btnFilter"_s);
    auto *clear = new QPushButton(text(u"CalendarClearButtonLabel"_s), m_side);
    clear->setObjectName(u"btnClear"_s);
    m_filter = filter;
    m_clear = clear;
    buttons->addWidget(filter);
    buttons->addWidget(clear);
    side->addLayout(buttons);
    m_blackouts = new QCheckBox(text(u"CalendarShowBlackoutsLabel"_s), m_side);
    m_blackouts->setObjectName(u"chkBlackouts"_s);
    side->addWidget(m_blackouts);
    auto *outlook = new QPushButton(text(u"CalendarExportButtonLabel"_s), m_side);
    outlook->setObjectName(u"btnOutlook"_s);
    m_outlook = outlook;
    side->addWidget(outlook);
    // A braced list in a range-for needs a single element type, so the check box is cast to the
    // type of the other pointers.
    for (QAbstractButton *button :
        {m_filter, m_clear, m_outlook, static_cast<QAbstractButton *>(m_blackouts)})
        button->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_side);

    m_calendar = new DesktopCalendar(sizing);
    // The calendar takes all the width beside the fixed column: a skin 1000 wide leaves 1000 - 240
    // - 6 = 754.
    row->addWidget(m_calendar, 1);
}

// No fill is switched on here, so the skin stays transparent until setBackgroundColour() gets a
// valid colour.
CalendarRescheduleSkin::CalendarRescheduleSkin(QWidget *parent)
    : CalendarSkin(parent)
{
    setObjectName(u"calendarRescheduleSkin"_s);
    QVBoxLayout *outer = bareColumn(this);
    m_content = new QWidget(this);
    m_content->setObjectName(u"contentGroup"_s);
    outer->addWidget(m_content);
    m_calendar = new DesktopCalendar(m_content);
    bareColumn(m_content)->addWidget(m_calendar);
}

// Fills mobileCalendar() and leaves desktopCalendar() null, the reverse of CalendarRescheduleSkin,
// so a host can tell from the accessors which control it has.
MobileCalendarRescheduleSkin::MobileCalendarRescheduleSkin(QWidget *parent)
    : CalendarSkin(parent)
{
    setObjectName(u"mobileCalendarRescheduleSkin"_s);
    QVBoxLayout *outer = bareColumn(this);
    m_content = new QWidget(this);
    m_content->setObjectName(u"contentGroup"_s);
    outer->addWidget(m_content);
    m_calendar = new MobileCalendar(m_content);
    bareColumn(m_content)->addWidget(m_calendar);
}

} // namespace qtx

#include "moc_CalendarSkin.cpp"
