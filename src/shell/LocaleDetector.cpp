#include "shell/LocaleDetector.h"

#include "platform/core/DeviceLanguage.h"

namespace qtx {

using namespace Qt::StringLiterals;

LocaleDetector::LocaleDetector(QString deviceLanguage)
    : m_language(DeviceLanguage::canonical(deviceLanguage))
{ }

QString LocaleDetector::systemLanguage()
{
    return DeviceLanguage::current();
}

QString LocaleDetector::getPreferredLocale(const QStringList &locales) const
{
    for (const QString &locale : locales) {
        if (locale.compare(m_language, Qt::CaseInsensitive) == 0)
            return m_language;
    }
    QString prefix = m_language.left(2);
    // ISO names Czech "cs", but the Czech texts ship under "cz_CZ", the code that
    // users.locale and the server's LOCALE rows hold.
    if (prefix.compare(u"cs"_s, Qt::CaseInsensitive) == 0)
        prefix = u"cz"_s;
    if (prefix.size() == 2) {
        for (const QString &locale : locales) {
            if (QStringView(locale).left(2).compare(prefix, Qt::CaseInsensitive) == 0)
                return locale;
        }
    }
    return u"en_US"_s;
}

} // namespace qtx
