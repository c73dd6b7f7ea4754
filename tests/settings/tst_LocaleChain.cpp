/*
 * Checks how a device language is mapped to one of the shipped locales, how a text missing from a
 * locale is replaced by the English one, and how a pick in the settings screen changes texts, font
 * faces and layout direction at once. The last test runs a whole enrolled device against a local
 * server and moves through Czech, Japanese, Hebrew and back to English. Locale chain, style locale
 * and layout direction belong to the whole process, so cleanup() puts them back after each test.
 */
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXIconBtn.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "devserver/DevServer.h"
#include "devserver/SyncServices.h"
#include "enrolment/InterfaceLanguages.h"
#include "platform/core/AuditConstants.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/ui/StyleRegistry.h"
#include "settings/widgets/QTXSettingView.h"
#include "shell/LocaleDetector.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/QtxActionBar.h"
#include "shell/widgets/QtxViewNavigator.h"
#include "state/NorvanHolder.h"
#include "state/PreferencesHolder.h"
#include "support/DropDownChoice.h"
#include "support/EnrolmentDevice.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {

// Keeps the order of interfaceLanguages(), on which indexOf() relies.
QStringList shippedLocales()
{
    QStringList locales;
    for (const InterfaceLanguage &language : interfaceLanguages())
        locales << QString(language.locale);
    return locales;
}

using test::choose;

// Row of a locale in the settings screen's language list, which holds as long as that list follows
// the order of interfaceLanguages(). A locale that is not shipped gives -1.
int indexOf(const QString &locale)
{
    return int(shippedLocales().indexOf(locale));
}

} // namespace

// Which locale the application speaks, and what it shows when that locale lacks a text.
class tst_LocaleChain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useApplicationStyles(160); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup();

    void deviceLanguageChoosesALocale_data();
    void deviceLanguageChoosesALocale();
    void aMissingTextFallsBackToEnglish();
    void settingsLanguageSwitchesTextsAndFacesAtOnce();
};

// Runs after a failed test as well, so a test that stops while Hebrew is active does not leave the
// next one mirrored.
void tst_LocaleChain::cleanup()
{
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    StyleRegistry::instance().setLocale({});
}

// Each row pairs a device language with the locale expected for it. Matching ignores case and
// separator, then settles for the language alone, so zh_TW gets zh_CN and pt_BR gets pt_PT. Czech
// is shipped as cz_CZ although its ISO code is cs, and Hebrew may arrive as iw, so both need a
// translation of the code. What matches nothing ends at en_US.
void tst_LocaleChain::deviceLanguageChoosesALocale_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("locale");
    QTest::newRow("exact") << u"ja_JP"_s << u"ja_JP"_s;
    QTest::newRow("language only") << u"ja"_s << u"ja_JP"_s;
    QTest::newRow("other case and separator") << u"JA-jp"_s << u"ja_JP"_s;
    QTest::newRow("traditional Chinese") << u"zh_TW"_s << u"zh_CN"_s;
    QTest::newRow("Czech by its ISO code") << u"cs_CZ"_s << u"cz_CZ"_s;
    QTest::newRow("Czech language only") << u"cs"_s << u"cz_CZ"_s;
    QTest::newRow("Hebrew") << u"he_IL"_s << u"he_IL"_s;
    QTest::newRow("Hebrew by the older Android code") << u"iw_IL"_s << u"he_IL"_s;
    QTest::newRow("Hebrew by the older code alone") << u"iw"_s << u"he_IL"_s;
    QTest::newRow("Brazilian Portuguese") << u"pt_BR"_s << u"pt_PT"_s;
    QTest::newRow("a language not offered") << u"fr_FR"_s << u"en_US"_s;
}

void tst_LocaleChain::deviceLanguageChoosesALocale()
{
    QFETCH(QString, device);
    QFETCH(QString, locale);
    QCOMPARE(LocaleDetector(device).getPreferredLocale(shippedLocales()), locale);
}

// The fixture locale "xx_XX" is compiled into this test only and holds one text.
void tst_LocaleChain::aMissingTextFallsBackToEnglish()
{
    auto &texts = ResourceManager::instance();
    QVERIFY(texts.availableLocales().contains(u"xx_XX"_s));
    // The chain names xx_XX alone, so the English texts below come from a fallback that does not
    // have to be listed in it.
    texts.setLocaleChain({u"xx_XX"_s});
    QCOMPARE(texts.getString(u"Cancel"_s), u"Abbrechen (test)"_s);
    QCOMPARE(texts.getString(u"SettingsPageSave"_s), u"Save"_s);
    QCOMPARE(texts.getString(u"SyncCannotConnect"_s),
        u"The server cannot be reached. Please check the network connection and try again."_s);
    // A fixed English text is written in en_US only and every locale shows it.
    texts.setLocaleChain({u"es_ES"_s});
    QCOMPARE(texts.getString(u"Loading"_s), u"Loading..."_s);
    QCOMPARE(texts.getString(u"ActivationTitle"_s), u"Activation"_s);
    QCOMPARE(texts.getString(u"Cancel"_s), u"Cancelar"_s);
}

// The checks follow each pick directly, without waiting and without pressing Save, so the switch
// has to be complete when choose() returns.
void tst_LocaleChain::settingsLanguageSwitchesTextsAndFacesAtOnce()
{
    // The holders and the device state outlive a test, so what an earlier one left is dropped
    // before the device starts.
    NorvanHolder::resetForTesting();
    AuditConstants::resetDeviceState();
    PreferencesHolder::resetForTesting();
    // Set before the device is built, so that the language of the machine running the test has no
    // say.
    qputenv("QTX_DEVICE_LANGUAGE", "en-US");
    ResourceManager::instance().setLocaleChain({u"en_US"_s});
    test::TestStorage storage;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<SyncServices> services;
    QString error;
    QVERIFY2(test::startStandIns(server, services, &error), qPrintable(error));

    test::EnrolmentDevice device(storage.path(), {.pinIterations = 2000, .downloadHost = server->baseUrl()},
        test::DeviceStart{.size = {360, 640}});
    // Start-up goes through the event loop, so the first screen is awaited for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(device.screen(), QString(ScreenNames::ACTIVATION_VIEW), 10000);
    // Without a transition the pushed view is the current one at once, and the test can fetch it
    // in the next statement.
    device.nav()->setTransitionDuration(0);
    device.db.initializeUsers(
        u"JDOE"_s, {}, server->syncUrl().toString(), u"en_US"_s, u"ZRV-DEMO-2024"_s, u"TWOWEEKS"_s);
    // The user must be written before the settings screen opens, since the write need not be
    // finished when initializeUsers() returns.
    QVERIFY(device.db.waitForWrites());
    device.nav()->pushView(QString(ScreenNames::SETTING_VIEW));
    auto *settings = device.view<QTXSettingView>();
    QVERIFY(settings);
    QCOMPARE(settings->title(), u"Settings"_s);

    choose(settings->languageList(), indexOf(u"cz_CZ"_s));
    QCOMPARE(ResourceManager::instance().localeChain(), QStringList{u"cz_CZ"_s});
    QCOMPARE(settings->title(), u"Nastavení"_s);
    // The action bar has its own title, which must follow the view's title when the language
    // changes.
    QCOMPARE(device.nav()->actionBar()->title(), u"Nastavení"_s);
    QCOMPARE(settings->saveButton()->label(), u"Uložit"_s);
    QVERIFY(!StyleRegistry::instance().font(u"text14Normal"_s).families().contains(u"Noto Sans CJK JP"_s));

    // Han characters take the Japanese forms once Japanese is chosen.
    choose(settings->languageList(), indexOf(u"ja_JP"_s));
    QCOMPARE(ResourceManager::instance().localeChain(), QStringList{u"ja_JP"_s});
    const QStringList faces = StyleRegistry::instance().font(u"text14Normal"_s).families();
    QCOMPARE(faces.value(0), StyleRegistry::instance().font(u"text14Normal"_s).family());
    QVERIFY2(faces.contains(u"Noto Sans CJK JP"_s), qPrintable(faces.join(u", "_s)));
    // Chinese and Japanese share code points but draw many of them differently, so the simplified
    // Chinese face must not be offered beside the Japanese one.
    QVERIFY(!faces.contains(u"Noto Sans CJK SC"_s));

    // Hebrew turns the screen round at once: back at the right edge, home at the left, the
    // drop-down's value at the right; any other language turns it back.
    QtxViewNavigator *nav = device.nav();
    // Maps a widget's centre into the navigator's coordinates, so that widgets with different
    // parents can be compared. In a navigator 360 wide, a centre below 180 lies in the left half.
    const auto centreX = [nav](const QWidget *w) { return w->mapTo(nav, w->rect().center()).x(); };
    QVERIFY(centreX(settings->backIcon()) < nav->width() / 2);
    choose(settings->languageList(), indexOf(u"he_IL"_s));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QCOMPARE(settings->title(), u"הגדרות"_s);
    QVERIFY(settings->isRightToLeft());
    QVERIFY(centreX(settings->backIcon()) > nav->width() / 2);
    QVERIFY(centreX(settings->homeIcon()) < nav->width() / 2);
    const MobileDropDown *box = settings->syncProfileList();
    // Position and alignment are both checked, because a label as wide as the box could be aligned
    // right without its centre moving.
    QVERIFY(centreX(box->shownTextPart()) > centreX(box));
    QVERIFY(box->shownTextPart()->alignment().testFlag(Qt::AlignRight));

    // The way back matters as much: direction, texts and faces must all be undone, not just added
    // to.
    choose(settings->languageList(), indexOf(u"en_US"_s));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QVERIFY(centreX(settings->backIcon()) < nav->width() / 2);
    QCOMPARE(ResourceManager::instance().localeChain(), QStringList{u"en_US"_s});
    QCOMPARE(settings->title(), u"Settings"_s);
    QCOMPARE(settings->saveButton()->label(), u"Save"_s);
    // Back in English no Han forms are preferred, while Thai and Hebrew data
    // still find their faces.
    const QStringList english = StyleRegistry::instance().font(u"text14Normal"_s).families();
    QVERIFY2(!english.join(u' ').contains(u"CJK"_s), qPrintable(english.join(u", "_s)));
    QVERIFY(english.contains(u"Loma"_s) && english.contains(u"Noto Sans Hebrew"_s));

    services.reset();
    server.reset();
    NorvanHolder::resetForTesting();
    PreferencesHolder::resetForTesting();
    qunsetenv("QTX_DEVICE_LANGUAGE");
}

QTEST_MAIN(tst_LocaleChain)
#include "tst_LocaleChain.moc"
