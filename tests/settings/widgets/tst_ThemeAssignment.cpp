/*
 * Checks when the useMobileSkins preference changes the look of the preferences window. A start is
 * imitated by start(), which installs a style applier and lets PreferencesHolder read the file and
 * pass its skins to the StyleRegistry; windows built afterwards take their skins from there. The
 * file therefore has to be written before start(), and a preference saved later shows in the look
 * after another start(). The registry is shared by the whole process, so cleanup() removes the
 * skins again.
 */
#include "controls/widgets/QTXActionButton.h"
#include "legacy/widgets/MobileRadioButtonSkin.h"
#include "legacy/widgets/MobileViewButton.h"
#include "legacy/widgets/QtxDropDownList.h"
#include "legacy/widgets/QtxSkinnableButton.h"
#include "legacy/widgets/QtxSkinnableRadioButton.h"
#include "legacy/widgets/SkinFactory.h"
#include "platform/core/WholeFile.h"
#include "platform/ui/StyleRegistry.h"
#include "settings/widgets/PreferencesWindow.h"
#include "state/PreferencesHolder.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QDir>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace qtx;

namespace {
// The styles that receive a skin class from the theme. The list serves both for checking the theme
// and for taking it back in cleanup(), so a newly themed style belongs here too.
const QStringList themedStyles{u".viewButton"_s, u".viewRadio"_s, u".viewDropDown"_s, u".tabBarButton"_s};

// A start of the application as the composition root makes it: the style
// rules in place, then the preferences applied to them.
void start()
{
    // The applier has to be installed before initializeRuntimePreferences(), which is the call
    // that puts it to use. The hash maps a style name to its skin class.
    PreferencesHolder::setStyleApplier([](const QHash<QString, QString> &skins, int fontSizeIncrease) {
        for (auto it = skins.cbegin(); it != skins.cend(); ++it)
            StyleRegistry::instance().setSkinClass(it.key(), it.value());
        StyleRegistry::instance().setFontSizeIncrease(fontSizeIncrease);
    });
    PreferencesHolder::initializeRuntimePreferences();
}

// No value means no file at all, which differs from an empty file. The directory is created first
// because fresh storage may lack it.
void writePreferences(const std::optional<QByteArray> &text)
{
    if (!text)
        return;
    QVERIFY(QDir().mkpath(QFileInfo(PreferencesHolder::filePath()).path()));
    QVERIFY(WholeFile::write(PreferencesHolder::filePath(), *text));
}

QList<QtxDropDownList *> dropDowns(const PreferencesWindow &window)
{
    return {window.scrollModeList(), window.calendarList(), window.useCameraList(), window.cameraList()};
}
} // namespace

class tst_ThemeAssignment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::useApplicationStyles();
        test::dropOffscreenSizeHintNotice();
    }
    void init()
    {
        // Any warning fails the test. The setting lasts for one test function, so it is renewed
        // here each time.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        m_storage = std::make_unique<test::TestStorage>();
        PreferencesHolder::resetForTesting();
    }
    void cleanup()
    {
        // Nothing in a run takes the theme back; each case here is a start of its own.
        for (const QString &style : themedStyles)
            StyleRegistry::instance().setSkinClass(style, QString());
        // The last test sets a skin class on the global rule; left in place, it would reach the
        // styles of later tests.
        StyleRegistry::instance().setSkinClass(StyleRegistry::GLOBAL, QString());
        StyleRegistry::instance().setFontSizeIncrease(0);
        PreferencesHolder::resetForTesting();
        m_storage.reset();
    }

    void startGivesTheWindowItsLook_data();
    void startGivesTheWindowItsLook();
    void savedThemeWaitsForTheNextStart();
    void controlWithoutStyleNameIsNeverSkinned();

private:
    std::unique_ptr<test::TestStorage> m_storage;
};

void tst_ThemeAssignment::startGivesTheWindowItsLook_data()
{
    QTest::addColumn<std::optional<QByteArray>>("file");
    QTest::addColumn<bool>("themed");
    // Ends with a newline so that the key under test can be appended as the sixth line.
    const QByteArray others
        = "scrollMode=touch\ncalendarSelection=itemClick\nuseCamera=false\npreferedCamera=0\n"
          "textMagnification=1\n";
    QTest::newRow("no file") << std::optional<QByteArray>() << false;
    // Drops the final newline, which leaves a file of five complete lines without the theme key.
    QTest::newRow("no key") << std::optional<QByteArray>(others.chopped(1)) << false;
    QTest::newRow("false") << std::optional<QByteArray>(others + "useMobileSkins=false") << false;
    QTest::newRow("true") << std::optional<QByteArray>(others + "useMobileSkins=true") << true;
    // The value is compared exactly: a missing key or the word false in lower case turns the theme
    // off, while FALSE, no and even an empty value turn it on.
    QTest::newRow("FALSE") << std::optional<QByteArray>(others + "useMobileSkins=FALSE") << true;
    QTest::newRow("no") << std::optional<QByteArray>(others + "useMobileSkins=no") << true;
    QTest::newRow("empty") << std::optional<QByteArray>(others + "useMobileSkins=") << true;
}

void tst_ThemeAssignment::startGivesTheWindowItsLook()
{
    QFETCH(std::optional<QByteArray>, file);
    QFETCH(bool, themed);
    writePreferences(file);
    start();
    // Themed styles must have a skin class and unthemed ones none, so isEmpty() has to be the
    // opposite of themed.
    for (const QString &style : themedStyles)
        QCOMPARE(SkinFactory::skinClassOf(style).isEmpty(), !themed);

    QPointer<PreferencesWindow> shown = new PreferencesWindow({u"Back"_s});
    // Valid until the window is deleted after Cancel; from then on the test may use just the
    // QPointer.
    PreferencesWindow &window = *shown;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (QAbstractButton *button : {window.saveButton(), window.cancelButton()}) {
        // Save and Cancel are of a different class with the theme, so exactly one of the two casts
        // succeeds.
        auto *skinnable = qobject_cast<QtxSkinnableButton *>(button);
        QCOMPARE(skinnable != nullptr, themed);
        // Without the theme the window keeps the command buttons it always had.
        QCOMPARE(qobject_cast<QTXActionButton *>(button) != nullptr, !themed);
        if (skinnable) {
            QCOMPARE(skinnable->styleName(), u".viewButton"_s);
            QVERIFY(qobject_cast<MobileViewButton *>(skinnable->skin()));
        }
    }
    for (QRadioButton *radio : {window.touchSkinsButton(), window.ordinaryLookButton()}) {
        // Unlike the command buttons, the radio buttons keep one class in both looks, and only
        // their skin depends on the theme.
        auto *skinnable = qobject_cast<QtxSkinnableRadioButton *>(radio);
        QVERIFY(skinnable);
        QCOMPARE(skinnable->styleName(), u".viewRadio"_s);
        QCOMPARE(qobject_cast<MobileRadioButtonSkin *>(skinnable->skin()) != nullptr, themed);
    }
    // The drop-downs carry their style either way; the theme names the skin they always draw with.
    for (QtxDropDownList *list : dropDowns(window)) {
        QCOMPARE(list->styleName(), u".viewDropDown"_s);
        QVERIFY(list->skin());
    }
    // The theme's radio button reads the file's choice like the plain one.
    QCOMPARE(window.touchSkinsButton()->isChecked(), themed);
    // Spaces in the row name become hyphens: the row "no file" is kept as ThemeAssignment-no-file.
    test::keepScreenshot(test::rendered(&window),
        u"ThemeAssignment-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));

    // A tap on the skinned Cancel closes as the plain one does.
    QSignalSpy closed(&window, &PreferencesWindow::closed);
    QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(!shown);
}

void tst_ThemeAssignment::savedThemeWaitsForTheNextStart()
{
    // There is no preferences file yet, so this start is an unthemed one.
    start();
    QPointer<PreferencesWindow> window = new PreferencesWindow({u"Back"_s});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    QTest::mouseClick(window->touchSkinsButton(), Qt::LeftButton);
    QVERIFY(window->touchSkinsButton()->isChecked());
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!window);
    QVERIFY(test::TestStorage::fileBytes(PreferencesHolder::filePath()).endsWith("\nuseMobileSkins=true"));
    // This run keeps the look it started with.
    {
        // The holder already reports the saved choice, but the registry still has the styles from
        // the start, and those decide which button class is built.
        PreferencesWindow again({u"Back"_s});
        QVERIFY(qobject_cast<QTXActionButton *>(again.saveButton()));
        QVERIFY(PreferencesHolder::getUseMobileSkins());
    }
    // The second start applies the saved preference to the registry, so the next window is built
    // with skinnable buttons.
    start();
    PreferencesWindow next({u"Back"_s});
    QVERIFY(qobject_cast<QtxSkinnableButton *>(next.saveButton()));
}

void tst_ThemeAssignment::controlWithoutStyleNameIsNeverSkinned()
{
    // A file with this one line is enough to turn the theme on.
    writePreferences(QByteArray("useMobileSkins=true"));
    start();
    // Even a skin class on the global rule, which every style falls back to, reaches no control without a
    // style.
    StyleRegistry::instance().setSkinClass(StyleRegistry::GLOBAL, u"MobileViewButton"_s);
    QtxSkinnableButton button(u"Plain"_s, QString());
    QVERIFY(!button.skin());
    QtxSkinnableRadioButton radio(u"Plain"_s, QString());
    QVERIFY(!radio.skin());
    // Nor a control of another style.
    QtxSkinnableButton other(u"Other"_s, u"text14Bold"_s);
    QVERIFY(!other.skin());
    // The counterpart to the checks above: a themed style does get a skin, so the missing ones are
    // not due to a theme that failed to load.
    QtxSkinnableButton themed(u"Themed"_s, u".viewButton"_s);
    QVERIFY(themed.skin());
}

// The test class is defined in this source file, so its moc output has to be included below, after
// the class.
QTEST_MAIN(tst_ThemeAssignment)
#include "tst_ThemeAssignment.moc"
