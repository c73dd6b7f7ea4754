/*
 * Checks that the day of the last synchronisation is written as a long date without its weekday,
 * in the language of the interface, and that a missing date gives no text.
 */
#include "enrolment/StoredUser.h"
#include "platform/i18n/ResourceManager.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_StoredUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void lastSyncReadsInTheInterfaceLanguage_data();
    void lastSyncReadsInTheInterfaceLanguage();
    void noSyncShowsNothing();
};

// Every row shows the same day, so the rows differ only in the order, endings and joining words of
// the language.
void tst_StoredUser::lastSyncReadsInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English") << u"en_US"_s << u"4 May 2026"_s;
    QTest::newRow("Spanish") << u"es_ES"_s << u"4 de mayo de 2026"_s;
    QTest::newRow("Japanese") << u"ja_JP"_s << u"2026年5月4日"_s;
    QTest::newRow("Korean") << u"ko_KR"_s << u"2026년 5월 4일"_s;
    QTest::newRow("Chinese") << u"zh_CN"_s << u"2026年5月4日"_s;
    // Cutting only the weekday's name would leave the word that goes with it in front of the date.
    QTest::newRow("Thai, weekday and its word gone") << u"th_TH"_s << u"4 พฤษภาคม 2026"_s;
    QTest::newRow("Hebrew") << u"he_IL"_s << u"4 במאי 2026"_s;
    // The standard language code for Czech is cs, which is what QLocale knows. qtLocale has to
    // translate this one, or the month would not come out in Czech.
    QTest::newRow("Czech under its own code") << u"cz_CZ"_s << u"4. května 2026"_s;
    QTest::newRow("Polish") << u"pl_PL"_s << u"4 maja 2026"_s;
    QTest::newRow("Hungarian, weekday at the end") << u"hu_HU"_s << u"2026. május 4."_s;
    QTest::newRow("Romanian") << u"ro_RO"_s << u"4 mai 2026"_s;
    QTest::newRow("Portuguese") << u"pt_PT"_s << u"4 de maio de 2026"_s;
}

void tst_StoredUser::lastSyncReadsInTheInterfaceLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    // Noon, so the day is the same in whatever time zone the test runs.
    const QDateTime synced(QDate(2026, 5, 4), QTime(12, 0));
    QCOMPARE(StoredUser::lastSyncText(synced, ResourceManager::qtLocale(locale)), shown);
}

void tst_StoredUser::noSyncShowsNothing()
{
    // An invalid QDateTime stands for a user who has not synchronised yet.
    QCOMPARE(StoredUser::lastSyncText(QDateTime(), QLocale(QLocale::Japanese)), QString());
}

QTEST_GUILESS_MAIN(tst_StoredUser)
#include "tst_StoredUser.moc"
