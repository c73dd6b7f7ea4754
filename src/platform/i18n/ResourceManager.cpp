/*
 * Looks up user texts by bundle and key along a chain of locales. A lookup walks the chain, and
 * each locale's bundle is read from the resources, parsed and merged on first use, then kept in a
 * cache. Changing the chain leaves that cache alone, since its entries are keyed by locale and
 * bundle name. A key found nowhere is shown as itself and logged the first time.
 */
#include "platform/i18n/ResourceManager.h"

#include "platform/core/WholeFile.h"
#include "platform/log/Log.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
const Logger &log()
{
    static const Logger logger(u"org.qtx.resources.ResourceManager"_s);
    return logger;
}

// Resolves backslash escapes in one key or value. An unknown escape yields the character after the
// backslash, and a lone backslash at the very end is kept.
QString unescape(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QChar c = raw.at(i);
        if (c != u'\\' || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const QChar n = raw.at(++i);
        switch (n.unicode()) {
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case 'u':
            if (i + 4 < raw.size()) {
                bool ok = false;
                const ushort code = raw.mid(i + 1, 4).toUShort(&ok, 16);
                if (ok) {
                    out += QChar(code);
                    i += 4;
                    break;
                }
            }
            out += n;
            break;
        default:
            out += n;
        }
    }
    return out;
}
} // namespace

ResourceManager &ResourceManager::instance()
{
    static ResourceManager manager;
    return manager;
}

ResourceManager::ResourceManager()
    : m_chain{QString(FALLBACK_LOCALE)}
{ }

QStringList ResourceManager::availableLocales() const
{
    QStringList locales
        = QDir(QStringLiteral(":/locale")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const QString fallback = QString(FALLBACK_LOCALE);
    // Removing before prepending puts the fallback first exactly once, whether or not its folder
    // was listed.
    locales.removeAll(fallback);
    locales.prepend(fallback);
    return locales;
}

void ResourceManager::setLocaleChain(const QStringList &chain)
{
    m_chain = chain;
}

QLocale ResourceManager::interfaceLocale() const
{
    return qtLocale(m_chain.isEmpty() ? QString(FALLBACK_LOCALE) : m_chain.first());
}

QLocale ResourceManager::qtLocale(const QString &locale)
{
    // The Czech texts ship under "cz_CZ", the code users.locale and the
    // server's LOCALE rows hold; ISO, and so Qt, names Czech "cs".
    if (QStringView(locale).left(3).compare(u"cz_"_s, Qt::CaseInsensitive) == 0)
        return QLocale(u"cs"_s + locale.mid(2));
    return QLocale(locale);
}

// Joins continued lines into logical ones and hands each to flush, which splits it at the first
// unescaped separator. A key that occurs twice keeps its last value.
QHash<QString, QString> ResourceManager::parseProperties(const QByteArray &data)
{
    QHash<QString, QString> texts;
    const QStringList lines = QString::fromUtf8(data).split(u'\n');
    QString logical;
    auto flush = [&texts](const QString &line) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u'!'))
            return;
        qsizetype sep = -1;
        for (qsizetype i = 0; i < trimmed.size(); ++i) {
            const QChar c = trimmed.at(i);
            // Steps over the escaped character so it cannot act as the separator: "a\=b=c" splits
            // at the second equals sign into the key "a=b" and the value "c".
            if (c == u'\\') {
                ++i;
                continue;
            }
            if (c == u'=' || c == u':') {
                sep = i;
                break;
            }
        }
        if (sep < 0) {
            // A line without a separator is a key with an empty text, which findString() counts as
            // found.
            texts.insert(unescape(trimmed), QString());
            return;
        }
        // Trimming comes before unescaping, so a written "\n" or "\t" at either end of a text
        // survives.
        const QString key = unescape(QStringView(trimmed).left(sep).trimmed());
        const QString value = unescape(QStringView(trimmed).mid(sep + 1).trimmed());
        texts.insert(key, value);
    };
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // An odd number of trailing backslashes continues the line.
        qsizetype slashes = 0;
        while (slashes < line.size() && line.at(line.size() - 1 - slashes) == u'\\')
            ++slashes;
        // Two trailing backslashes are one escaped backslash and end the line; with three, the
        // last is dropped as the continuation mark and the pair stays.
        if (slashes % 2 == 1) {
            line.chop(1);
            // Later pieces lose their indentation: "a=one\" followed by "  two" gives "a=onetwo".
            logical += logical.isEmpty() ? line : line.trimmed();
            continue;
        }
        logical += logical.isEmpty() ? line : line.trimmed();
        flush(logical);
        logical.clear();
    }
    // Reached with text when the last line of the data ended in a continuation backslash.
    if (!logical.isEmpty())
        flush(logical);
    return texts;
}

// The reference points into the cache, and loading another bundle can move its entries, so callers
// must finish with it before the next call.
const QHash<QString, QString> &ResourceManager::bundle(const QString &locale, const QString &name) const
{
    const QString id = locale + u'/' + name;
    auto it = m_bundles.find(id);
    if (it != m_bundles.end())
        return *it;
    QHash<QString, QString> texts;
    const QDir dir(QStringLiteral(":/locale/") + locale);
    const QStringList files = dir.entryList({name + QStringLiteral("*.properties")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString base = file.chopped(int(qstrlen(".properties")));
        // The wildcard also matches longer names such as "LocalizedStringsExtra"; only the exact
        // name or one continued with a hyphen belongs to the bundle.
        if (base != name && !base.startsWith(name + u'-'))
            continue;
        if (const auto bytes = WholeFile::read(dir.filePath(file)))
            texts.insert(parseProperties(*bytes));
    }
    // An empty result is cached too, so a bundle without files is not searched for again.
    return *m_bundles.insert(id, texts);
}

std::optional<QString> ResourceManager::findString(const QString &bundleName, const QString &key) const
{
    QStringList chain = m_chain;
    const QString fallback = QString(FALLBACK_LOCALE);
    // The fallback is added only when the chain lacks it; if it is listed already, it keeps its
    // place there.
    if (!chain.contains(fallback))
        chain.append(fallback);
    for (const QString &locale : std::as_const(chain)) {
        const auto &texts = bundle(locale, bundleName);
        const auto it = texts.constFind(key);
        if (it != texts.constEnd())
            return *it;
    }
    return std::nullopt;
}

QString ResourceManager::getString(const QString &bundleName, const QString &key) const
{
    if (auto text = findString(bundleName, key))
        return *text;
    // The mark names no locale, so a key reported once stays quiet after the chain changes.
    const QString id = bundleName + u'/' + key;
    if (!m_reportedMissing.contains(id)) {
        m_reportedMissing.insert(id, true);
        log().warn(QStringLiteral("getString:no text for key {0} in bundle {1}"), key, bundleName);
    }
    return key;
}

QString ResourceManager::getString(const QString &key) const
{
    return getString(QString(DEFAULT_BUNDLE), key);
}

QString ResourceManager::replaceFirst(QString text, const QString &placeholder, const QString &value)
{
    // The search runs once over the text as given, so a placeholder inside the inserted value is
    // left alone.
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace qtx
