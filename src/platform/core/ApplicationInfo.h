#pragma once

#include <QString>

#include <functional>

namespace qtx {

// The small operations that components all over the system ask of the
// application: version values from the application descriptor, the
// mobile-build answer, and the hand-over of the user name to the log. They
// live here, below every library, so headless code can call them without
// reaching for the widget application object, which forwards to them.
class ApplicationInfo
{
public:
    using UsernameSink = std::function<void(const QString &)>;

    [[nodiscard]] static QString getVersionNumber();
    [[nodiscard]] static QString getVersionLabel();
    [[nodiscard]] static bool isMobileApplication() { return true; }
    static void setLoggingUsername(const QString &name);

    // The log agent registers itself here when it is created.
    static void setUsernameSink(UsernameSink sink);

    // Reads an element of the descriptor's own namespace; empty when absent.
    [[nodiscard]] static QString descriptorElement(const QByteArray &descriptorXml, const QString &name);
    static void setDescriptorForTesting(const QByteArray &xml);

private:
    static QByteArray descriptor();
};

} // namespace qtx
