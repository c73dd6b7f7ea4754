/*
 * Runs the profile code against a database file created afresh in test storage for each test. Rows
 * are put in by SQL run straight on the live file, after which the static calls of NorvanHolder
 * and the profile processors are made and their answers compared. A second output is the title
 * file on disk, which setProfile writes, keeps or deletes depending on the profile it finds. The
 * server tables are absent after init, so a test that needs them calls useServerTables first.
 * Because the holder's state is static, it is reset on both sides of each test.
 */
#include "database/Database.h"
#include "database/DatabaseFixture.h"
#include "platform/i18n/ResourceManager.h"
#include "state/NorvanHolder.h"
#include "state/ProfileLabelProcessor.h"
#include "state/ProfileUIRestrictionProcessor.h"
#include "state/SyncProfileUtil.h"
#include "support/TestStorage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// The inserts name no columns, so they depend on the column order of the server schema and must
// run after it. Label rows hold profile, key and substitute key: for profile 1, OK is replaced by
// Cancel. Loading has two rows on purpose, to show which one counts, and the restriction rows vary
// the flag between Y, N, y and NULL.
const QString PROFILES
    = u"INSERT INTO nv_profiles VALUES (1, 'AUDITOR'), (2, 'OTHER');"
      "INSERT INTO nv_profile_ui_restrictions VALUES (1, 'ZorvikPINBypass.SHOW', 'Y'),"
      " (1, 'ViewVisitProgramManager.HIDE', 'Y'), (1, 'ViewVisitPerformNowButton.SHOW', 'N'),"
      " (1, 'Lower.SHOW', 'y'), (1, 'Null.SHOW', NULL), (2, 'Other.SHOW', 'Y');"
      "INSERT INTO nv_profile_labels VALUES (1, 'OK', 'Cancel'), (1, 'Loading', 'OK'),"
      " (1, 'Loading', 'Cancel'), (1, 'ApplicationTitle', 'Zorvik Audits = Field'),"
      " (1, 'Ghost', 'NoSuchKeyAnywhere');"_s;
} // namespace

class tst_NorvanHolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per row, with init and cleanup around each row.
    void setProfileFollowsActivationCode_data();
    void setProfileFollowsActivationCode();
    void setProfileWithoutServerTablesChangesNothing();
    void syncUrlIsReadOnceAndHeld();
    void showUIElement_data();
    void showUIElement();
    void getStringTakesProfileSubstitute_data();
    void getStringTakesProfileSubstitute();
    void titleFileFollowsProfile();
    void defaultSyncProfile();

private:
    void useServerTables(const QString &extraSql);

    // Members are destroyed in reverse order, so the database goes before the storage that holds
    // its file; cleanup keeps the same order.
    std::unique_ptr<test::TestStorage> m_storage;
    std::unique_ptr<Database> m_db;
};

void tst_NorvanHolder::init()
{
    // The pattern matches any text, so any warning logged during the test fails it, even when the
    // returned values are right.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    NorvanHolder::resetForTesting();
    m_storage = std::make_unique<test::TestStorage>();
    m_db = std::make_unique<Database>(m_storage->path());
    NorvanHolder::follow(*m_db);
    QVERIFY(test::initDatabase(*m_db));
}

void tst_NorvanHolder::cleanup()
{
    // Warnings raised while the database closes and the storage goes away are meant to fail the
    // test too.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_db.reset();
    m_storage.reset();
    NorvanHolder::resetForTesting();
}

void tst_NorvanHolder::useServerTables(const QString &extraSql)
{
    // Schema and extra SQL go in as one script, schema first, so the inserts find their tables.
    // The script runs on the file itself and not through m_db.
    QString error;
    QVERIFY2(test::runSqlOnFile(m_db->liveFilePath(), test::serverSchemaSql() + extraSql, &error),
        qPrintable(error));
}

void tst_NorvanHolder::setProfileFollowsActivationCode_data()
{
    // userRow is an SQL literal with its quotes, and activation a whole VALUES tuple. A null
    // userRow inserts no user at all, while '' inserts a user whose code is empty.
    QTest::addColumn<QString>("userRow");
    QTest::addColumn<QString>("activation");
    QTest::addColumn<QString>("profile"); // null: unchanged
    QTest::addColumn<bool>("titleFileAfter");
    QTest::newRow("no user row") << QString() << u"('act1', 'AUDITOR')"_s << QString() << true;
    QTest::newRow("empty activation code") << u"''"_s << u"('act1', 'AUDITOR')"_s << QString() << true;
    QTest::newRow("no matching activation") << u"'ACT9'"_s << u"('act1', 'AUDITOR')"_s << QString() << true;
    // Codes match whatever their case, in both directions: ACT1 finds act1, and act1 finds ACT1.
    QTest::newRow("upper-case code, lower-case row")
        << u"'ACT1'"_s << u"('act1', 'AUDITOR')"_s << u"AUDITOR"_s << true;
    QTest::newRow("lower-case code, upper-case row")
        << u"'act1'"_s << u"('ACT1', 'AUDITOR')"_s << u"AUDITOR"_s << true;
    // A matching row with an empty or NULL profile differs from no match: the title file is
    // deleted. The expected profile is null both for NULL and for no match, so titleFileAfter is
    // what tells those apart.
    QTest::newRow("empty profile deletes the title") << u"'ACT1'"_s << u"('act1', '')"_s << u""_s << false;
    QTest::newRow("null profile deletes the title")
        << u"'ACT1'"_s << u"('act1', NULL)"_s << QString() << false;
}

void tst_NorvanHolder::setProfileFollowsActivationCode()
{
    QFETCH(QString, userRow);
    QFETCH(QString, activation);
    QFETCH(QString, profile);
    QFETCH(bool, titleFileAfter);
    QString sql = PROFILES + u"INSERT INTO sync_nv_activation VALUES "_s + activation + u';';
    if (!userRow.isNull())
        sql += u"INSERT INTO users (username, sync_code) VALUES ('a', "_s + userRow + u");"_s;
    useServerTables(sql);
    // A title written earlier, to see whether the look-up touches it.
    const QString title = ProfileLabelProcessor::titleFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(title).absolutePath()));
    QFile before(title);
    QVERIFY(before.open(QIODevice::WriteOnly));
    before.write("Earlier");
    before.close();

    QString error;
    QVERIFY2(NorvanHolder::setProfile(&error), qPrintable(error));
    // QString compares null and empty as equal, so QCOMPARE alone would accept either one;
    // nullness is checked separately.
    QCOMPARE(NorvanHolder::getProfile().isNull(), profile.isNull());
    QCOMPARE(NorvanHolder::getProfile(), profile);
    QCOMPARE(QFile::exists(title), titleFileAfter);
    // The rows that delete the title enter neither branch, since there is no file left to read.
    if (profile == u"AUDITOR") {
        QCOMPARE(test::TestStorage::fileBytes(title), QByteArray("Zorvik Audits = Field"));
        QCOMPARE(ProfileLabelProcessor::currentProfile(), u"AUDITOR"_s);
    } else if (titleFileAfter) {
        QCOMPARE(test::TestStorage::fileBytes(title), QByteArray("Earlier"));
    }
}

void tst_NorvanHolder::setProfileWithoutServerTablesChangesNothing()
{
    QVERIFY(test::runSqlOnFile(
        m_db->liveFilePath(), u"INSERT INTO users (username, sync_code) VALUES ('a', 'X')"_s));
    // Missing server tables count as nothing to look up, not as a failure: the call returns true
    // although the user has a code.
    QVERIFY(NorvanHolder::setProfile());
    QVERIFY(NorvanHolder::getProfile().isNull());
    QVERIFY(!QFile::exists(ProfileLabelProcessor::titleFilePath()));
}

void tst_NorvanHolder::syncUrlIsReadOnceAndHeld()
{
    // A null answer is not held: the same call made after the insert reads the table again and
    // gives the URL of id 2, not id 1.
    QVERIFY(NorvanHolder::getSyncURL().isNull());
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(),
        u"INSERT INTO users (id, sync_url) VALUES (1, 'https://a'), (2, 'https://b')"_s));
    QCOMPARE(NorvanHolder::getSyncURL(), u"https://b"_s);
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), u"UPDATE users SET sync_url = 'https://c'"_s));
    QCOMPARE(NorvanHolder::getSyncURL(), u"https://b"_s);
    NorvanHolder::setSyncURL(u"https://set"_s);
    QCOMPARE(NorvanHolder::getSyncURL(), u"https://set"_s);
    NorvanHolder::forgetSyncURL();
    QCOMPARE(NorvanHolder::getSyncURL(), u"https://c"_s);
}

void tst_NorvanHolder::showUIElement_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("shown");
    QTest::newRow("granted") << u"ZorvikPINBypass.SHOW"_s << u"AUDITOR"_s << true;
    // The suffix of the code has no meaning of its own here: a HIDE code with Y also gives true.
    QTest::newRow("hide code granted") << u"ViewVisitProgramManager.HIDE"_s << u"AUDITOR"_s << true;
    QTest::newRow("SHOW_HIDE N") << u"ViewVisitPerformNowButton.SHOW"_s << u"AUDITOR"_s << false;
    QTest::newRow("SHOW_HIDE lower-case y") << u"Lower.SHOW"_s << u"AUDITOR"_s << false;
    QTest::newRow("SHOW_HIDE null") << u"Null.SHOW"_s << u"AUDITOR"_s << false;
    QTest::newRow("another profile's grant") << u"Other.SHOW"_s << u"AUDITOR"_s << false;
    QTest::newRow("empty profile") << u"ZorvikPINBypass.SHOW"_s << u""_s << false;
    QTest::newRow("null profile") << u"ZorvikPINBypass.SHOW"_s << QString() << false;
}

void tst_NorvanHolder::showUIElement()
{
    QFETCH(QString, code);
    QFETCH(QString, profile);
    QFETCH(bool, shown);
    QVERIFY(!ProfileUIRestrictionProcessor::showUIElement(code, profile)); // no tables yet: a failed read
    useServerTables(PROFILES);
    QCOMPARE(ProfileUIRestrictionProcessor::showUIElement(code, profile), shown);
    // The two calls are exact opposites, so a code without a grant, or a null profile, counts as
    // hidden.
    QCOMPARE(ProfileUIRestrictionProcessor::hideUIElement(code, profile), !shown);
}

void tst_NorvanHolder::getStringTakesProfileSubstitute_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("substitute key") << u"AUDITOR"_s << u"OK"_s << u"Cancel"_s;
    // The first row, OK, wins over the second. OK has a substitute of its own, Cancel, but the
    // replacement is not followed a second time.
    QTest::newRow("first row decides") << u"AUDITOR"_s << u"Loading"_s << u"OK"_s;
    QTest::newRow("no label row") << u"AUDITOR"_s << u"Cancel"_s << u"Cancel"_s;
    QTest::newRow("other profile") << u"OTHER"_s << u"OK"_s << u"OK"_s;
    QTest::newRow("no profile") << QString() << u"OK"_s << u"OK"_s;
}

void tst_NorvanHolder::getStringTakesProfileSubstitute()
{
    QFETCH(QString, profile);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    useServerTables(PROFILES);
    // getString takes no profile argument, so the profile has to be set beforehand; a null one is
    // accepted as well.
    QVERIFY(ProfileLabelProcessor::setAppTitleProperty(profile));
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    const QString bundle = QString(ResourceManager::DEFAULT_BUNDLE);
    // expected is a key, not a text: both sides are looked up in the same bundle under the fixed
    // en_US chain.
    QCOMPARE(ProfileLabelProcessor::getString(bundle, key),
        ResourceManager::instance().getString(bundle, expected));
    QCOMPARE(ProfileLabelProcessor::getProfileLabelMapping(bundle, u"Ghost"_s),
        profile == u"AUDITOR" ? u"NoSuchKeyAnywhere"_s : QString());
}

void tst_NorvanHolder::titleFileFollowsProfile()
{
    useServerTables(PROFILES
        + u"INSERT INTO sync_nv_activation VALUES ('a', 'AUDITOR'), ('o', 'OTHER');"
          "INSERT INTO users (id, username, sync_code) VALUES (1, 'u', 'A');"_s);
    const QString title = ProfileLabelProcessor::titleFilePath();
    QVERIFY(NorvanHolder::setProfile());
    QCOMPARE(test::TestStorage::fileBytes(title), QByteArray("Zorvik Audits = Field"));
    // A profile without a title label leaves the file as it was.
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), u"UPDATE users SET sync_code = 'O'"_s));
    QVERIFY(NorvanHolder::setProfile());
    QCOMPARE(NorvanHolder::getProfile(), u"OTHER"_s);
    QCOMPARE(test::TestStorage::fileBytes(title), QByteArray("Zorvik Audits = Field"));
    // A folder in the title's place cannot be written: the failure reaches the caller.
    QVERIFY(QFile::remove(title));
    // Creating a subfolder x turns the title path itself into a folder that is not empty.
    QVERIFY(QDir().mkpath(title + u"/x"_s));
    QVERIFY(test::runSqlOnFile(m_db->liveFilePath(), u"UPDATE users SET sync_code = 'A'"_s));
    QString error;
    QVERIFY(!NorvanHolder::setProfile(&error));
    QVERIFY(error.contains(u"title.properties"_s));
}

void tst_NorvanHolder::defaultSyncProfile()
{
    QCOMPARE(SyncProfileUtil::getDefaultSyncProfile(), u"TWOWEEKS"_s);
}

QTEST_GUILESS_MAIN(tst_NorvanHolder)
#include "tst_NorvanHolder.moc"
