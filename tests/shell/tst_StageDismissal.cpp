/*
 * Arms a StageDismissal, sends plain events to an unrelated QObject and counts the callback's
 * calls. A watch ends with its first matching event and ignores what arrives in the turn that
 * armed it, so the tests run processEvents() between arming and sending wherever an event should
 * count.
 */
#include "shell/StageDismissal.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// Delivery is synchronous: the application's event filters have run when this returns, so counters
// can be compared at once.
void post(QObject *target, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(target, &event);
}
} // namespace

// The status line's watch for the next focus change, pointer release or key release.
class tst_StageDismissal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void firstChosenEventDismissesOnce_data();
    void firstChosenEventDismissesOnce();
    void eventsOfTheArmingTurnDoNotCount();
    void disarmAndRearm();
};

void tst_StageDismissal::firstChosenEventDismissesOnce_data()
{
    QTest::addColumn<bool>("focusIn");
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("dismissed");
    const int focus = QEvent::FocusIn, mouse = QEvent::MouseButtonRelease, key = QEvent::KeyRelease;
    QTest::newRow("focus in") << true << focus << true;
    QTest::newRow("mouse up") << true << mouse << true;
    QTest::newRow("key up") << true << key << true;
    // The same event as the first row with the option off: no call, and the watch stays armed.
    QTest::newRow("focus in not watched") << false << focus << false;
    QTest::newRow("key down") << true << int(QEvent::KeyPress) << false;
    QTest::newRow("mouse down") << true << int(QEvent::MouseButtonPress) << false;
}

void tst_StageDismissal::firstChosenEventDismissesOnce()
{
    QFETCH(bool, focusIn);
    QFETCH(int, event);
    QFETCH(bool, dismissed);
    QObject anywhere;
    StageDismissal watch;
    int calls = 0;
    watch.arm({.focusIn = focusIn}, [&] { ++calls; });
    // Ends the arming turn; without it the event below would not count.
    QCoreApplication::processEvents();
    post(&anywhere, QEvent::Type(event));
    QCOMPARE(calls, dismissed ? 1 : 0);
    QCOMPARE(watch.isArmed(), !dismissed);
    // Once only: the watch has ended.
    post(&anywhere, QEvent::Type(event));
    QCOMPARE(calls, dismissed ? 1 : 0);
}

void tst_StageDismissal::eventsOfTheArmingTurnDoNotCount()
{
    QObject anywhere;
    StageDismissal watch;
    int calls = 0;
    watch.arm({}, [&] { ++calls; });
    // The release that led to the message is still on its way up.
    post(&anywhere, QEvent::MouseButtonRelease);
    QCOMPARE(calls, 0);
    QCoreApplication::processEvents();
    post(&anywhere, QEvent::KeyRelease);
    QCOMPARE(calls, 1);
}

void tst_StageDismissal::disarmAndRearm()
{
    QObject anywhere;
    int first = 0;
    int second = 0;
    {
        StageDismissal watch;
        watch.arm({}, [&] { ++first; });
        watch.disarm();
        QCoreApplication::processEvents();
        post(&anywhere, QEvent::KeyRelease);
        QCOMPARE(first, 0);

        watch.arm({}, [&] { ++first; });
        // Arming again replaces the pending callback: one key release leaves first at 0 and takes
        // second to 1.
        watch.arm({}, [&] { ++second; });
        QCoreApplication::processEvents();
        post(&anywhere, QEvent::KeyRelease);
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
        // Left armed on purpose, so the closing scope destroys a live watch. The counter is
        // declared outside because the callback holds it by reference.
        watch.arm({}, [&] { ++second; });
        QCoreApplication::processEvents();
    }
    // Gone with its owner, filter and all.
    post(&anywhere, QEvent::KeyRelease);
    QCOMPARE(second, 1);
}

QTEST_GUILESS_MAIN(tst_StageDismissal)
#include "tst_StageDismissal.moc"
