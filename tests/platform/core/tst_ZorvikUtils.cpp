/*
 * Tests platform helpers that turn text or numbers into settled answers: device kind, shifted
 * dates, descriptor values and the check of file names. It also covers the device state in
 * AuditConstants, which is shared by the whole process and announces changes through a notifier.
 * Tests that touch shared state, there or in the environment, put it back at their end, so later
 * ones do not depend on their order.
 */
#include "platform/core/ApplicationInfo.h"
#include "platform/core/AuditConstants.h"
#include "platform/core/StoragePaths.h"
#include "platform/core/ZorvikUtils.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_ZorvikUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }

    void deviceTypeFromRuntimeVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("kind");
        QTest::newRow("mac") << u"MAC 10,1,2"_s << ZorvikUtils::DEVICE_MAC;
        QTest::newRow("windows") << u"WIN 32,0,0"_s << ZorvikUtils::DEVICE_WIN;
        QTest::newRow("linux takes the iOS kind") << u"LNX 6.4.2"_s << ZorvikUtils::DEVICE_IOS;
        QTest::newRow("ios") << u"IOS 14,0"_s << ZorvikUtils::DEVICE_IOS;
        // This text does not contain IOS in capitals, so iPhone has to be recognised separately.
        QTest::newRow("iphone") << u"iPhone OS 9"_s << ZorvikUtils::DEVICE_IOS;
        QTest::newRow("android") << u"AND 32,0,0"_s << ZorvikUtils::DEVICE_ANDROID;
        // Android is what remains when nothing else matches, so empty text ends there too.
        QTest::newRow("empty") << QString() << ZorvikUtils::DEVICE_ANDROID;
        QTest::newRow("lower-case ios is not ios") << u"ios 14"_s << ZorvikUtils::DEVICE_ANDROID;
        // The kinds are tried in a fixed order and anywhere in the text: MAC stands last here and
        // still wins.
        QTest::newRow("MAC wins over IOS") << u"IOS MAC"_s << ZorvikUtils::DEVICE_MAC;
    }
    void deviceTypeFromRuntimeVersion()
    {
        QFETCH(QString, version);
        QFETCH(int, kind);
        QCOMPARE(ZorvikUtils::deviceTypeFor(version), kind);
        // The same answer is expected when the text comes from the environment instead of an
        // argument. In the empty row the variable is set, but to nothing.
        qputenv("QTX_RUNTIME_VERSION", version.toUtf8());
        QCOMPARE(ZorvikUtils::getDeviceType(), kind);
        qunsetenv("QTX_RUNTIME_VERSION");
    }

    void newDateByMinutes_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<qint64>("offsetMs");
        QTest::newRow("ninety") << 90.0 << qint64(5400000);
        QTest::newRow("half") << 0.5 << qint64(30000);
        QTest::newRow("negative") << -2.0 << qint64(-120000);
        // 0.0000251 minutes times 60000 is 1.506 ms. Cutting gives 1 where rounding would give 2.
        QTest::newRow("fraction of a millisecond is cut") << 0.0000251 << qint64(1);
    }
    void newDateByMinutes()
    {
        QFETCH(double, minutes);
        QFETCH(qint64, offsetMs);
        const QDateTime start(QDate(2015, 3, 7), QTime(9, 5, 3, 7));
        // Kept to show that the shift returns a new date and leaves its argument alone.
        const QDateTime copy = start;
        QCOMPARE(start.msecsTo(ZorvikUtils::getNewDateByMinutes(start, minutes)), offsetMs);
        QCOMPARE(start, copy);
    }

    void observableStateAnnouncesChanges()
    {
        // The state outlives a single test, so the defaults below can be expected only after a
        // reset.
        AuditConstants::resetDeviceState();
        QCOMPARE(AuditConstants::APP_ORIENTATION(), u"LANDSCAPE"_s);
        QCOMPARE(AuditConstants::APP_SCALE_FACTOR(), 1.0);
        QCOMPARE(AuditConstants::DEVICE_TYPE(), ZorvikUtils::DEVICE_ANDROID);
        QSignalSpy width(&AuditConstants::notifier(), &AuditConstants::appWidthChange);
        AuditConstants::setAppWidth(800);
        // Setting the same width again must stay silent, so the count below is 1 and not 2.
        AuditConstants::setAppWidth(800);
        QCOMPARE(width.count(), 1);
        QCOMPARE(AuditConstants::APP_WIDTH(), 800);
        AuditConstants::setAppHeight(600);
        ZorvikUtils::setScreenResolutionY(640);
        // The height is what the screen has beyond the application: 640 less 600 gives 40.
        QCOMPARE(ZorvikUtils::getStatusBarHeight(), 40);
        AuditConstants::resetDeviceState();
    }

    void versionFromDescriptor()
    {
        // Only presence is checked, so a new version number in the descriptor does not break the
        // test.
        QVERIFY(!ApplicationInfo::getVersionNumber().isEmpty());
        QVERIFY(!ApplicationInfo::getVersionLabel().isEmpty());
        QVERIFY(ApplicationInfo::isMobileApplication());

        const QByteArray other
            = R"(<application xmlns="urn:a"><x:versionNumber xmlns:x="urn:b">9</x:versionNumber>
            <versionNumber>2.5.1</versionNumber></application>)";
        // The first versionNumber, holding 9, belongs to another namespace than the root element.
        // The lookup must pass over it and return 2.5.1.
        QCOMPARE(ApplicationInfo::descriptorElement(other, u"versionNumber"_s), u"2.5.1"_s);
        // An element that is absent gives an empty string and no warning, since init turns
        // warnings into failures.
        QCOMPARE(ApplicationInfo::descriptorElement(other, u"versionLabel"_s), QString());
    }

    void safeFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << u"report 1.pdf"_s << true;
        QTest::newRow("empty") << QString() << false;
        // This name has no separator, yet it would lead to the folder above, so it has to be
        // refused by itself.
        QTest::newRow("parent") << u".."_s << false;
        QTest::newRow("separator") << u"../etc/passwd"_s << false;
        QTest::newRow("backslash") << u"a\\b"_s << false;
        QTest::newRow("control") << u"a\nb"_s << false;
    }
    void safeFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(StoragePaths::isSafeFileName(name), safe);
    }
};

QTEST_GUILESS_MAIN(tst_ZorvikUtils)
#include "tst_ZorvikUtils.moc"
