/*
 * Drives the support status panel with real remote operations answered by a local DevServer. Each
 * test gets a fresh server with two operations, one that succeeds and one that fails, and a
 * RemoteObject pointed at it. A test hands an operation to the panel, sends it, and lets the event
 * loop run until the answer moves the panel out of its sending state. The operation must be given
 * to the panel before it is sent, and the client is torn down before the server.
 */
#include "devserver/AmfEndpoint.h"
#include "devserver/DemoData.h"
#include "devserver/DevServer.h"
#include "platform/amf/RemoteObject.h"
#include "platform/amf/RemoteOperation.h"
#include "platform/i18n/ResourceManager.h"
#include "settings/widgets/ContactSupportWaitPanelOriginal.h"
#include "shell/widgets/ModalPopUp.h"
#include "support/RenderChecks.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Expected texts come from the same resource lookup for the locale chain set in initTestCase, so a
// reworded string does not break the tests.
QString text(const char *key)
{
    return ResourceManager::instance().getString(QString::fromLatin1(key));
}
} // namespace

// The support request's status panel on its own, following real remote
// operations of the stand-in server.
class tst_ContactSupportWaitPanelOriginal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles(160);
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }

    void init()
    {
        m_server = std::make_unique<DevServer>(DevServer::Options{});
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        // The names registered here must match the ones the tests pass to getOperation, and the
        // service name must match that of the RemoteObject below.
        m_server->activationEndpoint().registerOperation(u"SupportCall"_s, u"answers"_s,
            [](const RemotingCall &) { return RemotingReply::ok(u"filed"_s); });
        m_server->activationEndpoint().registerOperation(u"SupportCall"_s, u"fails"_s,
            [](const RemotingCall &) { return RemotingReply::failure(u"Server.Error"_s, u"no"_s, {}); });
        m_remote = std::make_unique<RemoteObject>(u"SupportCall"_s);
        m_remote->setEndpoint(m_server->activationUrl());
        m_remote->setCredentials(
            m_server->data().activationUsername(), m_server->data().activationPassword());
    }

    void cleanup()
    {
        // The client goes first, so it never outlives the server its endpoint points to.
        m_remote.reset();
        m_server.reset();
    }

    // Qt Test calls this after initTestCase, so the locale is already in place when text() is
    // evaluated for the rows.
    void followsTheOperation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("title");
        QTest::newRow("result") << u"answers"_s << QString(ContactSupportWaitPanelOriginal::STATE_COMPLETE)
                                << text("ContactSupportWaitCompleteTitle");
        QTest::newRow("fault") << u"fails"_s << QString(ContactSupportWaitPanelOriginal::STATE_ERROR)
                               << text("ContactSupportWaitErrorTitle");
    }
    void followsTheOperation()
    {
        QFETCH(QString, operation);
        QFETCH(QString, state);
        QFETCH(QString, title);
        ContactSupportWaitPanelOriginal panel;
        QCOMPARE(panel.size(), QSize(400, 300));
        RemoteOperation *op = m_remote->getOperation(operation);
        // Attached before send(), so the panel sees the operation's whole course.
        panel.setOperation(op);
        QCOMPARE(panel.operation(), op);
        op->send({});
        QCOMPARE(panel.currentState(), QString(ContactSupportWaitPanelOriginal::STATE_SENDING));
        QCOMPARE(panel.textLabel()->text(), text("ContactSupportWaitSending"));
        // The panel is never shown in this test, so isVisible() would be false for its children in
        // either state; isHidden() tells the button's own flag.
        QVERIFY(panel.closeButton()->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(panel.currentState(), state, 15000);
        QCOMPARE(panel.titleLabel()->text(), title);
        QVERIFY(!panel.textLabel()->text().isEmpty());
        QVERIFY(!panel.closeButton()->isHidden());
    }

    // A newer operation takes over: the answer of the earlier one changes nothing.
    void followsOnlyTheNewestOperation()
    {
        ContactSupportWaitPanelOriginal panel;
        RemoteOperation *earlier = m_remote->getOperation(u"fails"_s);
        panel.setOperation(earlier);
        // Sent but not yet answered when the panel is switched to the other operation below.
        earlier->send({});
        RemoteObject second(u"SupportCall"_s);
        second.setEndpoint(m_server->activationUrl());
        second.setCredentials(m_server->data().activationUsername(), m_server->data().activationPassword());
        RemoteOperation *newest = second.getOperation(u"answers"_s);
        panel.setOperation(newest);
        // The spy has to exist before the event loop runs, because wait() needs a fault that
        // arrives while it is waiting.
        QSignalSpy faulted(earlier, &RemoteOperation::fault);
        QVERIFY(faulted.wait(15000));
        // The newest operation has not been sent yet, so a panel still following the earlier one
        // would now stand at STATE_ERROR.
        QCOMPARE(panel.currentState(), QString(ContactSupportWaitPanelOriginal::STATE_SENDING));
        newest->send({});
        QTRY_COMPARE_WITH_TIMEOUT(
            panel.currentState(), QString(ContactSupportWaitPanelOriginal::STATE_COMPLETE), 15000);
    }

    // Shown over a screen, its close button ends the pop-up.
    void closeTakesItOffThePopUpLayer()
    {
        QWidget screen;
        screen.resize(1024, 768);
        screen.show();
        // Created on the heap because it is handed to the pop-up; the test does not delete it.
        auto *panel = new ContactSupportWaitPanelOriginal;
        RemoteOperation *op = m_remote->getOperation(u"answers"_s);
        panel->setOperation(op);
        ModalPopUp *popUp = ModalPopUp::open(panel, &screen);
        QVERIFY(popUp);
        QSignalSpy closed(popUp, &ModalPopUp::closed);
        op->send({});
        QTRY_COMPARE_WITH_TIMEOUT(
            panel->currentState(), QString(ContactSupportWaitPanelOriginal::STATE_COMPLETE), 15000);
        // Lets pending layout and paint events run before the labels are measured.
        QCoreApplication::processEvents();
        QVERIFY(test::clippedLabels(panel).isEmpty());
        test::keepScreenshot(test::rendered(&screen), u"contactsupport-waitpanel-1024x768@160"_s);
        QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
        // The signal comes during the click itself, while leaving the pop-up layer may take
        // further turns of the event loop, hence the QTRY below.
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(ModalPopUp::openOver(&screen).isEmpty());
    }

private:
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<RemoteObject> m_remote;
};

QTEST_MAIN(tst_ContactSupportWaitPanelOriginal)
#include "tst_ContactSupportWaitPanelOriginal.moc"
