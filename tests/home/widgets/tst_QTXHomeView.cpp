/*
 * Checks that texts from the database are drawn as plain characters on the home screen and on the
 * alert detail screen. For each test a database file is written with one visit and one alert,
 * whose name, column caption and row value all carry the same markup string. The file is then
 * opened, and both screens are registered with a navigator that builds them on demand. The test
 * pushes home first and the detail screen after it, and reads the labels they made. The fixture
 * must be finished before the database opens it, and teardown runs from the widgets down to the
 * storage.
 */
#include "controls/widgets/LabelledLabel.h"
#include "controls/widgets/ZVAlertDetailRenderer.h"
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "home/widgets/QTXHomeAlertRenderer.h"
#include "home/widgets/QTXHomeView.h"
#include "home/widgets/ZVAlertDetailView.h"
#include "platform/core/AuditConstants.h"
#include "shell/ScreenNames.h"
#include "shell/Session.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "support/FixtureBuilder.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// A name and a value that a label taking rich text would draw bold and with
// an image read from the device.
const QString MARKUP = u"<b>x</b> <img src=\"file:///etc/hostname\">"_s;
} // namespace

// The home screen and the alert list it opens, on a database of the test's own.
class tst_QTXHomeView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }

    void init()
    {
        NorvanHolder::resetForTesting();
        m_storage = std::make_unique<test::TestStorage>();
        test::FixtureBuilder builder(m_storage->filePath(QString::fromLatin1(Database::LIVE_FILE)));
        builder.addVisit(u"V1"_s, {{u"KQ_JOB_NO"_s, MARKUP}});
        // The alert's query is stored in two parts, the select list here and the FROM clause
        // below. One visit gives one row, and its VAR_TITLE is the visit's KQ_JOB_NO, so the
        // markup string arrives as a value.
        builder.insert(u"nv_alert_master"_s,
            {{u"ALERT_ID"_s, 1}, {u"ALERT_NAME"_s, MARKUP},
                {u"SQL_SELECT"_s,
                    u"SELECT v.VISIT_NO AS VAR_VISIT, v.KQ_JOB_NO AS VAR_TITLE, "
                    "'VAR_VISIT' AS BTN_VIEW_VISIT"_s},
                {u"SQL_WHERE"_s, u"FROM nv_visits v"_s}, {u"LOCALE"_s, QVariant()}});
        // COL_NAME is TITLE without the VAR_ prefix of the select list. This single column is why
        // the detail row is expected to have exactly one pair.
        builder.insert(u"nv_alert_columns"_s,
            {{u"ALERT_ID"_s, 1}, {u"COL_NAME"_s, u"TITLE"_s}, {u"COL_DISP_LABEL"_s, MARKUP}});
        QVERIFY2(builder.finish(), qPrintable(builder.errorText()));
        m_db = std::make_unique<Database>(m_storage->path());
        NorvanHolder::follow(*m_db);
        QVERIFY(test::initDatabase(*m_db));
        NorvanHolder::setLanguage(u"en_US"_s);

        m_nav = std::make_unique<QtxViewNavigator>();
        // Without a transition the test can read activeView() straight after a push.
        m_nav->setTransitionDuration(0);
        m_session = std::make_unique<Session>(*m_db);
        m_nav->registerView(
            QString(ScreenNames::HOME_VIEW), [this] { return new QTXHomeView(*m_db, *m_session); });
        m_nav->registerView(QString(ScreenNames::ALERT_DETAIL_VIEW),
            [this] { return new ZVAlertDetailView(*m_db, *m_session); });
        m_nav->resize(1024, 768);
        AuditConstants::setAppWidth(1024);
        AuditConstants::setAppHeight(768);
        m_nav->show();
    }

    void cleanup()
    {
        // The screens hold references to the database and the session, so the navigator goes
        // before both.
        m_nav.reset();
        m_session.reset();
        AlertManager::closeAlert();
        BusyIndicatorManager::hideBusyIndic();
        // init() returns early when the fixture cannot be written, which leaves m_db null.
        if (m_db)
            m_db->waitForWrites();
        m_db.reset();
        m_storage.reset();
        AuditConstants::resetDeviceState();
        NorvanHolder::resetForTesting();
    }

    // An alert's name, its rows' captions and values are data: shown as the
    // characters they are, never read as markup.
    void alertTextsAreNeverMarkup()
    {
        m_nav->pushView(QString(ScreenNames::HOME_VIEW));
        auto *home = qobject_cast<QTXHomeView *>(m_nav->activeView());
        QVERIFY(home);
        // The rows are polled for because they need not be there when the push returns.
        QTRY_COMPARE(home->alertRows().size(), 1);
        QTXHomeAlertRenderer *row = home->alertRows().first();
        QCOMPARE(row->data().lblTxt, MARKUP);
        // text() gives back the same characters in either format, so only the format shows whether
        // the tags would be drawn as markup.
        for (QLabel *label : {row->label(), row->countLabel()})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(row->label()->text().startsWith(u"<b>x</b>"_s));

        // The id is passed as text, "1", for the alert stored under the number 1.
        m_nav->pushView(QString(ScreenNames::ALERT_DETAIL_VIEW), QVariantMap{{u"alertID"_s, u"1"_s}});
        auto *detail = qobject_cast<ZVAlertDetailView *>(m_nav->activeView());
        QVERIFY(detail);
        QTRY_COMPARE(detail->rows().size(), 1);
        const QList<LabelledLabel *> pairs = detail->rows().first()->pairs();
        QCOMPARE(pairs.size(), 1);
        for (QLabel *label : {pairs.first()->captionLabel(), pairs.first()->valueLabel()}) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), MARKUP);
        }
    }

private:
    // Members are destroyed in reverse order, so this order gives the same sequence as cleanup():
    // navigator, session, database, storage.
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<QtxViewNavigator> m_nav;
};

QTEST_MAIN(tst_QTXHomeView)
#include "tst_QTXHomeView.moc"
