/*
 * Checks that language codes since withdrawn are turned into those used today, both directly and
 * for the language given through an environment variable.
 */
#include "platform/core/DeviceLanguage.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_DeviceLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void withdrawnCodesReadAsTodays_data()
    {
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("Hebrew with country") << u"iw_IL"_s << u"he_IL"_s;
        QTest::newRow("Hebrew alone") << u"iw"_s << u"he"_s;
        // The code is matched in either case, but only the language part is replaced: the
        // separator and the country stay as reported.
        QTest::newRow("Hebrew, other case and separator") << u"IW-il"_s << u"he-il"_s;
        QTest::newRow("Indonesian") << u"in_ID"_s << u"id_ID"_s;
        QTest::newRow("Yiddish") << u"ji"_s << u"yi"_s;
        QTest::newRow("today's Hebrew kept") << u"he_IL"_s << u"he_IL"_s;
        // The whole language part has to match, so ind is left alone although it starts with in.
        QTest::newRow("a code that only starts alike") << u"ind_ID"_s << u"ind_ID"_s;
        QTest::newRow("Italian is not Hebrew") << u"it_IT"_s << u"it_IT"_s;
        QTest::newRow("nothing reported") << QString() << QString();
    }

    void withdrawnCodesReadAsTodays()
    {
        QFETCH(QString, reported);
        QFETCH(QString, canonical);
        QCOMPARE(DeviceLanguage::canonical(reported), canonical);
    }

    void overrideIsReadTheSameWay()
    {
        qputenv("QTX_DEVICE_LANGUAGE", "iw_IL");
        const QString current = DeviceLanguage::current();
        // Removed before the comparison, because a failing QCOMPARE returns at once and would
        // leave the variable set for later tests.
        qunsetenv("QTX_DEVICE_LANGUAGE");
        QCOMPARE(current, u"he_IL"_s);
    }
};

QTEST_GUILESS_MAIN(tst_DeviceLanguage)
#include "tst_DeviceLanguage.moc"
