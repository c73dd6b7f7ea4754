/*
 * Checks a date and time panel whose caption label, spinner and announcements must stay in step. A
 * date can come from code through the setter or from the user through the spinner's lists, and the
 * tests tell the two apart by which events are heard and in what order. The clock stands still, so
 * results that start from the current time are the same on every run.
 */
#include "controls/PickerTestSupport.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActualTimeComp.h"
#include "controls/widgets/VerticalStyleableTextField.h"
#include "platform/events/EventTarget.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_QTXActualTimeComp : public QObject
{
    Q_OBJECT

private:
    // Stands at 09:12 on 10 June 2026. Expected values in the test without a date are worked out
    // from this moment, so changing it means changing them too.
    ManualClock m_clock{QDateTime(QDate(2026, 6, 10), QTime(9, 12))};

    // Records the panel's announcements in order.
    static QStringList *record(QTXActualTimeComp *panel)
    {
        auto *heard = new QStringList;
        for (const QString &type : {u"selecetdDateChange"_s, u"timeStringChange"_s, u"changeDate"_s,
                 u"titleLabelChange"_s, u"minuteStepSizeChange"_s}) {
            EventTarget::addEventListener(
                panel, type, panel, [heard, type](Event &) { heard->append(type); });
        }
        QObject::connect(panel, &QObject::destroyed, [heard] { delete heard; });
        return heard;
    }

private Q_SLOTS:
    // Fixes the default locale, so text formatted through it, such as AM and PM, does not vary
    // with the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void timeStringOfTheDate_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // The rows cover the turns of a 12-hour clock: hour 0 is written 12 AM, hour 12 stays 12
        // but becomes PM, and 18 becomes 18 - 12 = 06 with its leading zero.
        QTest::newRow("09:05") << QTime(9, 5) << u"09:05 AM"_s;
        QTest::newRow("12:30") << QTime(12, 30) << u"12:30 PM"_s;
        QTest::newRow("00:10") << QTime(0, 10) << u"12:10 AM"_s;
        QTest::newRow("18:45") << QTime(18, 45) << u"06:45 PM"_s;
    }
    void timeStringOfTheDate()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QTXActualTimeComp panel(nullptr, m_clock);
        panel.setTimeLabel(u"Start Time"_s);
        panel.setSelecetdDate(QDateTime(QDate(2026, 6, 12), time));
        QCOMPARE(panel.timeString(), text);
        // Brings the label up to date before its parts are read; timeString() above is expected to
        // be right without this step.
        panel.timeLbl()->validateNow();
        QCOMPARE(panel.timeLbl()->valueLabel()->text(), text);
        QCOMPARE(panel.timeLbl()->captionLabel()->text(), u"Start Time"_s);
        QCOMPARE(panel.ds()->selectedDate(), QDateTime(QDate(2026, 6, 12), time));
    }

    void sameDateAgainAnnouncesNothing()
    {
        QTXActualTimeComp panel(nullptr, m_clock);
        QStringList *heard = record(&panel);
        const QDateTime date(QDate(2026, 6, 12), QTime(9, 5));
        panel.setSelecetdDate(date);
        // The comparison is exact, so it also shows that a date set from code does not send
        // changeDate, which the spinner test expects after a user's move.
        QCOMPARE(*heard, (QStringList{u"selecetdDateChange"_s, u"timeStringChange"_s}));
        heard->clear();
        panel.setSelecetdDate(date);
        // Silence here means that a step of 1 is already in force on a new panel.
        panel.setMinuteStepSize(1);
        QVERIFY(heard->isEmpty());
    }

    void minuteStepOfFive()
    {
        QTXActualTimeComp panel(nullptr, m_clock);
        panel.setMinuteStepSize(5);
        QStringList expected;
        // Builds 00, 05, 10 up to 55, twelve entries, each padded to two digits as the list shows
        // them.
        for (int m = 0; m < 60; m += 5)
            expected.append(QString::number(m).rightJustified(2, u'0'));
        QCOMPARE(panel.ds()->minuteList()->items(), expected);
    }

    void spinnerChangeAnnouncesInOrder()
    {
        QWidget host;
        host.resize(1024, 768);
        // Created on the heap because the host owns it and deletes it; a panel on the stack is
        // used where there is no parent.
        auto *panel = new QTXActualTimeComp(&host, m_clock);
        panel->setGeometry(10, 10, 500, 500);
        // With steps of five, both the starting minute 05 and the target 15 are entries of the
        // minute list.
        panel->setMinuteStepSize(5);
        panel->setSelecetdDate(QDateTime(QDate(2026, 6, 12), QTime(9, 5)));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QStringList *heard = record(panel);

        QVERIFY(test::turnWheelTo(panel->ds()->minuteList(), u"15"_s));
        QCOMPARE(panel->selecetdDate(), QDateTime(QDate(2026, 6, 12), QTime(9, 15)));
        QCOMPARE(panel->timeString(), u"09:15 AM"_s);
        // Only the first three events are compared, so further ones after them do not fail the
        // test.
        QCOMPARE(
            heard->mid(0, 3), (QStringList{u"selecetdDateChange"_s, u"timeStringChange"_s, u"changeDate"_s}));

        // Another day keeps the time text: no timeStringChange.
        heard->clear();
        // A click on row 1 moves one entry on from the chosen one, here from the 12th to the 13th.
        QTest::mouseClick(
            panel->ds()->dateItemList(), Qt::LeftButton, {}, panel->ds()->dateItemList()->rowCentre(1));
        QCOMPARE(panel->selecetdDate(), QDateTime(QDate(2026, 6, 13), QTime(9, 15)));
        QCOMPARE(*heard, (QStringList{u"selecetdDateChange"_s, u"changeDate"_s}));
    }

    void titleShowsOnceTheSpinnerIsCreated()
    {
        QWidget host;
        auto *panel = new QTXActualTimeComp(&host, m_clock);
        panel->setTitleLabel(u"Start Time"_s);
        host.show();
        // The title is still hidden straight after show(). QTRY_VERIFY then runs the event loop
        // until it appears; a plain QVERIFY would not wait.
        QVERIFY(!panel->title()->isVisible());
        QTRY_VERIFY(panel->title()->isVisible());
        QCOMPARE(panel->title()->lblTxt(), u"Start Time"_s);
    }

    void withoutADateNothingIsChosenUntilTheUserMoves()
    {
        QWidget host;
        host.resize(1024, 768);
        auto *panel = new QTXActualTimeComp(&host, m_clock);
        panel->setGeometry(10, 10, 500, 500);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(!panel->selecetdDate().isValid());
        QVERIFY(panel->timeString().isEmpty());
        // The panel itself has no date and no text, while its spinner already stands at the
        // clock's time.
        QCOMPARE(panel->ds()->selectedDate(), m_clock.now());
        QTest::mouseClick(panel->ds()->hourList(), Qt::LeftButton, {}, panel->ds()->hourList()->rowCentre(1));
        // The first move takes the spinner's whole position: the hour goes from 9 to 10, and the
        // day and minute 12 come from the clock.
        QCOMPARE(panel->selecetdDate(), QDateTime(QDate(2026, 6, 10), QTime(10, 12)));
        QCOMPARE(panel->timeString(), u"10:12 AM"_s);
    }
};

QTEST_MAIN(tst_QTXActualTimeComp)
#include "tst_QTXActualTimeComp.moc"
