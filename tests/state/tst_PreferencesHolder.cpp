/*
 * Checks how PreferencesHolder turns key=value lines of a properties file into typed values,
 * writes them back and passes them on to the styles. A test usually puts raw bytes in place with
 * writeFile, and the first getter then loads them into static state. From then on the getters
 * answer from memory, and a changed file is noticed only after refreshPreferences or
 * writePreferences. Every test therefore starts with new storage and a reset holder.
 */
#include "state/PreferencesDefaults.h"
#include "state/PreferencesHolder.h"
#include "support/TestStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_PreferencesHolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void defaultsWithoutFile();
    void readsLines_data();
    void readsLines();
    void keyAbsentKeepsEarlierValue();
    void refreshRereadsAfterSave();
    void writesExactText();
    void fontSizeIncreasePerMagnification_data();
    void fontSizeIncreasePerMagnification();
    void runtimePreferencesReachTheStyles();

private:
    // Replaces the whole preferences file without telling the holder, so a test that has already
    // called a getter must refresh before it sees the new content.
    void writeFile(const QByteArray &bytes);

    std::unique_ptr<test::TestStorage> m_storage;
};

void tst_PreferencesHolder::init()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_storage = std::make_unique<test::TestStorage>();
    // Values loaded by an earlier test would otherwise still be held, and the first getter would
    // not look at the file in the new storage.
    PreferencesHolder::resetForTesting();
}

void tst_PreferencesHolder::cleanup()
{
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    PreferencesHolder::resetForTesting();
    m_storage.reset();
}

void tst_PreferencesHolder::writeFile(const QByteArray &bytes)
{
    const QString path = PreferencesHolder::filePath();
    // Opening a file for writing does not create its folder, and new storage may not have one yet.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes reach the disk when file is closed by its destructor at the end of this method,
    // before the caller's next getter runs.
    file.write(bytes);
}

void tst_PreferencesHolder::defaultsWithoutFile()
{
    QCOMPARE(PreferencesHolder::filePath(), m_storage->filePath(u"configured/prefs.properties"_s));
    QCOMPARE(PreferencesHolder::getCalendarSelectionMode(), u"itemDoubleClick"_s);
    QCOMPARE(PreferencesHolder::getScrollingMode(), u"touch"_s);
    QCOMPARE(PreferencesHolder::getUseCamera(), false);
    QCOMPARE(PreferencesHolder::getUseMobileSkins(), false);
    QCOMPARE(PreferencesHolder::getTextMagnification(), 1.0);
    // Without a file the preferred camera depends on camera support: null at first, then "0" once
    // support is switched on. No refresh is needed in between.
    QVERIFY(PreferencesHolder::getPreferedCamera().isNull());
    PreferencesHolder::setCameraSupported(true);
    QCOMPARE(PreferencesHolder::getPreferedCamera(), u"0"_s);
    // Ties the public default constants to the values the getters have just returned, so the two
    // cannot drift apart unnoticed.
    QCOMPARE(QString(PreferencesDefaults::SCROLL), u"touch"_s);
    QCOMPARE(QString(PreferencesDefaults::CALENDAR_SELECT), u"itemDoubleClick"_s);
}

void tst_PreferencesHolder::readsLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("scroll");
    QTest::addColumn<QString>("calendar");
    QTest::addColumn<bool>("useCamera");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<double>("magnification"); // -1 stands for not-a-number
    QTest::addColumn<bool>("skins");

    QTest::newRow("as written") << QByteArray(
        "scrollMode=mouse\ncalendarSelection=itemClick\nuseCamera=false\n"
        "preferedCamera=1\ntextMagnification=3\nuseMobileSkins=true")
                                << u"mouse"_s << u"itemClick"_s << false << u"1"_s << 3.0 << true;
    // Lines are split at the newline alone, so the carriage return stays in the value. "false\r"
    // is not "false" and therefore reads as true, and the calendar mode keeps its "\r", while
    // "2\r" still parses as 2.
    QTest::newRow("carriage returns stick to values") << QByteArray(
        "calendarSelection=itemClick\r\nuseCamera=false\r\nuseMobileSkins=false\r\ntextMagnification=2\r\n")
                                                      << u"touch"_s << u"itemClick\r"_s << true << QString()
                                                      << 2.0 << true;
    // A flag that is present is true unless its text is exactly "false", so an empty value and a
    // bare key both switch it on. Only an absent key leaves the default, false.
    QTest::newRow("empty value and missing equals read as true")
        << QByteArray("useCamera=\nuseMobileSkins") << u"touch"_s << u"itemDoubleClick"_s << true << QString()
        << 1.0 << true;
    // Keys are compared exactly: a space after the key, a space before it or a different case each
    // make it an unknown key, and the defaults remain.
    QTest::newRow("key with a space is ignored")
        << QByteArray("useCamera =true\n scrollMode=mouse\nscrollmode=mouse") << u"touch"_s
        << u"itemDoubleClick"_s << false << QString() << 1.0 << false;
    // Only the piece between the first and second equals sign is kept: "scrollMode=a=b" gives "a".
    QTest::newRow("value cut at a second equals sign")
        << QByteArray("scrollMode=a=b\npreferedCamera=-1") << u"a"_s << u"itemDoubleClick"_s << false
        << u"-1"_s << 1.0 << false;
    QTest::newRow("last of two wins") << QByteArray("scrollMode=a\nscrollMode=b\n\n") << u"b"_s
                                      << u"itemDoubleClick"_s << false << QString() << 1.0 << false;
    QTest::newRow("magnification with spaces") << QByteArray("textMagnification= 4 ") << u"touch"_s
                                               << u"itemDoubleClick"_s << false << QString() << 4.0 << false;
    // An empty text counts as the number 0, not as an absent key, which would leave the
    // magnification at 1. Spaces around a number do no harm, as the row above shows.
    QTest::newRow("empty magnification is zero")
        << QByteArray("textMagnification=") << u"touch"_s << u"itemDoubleClick"_s << false << QString() << 0.0
        << false;
    QTest::newRow("magnification no number") << QByteArray("textMagnification=big") << u"touch"_s
                                             << u"itemDoubleClick"_s << false << QString() << -1.0 << false;
    // With no equals sign there is no text to convert, so the result is not-a-number, unlike the 0
    // for an empty value.
    QTest::newRow("magnification without equals")
        << QByteArray("textMagnification") << u"touch"_s << u"itemDoubleClick"_s << false << QString() << -1.0
        << false;
    // The bytes c3 a9 and c3 a0 decode to one character each. The letter j can follow the escape
    // directly because it is not a hexadecimal digit and so ends it.
    QTest::newRow("UTF-8 value") << QByteArray("scrollMode=d\xc3\xa9j\xc3\xa0") << u"d\u00e9j\u00e0"_s
                                 << u"itemDoubleClick"_s << false << QString() << 1.0 << false;
}

void tst_PreferencesHolder::readsLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, scroll);
    QFETCH(QString, calendar);
    QFETCH(bool, useCamera);
    QFETCH(QString, camera);
    QFETCH(double, magnification);
    QFETCH(bool, skins);
    // The file must be in place before the first getter, because that call does the loading.
    writeFile(file);
    QCOMPARE(PreferencesHolder::getScrollingMode(), scroll);
    QCOMPARE(PreferencesHolder::getCalendarSelectionMode(), calendar);
    QCOMPARE(PreferencesHolder::getUseCamera(), useCamera);
    QCOMPARE(PreferencesHolder::getPreferedCamera(), camera);
    // A negative expected value is only a marker, so it must not be used for a row that really
    // expects a negative magnification.
    if (magnification < 0)
        QVERIFY(std::isnan(PreferencesHolder::getTextMagnification()));
    else
        QCOMPARE(PreferencesHolder::getTextMagnification(), magnification);
    QCOMPARE(PreferencesHolder::getUseMobileSkins(), skins);
}

void tst_PreferencesHolder::keyAbsentKeepsEarlierValue()
{
    writeFile("scrollMode=mouse\nuseCamera=true");
    QCOMPARE(PreferencesHolder::getScrollingMode(), u"mouse"_s);
    writeFile("useCamera=false");
    PreferencesHolder::refreshPreferences();
    QCOMPARE(PreferencesHolder::getUseCamera(), false);
    // A refresh merges into the held values and does not start from the defaults: the second file
    // has no scrollMode, so "mouse" stays and does not fall back to "touch".
    QCOMPARE(PreferencesHolder::getScrollingMode(), u"mouse"_s);
    // A vanished file keeps everything as it was.
    QVERIFY(QFile::remove(PreferencesHolder::filePath()));
    PreferencesHolder::refreshPreferences();
    QCOMPARE(PreferencesHolder::getScrollingMode(), u"mouse"_s);
    // The magnification set in memory stays until the next read.
    PreferencesHolder::setTextMagnification(5);
    QCOMPARE(PreferencesHolder::getTextMagnification(), 5.0);
    // Setting the magnification does not save it: the file removed above has not come back.
    QVERIFY(!QFile::exists(PreferencesHolder::filePath()));
}

void tst_PreferencesHolder::refreshRereadsAfterSave()
{
    writeFile("calendarSelection=itemClick");
    QCOMPARE(PreferencesHolder::getCalendarSelectionMode(), u"itemClick"_s);
    // Changed behind the holder's back: the read value stays until a refresh.
    writeFile("calendarSelection=itemDoubleClick");
    QCOMPARE(PreferencesHolder::getCalendarSelectionMode(), u"itemClick"_s);
    PreferencesHolder::Values values;
    values.scrollMode = u"mouse"_s;
    values.calendarSelection = u"itemRollOver"_s;
    values.useCamera = u"true"_s;
    values.useMobileSkins = u"false"_s;
    QString error;
    QVERIFY2(PreferencesHolder::writePreferences(values, &error), qPrintable(error));
    // No refresh is called here: writePreferences itself makes the getters give the new values.
    QCOMPARE(PreferencesHolder::getCalendarSelectionMode(), u"itemRollOver"_s);
    QCOMPARE(PreferencesHolder::getUseCamera(), true);
    // preferedCamera was not set in values, so this shows that its default of -1 is written and
    // read back as text.
    QCOMPARE(PreferencesHolder::getPreferedCamera(), u"-1"_s);
}

void tst_PreferencesHolder::writesExactText()
{
    PreferencesHolder::Values values;
    values.scrollMode = u"touch"_s;
    values.calendarSelection = u"itemDoubleClick"_s;
    values.useCamera = u"false"_s;
    values.preferedCamera = -1;
    values.textMagnification = 2.5;
    values.useMobileSkins = u"true"_s;
    QVERIFY(PreferencesHolder::writePreferences(values));
    QFile file(PreferencesHolder::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The text is compared byte for byte: fixed key order, "\n" between lines and none after the
    // last. The whole number -1 and the fraction 2.5 are written without padding.
    QCOMPARE(file.readAll(),
        QByteArray("scrollMode=touch\ncalendarSelection=itemDoubleClick\nuseCamera=false\n"
                   "preferedCamera=-1\ntextMagnification=2.5\nuseMobileSkins=true"));
    // What was written reads back as written.
    QCOMPARE(PreferencesHolder::getTextMagnification(), 2.5);
    QCOMPARE(PreferencesHolder::getUseMobileSkins(), true);
    QCOMPARE(PreferencesHolder::getUseCamera(), false);
}

void tst_PreferencesHolder::fontSizeIncreasePerMagnification_data()
{
    QTest::addColumn<double>("magnification");
    QTest::addColumn<int>("increase");
    QTest::newRow("1") << 1.0 << 0;
    QTest::newRow("2") << 2.0 << 3;
    QTest::newRow("3") << 3.0 << 6;
    QTest::newRow("4") << 4.0 << 8;
    QTest::newRow("5") << 5.0 << 10;
    // Only the whole steps 1 to 5 have an increase. 2.5 is not interpolated between 3 and 6, and 6
    // is not held at the 10 of step 5; both give 0.
    QTest::newRow("2.5") << 2.5 << 0;
    QTest::newRow("6") << 6.0 << 0;
}

void tst_PreferencesHolder::fontSizeIncreasePerMagnification()
{
    QFETCH(double, magnification);
    QFETCH(int, increase);
    QCOMPARE(PreferencesHolder::fontSizeIncrease(magnification), increase);
}

void tst_PreferencesHolder::runtimePreferencesReachTheStyles()
{
    QHash<QString, QString> skins;
    // Starts at -1 because 0 is a possible increase; a value still at -1 proves that the applier
    // was not called.
    int increase = -1;
    // The applier writes to local variables by reference, so it must not be called once this test
    // has returned.
    PreferencesHolder::setStyleApplier([&](const QHash<QString, QString> &s, int i) {
        skins = s;
        increase = i;
    });
    PreferencesHolder::initializeRuntimePreferences();
    QCOMPARE(increase, -1); // nothing to apply with the defaults
    writeFile("useMobileSkins=true\ntextMagnification=4");
    // The holder may already have loaded its values in the call above, so the new file needs an
    // explicit refresh before the styles are set up again.
    PreferencesHolder::refreshPreferences();
    PreferencesHolder::initializeRuntimePreferences();
    // Magnification 4 maps to an increase of 8, the same figure as in the fontSizeIncrease table.
    QCOMPARE(increase, 8);
    QCOMPARE(skins.value(u".viewButton"_s), u"MobileViewButton"_s);
    QCOMPARE(skins.value(u".viewRadio"_s), u"MobileRadioButtonSkin"_s);
    QCOMPARE(skins.value(u".viewDropDown"_s), u"QtxDropDownListSkin"_s);
    QCOMPARE(skins.value(u".tabBarButton"_s), u"QtxMobileTabBarSkin"_s);
}

QTEST_GUILESS_MAIN(tst_PreferencesHolder)
#include "tst_PreferencesHolder.moc"
