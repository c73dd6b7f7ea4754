/*
 * Checks an hour stepper that moves within a window, jumps over blocked hours and wraps round at
 * both ends. Window and blocked hours are set first, then the value, then a step is taken; each
 * step reports whether the value moved. The initial hour follows its own rule: it may land on a
 * blocked hour but not outside the window.
 */
#include "controls/HourSteps.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_HourSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void steps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("changed");
        // Window 8 to 17, hours 10 and 11 blocked.
        QTest::newRow("up over blocked hours") << 9 << true << 12 << true;
        // 17 is the last hour of the window, and 8 is free, so the wrap ends there at once.
        QTest::newRow("up from the maximum wraps to the minimum") << 17 << true << 8 << true;
        QTest::newRow("down over blocked hours") << 12 << false << 9 << true;
        QTest::newRow("down from the minimum wraps to the maximum") << 8 << false << 17 << true;
    }
    void steps()
    {
        QFETCH(int, from);
        QFETCH(bool, up);
        QFETCH(int, expected);
        QFETCH(bool, changed);
        HourSteps steps;
        steps.setMinimum(8);
        steps.setMaximum(17);
        // The end hour is exclusive: 10 to 12 blocks 10 and 11, so a step up from 9 lands on 12.
        steps.addBlackoutEntry(10, 12);
        steps.setValue(from);
        QCOMPARE(up ? steps.stepUp() : steps.stepDown(), changed);
        QCOMPARE(steps.value(), expected);
    }

    void everyOtherHourBlockedKeepsTheValue()
    {
        HourSteps steps;
        steps.setMinimum(8);
        steps.setMaximum(10);
        steps.addBlackoutEntry(8, 9);
        steps.addBlackoutEntry(10, 11);
        // 9 is the one free hour in the window 8 to 10, so a step in either direction finds no
        // other place and returns false.
        steps.setValue(9);
        QVERIFY(!steps.stepUp());
        QVERIFY(!steps.stepDown());
        QCOMPARE(steps.value(), 9);
    }

    void initialValue()
    {
        HourSteps steps;
        steps.addBlackoutEntry(8, 10);
        // The initial hour wins over blocked hours and announces nothing.
        QVERIFY(!steps.applyInitialVal());
        QCOMPARE(steps.value(), 8);
        // ... but not over the window.
        steps.setMinimum(9);
        // The initial hour 8 is raised to the minimum 9, although 9 is blocked as well.
        steps.applyInitialVal();
        QCOMPARE(steps.value(), 9);
        // Without an initial hour the first free one from the minimum is taken.
        steps.setInitialVal(std::nullopt);
        // The search starts at the minimum: 9 is blocked, so 10 is taken, and the move is
        // reported.
        QVERIFY(steps.applyInitialVal());
        QCOMPARE(steps.value(), 10);
        steps.clearBlackouts();
        QVERIFY(!steps.isBlocked(9));
    }
};

QTEST_GUILESS_MAIN(tst_HourSteps)
#include "tst_HourSteps.moc"
