/*
 * Checks which of three shipped locales LocaleDetector prefers for a given device language.
 */
#include "shell/LocaleDetector.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_LocaleDetector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesDeviceLanguage_data();
    void matchesDeviceLanguage();
};

void tst_LocaleDetector::matchesDeviceLanguage_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("preferred");
    // Without an exact match the language alone decides, so pt-BR gets pt_PT; an unknown or empty
    // language gets en_US.
    QTest::newRow("same language, other country") << u"pt-BR"_s << u"pt_PT"_s;
    QTest::newRow("no such language") << u"fr"_s << u"en_US"_s;
    // The match ignores case, and the result keeps the device's spelling rather than the shipped
    // one.
    QTest::newRow("exact, as the device spells it") << u"EN_us"_s << u"EN_us"_s;
    QTest::newRow("exact") << u"es_ES"_s << u"es_ES"_s;
    QTest::newRow("language only") << u"es"_s << u"es_ES"_s;
    QTest::newRow("empty") << QString() << u"en_US"_s;
}

void tst_LocaleDetector::matchesDeviceLanguage()
{
    QFETCH(QString, device);
    QFETCH(QString, preferred);
    const QStringList shipped{u"en_US"_s, u"es_ES"_s, u"pt_PT"_s};
    QCOMPARE(LocaleDetector(device).getPreferredLocale(shipped), preferred);
}

QTEST_GUILESS_MAIN(tst_LocaleDetector)
#include "tst_LocaleDetector.moc"
