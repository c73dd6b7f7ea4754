/*
 * Checks two easing curves as pure functions and then the timed motion built on them. The formula
 * cases compare exact values, including times at and past the end. The motion cases run the event
 * loop and record each update, to show that a motion starts and ends on its exact values and calls
 * back once, that it falls silent when its owner dies, and that a restart discards the earlier
 * callback.
 */
#include "platform/ui/Tween.h"

#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_Tween : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void easeOutFormula_data();
    void easeOutFormula();
    void neverPassesTheEnd();
    void easeInFormula_data();
    void easeInFormula();
    void easeInMotionFollowsTheCurve();
    void endsExactlyAndCallsBack();
    void ownerDestroyedMidMotionIsSilent();
    void restartDropsEarlierCompletion();
};

void tst_Tween::easeOutFormula_data()
{
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("expected");
    QTest::newRow("start") << 0.0 << 400.0;
    // The share covered is 1 - 2^(-10 * elapsed / duration). After 100 of 1000 the exponent is -1,
    // so half of the way is done and the value is 200.
    QTest::newRow("a tenth") << 100.0 << 400.0 - 400.0 * (1 - std::pow(2.0, -1.0));
    QTest::newRow("half") << 500.0 << 400.0 - 400.0 * (1 - std::pow(2.0, -5.0));
    QTest::newRow("just before the end") << 999.0 << 400.0 - 400.0 * (1 - std::pow(2.0, -9.99));
    // The formula alone would leave 400 / 1024, about 0.39, at the full time, so the end value has
    // to be returned outright.
    QTest::newRow("the end") << 1000.0 << 0.0;
    QTest::newRow("after the end") << 1500.0 << 0.0;
}

void tst_Tween::easeOutFormula()
{
    QFETCH(double, elapsed);
    QFETCH(double, expected);
    QCOMPARE(Tween::easeOut(400, 0, elapsed, 1000), expected);
}

void tst_Tween::neverPassesTheEnd()
{
    // Qt's OutExpo reaches 1.001 of the way; this curve stays inside.
    for (int t = 0; t <= 1000; ++t) {
        const double v = Tween::easeOut(0, 100, t, 1000);
        QVERIFY2(v >= 0 && v <= 100, qPrintable(QString::number(t)));
    }
}

void tst_Tween::easeInFormula_data()
{
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("expected");
    QTest::newRow("start") << 0.0 << 0.0;
    // The share covered is the square of the time share: 125 of 500 is a quarter, its square is a
    // sixteenth, and 1024 / 16 = 64.
    QTest::newRow("a quarter") << 125.0 << 1024.0 / 16;
    QTest::newRow("half") << 250.0 << 1024.0 / 4;
    QTest::newRow("the end") << 500.0 << 1024.0;
    QTest::newRow("after the end") << 800.0 << 1024.0;
}

void tst_Tween::easeInFormula()
{
    QFETCH(double, elapsed);
    QFETCH(double, expected);
    QCOMPARE(Tween::easeIn(0, 1024, elapsed, 500), expected);
}

void tst_Tween::easeInMotionFollowsTheCurve()
{
    // Slow first: halfway through the time the motion has covered a quarter of the way at most.
    QObject owner;
    // The tween belongs to the owner, which deletes it when it goes out of scope.
    auto *tween = new Tween(&owner, Tween::Easing::QuadraticIn);
    QElapsedTimer clock;
    QList<QPair<qint64, double>> values;
    int done = 0;
    clock.start();
    tween->start(
        0, 1000, 200,
        [&](double v) {
            values.append({clock.elapsed(), v});
        },
        [&] { ++done; });
    QTRY_COMPARE(done, 1);
    QCOMPARE(values.last().second, 1000.0);
    // The clock starts before the tween, so a value logged by 100 ms belongs to at most half of
    // the 200 ms motion. The square of a half allows 250 there, and one unit is left as slack.
    for (const auto &[at, v] : values)
        if (at <= 100)
            QVERIFY2(v <= 1000.0 * 0.25 + 1, qPrintable(u"%1 at %2 ms"_s.arg(v).arg(at)));
}

void tst_Tween::endsExactlyAndCallsBack()
{
    QObject owner;
    auto *tween = new Tween(&owner);
    QList<double> values;
    int done = 0;
    tween->start(
        400, 0, 60, [&](double v) { values << v; }, [&] { ++done; });
    QVERIFY(tween->isRunning());
    QTRY_COMPARE(done, 1);
    // The first update carries the start value itself, so a watcher is set to 400 before anything
    // moves.
    QCOMPARE(values.first(), 400.0);
    QCOMPARE(values.last(), 0.0);
    for (qsizetype i = 1; i < values.size(); ++i)
        QVERIFY(values[i] <= values[i - 1]);
}

void tst_Tween::ownerDestroyedMidMotionIsSilent()
{
    int updates = 0;
    int done = 0;
    {
        QObject owner;
        auto *tween = new Tween(&owner);
        tween->start(
            0, 1, 100, [&](double) { ++updates; }, [&] { ++done; });
        QTest::qWait(20);
    }
    // Counted after the owner has gone. The wait that follows is longer than the rest of the 100
    // ms motion, so a surviving timer would show as further updates or as a completion.
    const int before = updates;
    QTest::qWait(150);
    QCOMPARE(updates, before);
    QCOMPARE(done, 0);
}

void tst_Tween::restartDropsEarlierCompletion()
{
    QObject owner;
    auto *tween = new Tween(&owner);
    int first = 0, second = 0;
    tween->start(
        0, 1, 200, [](double) {}, [&] { ++first; });
    tween->start(
        1, 0, 30, [](double) {}, [&] { ++second; });
    QTRY_COMPARE(second, 1);
    // Waits for as long as the first motion would have lasted, so that its completion would be
    // seen if the restart had not dropped it.
    QTest::qWait(200);
    QCOMPARE(first, 0);
}

QTEST_MAIN(tst_Tween)
#include "tst_Tween.moc"
