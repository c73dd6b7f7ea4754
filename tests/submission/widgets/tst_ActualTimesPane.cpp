/*
 * Drives the pane against a fresh demo database and a clock the tests set by hand. A test writes
 * the flags it needs, builds a pane in the host window, gives it the visit number, and then taps
 * its parts or runs the statements it hands back. Results are read from the database with plain
 * queries, beside what the pane itself reports. Two ways of working are covered: automatic, where
 * taps on buttons stamp times, and manual, where pickers hold the times until submission. Device
 * and host are rebuilt around each test, while the clock keeps its last setting.
 */
#include "controls/widgets/HourStepper.h"
#include "controls/widgets/MinuteStepper.h"
#include "controls/widgets/TimePicker.h"
#include "platform/core/Clock.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/SkinFade.h"
#include "submission/ActualTimes.h"
#include "submission/ActualTimesError.h"
#include "submission/widgets/ActualTimesPane.h"
#include "submission/widgets/ActualTimesPaneCalculatedSkin.h"
#include "submission/widgets/ActualTimesPaneSkin.h"
#include "support/WidgetTestSupport.h"
#include "visit/VisitDemoDevice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
const QString VISIT = u"V1001"_s;

// A skin with every part a pane can use, for the parts neither of the two
// looks has.
class FullSkin : public QWidget
{
public:
    FullSkin()
    {
        auto *column = new QVBoxLayout(this);
        // Looping over the addresses of the members lets one body create each widget and store it
        // in parts at the same time.
        for (QLineEdit **edit : {&parts.txtDisplayStart, &parts.txtDisplayEnd}) {
            *edit = new QLineEdit(this);
            column->addWidget(*edit);
        }
        for (QAbstractButton **button : {&parts.btnStart, &parts.btnEnd}) {
            *button = new QPushButton(this);
            column->addWidget(*button);
        }
        parts.contentGroup = this;
    }
    // Points at children of this skin, so the pointers are good only as long as the skin lives.
    ActualTimesPaneParts parts;
};

// Counts from the machine's date, not from m_clock: at(1, 0, 10) is ten past midnight tomorrow.
QDateTime at(int daysFromToday, int hour, int minute)
{
    return QDateTime(QDate::currentDate().addDays(daysFromToday), QTime(hour, minute));
}
} // namespace

// The actual-times pane on the stand-in server's demo visit V1001, driven
// through the parts of its skins.
class tst_ActualTimesPane : public QObject
{
    Q_OBJECT

private:
    // Optional so that init() can build a new device for each test and cleanup() can end it at a
    // chosen moment.
    std::optional<VisitDemoDevice> m_device;
    // Not reset between tests, so a test that depends on the time sets it before it taps or
    // submits.
    ManualClock m_clock;
    // The pane sits in a window of fixed size, as in the submission window.
    std::unique_ptr<QWidget> m_host;

    // The host owns the pane, so callers may keep a plain reference until cleanup(). The host has
    // no layout, which is why the size is copied by hand.
    ActualTimesPane *makePane(const QString &userName)
    {
        auto *pane = new ActualTimesPane(db(), m_clock, userName, m_host.get());
        pane->resize(m_host->size());
        return pane;
    }

    Database &db() { return *m_device->db; }
    // The argument goes into the SELECT as it stands, so an expression over several columns works
    // as well as one name.
    QString visitValue(const QString &column)
    {
        return m_device->value(u"SELECT %1 FROM nv_visits WHERE VISIT_NO = 'V1001'"_s.arg(column));
    }
    // Reads through Database rather than the device's text helper, because the tests compare
    // date-times and not their spelling. The visit's row has to exist, as first() is taken
    // unchecked.
    QDateTime visitTime(const QString &column)
    {
        return db()
            .executeQuery(u"SELECT %1 FROM nv_visits WHERE VISIT_NO = 'V1001'"_s.arg(column))
            .first()
            .valueAt(0)
            .toDateTime();
    }
    // Gives one entry for each perform row of the visit's audits. Callers compare the whole list
    // with two equal times, which shows that both rows were written and not just the first.
    QList<QDateTime> performTimes(const QString &column)
    {
        QList<QDateTime> times;
        for (const auto &row : db().executeQuery(
                 u"SELECT ap.%1 FROM nv_audit_perform ap JOIN nv_audits a ON a.AUDIT_NO = ap.AUDIT_NO "
                 u"WHERE a.VISIT_NO = 'V1001' ORDER BY ap.AUDIT_NO"_s.arg(column)))
            times.append(row.valueAt(0).toDateTime());
        return times;
    }
    // The tests call this before they build the pane, so the flag is in place when the visit
    // number arrives.
    void makeAutomatic()
    {
        QVERIFY(
            m_device->write({u"UPDATE nv_audits SET AUTOMATIC_TIMES_FLG = 'Y' WHERE AUDIT_NO = 'A1002'"_s}));
    }
    // The pane only hands out its submission statements; here they run in list order in a single
    // transaction.
    bool run(const QList<SqlStatement> &statements)
    {
        Transaction transaction;
        for (const SqlStatement &statement : statements)
            transaction.addStatement(statement);
        return m_device->run(transaction);
    }
    // A widget counts as visible only when its window is shown too, so a test must show m_host
    // before it clicks.
    void click(QAbstractButton *button)
    {
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        useApplicationStyles(160);
        // A fixed locale keeps the texts independent of the machine's language.
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    void init()
    {
        // The pattern matches any text, so a single warning is enough to fail the test.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        m_device.emplace();
        QVERIFY(m_device->open());
        m_host = std::make_unique<QWidget>();
        m_host->resize(480, 640);
    }
    void cleanup()
    {
        // Set once more so that warnings raised while the pane and the device are torn down count
        // as well.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        // The panes in the host were built on the device's database, so they must go before it
        // does.
        m_host.reset();
        m_device.reset();
    }

    void skinFollowsTheAuditsFlag_data()
    {
        // The flag is a piece of SQL with its own quotes, which lets the last row pass a bare
        // NULL.
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("automatic");
        QTest::newRow("Y") << u"'Y'"_s << true;
        QTest::newRow("lower case") << u"'y'"_s << false;
        QTest::newRow("N") << u"'N'"_s << false;
        QTest::newRow("null") << u"NULL"_s << false;
    }
    void skinFollowsTheAuditsFlag()
    {
        QFETCH(QString, flag);
        QFETCH(bool, automatic);
        QVERIFY(m_device->write(
            {u"UPDATE nv_audits SET AUTOMATIC_TIMES_FLG = %1 WHERE AUDIT_NO = 'A1002'"_s.arg(flag)}));
        ActualTimesPane &pane = *makePane(u"jdoe"_s);
        pane.setVisitNumber(VISIT);
        // Only a capital 'Y' makes the visit automatic; 'y', 'N' and NULL all give the manual
        // look.
        QCOMPARE(pane.isAutomatic(), automatic);
        QCOMPARE(qobject_cast<ActualTimesPaneCalculatedSkin *>(pane.skin()) != nullptr, automatic);
        QCOMPARE(qobject_cast<ActualTimesPaneSkin *>(pane.skin()) != nullptr, !automatic);
        // The start button belongs to the automatic look and the two pickers to the manual one, so
        // a part of the other look is null.
        QCOMPARE(pane.parts().btnStart != nullptr, automatic);
        QCOMPARE(pane.parts().timeStart != nullptr, !automatic);
        QCOMPARE(pane.parts().timeEnd != nullptr, !automatic);
        QVERIFY(pane.parts().contentGroup);
        // Manual times are written at submission only; the automatic end is stamped then.
        QCOMPARE(pane.getActualTimesStatement(VISIT).size(), automatic ? 0 : 2);
    }

    void onlyAnExactFlagRecordsAStoredTime_data()
    {
        QTest::addColumn<QString>("attempted");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("Y") << u"Y"_s << true;
        QTest::newRow("y") << u"y"_s << false;
        QTest::newRow("N") << u"N"_s << false;
    }
    void onlyAnExactFlagRecordsAStoredTime()
    {
        QFETCH(QString, attempted);
        QFETCH(bool, recorded);
        makeAutomatic();
        // The lower-case 'y' for the end stays the same in all rows, so no end may be restored
        // whatever the start flag says.
        QVERIFY(m_device->write(
            {u"UPDATE nv_visits SET ATTEMPTED_FLG = '%1', TENTATIVE_FLG = 'y' WHERE VISIT_NO = 'V1001'"_s.arg(
                attempted)}));
        ActualTimesPane &pane = *makePane(u"jdoe"_s);
        auto *skin = new FullSkin;
        pane.setSkin(skin, skin->parts);
        pane.setVisitNumber(VISIT);
        // Reopening the visit's pane restores what was stamped before.
        auto *again = new FullSkin;
        // The second skin starts out blank, so what it shows must come from the times the pane
        // holds.
        pane.setSkin(again, again->parts);
        QCOMPARE(pane.recordedStart().has_value(), recorded);
        QVERIFY(!pane.recordedEnd());
        // Exactly one button is open at a time here: with a recorded start it is the end button,
        // otherwise the start button.
        QCOMPARE(again->parts.btnStart->isEnabled(), !recorded);
        QCOMPARE(again->parts.btnEnd->isEnabled(), recorded);
        QCOMPARE(again->parts.txtDisplayStart->text().isEmpty(), !recorded);
        QVERIFY(again->parts.txtDisplayEnd->text().isEmpty());
    }

    void startIsStampedAQuarterHourBeforeTheTap()
    {
        makeAutomatic();
        // Past midnight the quarter hour reaches back into the day before.
        const QDateTime tap = at(1, 0, 10);
        // Ten past midnight tomorrow less fifteen minutes is 23:55 today, so the date has to
        // change along with the time.
        m_clock.setNow(tap);
        ActualTimesPane &pane = *makePane(u"jdoe"_s);
        pane.setVisitNumber(VISIT);
        m_host->show();
        QAbstractButton *start = pane.parts().btnStart;
        QVERIFY(start->isEnabled());
        click(start);
        // The stamp need not be there when the click returns, hence the wait before the value is
        // read.
        QTRY_VERIFY(pane.recordedStart().has_value());
        const QDateTime expected = at(0, 23, 55);
        QCOMPARE(*pane.recordedStart(), expected);
        QCOMPARE(visitTime(u"SCHDL_START_DATETIME"_s), expected);
        QCOMPARE(visitValue(u"ATTEMPTED_FLG"_s), u"Y"_s);
        QCOMPARE(performTimes(u"SCHDL_START_DATETIME"_s), (QList<QDateTime>{expected, expected}));
        // The modify date holds the moment of the tap, 00:10, and not the start that was moved
        // back to 23:55.
        QCOMPARE(performTimes(u"MODIFY_DATE"_s), (QList<QDateTime>{tap, tap}));
        QVERIFY(!start->isEnabled());
    }

    void endIsOfferedOnlyAfterTheStart()
    {
        makeAutomatic();
        m_clock.setNow(at(1, 9, 30));
        ActualTimesPane &pane = *makePane(u"jdoe"_s);
        auto *skin = new FullSkin;
        pane.setSkin(skin, skin->parts);
        pane.setVisitNumber(VISIT);
        // An automatic visit keeps the skin it was given a part for.
        skin = new FullSkin;
        pane.setSkin(skin, skin->parts);
        m_host->show();
        QVERIFY(skin->parts.btnStart->isEnabled());
        QVERIFY(!skin->parts.btnEnd->isEnabled());
        click(skin->parts.btnStart);
        QTRY_VERIFY(pane.recordedStart().has_value());
        QVERIFY(!skin->parts.btnStart->isEnabled());
        QVERIFY(skin->parts.btnEnd->isEnabled());
        QVERIFY(!skin->parts.txtDisplayStart->text().isEmpty());

        // The end is stamped at the tap itself, without the quarter hour taken off the start: a
        // tap at 11:00 gives 11:00.
        m_clock.setNow(at(1, 11, 0));
        click(skin->parts.btnEnd);
        QTRY_VERIFY(pane.recordedEnd().has_value());
        QCOMPARE(visitTime(u"SCHDL_END_DATETIME"_s), at(1, 11, 0));
        QCOMPARE(visitValue(u"TENTATIVE_FLG"_s), u"Y"_s);
        QVERIFY(!skin->parts.btnEnd->isEnabled());
        QVERIFY(!skin->parts.txtDisplayEnd->text().isEmpty());
    }

    void aFailedStampRecordsNothing()
    {
        makeAutomatic();
        // Read before the tap, so that the last checks can tell whether the visit's row moved.
        const QDateTime before = visitTime(u"SCHDL_START_DATETIME"_s);
        // The perform rows refuse the write; the visit's row must not move alone.
        QVERIFY(m_device->write({u"CREATE TRIGGER refuse BEFORE UPDATE ON nv_audit_perform "
                                 u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s}));
        m_clock.setNow(at(1, 9, 30));
        ActualTimesPane &pane = *makePane(u"jdoe"_s);
        pane.setVisitNumber(VISIT);
        m_host->show();
        click(pane.parts().btnStart);
        // Without this wait the checks below could pass before the write had even been tried.
        QTRY_VERIFY(!pane.queue()->isProcessing());
        // The start button opens again after the failure, so the user can tap a second time.
        QTRY_VERIFY(pane.parts().btnStart->isEnabled());
        QVERIFY(!pane.recordedStart());
        QCOMPARE(visitTime(u"SCHDL_START_DATETIME"_s), before);
        QVERIFY(visitValue(u"ATTEMPTED_FLG"_s) != u"Y"_s);
    }

    void manualTimesFallOnTheScheduledDays_data()
    {
        QTest::addColumn<int>("startSteps");
        QTest::addColumn<int>("endSteps");
        // Scheduled 09:00 to 09:30 the next day; each step is five minutes.
        QTest::newRow("as scheduled") << 0 << 0;
        QTest::newRow("start moved on") << 3 << 0;
        QTest::newRow("end moved back") << 0 << -2;
    }
    void manualTimesFallOnTheScheduledDays()
    {
        QFETCH(int, startSteps);
        QFETCH(int, endSteps);
        const QDateTime scheduledStart = at(1, 9, 0);
        const QDateTime scheduledEnd = at(2, 9, 30);
        const QDateTime now = at(1, 15, 0);
        // Three in the afternoon matches neither scheduled time, so a time taken from the clock by
        // mistake would show.
        m_clock.setNow(now);
        // The first thirty characters of this name end exactly after "thirty", which the last
        // check relies on.
        ActualTimesPane &pane = *makePane(u"a-user-name-longer-than-thirty-characters"_s);
        pane.setVisitNumber(VISIT);
        pane.setScheduledStartDate(scheduledStart);
        pane.setScheduledEndDate(scheduledEnd);
        m_host->show();
        // The sign picks the button and the size gives the number of clicks; zero clicks nothing.
        const auto step = [this](TimePicker *picker, int steps) {
            QToolButton *button = steps > 0 ? picker->minuteStepper()->incrementButton()
                                            : picker->minuteStepper()->decrementButton();
            for (int i = 0; i < std::abs(steps); ++i)
                click(button);
        };
        step(pane.parts().timeStart, startSteps);
        step(pane.parts().timeEnd, endSteps);
        const QList<SqlStatement> statements = pane.getSubmitActualTimesStatement(VISIT);
        QCOMPARE(statements.size(), 2);
        QVERIFY(run(statements));
        // A step is 300 seconds: three steps turn 09:00 into 09:15, and minus two turn 09:30 into
        // 09:20 with the day unchanged.
        const QDateTime start = scheduledStart.addSecs(300 * startSteps);
        const QDateTime end = scheduledEnd.addSecs(300 * endSteps);
        QCOMPARE(visitTime(u"SCHDL_START_DATETIME"_s), start);
        QCOMPARE(visitTime(u"SCHDL_END_DATETIME"_s), end);
        QCOMPARE(visitValue(u"ATTEMPTED_FLG || TENTATIVE_FLG"_s), u"YY"_s);
        QCOMPARE(performTimes(u"SCHDL_END_DATETIME"_s), (QList<QDateTime>{end, end}));
        // DISTINCT folds the perform rows into one entry, so a row with another user would make
        // the list longer.
        QCOMPARE(m_device->column(u"SELECT DISTINCT ap.MODIFY_USER FROM nv_audit_perform ap JOIN nv_audits a "
                                  u"ON a.AUDIT_NO = ap.AUDIT_NO WHERE a.VISIT_NO = 'V1001'"_s),
            QStringList{u"a-user-name-longer-than-thirty"_s});
    }

    void aStartAfterTheEndIsRefused_data()
    {
        QTest::addColumn<int>("endMinute");
        QTest::addColumn<bool>("refused");
        // The start is fixed at 10:05. An end at 10:00 lies before it and is refused, while 10:05
        // gives a visit of no length, which is allowed.
        QTest::newRow("10:05 to 10:00") << 0 << true;
        QTest::newRow("equal") << 5 << false;
    }
    void aStartAfterTheEndIsRefused()
    {
        QFETCH(int, endMinute);
        QFETCH(bool, refused);
        ActualTimesPane &pane = *makePane(u"jdoe"_s);
        pane.setVisitNumber(VISIT);
        pane.setScheduledStartDate(at(1, 10, 5));
        pane.setScheduledEndDate(at(1, 10, endMinute));
        QString error;
        try {
            // When the pane throws, the count is not compared and control goes to the handler;
            // when it does not, both statements must be there.
            QCOMPARE(pane.getActualTimesStatement(VISIT).size(), 2);
        } catch (const ActualTimesError &e) {
            error = e.message();
        }
        // The text stays empty unless the error was caught, so this one line checks the refused
        // and the accepted case.
        QCOMPARE(error, refused ? QString(ActualTimes::START_AFTER_END) : QString());
    }

    void automaticSubmissionStampsTheEndOfItsOwnVisit()
    {
        makeAutomatic();
        const QDateTime now = at(1, 12, 40);
        m_clock.setNow(now);
        ActualTimesPane &pane = *makePane(u"jdoe"_s);
        pane.setVisitNumber(VISIT);
        const QDateTime start = visitTime(u"SCHDL_START_DATETIME"_s);
        // The pane is on V1001 but is asked for V9999. The statements must still write to the
        // pane's own visit, as the reads below show.
        const QList<SqlStatement> statements = pane.getSubmitActualTimesStatement(u"V9999"_s);
        QCOMPARE(statements.size(), 2);
        QCOMPARE(statements.at(0).text, ActualTimes::UPDATE_VISIT_SET_ACTUAL_END);
        QCOMPARE(statements.at(1).text, ActualTimes::UPDATE_AUDIT_SET_ACTUAL_END);
        QVERIFY(run(statements));
        QCOMPARE(visitTime(u"SCHDL_END_DATETIME"_s), now);
        // Submission stamps the end alone and leaves the start as it was, even though no start was
        // tapped here.
        QCOMPARE(visitTime(u"SCHDL_START_DATETIME"_s), start);
        QCOMPARE(visitValue(u"TENTATIVE_FLG"_s), u"Y"_s);
        QCOMPARE(performTimes(u"SCHDL_END_DATETIME"_s), (QList<QDateTime>{now, now}));
    }

    void aDisabledPaneIsDrawnAtHalfOpacity()
    {
        ActualTimesPane &pane = *makePane(u"jdoe"_s);
        pane.setVisitNumber(VISIT);
        // The effect is fetched once and read after each change, so the pane has to keep the same
        // one while it is switched off and on.
        auto *fade = qobject_cast<SkinFade *>(pane.skin()->graphicsEffect());
        QVERIFY(fade);
        QCOMPARE(fade->drawnOpacity(), 1.0);
        pane.setEnabled(false);
        QCOMPARE(fade->drawnOpacity(), SkinFade::DISABLED_OPACITY);
        pane.setEnabled(true);
        QCOMPARE(fade->drawnOpacity(), 1.0);
    }
};

} // namespace qtx::test

// The test class is declared in this source file, so its generated meta-object code has to be
// included after it.
QTEST_MAIN(qtx::test::tst_ActualTimesPane)
#include "tst_ActualTimesPane.moc"
