#pragma once

#include "controls/widgets/QTXActionBar.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/Clock.h"
#include "platform/events/EventTarget.h"
#include "shell/AlertEvent.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QTXAlertPopUp.h"
#include "shell/widgets/QTXMobileView.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "visit/VisitDemoDevice.h"
#include "visit/widgets/PVMainView.h"

#include <QAbstractButton>
#include <QTest>

#include <optional>

namespace qtx::test {

// The perform-visit screen with its own tab bodies, on a device file the
// stand-in server builds from its demo data, pushed over a home stand-in.
// The bubbling alerts the bodies raise are kept, as the application would show them.
struct PerformVisitScreen {
    VisitDemoDevice device;
    std::optional<Session> session;
    QtxViewNavigator nav;
    QStringList alerts;
    const Clock &clock;

    explicit PerformVisitScreen(const Clock &c = Clock::system())
        : clock(c)
    { }

    ~PerformVisitScreen()
    {
        AlertManager::closeAlert();
        BusyIndicatorManager::hideBusyIndic();
        nav.popAll(false);
        QCoreApplication::processEvents();
        AuditConstants::resetDeviceState();
        if (m_db)
            m_db->waitForWrites();
        NorvanHolder::resetForTesting();
    }

    Database &db() { return *m_db; }
    PVMainView *screen() { return qobject_cast<PVMainView *>(nav.activeView()); }

    // The statements change the demo data before the screen opens.
    bool open(const QString &visit, const QStringList &before = {}, QSize size = QSize(360, 640))
    {
        if (!device.open() || (!before.isEmpty() && !device.write(before)))
            return false;
        m_db = device.db.get();
        NorvanHolder::resetForTesting();
        NorvanHolder::follow(db());
        return show(visit, size);
    }

    // On a database of the caller's, which follows the holders already.
    bool openOn(Database &database, const QString &visit, QSize size = QSize(360, 640))
    {
        m_db = &database;
        return show(visit, size);
    }

    bool show(const QString &visit, QSize size)
    {
        session.emplace(db());
        session->setUsername(QStringLiteral("jdoe"));
        nav.setTransitionDuration(0);
        const QString home(ScreenNames::HOME_VIEW);
        nav.registerView(home, [home] {
            auto *view = new QTXMobileView;
            view->setTitle(home);
            return view;
        });
        nav.registerView(QString(ScreenNames::PV_MAIN_VIEW), [this]() -> QTXMobileView * {
            auto *view = new PVMainView(db(), *session, clock);
            view->setPanelSlideDuration(0);
            EventTarget::listen<AlertEvent>(
                view, QString(AlertEvent::SHOW_ALERT), view, [this](AlertEvent &alert) {
                    alerts.append(alert.title + QStringLiteral(": ") + alert.message);
                });
            EventTarget::listen<AlertEvent>(
                view, QString(AlertEvent::SHOW_ALERTS), view, [this](AlertEvent &alert) {
                    alerts.append(alert.title + QStringLiteral(": ") + alert.data.join(u'|'));
                });
            return view;
        });
        nav.resize(size);
        AuditConstants::setAppWidth(size.width());
        AuditConstants::setAppHeight(size.height());
        nav.show();
        nav.pushView(home);
        nav.pushView(QString(ScreenNames::PV_MAIN_VIEW), visit);
        return screen() != nullptr;
    }

    QWidget *barElement(const QString &name)
    {
        for (QWidget *w : screen()->actionBar()->visibleElements()) {
            if (w->objectName() == name)
                return w;
        }
        return nullptr;
    }

    bool busyShows() { return BusyIndicatorManager::isVisibleOnScreen(); }

private:
    Database *m_db = nullptr;
};

// A tap where a person would tap, once the widget shows.
inline void tap(QWidget *widget)
{
    QVERIFY(widget);
    QTRY_VERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Types at the end of the field as a person does: the tap focuses it, and a
// focused field takes its keys in its native input. An offscreen window is
// never active, so the tap's focus is given as the window would give it.
inline void typeInto(QTXFormTiLabelled *field, const QString &text)
{
    QVERIFY(field);
    tap(field->textInput());
    field->textInput()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(field->isCtrlFocussed());
    QTest::keyClick(field->nativeInput(), Qt::Key_End);
    QTest::keyClicks(field->nativeInput(), text);
}

} // namespace qtx::test
