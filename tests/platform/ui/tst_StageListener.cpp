/*
 * Checks a listener that hears events dispatched at the top-level widget above its owner. Sender
 * and owner need share nothing but that top level. The listener has to move along when an ancestor
 * of the owner changes windows, and to leave no registration behind when the owner is deleted.
 */
#include "platform/ui/StageListener.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_StageListener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void hearsTheTopLevelOfItsOwner()
    {
        QWidget first;
        auto *group = new QWidget(&first);
        auto *owner = new QWidget(group);
        auto *sender = new QWidget(&first);
        int heard = 0;
        // No pointer is kept, because the listener lives and dies with the owner it is given.
        new StageListener(owner, u"ping"_s, [&](Event &) { ++heard; });

        Event ping(u"ping"_s);
        StageListener::dispatchOnStage(sender, ping);
        QCOMPARE(heard, 1);

        // The owner's group moves into another window: the listener follows.
        QWidget second;
        group->setParent(&second);
        Event again(u"ping"_s);
        StageListener::dispatchOnStage(sender, again);
        // The sender stayed in the first window while the owner is now in the second, so a count
        // of 2 here would mean the old registration was still alive.
        QCOMPARE(heard, 1);
        StageListener::dispatchOnStage(owner, again);
        QCOMPARE(heard, 2);

        // Gone with its owner.
        delete owner;
        Event last(u"ping"_s);
        StageListener::dispatchOnStage(group, last);
        QCOMPARE(heard, 2);
        // A registration that outlived the owner would stay on the second window, the last one the
        // listener had moved to.
        QVERIFY(!EventTarget::hasEventListener(&second, u"ping"_s));
    }

    void otherTypesAreNotHeard()
    {
        QWidget window;
        auto *owner = new QWidget(&window);
        int heard = 0;
        new StageListener(owner, u"ping"_s, [&](Event &) { ++heard; });
        Event other(u"pong"_s);
        StageListener::dispatchOnStage(owner, other);
        QCOMPARE(heard, 0);
    }
};

QTEST_MAIN(tst_StageListener)
#include "tst_StageListener.moc"
