/*
 * Checks style lookup by name, its scaling by screen density, colour parsing and the bundled
 * fonts. All cases share one registry object: the application styles are loaded once, and each
 * case starts again from density class 160, where the scale is 1. A lookup tries the rule for the
 * current density, then the shared rule, then the global one, and at last returns the fallback
 * passed by the caller.
 */
#include "platform/ui/EmbeddedFonts.h"
#include "platform/ui/StyleRegistry.h"

#include <QFontInfo>
#include <QLabel>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace qtx;

class tst_StyleRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { StyleRegistry::instance().loadApplicationStyles(); }
    void init()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        // Several cases leave another density class set, and pixel sizes such as the 16 expected
        // further down hold only at scale 1.
        StyleRegistry::instance().setDensityClass(160);
    }

    void scaleFactorPerDensityClass_data();
    void scaleFactorPerDensityClass();
    void ownRuleThenSharedThenGlobal();
    void colourForms_data();
    void colourForms();
    void textStylesUseBundledFaces();
    void everyNamedTextStyleIsDefined();
    void magnificationRaisesEveryTextStyle();
};

void tst_StyleRegistry::scaleFactorPerDensityClass_data()
{
    QTest::addColumn<int>("densityClass");
    QTest::addColumn<double>("scale");
    // The scale is the class divided by 160, so 120 gives 0.75 and 640 gives 4.
    QTest::newRow("120") << 120 << 0.75;
    QTest::newRow("160") << 160 << 1.0;
    QTest::newRow("240") << 240 << 1.5;
    QTest::newRow("320") << 320 << 2.0;
    QTest::newRow("480") << 480 << 3.0;
    QTest::newRow("640") << 640 << 4.0;
}

void tst_StyleRegistry::scaleFactorPerDensityClass()
{
    QFETCH(int, densityClass);
    QFETCH(double, scale);
    StyleRegistry &styles = StyleRegistry::instance();
    styles.setDensityClass(densityClass);
    QCOMPARE(styles.scaleFactor(), scale);
    // Found by any component's lookup, without a rule of its own.
    QCOMPARE(styles.number(u"someComponentWithoutRules"_s, u"scaleFactor"_s, 0), scale);
    // Font sizes follow the same factor and are rounded to whole pixels: 16 becomes 12 at class
    // 120 and 24 at class 240.
    QCOMPARE(styles.font(u"text16HelveticaNormal"_s).pixelSize(), qRound(16 * scale));
}

void tst_StyleRegistry::ownRuleThenSharedThenGlobal()
{
    StyleRegistry &styles = StyleRegistry::instance();
    // The sheet is added to the styles already loaded, which the text style lookups further down
    // still find. It also stays for the cases that follow, so its rule names must not clash with
    // real ones.
    QVERIFY(styles.loadStyleSheet(R"({"rules": {"probe": {"v": 1}, "global": {"probeGlobal": 9}},
                                     "densities": {"320": {"probe": {"v": 2}}}})"));
    QCOMPARE(styles.number(u"probe"_s, u"v"_s, 0), 1.0);
    styles.setDensityClass(320);
    // Both rules define the value; the one for density 320 wins over the shared 1.
    QCOMPARE(styles.number(u"probe"_s, u"v"_s, 0), 2.0);
    QCOMPARE(styles.number(u"probe"_s, u"probeGlobal"_s, 0), 9.0);
    // This lookup stops at the component's own rules, so a value found only in the global rule
    // counts as absent.
    QVERIFY(!styles.ownValue(u"probe"_s, u"probeGlobal"_s).isValid());
    QCOMPARE(styles.number(u"probe"_s, u"missing"_s, -1), -1.0);
    // A class selector names the same rule, per class and shared alike.
    QCOMPARE(styles.number(u".probe"_s, u"v"_s, 0), 2.0);
    styles.setDensityClass(160);
    QCOMPARE(styles.number(u".probe"_s, u"v"_s, 0), 1.0);
    QCOMPARE(styles.font(u".text16HelveticaNormalWhiteNonCFF"_s).pixelSize(), 16);
    QCOMPARE(styles.textColor(u".text16HelveticaNormalWhiteNonCFF"_s), QColor(0xFFFFFF));
    // Broken JSON is reported by the return value alone; a logged warning would fail the case.
    QVERIFY(!styles.loadStyleSheet("{ not json"));
}

void tst_StyleRegistry::colourForms_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("#hex") << QVariant(u"#2E89C2"_s) << QColor(0x2E89C2);
    QTest::newRow("0x hex") << QVariant(u"0xEFEFF0"_s) << QColor(0xEFEFF0);
    // A plain integer is read as red, green and blue bytes, just like the two text forms.
    QTest::newRow("number") << QVariant(0x4E7FA0) << QColor(0x4E7FA0);
    // The test passes magenta as its fallback, so magenta here means that the value was not
    // understood.
    QTest::newRow("nonsense keeps fallback") << QVariant(u"blurple-ish"_s) << QColor(Qt::magenta);
    QTest::newRow("missing keeps fallback") << QVariant() << QColor(Qt::magenta);
}

void tst_StyleRegistry::colourForms()
{
    QFETCH(QVariant, value);
    QFETCH(QColor, colour);
    QCOMPARE(StyleRegistry::parseColor(value, Qt::magenta), colour);
}

void tst_StyleRegistry::textStylesUseBundledFaces()
{
    QVERIFY(EmbeddedFonts::registerFonts());
    const QString family = EmbeddedFonts::bundledFamily();
    QCOMPARE(family, u"Liberation Sans"_s);
    QLabel label;
    StyleRegistry::instance().applyTextStyle(&label, u"alertRedTitle"_s);
    // QFontInfo describes the face that was really matched, while QFont only repeats the request.
    // A bundled face that failed to load would therefore show up here as a substitute.
    const QFontInfo info(label.font());
    QCOMPARE(info.family(), family);
    QVERIFY(info.bold());
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0xC0392B));
    QVERIFY(QFontInfo(EmbeddedFonts::font(u"helvetica_italic"_s)).italic());
}

void tst_StyleRegistry::everyNamedTextStyleIsDefined()
{
    const StyleRegistry &styles = StyleRegistry::instance();
    const QStringList names{u"viewTitle"_s, u"text14BoldWhiteSTF"_s, u"text12Normal"_s,
        u"text16HelveticaNormalWhite"_s, u"text20HelveticaNormalWhite"_s, u"text20HelveticaBlueBold"_s,
        u"text16HelveticaNormalBlue"_s, u"alertRed"_s, u"alertRedTitle"_s, u"alertGreen"_s,
        u"alertGreenTitle"_s, u"alertOrange"_s, u"alertOrangeTitle"_s, u"text16HelveticaNormalWhiteNonCFF"_s};
    // Asks for the style's own size, because a lookup with fallbacks would hide a missing style.
    for (const QString &name : names)
        QVERIFY2(styles.ownValue(name, u"fontSize"_s).isValid(), qPrintable(name));
    for (const QString &button : {u"backIcon"_s, u"homeIcon"_s, u"closeBtn"_s})
        QVERIFY2(!styles.text(button, u"iconUp"_s).isEmpty(), qPrintable(button));
}

void tst_StyleRegistry::magnificationRaisesEveryTextStyle()
{
    StyleRegistry &styles = StyleRegistry::instance();
    styles.setDensityClass(240);
    styles.setFontSizeIncrease(3);
    // The per-case setup resets the density but not this increase, and a failed check leaves the
    // function early, so the guard is what keeps larger fonts out of later cases.
    auto restore = qScopeGuard([&] { styles.setFontSizeIncrease(0); });
    // The increase is added before scaling: (16 + 3) * 1.5 = 28.5, rounded to 29. Added afterwards
    // it would give 27.
    QCOMPARE(styles.font(u"text16HelveticaNormal"_s).pixelSize(), qRound((16 + 3) * 1.5));
    QCOMPARE(styles.font(u"alertRedTitle"_s).pixelSize(), qRound((20 + 3) * 1.5));
    styles.setSkinClass(u".viewButton"_s, u"MobileViewButton"_s);
    QCOMPARE(styles.text(u".viewButton"_s, u"skinClass"_s), u"MobileViewButton"_s);
}

QTEST_MAIN(tst_StyleRegistry)
#include "tst_StyleRegistry.moc"
