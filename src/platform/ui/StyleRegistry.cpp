/*
 * Keeps named style values in two layers, one shared and one per density class, and turns them
 * into numbers, colours, texts, fonts and palettes. Style sheets and setValue() write into the
 * same maps, so within a layer the last write of a property wins. The typed getters go through
 * value(), which asks ownValue() for the style and then for the global rule. Results are not
 * cached: a new density class, locale or font increase shows at the next lookup, but a widget
 * keeps its font and palette until applyTextStyle() is called on it again.
 */
#include "platform/ui/StyleRegistry.h"

#include "platform/core/WholeFile.h"
#include "platform/ui/EmbeddedFonts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>
#include <QWidget>

namespace qtx {

using namespace Qt::StringLiterals;

namespace {
// Merges property by property, not rule by rule: if "fontSize" and "color" are loaded and a later
// sheet names only "fontSize", the colour stays.
void mergeRules(QHash<QString, QVariantHash> &into, const QJsonObject &rules)
{
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        auto &rule = into[it.key()];
        const QVariantHash values = it.value().toObject().toVariantHash();
        for (auto v = values.begin(); v != values.end(); ++v)
            rule.insert(v.key(), v.value());
    }
}
} // namespace

StyleRegistry &StyleRegistry::instance()
{
    static StyleRegistry registry;
    return registry;
}

bool StyleRegistry::loadStyleSheet(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Checked before the first merge, so a malformed sheet leaves the loaded rules as they were.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    mergeRules(m_shared, root.value("rules"_L1).toObject());
    const QJsonObject densities = root.value("densities"_L1).toObject();
    for (auto it = densities.begin(); it != densities.end(); ++it) {
        bool ok = false;
        const int density = it.key().toInt(&ok);
        // JSON keys are text: "240" fills class 240, and a key that is no whole number is skipped
        // without failing the sheet.
        if (ok)
            mergeRules(m_byDensity[density], it.value().toObject());
    }
    return true;
}

void StyleRegistry::loadApplicationStyles()
{
    // A second load would write the sheet over values set since through setValue().
    if (m_applicationLoaded)
        return;
    // The flag takes the result of the parse, so a sheet that could not be read or parsed is tried
    // again at the next call.
    if (const auto json = WholeFile::read(u":/styles/zorvik-styles.json"_s))
        m_applicationLoaded = loadStyleSheet(*json);
}

QVariant StyleRegistry::ownValue(const QString &selector, const QString &property) const
{
    const QString styleName = ruleName(selector);
    const auto density = m_byDensity.constFind(m_density);
    // The step down to the shared rule is made for each property: a class rule with only
    // "fontSize" still takes "color" from the shared one. Classes do not borrow from their
    // neighbours.
    if (density != m_byDensity.cend()) {
        const auto rule = density->constFind(styleName);
        if (rule != density->cend() && rule->contains(property))
            return rule->value(property);
    }
    const auto rule = m_shared.constFind(styleName);
    if (rule != m_shared.cend() && rule->contains(property))
        return rule->value(property);
    return {};
}

// The global rule comes after both layers of the style, so a style's shared value beats a global
// value set for the current class.
QVariant StyleRegistry::value(const QString &styleName, const QString &property) const
{
    if (!styleName.isEmpty()) {
        const QVariant own = ownValue(styleName, property);
        if (own.isValid())
            return own;
    }
    return ownValue(GLOBAL, property);
}

bool StyleRegistry::hasValue(const QString &styleName, const QString &property) const
{
    return value(styleName, property).isValid();
}

double StyleRegistry::number(const QString &styleName, const QString &property, double fallback) const
{
    bool ok = false;
    // Numeric text converts too: "14" gives 14, while "14px" or a missing value gives the
    // fallback.
    const double n = value(styleName, property).toDouble(&ok);
    return ok ? n : fallback;
}

QColor StyleRegistry::color(const QString &styleName, const QString &property, const QColor &fallback) const
{
    return parseColor(value(styleName, property), fallback);
}

QString StyleRegistry::text(const QString &styleName, const QString &property, const QString &fallback) const
{
    const QVariant v = value(styleName, property);
    // Only a missing value takes the fallback; a stored empty text is returned as it is.
    return v.isValid() ? v.toString() : fallback;
}

QString StyleRegistry::ruleName(const QString &selector)
{
    // A class selector (".text16HelveticaNormalWhiteNonCFF") names the same rule as its bare name.
    return selector.startsWith(u'.') ? selector.mid(1) : selector;
}

void StyleRegistry::setValue(
    const QString &selector, const QString &property, const QVariant &value, int densityClass)
{
    const QString styleName = ruleName(selector);
    if (densityClass == 0)
        m_shared[styleName].insert(property, value);
    else
        m_byDensity[densityClass][styleName].insert(property, value);
}

void StyleRegistry::setSkinClass(const QString &styleName, const QString &skinClass)
{
    setValue(styleName, u"skinClass"_s, skinClass);
}

double StyleRegistry::scaleFactor() const
{
    const double factor = number(GLOBAL, u"scaleFactor"_s, 1);
    // Font sizes are multiplied by this, so a zero or negative factor would shrink every text to
    // the one-pixel minimum.
    return factor > 0 ? factor : 1;
}

QStringList StyleRegistry::localeFaces(const QString &locale)
{
    // Apple, Windows and Android name their system faces; the last face of each
    // list is the one scripts/deps installs for Linux.
    static const QHash<QString, QStringList> faces{
        {u"ja_JP"_s, {u"Hiragino Sans"_s, u"Yu Gothic UI"_s, u"Meiryo"_s, u"Noto Sans CJK JP"_s}},
        {u"ko_KR"_s, {u"Apple SD Gothic Neo"_s, u"Malgun Gothic"_s, u"Noto Sans CJK KR"_s}},
        {u"zh_CN"_s, {u"PingFang SC"_s, u"Microsoft YaHei"_s, u"Noto Sans CJK SC"_s}},
        {u"th_TH"_s, {u"Thonburi"_s, u"Leelawadee UI"_s, u"Noto Sans Thai"_s, u"Loma"_s}},
        {u"he_IL"_s, {u"Arial Hebrew"_s, u"Segoe UI"_s, u"Noto Sans Hebrew"_s, u"DejaVu Sans"_s}},
    };
    // The match is exact: "ja" or an unlisted locale gives an empty list.
    return faces.value(locale);
}

QStringList StyleRegistry::facesFor(const QString &locale)
{
    // The chosen language's faces come first, so Han characters take its
    // forms. A facility name or a note from the server may be in another
    // script whatever the language, so the Thai and Hebrew faces follow on
    // every list; Han has no neutral form and keeps to the chosen language.
    QStringList faces = localeFaces(locale);
    for (const QString &other : {u"th_TH"_s, u"he_IL"_s}) {
        // For "th_TH" the Thai faces already lead, so only the Hebrew ones are added.
        if (other != locale)
            faces += localeFaces(other);
    }
    faces.removeDuplicates();
    return faces;
}

QFont StyleRegistry::font(const QString &textStyle) const
{
    QFont f = EmbeddedFonts::font(text(textStyle, u"fontFamily"_s, u"helvetica_regular"_s));
    // The style's own face must stay first, so that the script faces serve only the characters it
    // lacks.
    f.setFamilies(QStringList{f.family()} + facesFor(m_locale));
    const double size = number(textStyle, u"fontSize"_s, 14) + m_fontIncrease;
    // Size 14 with an increase of 2 at scale 1.5 gives 24 pixels. The increase is added before
    // scaling, and the minimum is there because QFont refuses a pixel size of zero or less.
    f.setPixelSize(qMax(1, qRound(size * scaleFactor())));
    return f;
}

QColor StyleRegistry::textColor(const QString &textStyle) const
{
    return color(textStyle, u"color"_s, QColor(0x333333));
}

void StyleRegistry::applyTextStyle(QWidget *widget, const QString &textStyle) const
{
    if (!widget)
        return;
    widget->setFont(font(textStyle));
    // Starting from the widget's own palette keeps its other roles. Labels draw with WindowText
    // and entry fields with Text, so both are set.
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, textColor(textStyle));
    p.setColor(QPalette::Text, textColor(textStyle));
    widget->setPalette(p);
}

QColor StyleRegistry::parseColor(const QVariant &value, const QColor &fallback)
{
    if (!value.isValid())
        return fallback;
    if (value.typeId() == QMetaType::QString) {
        QString s = value.toString().trimmed();
        // QColor does not read the "0x" form, so "0x333333" becomes "#333333" first. Text that
        // still names no colour gives the fallback.
        if (s.startsWith(u"0x"_s, Qt::CaseInsensitive))
            s = u"#"_s + s.mid(2);
        const QColor c = QColor::fromString(s);
        return c.isValid() ? c : fallback;
    }
    bool ok = false;
    const qlonglong rgb = value.toLongLong(&ok);
    // Only the low 24 bits count, so 3355443 gives #333333 and any alpha bits above them are
    // dropped; the colour is opaque.
    return ok ? QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF)) : fallback;
}

} // namespace qtx
