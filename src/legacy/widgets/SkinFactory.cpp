/*
 * Turns the skin class name found in a style into a widget on a given host. A fixed table maps
 * each name to the kind of host it suits and to a function that constructs the skin; create looks
 * the name up, checks the kind and calls the function. skinClassOf reads the name from the style
 * registry, and an empty name passes through create quietly as no skin, while an unknown name or
 * an unsuitable host is logged and gives nullptr.
 */
#include "legacy/widgets/SkinFactory.h"

#include "legacy/widgets/MobileRadioButtonSkin.h"
#include "legacy/widgets/MobileViewButton.h"
#include "legacy/widgets/QTXCloseButtonSkin.h"
#include "legacy/widgets/QTXTitleWindowSkin.h"
#include "legacy/widgets/QtxDropDownListSkin.h"
#include "legacy/widgets/QtxMobileTabBarSkin.h"
#include "legacy/widgets/QtxSpinnerListSkin.h"
#include "legacy/widgets/SyncButtonSkin.h"
#include "legacy/widgets/moreResultsButton.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"

#include <QHash>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    // Constructed on the first call, so it does not depend on the order in which static objects
    // are set up.
    static const Logger logger(u"org.qtx.legacy.widgets.SkinFactory"_s);
    return logger;
}

// A table entry: create compares kind with the host before it calls make, so make itself need not
// check the host.
struct Maker {
    SkinFactory::HostKind kind;
    std::function<QWidget *(QWidget *, const QString &)> make;
};

// Builds the entry for a skin whose constructor takes a host and a style name. The lambda captures
// nothing, since the class is fixed by the template argument.
template <typename Skin>
Maker button()
{
    return {SkinFactory::HostKind::Button,
        [](QWidget *host, const QString &style) { return new Skin(host, style); }};
}

const QHash<QString, Maker> &makers()
{
    using Kind = SkinFactory::HostKind;
    // Names match exactly, case included, so "moreResultsButton" needs its small first letter. A
    // skin can be created by name once it has an entry here.
    static const QHash<QString, Maker> table{
        {u"MobileViewButton"_s, button<MobileViewButton>()},
        {u"moreResultsButton"_s, button<moreResultsButton>()},
        {u"QTXCloseButtonSkin"_s, button<QTXCloseButtonSkin>()},
        {u"SyncButtonSkin"_s, button<SyncButtonSkin>()},
        {u"QtxMobileTabBarSkin"_s, button<QtxMobileTabBarSkin>()},
        {u"QtxTabBarButtonSkin"_s, button<QtxTabBarButtonSkin>()},
        {u"MobileRadioButtonSkin"_s,
            {Kind::RadioButton,
                [](QWidget *host, const QString &style) { return new MobileRadioButtonSkin(host, style); }}},
        {u"QTXTitleWindowSkin"_s,
            {Kind::TitleWindow,
                [](QWidget *host, const QString &style) { return new QTXTitleWindowSkin(host, style); }}},
        {u"QtxDropDownListSkin"_s,
            {Kind::DropDownList,
                [](QWidget *host, const QString &) { return new QtxDropDownListSkin(host); }}},
    };
    return table;
}
} // namespace

QString SkinFactory::skinClassOf(const QString &styleName)
{
    // The style's own rule alone: a skin class on the global rule would otherwise reach every control.
    if (styleName.isEmpty())
        return {};
    return StyleRegistry::instance().ownValue(styleName, u"skinClass"_s).toString();
}

QWidget *SkinFactory::create(const QString &skinClass, HostKind kind, QWidget *host, const QString &styleName)
{
    if (skinClass.isEmpty())
        return nullptr;
    const auto it = makers().constFind(skinClass);
    if (it == makers().cend()) {
        log().warn(u"create:No skin class named {0} for style {1}"_s, skinClass, styleName);
        return nullptr;
    }
    // A button skin serves any button; a radio, title-window or drop-down skin only its own kind.
    const bool fits = it->kind == kind || (it->kind == HostKind::Button && kind == HostKind::RadioButton);
    // For example, a Button entry passes for a RadioButton host, but a RadioButton entry is
    // refused for a Button host: the kinds differ and the exception covers one direction.
    if (!fits) {
        log().warn(
            u"create:Skin class {0} of style {1} is not made for this control"_s, skinClass, styleName);
        return nullptr;
    }
    return it->make(host, styleName);
}

QStringList SkinFactory::skinClasses()
{
    QStringList names = makers().keys();
    // QHash gives its keys in no fixed order, so they are sorted to make the result repeatable.
    names.sort();
    return names;
}

} // namespace qtx
