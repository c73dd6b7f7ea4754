#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace qtx {

// The style rules of the application: named values per style name, with one
// section per density class whose values win over the rules shared by every
// class. The style name "global" is the rule every component falls back to,
// so "scaleFactor" is found by any lookup.
//
// It stands in for the toolkit's single style manager, which is why the
// process has one; tests switch its density class and add rules of their own.
class StyleRegistry
{
public:
    static constexpr QLatin1StringView GLOBAL{"global"};

    static StyleRegistry &instance();

    // Reads a style sheet (JSON: "rules" shared by every class and
    // "densities" keyed by class number), merging it over what is loaded.
    bool loadStyleSheet(const QByteArray &json);
    // The application's own sheet from the resources; loaded once.
    void loadApplicationStyles();

    void setDensityClass(int densityClass) { m_density = densityClass; }
    [[nodiscard]] int densityClass() const { return m_density; }

    // The value for the current class, then the shared rule, then the global rule. A style name
    // may be written as a class selector with a leading "." (".text14Bold"), as text fields name it.
    [[nodiscard]] QVariant value(const QString &styleName, const QString &property) const;
    // The style's own value, without falling back to the global rule.
    [[nodiscard]] QVariant ownValue(const QString &styleName, const QString &property) const;
    [[nodiscard]] bool hasValue(const QString &styleName, const QString &property) const;
    [[nodiscard]] double number(const QString &styleName, const QString &property, double fallback) const;
    [[nodiscard]] QColor color(
        const QString &styleName, const QString &property, const QColor &fallback) const;
    [[nodiscard]] QString text(
        const QString &styleName, const QString &property, const QString &fallback = {}) const;
    // 0 for every class when densityClass is 0.
    void setValue(
        const QString &styleName, const QString &property, const QVariant &value, int densityClass = 0);

    // Raises every text style's size by this many design pixels (the text-magnification preference).
    void setFontSizeIncrease(int designPixels) { m_fontIncrease = qMax(0, designPixels); }
    [[nodiscard]] int fontSizeIncrease() const { return m_fontIncrease; }
    // Records the skin class of a style name; the controls that draw skins read "skinClass".
    void setSkinClass(const QString &styleName, const QString &skinClass);

    // The design scale of the current class; 1 when no rule names one.
    [[nodiscard]] double scaleFactor() const;

    // The interface locale ("ja_JP"): its script faces follow the style's face
    // in every font, so Han characters take that country's forms.
    void setLocale(const QString &locale) { m_locale = locale; }
    [[nodiscard]] const QString &locale() const { return m_locale; }
    // The faces that show a locale's script, each platform's system face first
    // and the Linux package face last; empty where the style's face covers it.
    [[nodiscard]] static QStringList localeFaces(const QString &locale);
    // The faces after a style's own: the language's, then those of the
    // scripts the server's data may bring in any language.
    [[nodiscard]] static QStringList facesFor(const QString &locale);

    // The font and colour of a text style ("fontFamily", "fontSize" in design
    // pixels, "color"); a style without rules gives the regular face at 14.
    // Its families are the style's face, then facesFor(locale).
    [[nodiscard]] QFont font(const QString &textStyle) const;
    [[nodiscard]] QColor textColor(const QString &textStyle) const;
    void applyTextStyle(QWidget *widget, const QString &textStyle) const;

    // Parses "#RRGGBB", "0xRRGGBB" or a number as a colour.
    [[nodiscard]] static QColor parseColor(const QVariant &value, const QColor &fallback);

private:
    StyleRegistry() = default;
    [[nodiscard]] static QString ruleName(const QString &selector);
    using Rules = QHash<QString, QVariantHash>;

    Rules m_shared;
    QHash<int, Rules> m_byDensity;
    int m_density = 160;
    int m_fontIncrease = 0;
    bool m_applicationLoaded = false;
    QString m_locale;
};

} // namespace qtx
