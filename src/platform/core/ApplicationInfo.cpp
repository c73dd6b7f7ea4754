/*
 * Answers version questions from the application descriptor's XML and passes the user name to the
 * registered sink. The version getters take descriptor() and search it with descriptorElement(),
 * parsing anew each time. The sink and the test descriptor are function-local statics, so they
 * exist at first use whatever the order of static initialisation.
 */
#include "platform/core/ApplicationInfo.h"

#include "platform/core/WholeFile.h"

#include <QXmlStreamReader>

namespace qtx {

namespace {
ApplicationInfo::UsernameSink &sink()
{
    static ApplicationInfo::UsernameSink s;
    return s;
}

QByteArray &descriptorOverride()
{
    static QByteArray xml;
    return xml;
}
} // namespace

QByteArray ApplicationInfo::descriptor()
{
    // Empty means no override, so setting empty bytes brings the built-in descriptor back.
    if (!descriptorOverride().isEmpty())
        return descriptorOverride();
    // Read once; a failed read is kept as empty bytes, and the version texts are then empty too.
    static const QByteArray loaded
        = WholeFile::read(QStringLiteral(":/app/zorvik-app.xml")).value_or(QByteArray());
    return loaded;
}

void ApplicationInfo::setDescriptorForTesting(const QByteArray &xml)
{
    descriptorOverride() = xml;
}

QString ApplicationInfo::descriptorElement(const QByteArray &descriptorXml, const QString &name)
{
    QXmlStreamReader xml(descriptorXml);
    QString ns;
    bool haveRoot = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!haveRoot) {
            // The root's namespace counts as the descriptor's own, so a like-named element from
            // another namespace is passed over. The first match in document order wins, at
            // whatever depth.
            ns = xml.namespaceUri().toString();
            haveRoot = true;
        }
        if (xml.name() == name && xml.namespaceUri() == ns)
            return xml.readElementText();
    }
    return {};
}

QString ApplicationInfo::getVersionNumber()
{
    return descriptorElement(descriptor(), QStringLiteral("versionNumber"));
}

QString ApplicationInfo::getVersionLabel()
{
    return descriptorElement(descriptor(), QStringLiteral("versionLabel"));
}

void ApplicationInfo::setLoggingUsername(const QString &name)
{
    // With no sink registered the name is dropped, not held for a later one.
    if (sink())
        sink()(name);
}

void ApplicationInfo::setUsernameSink(UsernameSink s)
{
    sink() = std::move(s);
}

} // namespace qtx
