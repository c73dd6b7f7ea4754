/*
 * Checks a session object that fronts the process-wide NorvanHolder: its setters write there, its
 * reads reflect what is held there, and a signal goes out when a value changes. Values arrive
 * through the setters, through updateProfile() reading the database, or through the database
 * finding a stored user. A signal must come after the holders have the new value, because a
 * listener may read them at once.
 */
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "shell/Session.h"
#include "state/NorvanHolder.h"
#include "support/TestStorage.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

// The signed-in auditor as the screens read and change them: every change
// reaches the process's holders and is announced once.
class tst_Session : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void changesReachTheHoldersAndAreAnnouncedOnce();
    void profileComesFromTheStoredActivationCode();
    void foundUserIsAnnouncedOnceTheHoldersHaveIt();

private:
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<Database> m_db;
};

void tst_Session::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    // The holders are process-wide, so a value left by the test before would otherwise decide
    // whether a setter counts as a change.
    NorvanHolder::resetForTesting();
    // The storage comes before the database that keeps its file there. cleanup() takes them down
    // the other way round, so the database goes before its folder does.
    m_storage = std::make_unique<test::TestStorage>();
    m_db = std::make_unique<Database>(m_storage->path());
    QVERIFY(test::initDatabase(*m_db));
}

void tst_Session::cleanup()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_db.reset();
    m_storage.reset();
    NorvanHolder::resetForTesting();
}

void tst_Session::changesReachTheHoldersAndAreAnnouncedOnce()
{
    Session session(*m_db);
    QSignalSpy users(&session, &Session::usernameChanged);
    QSignalSpy languages(&session, &Session::languageChanged);
    QSignalSpy addresses(&session, &Session::syncURLChanged);

    session.setUsername(u"JDOE"_s);
    session.setUsername(u"JDOE"_s);
    QCOMPARE(NorvanHolder::getUsername(), u"JDOE"_s);
    QCOMPARE(session.username(), u"JDOE"_s);
    QCOMPARE(users.count(), 1);
    QCOMPARE(users.first().first().toString(), u"JDOE"_s);
    QCOMPARE(languages.count(), 0);

    session.setLanguage(u"es_ES"_s);
    session.setLanguage(u"es_ES"_s);
    session.setLanguage(u"en_US"_s);
    QCOMPARE(NorvanHolder::getLanguage(), u"en_US"_s);
    // Three calls give two signals: the repeated es_ES changes nothing and stays silent.
    QCOMPARE(languages.count(), 2);
    QCOMPARE(users.count(), 1);

    // A holder changed behind the session's back is what the session reads.
    NorvanHolder::setUsername(u"ASMITH"_s);
    QCOMPARE(session.username(), u"ASMITH"_s);

    session.setSyncURL(u"https://sync.example.org/amf"_s);
    QCOMPARE(NorvanHolder::getSyncURL(), u"https://sync.example.org/amf"_s);
    QCOMPARE(addresses.count(), 1);
    // Forgotten, the address is the stored user's again (there is none here).
    session.forgetSyncURL();
    QCOMPARE(addresses.count(), 2);
    QVERIFY(session.syncURL().isNull());
}

void tst_Session::profileComesFromTheStoredActivationCode()
{
    // The activation row is keyed 'act-1' while the user holds 'ACT-1', so finding the profile
    // shows that the match ignores case.
    QString error;
    QVERIFY2(test::runSqlOnFile(m_db->liveFilePath(),
                 test::serverSchemaSql()
                     + u"INSERT INTO sync_nv_activation VALUES ('act-1', 'AUDITOR');"
                       "INSERT INTO users (username, sync_code) VALUES ('a', 'ACT-1');"_s,
                 &error),
        qPrintable(error));
    Session session(*m_db);
    NorvanHolder::setDatabase(m_db.get());
    QSignalSpy profiles(&session, &Session::profileChanged);
    QVERIFY2(session.updateProfile(&error), qPrintable(error));
    QCOMPARE(session.profile(), u"AUDITOR"_s);
    QCOMPARE(NorvanHolder::getProfile(), u"AUDITOR"_s);
    QVERIFY(session.updateProfile());
    // The second update reads the same profile, so it brings no second signal.
    QCOMPARE(profiles.count(), 1);
    QCOMPARE(profiles.first().first().toString(), u"AUDITOR"_s);
}

void tst_Session::foundUserIsAnnouncedOnceTheHoldersHaveIt()
{
    // The session is made before the holders follow the database, as at the
    // composition root: its announcement must still find them updated.
    Session session(*m_db);
    NorvanHolder::follow(*m_db);
    QString error;
    QVERIFY2(test::runSqlOnFile(m_db->liveFilePath(),
                 u"INSERT INTO users (username, language) VALUES ('JDOE', 'SPANISH');"_s, &error),
        qPrintable(error));
    QStringList heldWhenAnnounced;
    connect(&session, &Session::usernameChanged, this,
        [&heldWhenAnnounced] { heldWhenAnnounced << NorvanHolder::getUsername(); });
    QSignalSpy languages(&session, &Session::languageChanged);

    QVERIFY(m_db->checkForUser());
    // Still empty straight after the call: the found user is announced from the event loop, so the
    // next check has to poll.
    QVERIFY(heldWhenAnnounced.isEmpty());
    QTRY_COMPARE(heldWhenAnnounced, QStringList{u"JDOE"_s});
    QCOMPARE(languages.count(), 1);
    QCOMPARE(languages.first().first().toString(), u"SPANISH"_s);
    // Found again, the same user is no change.
    QVERIFY(m_db->checkForUser());
    // Gives a queued announcement time to arrive; without the wait, the counts could pass before
    // it came.
    QTest::qWait(10);
    QCOMPARE(heldWhenAnnounced.size(), 1);
    QCOMPARE(languages.count(), 1);
}

QTEST_GUILESS_MAIN(tst_Session)
#include "tst_Session.moc"
