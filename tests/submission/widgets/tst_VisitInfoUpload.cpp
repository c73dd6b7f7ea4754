/*
 * Runs a first synchronisation into a device database, edits visit V1001 through the screen's
 * widgets, then runs an update synchronisation and queries the server's own tables for the result.
 * One SyncTestEnvironment supplies both sides: env.db is the device, env.services the server. The
 * last sync date is read between the first run and the edits, since the update is started from it.
 */
#include "PerformVisitScreen.h"
#include "controls/widgets/QTXFormTALabelled.h"
#include "controls/widgets/QTXTextArea.h"
#include "controls/widgets/QTXVerticalList.h"
#include "database/SqliteConnection.h"
#include "platform/i18n/ResourceManager.h"
#include "submission/widgets/QTXAddContactPopOverView.h"
#include "submission/widgets/QTXContactsRenderer.h"
#include "submission/widgets/QTXVisitContactsListComp.h"
#include "submission/widgets/QTXVisitInfoComp.h"
#include "support/WidgetTestSupport.h"
#include "sync/SyncTestEnvironment.h"
#include "sync/SynchronizationSuiteClient.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace qtx::test {

// What the Info tab and the contact editor save reaches the stand-in sync
// server with the next update synchronisation.
class tst_VisitInfoUpload : public QObject
{
    Q_OBJECT

private:
    // The recorder listens before the client is handed out, so a run can start at once. Callers
    // declare the recorder first, so the client that reports to it is destroyed before it.
    std::unique_ptr<SynchronizationSuiteClient> suite(
        SyncTestEnvironment &env, SyncTestEnvironment::Recorder &recorder)
    {
        auto client = std::make_unique<SynchronizationSuiteClient>(*env.db);
        client->setUrl(env.syncUrl());
        client->setCode(QString(SyncTestEnvironment::CODE));
        client->setCredentials(QString(SyncTestEnvironment::USER), QString(SyncTestEnvironment::PASSWORD));
        client->setSyncLanguage(u"en_US"_s);
        recorder.listen(client.get(), this);
        return client;
    }
    // Gives the first column of the first row. A failed query and an empty result both come back
    // as a null string, so a mismatch can also mean broken SQL.
    QString server(SyncTestEnvironment &env, const QString &sql)
    {
        SqlResult rows;
        if (!env.services->database().connection().query(sql, {}, {}, &rows) || rows.isEmpty())
            return {};
        return rows.first().valueAt(0).toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        useApplicationStyles(160);
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
    }
    // Set before each test function because Qt drops the pattern when a function ends; any warning
    // then fails the test.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void savedInformationAndContactsGoUp()
    {
        SyncTestEnvironment env;
        QString error;
        QVERIFY2(env.start(&error), qPrintable(error));
        {
            SyncTestEnvironment::Recorder recorder;
            auto first = suite(env, recorder);
            first->initialSynchronize();
            QVERIFY(recorder.waitForFinal());
            QVERIFY(recorder.completed());
            QVERIFY(env.storeUser());
        }
        const QDateTime lastSync = env.value(u"SELECT last_sync_date FROM users"_s).toDateTime();
        QString link;

        {
            PerformVisitScreen pv;
            QVERIFY(pv.openOn(*env.db, u"V1001"_s));
            auto *info = qobject_cast<QTXVisitInfoComp *>(pv.screen()->tabBody(PVMainView::INFO));
            // The cast above ran once, so a null info cannot recover here and runs into the
            // timeout.
            QTRY_VERIFY(info && !pv.busyShows());
            typeInto(info->contactField(), u" Jr"_s);
            QTXTextArea *hours = info->hoursField()->textArea();
            tap(hours);
            // The tap leaves the cursor where it landed; Ctrl+End moves it behind the stored hours
            // so the text is appended.
            QTest::keyClick(hours, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(hours, u", Sun closed"_s);
            // Leaving the tab saves it.
            tap(pv.screen()->tabButtons().at(PVMainView::CONTACTS));
            // Looks the tab body up afresh on each call, as polling may start before it exists.
            auto contacts = [&pv] {
                return qobject_cast<QTXVisitContactsListComp *>(pv.screen()->tabBody(PVMainView::CONTACTS));
            };
            QTRY_VERIFY(contacts() && contacts()->list()->itemRenderers().size() == 3);
            QTRY_VERIFY(!pv.busyShows());
            link = contacts()->customerXref();
            QVERIFY(!link.isEmpty());
            tap(pv.barElement(u"addContact"_s));
            QTRY_VERIFY(pv.screen()->contactEditor() && pv.screen()->contactEditor()->isOpen());
            typeInto(pv.screen()->contactEditor()->field(u"LAST_NAME"_s), u"Quinn"_s);
            typeInto(pv.screen()->contactEditor()->field(u"PRIM_PH"_s), u"503-555-0177"_s);
            tap(pv.screen()->contactEditor()->saveButton());
            QTRY_VERIFY(!pv.screen()->contactEditor());
            QTRY_COMPARE(contacts()->list()->itemRenderers().size(), 4);
        }

        SyncTestEnvironment::Recorder recorder;
        auto update = suite(env, recorder);
        update->synchronize(lastSync);
        QVERIFY(recorder.waitForFinal());
        QVERIFY2(recorder.completed(), qPrintable(recorder.last()->data.toString()));
        QVERIFY(env.services->data().lastRequestErrors().isEmpty());

        // The inner SELECT feeds the rows in AUDIT_NO order; the expected text means two audit
        // rows, each with the new name.
        QCOMPARE(server(env,
                     u"SELECT GROUP_CONCAT(FAC_AUDIT_CONTACT_NAME, '/') FROM (SELECT FAC_AUDIT_CONTACT_NAME "
                     "FROM nv_audit_perform WHERE VISIT_NO = 'V1001' ORDER BY AUDIT_NO)"_s),
            u"Dana Whitfield Jr/Dana Whitfield Jr"_s);
        QCOMPARE(
            server(env,
                u"SELECT HOURS_AND_CLOSING || '/' || MODIFY_FLG FROM nv_facility WHERE CUS_CODE = 'F-301'"_s),
            u"Mon-Sat 7:00-19:00, Sun closed/Y"_s);
        // In SQL a NULL on either side of || makes the whole result NULL, so both flags must be
        // set to give YY.
        QCOMPARE(
            server(env, u"SELECT ATTEMPTED_FLG || TENTATIVE_FLG FROM nv_visits WHERE VISIT_NO = 'V1001'"_s),
            u"YY"_s);
        // With a link of 42 the expected text would be 42/503-555-0177/jdoe, which ties the new
        // row to the value the Contacts tab reported.
        QCOMPARE(server(env,
                     u"SELECT CUSPX_SEQ || '/' || PRIM_PH || '/' || MODIFY_USER FROM nv_contact_address "
                     "WHERE LAST_NAME = 'Quinn'"_s),
            u"%1/503-555-0177/jdoe"_s.arg(link));
    }
};

} // namespace qtx::test

QTEST_MAIN(qtx::test::tst_VisitInfoUpload)
#include "tst_VisitInfoUpload.moc"
