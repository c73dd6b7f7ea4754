/*
 * Builds the desktop layout's calendar screen: one calendar component that fills the view, wearing
 * the full desktop skin. The constructor only stores what it is given, and createChildren() makes
 * the component and passes on the navigator, file chooser and skin. isWanted() reads the setting
 * that chooses this layout.
 */
#include "calendar/widgets/QTXDesktopCalendarView.h"

#include "calendar/widgets/CalendarMaster.h"
#include "calendar/widgets/CalendarSkin.h"
#include "platform/core/AppSettings.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/Session.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qtx {

// The references and the file chooser are used later, in createChildren(), so they must still be
// alive then.
QTXDesktopCalendarView::QTXDesktopCalendarView(
    Database &db, Session &session, const Clock &clock, FileChooser *fileChooser, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(db)
    , m_session(session)
    , m_clock(clock)
    , m_fileChooser(fileChooser)
{
    setObjectName(u"desktopCalendarView"_s);
}

bool QTXDesktopCalendarView::isWanted()
{
    // A setting that was never stored counts as false.
    return AppSettings::value(QString(SETTING_DESKTOP_LAYOUT), false).toBool();
}

void QTXDesktopCalendarView::createChildren()
{
    setTitle(ResourceManager::instance().getString(u"Calendar"_s));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_calendar = new CalendarMaster(m_db, m_clock, m_session.username(), this);
    m_calendar->setNavigator(navigator());
    m_calendar->setFileChooser(m_fileChooser);
    auto *skin = new CalendarViewSkin(m_db, m_clock, m_session.username());
    skin->setBackgroundColour(QColor(0xF5F5F5));
    m_calendar->setSkin(skin);
    column->addWidget(m_calendar);
}

} // namespace qtx

#include "moc_QTXDesktopCalendarView.cpp"
