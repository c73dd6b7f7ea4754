#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace qtx {

// Makes a skin from its class name for a host, as a style's "skinClass"
// names it. Every skin the system has is here, also those that nothing
// applies, so a style rule can name any of them.
class SkinFactory
{
public:
    // What a skin is made for.
    enum class HostKind { Button, RadioButton, TitleWindow, DropDownList };

    SkinFactory() = delete;

    // The "skinClass" of the style itself; empty for a control without a style name, which is never skinned.
    [[nodiscard]] static QString skinClassOf(const QString &styleName);
    // A new skin of the class as a child of the host, drawn from the host's
    // style; nothing for a class it does not know or one made for another kind of host.
    [[nodiscard]] static QWidget *create(
        const QString &skinClass, HostKind kind, QWidget *host, const QString &styleName);
    [[nodiscard]] static QStringList skinClasses();
};

} // namespace qtx
