/*
 * Turns a wheel of seven weekdays by tap, drag, mouse wheel and arrow key, and checks the row it
 * lands on. A data row names the gesture as a short text, which the test parses into a signed
 * number of rows and plays as input events. Every gesture in the table must end in exactly one
 * turned signal carrying the new index, while setting the index from code or tapping the selected
 * row must send none.
 */
#include "platform/ui/SpinnerWheel.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_SpinnerWheel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void turning_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("wrapping");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // The sign is a screen direction, not an index step. A tap on +1 hits the row below and
        // selects a higher index, but a drag by -2 pulls the rows upwards and so adds 2 to the
        // index.
        QTest::newRow("tap the row below") << u"tap+1"_s << false << 2 << 3;
        QTest::newRow("tap two rows above") << u"tap-2"_s << false << 2 << 0;
        QTest::newRow("drag up two rows") << u"drag-2"_s << false << 1 << 3;
        QTest::newRow("drag down one row") << u"drag+1"_s << false << 1 << 0;
        // Five plus two would be 7; without wrapping the wheel stops at 6, the last of seven rows.
        QTest::newRow("drag past the end stops at the last row") << u"drag-2"_s << false << 5 << 6;
        // With wrapping the same drag gives 7 modulo 7, which is row 0.
        QTest::newRow("wrapping wheel goes on to the first row") << u"drag-2"_s << true << 5 << 0;
        QTest::newRow("wrapping wheel, tap above the first row") << u"tap-1"_s << true << 0 << 6;
        QTest::newRow("mouse wheel down") << u"wheel-1"_s << false << 2 << 3;
        QTest::newRow("arrow key up") << u"key-up"_s << false << 2 << 1;
    }
    void turning()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, wrapping);
        QFETCH(int, start);
        QFETCH(int, expected);
        SpinnerWheel wheel;
        wheel.setItems({u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s, u"Sun"_s});
        wheel.setWrapping(wrapping);
        wheel.resize(wheel.sizeHint());
        wheel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wheel));
        // Selected before the spy is attached, so the spy counts only what the gesture causes.
        wheel.setSelectedIndex(start);
        QSignalSpy turned(&wheel, &SpinnerWheel::turned);

        // For "tap+1" the part after the plus is "1", giving 1. For "drag-2" there is no plus, so
        // the part after the minus is negated, giving -2. For "key-up" the text is no number and
        // gives 0, which the key branch does not use.
        const int rows = gesture.section(u'+', 1).isEmpty() ? -gesture.section(u'-', 1).toInt()
                                                            : gesture.section(u'+', 1).toInt();
        if (gesture.startsWith(u"tap")) {
            QTest::mouseClick(&wheel, Qt::LeftButton, {}, wheel.rowCentre(rows));
        } else if (gesture.startsWith(u"drag")) {
            const QPoint from = wheel.rowCentre(0);
            const QPoint to = from + QPoint(0, rows * wheel.rowHeight());
            QTest::mousePress(&wheel, Qt::LeftButton, {}, from);
            // The stop halfway makes the drag arrive in two moves, so the wheel has to add up the
            // distance and still announce a single turn.
            QTest::mouseMove(&wheel, (from + to) / 2);
            QTest::mouseMove(&wheel, to);
            QTest::mouseRelease(&wheel, Qt::LeftButton, {}, to);
        } else if (gesture.startsWith(u"wheel")) {
            // An angle delta of 120 is one notch of a common mouse wheel, and a negative value
            // turns it towards the user, so "wheel-1" moves one row down the list.
            QWheelEvent event(QPointF(wheel.rowCentre(0)), wheel.mapToGlobal(QPointF(wheel.rowCentre(0))),
                QPoint(), QPoint(0, 120 * rows), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&wheel, &event);
        } else {
            QTest::keyClick(&wheel, Qt::Key_Up);
        }
        QCOMPARE(wheel.selectedIndex(), expected);
        QCOMPARE(turned.size(), 1);
        QCOMPARE(turned.first().first().toInt(), expected);
    }

    void settingTheIndexIsNoTurn()
    {
        SpinnerWheel wheel;
        QCOMPARE(wheel.selectedIndex(), -1);
        QVERIFY(wheel.selectedItem().isEmpty());
        wheel.setItems({u"AM"_s, u"PM"_s});
        QSignalSpy turned(&wheel, &SpinnerWheel::turned);
        wheel.setSelectedIndex(1);
        QCOMPARE(wheel.selectedItem(), u"PM"_s);
        // Nine is outside the two items; the call is ignored and the earlier selection stays,
        // rather than being clamped or cleared.
        wheel.setSelectedIndex(9);
        QCOMPARE(wheel.selectedIndex(), 1);
        QCOMPARE(turned.size(), 0);
    }

    void tapOnTheMiddleRowTurnsNothing()
    {
        SpinnerWheel wheel;
        wheel.setItems({u"1"_s, u"2"_s, u"3"_s});
        wheel.resize(wheel.sizeHint());
        wheel.setSelectedIndex(1);
        QSignalSpy turned(&wheel, &SpinnerWheel::turned);
        QTest::mouseClick(&wheel, Qt::LeftButton, {}, wheel.rowCentre(0));
        QCOMPARE(wheel.selectedIndex(), 1);
        QCOMPARE(turned.size(), 0);
    }
};

QTEST_MAIN(tst_SpinnerWheel)
#include "tst_SpinnerWheel.moc"
