/*
 * Tests how a visit's contact, times, hours and directions are loaded, edited, checked and saved.
 * A test that needs the screen calls open(), which builds a new one, waits until the tab has
 * loaded and expects Save to be disabled; cleanup() destroys it. The test then edits with
 * simulated keys, taps and wheel turns, presses Save or changes the tab, and compares the widgets
 * with rows read back by SQL. The result of a save may arrive later, so the tests poll the Save
 * button or the alerts before they read the database. A test that needs other starting data hands
 * SQL statements to open().
 */
#include "PerformVisitScreen.h"
#include "controls/PickerTestSupport.h"
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/QTXActualTimeComp.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXFormTiLabelled.h"
#include "controls/widgets/QTXStageTextInput.h"
#include "controls/widgets/QTXTextArea.h"
#include "platform/i18n/ResourceManager.h"
#include "submission/ColumnLength.h"
#include "submission/VisitInfoRecord.h"
#include "submission/widgets/QTXVisitInfoComp.h"
#include "support/WidgetTestSupport.h"
#include "visit/VisitTabEvents.h"

#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

namespace {
const QString VISIT = u"V1001"_s;
const QString SAVE_ERROR = u"Error saving facility information, please contact support"_s;
} // namespace

// The Info tab of the perform-visit screen on the demo visit V1001, driven
// through its fields, its pickers and the screen's Save button.
class tst_QTXVisitInfoComp : public QObject
{
    Q_OBJECT

private:
    // Empty between tests: open() fills it and cleanup() resets it, so the helpers below may be
    // called only after open().
    std::optional<PerformVisitScreen> m_pv;

    // Null while the tab has no body, as after a move to another tab, so it is asked again at each
    // use instead of being kept.
    QTXVisitInfoComp *info()
    {
        return qobject_cast<QTXVisitInfoComp *>(m_pv->screen()->tabBody(PVMainView::INFO));
    }
    QWidget *saveButton() { return m_pv->barElement(u"saveBtn"_s); }
    // A missing button counts as disabled, so waiting for this to turn true also waits for the
    // button to exist.
    bool saveEnabled() { return saveButton() && saveButton()->isEnabled(); }
    QString value(const QString &sql) { return m_pv->device.value(sql); }
    // Reads the first column of the first row, so the query has to return a row. A NULL column
    // gives an invalid QDateTime.
    QDateTime time(const QString &sql)
    {
        return m_pv->db().executeQuery(sql).first().valueAt(0).toDateTime();
    }
    QDateTime visitStart()
    {
        return time(u"SELECT SCHDL_START_DATETIME FROM nv_visits WHERE VISIT_NO = 'V1001'"_s);
    }
    QDateTime visitEnd()
    {
        return time(u"SELECT SCHDL_END_DATETIME FROM nv_visits WHERE VISIT_NO = 'V1001'"_s);
    }

    // The statements in before reach the screen helper together with the visit number, which lets
    // a test change rows or add a trigger ahead of its own edits. The tab body appears first and
    // the busy overlay goes later, so both are awaited. Save must be off at the end, or a later
    // wait for it to turn on would prove nothing.
    void open(const QStringList &before = {})
    {
        m_pv.emplace();
        QVERIFY(m_pv->open(VISIT, before));
        QTRY_VERIFY(info());
        QTRY_VERIFY(!m_pv->busyShows());
        QVERIFY(!saveEnabled());
    }
    // Ctrl+End puts the cursor behind the loaded text, so the keys append: ", Sun closed" turns
    // "Mon-Sat 7:00-19:00" into "Mon-Sat 7:00-19:00, Sun closed".
    void typeHours(const QString &text)
    {
        QTXTextArea *area = info()->hoursField()->textArea();
        tap(area);
        QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(area, text);
    }
    // Deletes backwards from the cursor, one key press for each character. With the cursor at the
    // end, 9 presses turn "Dana Whitfield" into "Dana " and 14 empty the field.
    void erase(QTXFormTiLabelled *field, int count)
    {
        for (int i = 0; i < count; ++i)
            QTest::keyClick(field->nativeInput(), Qt::Key_Backspace);
    }
    // Moves the picker to the time by turning its wheels, as a person does.
    void pick(QTXActualTimeComp *picker, const QString &hour, const QString &minute, const QString &meridian)
    {
        QVERIFY(turnWheelTo(picker->ds()->hourList(), hour));
        QVERIFY(turnWheelTo(picker->ds()->minuteList(), minute));
        QVERIFY(turnWheelTo(picker->ds()->meridianList(), meridian));
    }
    void pressSave() { tap(saveButton()); }

private Q_SLOTS:
    void initTestCase()
    {
        useApplicationStyles(160);
        // The expected alert texts are English, so the locale is fixed before any screen is built.
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup()
    {
        // Set again ahead of the reset, so that a warning raised while the screen is torn down
        // fails the test as well.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        m_pv.reset();
    }

    // The expected values are the demo data's own, except the two times, which are read from
    // nv_visits so that the test does not depend on which dates the demo visit has.
    void showsTheFirstAuditsRow()
    {
        open();
        QCOMPARE(info()->contactField()->text(), u"Dana Whitfield"_s);
        QCOMPARE(info()->startPicker()->selecetdDate(), visitStart());
        QCOMPARE(info()->endPicker()->selecetdDate(), visitEnd());
        // Validated by hand before the inner QLabel is read, so the check does not depend on when
        // the label updates itself. The last part carries no line break here, unlike the result of
        // addressText() further down.
        info()->addressLabel()->validateNow();
        QCOMPARE(info()->addressLabel()->valueLabel()->text(),
            u"Harbour Street Deli\n 14 Harbour Street\n Portland\n OR\n 97201"_s);
        info()->storeLabel()->validateNow();
        QCOMPARE(info()->storeLabel()->valueLabel()->text(), u"0012"_s);
        QCOMPARE(info()->hoursField()->text(), u"Mon-Sat 7:00-19:00"_s);
        QCOMPARE(info()->directionsField()->text(), u"Loading bay at the back, off Pier Lane."_s);
        QCOMPARE(info()->loaded().info.facilityCode, u"F-301"_s);
    }

    void textsStopAtTheirColumnsLengths_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("length");
        // A length of 0 stands for "no limit known": the last two rows expect it both for a column
        // declared without a length and for a column that does not exist.
        QTest::newRow("declared") << u"nv_audit_perform"_s << u"FAC_AUDIT_CONTACT_NAME"_s << 240;
        QTest::newRow("contact's phone") << u"nv_contact_address"_s << u"PRIM_PH"_s << 40;
        QTest::newRow("no length") << u"nv_facility"_s << u"DIRECTIONS"_s << 0;
        QTest::newRow("no such column") << u"nv_facility"_s << u"NOPE"_s << 0;
    }
    void textsStopAtTheirColumnsLengths()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, length);
        open();
        QCOMPARE(ColumnLength::declared(m_pv->db(), table, column), length);
        // The other rows only check the lookup; this is the one column whose field is typed into
        // here.
        if (column != u"FAC_AUDIT_CONTACT_NAME"_s)
            return;
        // What the server would refuse cannot be typed.
        typeInto(info()->contactField(), QString(260, u'x'));
        // The field already holds the 14 characters of "Dana Whitfield", so 226 of the 260 typed
        // ones fit before the limit of 240 stops the rest.
        QCOMPARE(info()->contactField()->text().size(), length);
    }

    // Each part that is present is followed by a line break and a space, the last one too, and an
    // empty part leaves no blank line. Name and city alone therefore give "Deli\n Portland\n ",
    // and five empty parts give an empty string.
    void addressTextNamesEachPresentPart_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("text");
        QTest::newRow("name and city")
            << QStringList{u"Deli"_s, {}, u"Portland"_s, {}, {}} << u"Deli\n Portland\n "_s;
        QTest::newRow("all five") << QStringList{u"D"_s, u"1 St"_s, u"P"_s, u"OR"_s, u"9"_s}
                                  << u"D\n 1 St\n P\n OR\n 9\n "_s;
        QTest::newRow("none") << QStringList{{}, {}, {}, {}, {}} << QString();
    }
    void addressTextNamesEachPresentPart()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, text);
        QTXVisitInfoVO vo;
        // The parts are taken by position: name, street, city, state, zip. A row must list all
        // five, with {} for an absent one, because at() needs the index to exist.
        vo.facilityName = parts.at(0);
        vo.facilityAddrees = parts.at(1);
        vo.facilityCity = parts.at(2);
        vo.facilityState = parts.at(3);
        vo.facilityZip = parts.at(4);
        QCOMPARE(VisitInfoRecord::addressText(vo), text);
    }

    // The number picks a case of the switch in the test. The first two edits end with the very
    // text that was loaded and must still enable Save, so a change is noted when the edit happens
    // and not found by comparing values.
    void everyEditAfterTheLoadCounts_data()
    {
        QTest::addColumn<int>("edit");
        QTest::newRow("a character typed and deleted") << 0;
        QTest::newRow("the loaded name typed back") << 1;
        QTest::newRow("hours typed") << 2;
        QTest::newRow("a picker moved") << 3;
    }
    void everyEditAfterTheLoadCounts()
    {
        QFETCH(int, edit);
        open();
        switch (edit) {
        case 0:
            typeInto(info()->contactField(), u"x"_s);
            erase(info()->contactField(), 1);
            QCOMPARE(info()->contactField()->text(), u"Dana Whitfield"_s);
            break;
        case 1:
            // Nine presses remove "Whitfield" and leave "Dana ", so typing the name again restores
            // the loaded text exactly.
            erase(info()->contactField(), 9);
            typeInto(info()->contactField(), u"Whitfield"_s);
            break;
        case 2:
            typeHours(u"!"_s);
            break;
        default:
            QVERIFY(turnWheelTo(info()->endPicker()->ds()->minuteList(), u"05"_s));
        }
        QTRY_VERIFY(saveEnabled());
        QVERIFY(info()->hasDataChanged());
    }

    // Setting the visit number that is already shown must still announce a load, but must not
    // replace what was typed. A fresh read would bring back "Dana Whitfield" and lose the " Jr".
    void theSameVisitIsNotReadAgain()
    {
        open();
        typeInto(info()->contactField(), u" Jr"_s);
        QTRY_VERIFY(saveEnabled());
        int loaded = 0;
        // Added only after open() has finished, so the first load is not counted and the one call
        // below must give exactly 1. The count is compared without waiting, so the event has to be
        // sent within setVisitNumber().
        EventTarget::addEventListener(
            info(), QString(VisitTabEvents::DATA_LOADED), this, [&loaded](Event &) { ++loaded; });
        info()->setVisitNumber(VISIT);
        QCOMPARE(loaded, 1);
        QCOMPARE(info()->contactField()->text(), u"Dana Whitfield Jr"_s);
    }

    void saveWritesEveryFieldInOneTransaction()
    {
        open();
        // Kept from before the save: the times were not edited, so the visit must hold them
        // unchanged afterwards and the audits must have received the same ones.
        const QDateTime start = visitStart();
        const QDateTime end = visitEnd();
        // Only the hours change; the contact, both times and the directions are written all the same.
        typeHours(u", Sun closed"_s);
        QTRY_VERIFY(saveEnabled());
        pressSave();
        // Save turning off marks success, since it stays on after a refused or failed save. Only
        // then are the rows read.
        QTRY_VERIFY(!saveEnabled());
        QTRY_VERIFY(!m_pv->busyShows());
        QCOMPARE(m_pv->screen()->currentTab(), int(PVMainView::INFO));
        // The visit has two audits and the tab one contact field, so both rows must carry the same
        // name and the user who saved.
        QCOMPARE(
            m_pv->device.column(u"SELECT FAC_AUDIT_CONTACT_NAME || '/' || MODIFY_USER FROM nv_audit_perform "
                                "WHERE VISIT_NO = 'V1001' ORDER BY AUDIT_NO"_s),
            (QStringList{u"Dana Whitfield/jdoe"_s, u"Dana Whitfield/jdoe"_s}));
        // The start is checked on one audit and the end on the other, which shows that the times
        // go beyond a single audit row.
        QCOMPARE(
            time(u"SELECT SCHDL_START_DATETIME FROM nv_audit_perform WHERE AUDIT_NO = 'A1002'"_s), start);
        QCOMPARE(time(u"SELECT SCHDL_END_DATETIME FROM nv_audit_perform WHERE AUDIT_NO = 'A1001'"_s), end);
        QCOMPARE(visitStart(), start);
        QCOMPARE(value(u"SELECT ATTEMPTED_FLG || TENTATIVE_FLG FROM nv_visits WHERE VISIT_NO = 'V1001'"_s),
            u"YY"_s);
        QCOMPARE(
            value(u"SELECT HOURS_AND_CLOSING || '/' || DIRECTIONS || '/' || MODIFY_FLG || '/' || MODIFY_USER "
                  "FROM nv_facility WHERE CUS_CODE = 'F-301'"_s),
            u"Mon-Sat 7:00-19:00, Sun closed/Loading bay at the back, off Pier Lane./Y/jdoe"_s);

        // After a save every edit counts again, a cleared field too.
        erase(info()->contactField(), 14);
        QCOMPARE(info()->contactField()->text(), QString());
        QTRY_VERIFY(saveEnabled());
        // Leaving the tab saves it first.
        tap(m_pv->screen()->tabButtons().at(PVMainView::CONTACTS));
        // The comparison with '' does not match NULL in SQL, so a count of 2 proves that an empty
        // string was stored for both audits. It is polled because the tap only starts the save.
        QTRY_COMPARE(value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE VISIT_NO = 'V1001' "
                           "AND FAC_AUDIT_CONTACT_NAME = ''"_s),
            u"2"_s);
        // The old tab's body goes only after its save has worked; a refused save keeps the user on
        // the tab, as the next test shows.
        QTRY_VERIFY(!m_pv->screen()->tabBody(PVMainView::INFO));
    }

    // The start is 10:05 AM in both rows. An end of 10:00 is refused, while an end of 10:05
    // passes, so only a start strictly later than the end is an error.
    void aStartAfterTheEndIsRefused_data()
    {
        QTest::addColumn<QString>("endMinute");
        QTest::addColumn<bool>("refused");
        QTest::newRow("10:05 to 10:00") << u"00"_s << true;
        QTest::newRow("equal") << u"05"_s << false;
    }
    void aStartAfterTheEndIsRefused()
    {
        QFETCH(QString, endMinute);
        QFETCH(bool, refused);
        open();
        // Read before the pickers move, so that the checks after the refusal compare with the
        // loaded end and not with the picked one.
        const QDateTime end = visitEnd();
        pick(info()->startPicker(), u"10"_s, u"05"_s, u"AM"_s);
        pick(info()->endPicker(), u"10"_s, endMinute, u"AM"_s);
        QTRY_VERIFY(saveEnabled());
        pressSave();
        if (refused) {
            // A refusal gives one alert and leaves everything as it was: no overlay stays up, the
            // edits still count as unsaved, and Save remains available for another try.
            QTRY_COMPARE(m_pv->alerts, QStringList{u"Error: Start time after end time"_s});
            QVERIFY(!m_pv->busyShows());
            QVERIFY(saveEnabled());
            QVERIFY(info()->hasDataChanged());
            QCOMPARE(visitEnd(), end);
            // Nor does leaving the tab write or leave it.
            tap(m_pv->screen()->tabButtons().at(PVMainView::AUDITS));
            // The second alert shows that changing the tab runs the same check as the button.
            // Waiting for it also makes sure that the attempt is over before the current tab is
            // compared.
            QTRY_COMPARE(m_pv->alerts.size(), 2);
            QCOMPARE(m_pv->screen()->currentTab(), int(PVMainView::INFO));
            QVERIFY(info());
            QCOMPARE(visitEnd(), end);
        } else {
            QTRY_VERIFY(!saveEnabled());
            QVERIFY(m_pv->alerts.isEmpty());
            QCOMPARE(visitEnd(), visitStart());
            QCOMPARE(visitEnd().time(), QTime(10, 5));
        }
    }

    // The trigger fires on an UPDATE that names DIRECTIONS, whether or not its value differs.
    // Since a save writes the directions even when they were not edited, changing the contact and
    // the start is enough to reach it.
    void aFailingStatementWritesNothing()
    {
        // The last of the five statements fails; the four before it must not stay.
        open(
            {u"CREATE TRIGGER refuse BEFORE UPDATE OF DIRECTIONS ON nv_facility BEGIN SELECT RAISE(ABORT, 'refused'); END"_s});
        const QDateTime start = visitStart();
        typeInto(info()->contactField(), u" Jr"_s);
        QVERIFY(turnWheelTo(info()->startPicker()->ds()->minuteList(), u"30"_s));
        QTRY_VERIFY(saveEnabled());
        pressSave();
        // This failure is looked for in AlertManager's open pop-up, not in the list of alerts that
        // the refusal test reads. It is closed by hand because cleanup() only resets the screen.
        QTRY_VERIFY(AlertManager::isOpen());
        QCOMPARE(AlertManager::currentPopUp()->title(), u"Save"_s);
        QCOMPARE(AlertManager::currentPopUp()->message(), SAVE_ERROR);
        AlertManager::closeAlert();
        QVERIFY(!m_pv->busyShows());
        QVERIFY(saveEnabled());
        // The contact, the start, the flags and the facility's mark belong to different
        // statements. Each must still have its old value, which shows that the transaction was
        // rolled back as a whole.
        QCOMPARE(value(u"SELECT FAC_AUDIT_CONTACT_NAME FROM nv_audit_perform WHERE AUDIT_NO = 'A1001'"_s),
            u"Dana Whitfield"_s);
        QCOMPARE(visitStart(), start);
        QCOMPARE(value(u"SELECT ATTEMPTED_FLG || TENTATIVE_FLG FROM nv_visits WHERE VISIT_NO = 'V1001'"_s),
            u"NN"_s);
        QCOMPARE(value(u"SELECT MODIFY_FLG FROM nv_facility WHERE CUS_CODE = 'F-301'"_s), u"N"_s);
        // The typed text survives the failure, so the user can save again without entering it once
        // more.
        QCOMPARE(info()->contactField()->text(), u"Dana Whitfield Jr"_s);
    }

    // The flags are ATTEMPTED_FLG followed by TENTATIVE_FLG. The first goes with the start and the
    // second with the end, so "NY" means no start but an end. An empty value marks the row whose
    // save must be refused.
    void aFlagIsSetOnlyWithItsTime_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("flags");
        QTest::newRow("no start") << u"SCHDL_START_DATETIME = NULL"_s << u"NY"_s;
        QTest::newRow("neither") << u"SCHDL_START_DATETIME = NULL, SCHDL_END_DATETIME = NULL"_s << u"NN"_s;
        // This clause leaves both times alone; it is there because the UPDATE in the test needs
        // something to set.
        QTest::newRow("both") << u"ATTEMPTED_FLG = 'N'"_s << u"YY"_s;
        // A missing end comes before any start.
        QTest::newRow("no end") << u"SCHDL_END_DATETIME = NULL"_s << QString();
    }
    void aFlagIsSetOnlyWithItsTime()
    {
        QFETCH(QString, stored);
        QFETCH(QString, flags);
        open({u"UPDATE nv_visits SET %1 WHERE VISIT_NO = 'V1001'"_s.arg(stored)});
        // In SQL a NULL on either side of || makes the whole result NULL, so for a row with a
        // missing time the later comparison shows that a time is still missing.
        const QString before
            = value(u"SELECT SCHDL_START_DATETIME || '/' || SCHDL_END_DATETIME FROM nv_visits "
                    "WHERE VISIT_NO = 'V1001'"_s);
        // Twice: a second save of the same times keeps the flags as the first left them.
        for (int save = 0; save < 2; ++save) {
            // Each pass needs an edit of its own, because the save before it has turned the button
            // off again.
            typeInto(info()->contactField(), u"!"_s);
            QTRY_VERIFY(saveEnabled());
            pressSave();
            if (flags.isEmpty()) {
                QTRY_COMPARE(m_pv->alerts, QStringList{u"Error: Start time after end time"_s});
                QCOMPARE(
                    value(u"SELECT ATTEMPTED_FLG || TENTATIVE_FLG FROM nv_visits WHERE VISIT_NO = 'V1001'"_s),
                    u"NN"_s);
                // No loaded contact ends in "!", so a count of 0 shows that the refused save did
                // not write the typed one.
                QCOMPARE(
                    value(u"SELECT COUNT(*) FROM nv_audit_perform WHERE FAC_AUDIT_CONTACT_NAME LIKE '%!'"_s),
                    u"0"_s);
                return;
            }
            QTRY_VERIFY(!saveEnabled());
            QCOMPARE(
                value(u"SELECT ATTEMPTED_FLG || TENTATIVE_FLG FROM nv_visits WHERE VISIT_NO = 'V1001'"_s),
                flags);
            QCOMPARE(value(u"SELECT SCHDL_START_DATETIME || '/' || SCHDL_END_DATETIME FROM nv_visits "
                           "WHERE VISIT_NO = 'V1001'"_s),
                before);
        }
    }
};

} // namespace qtx::test

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(qtx::test::tst_QTXVisitInfoComp)
#include "tst_QTXVisitInfoComp.moc"
