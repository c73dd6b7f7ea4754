/*
 * Reads the device language from the environment or the system locale and replaces withdrawn
 * language codes.
 */
#include "platform/core/DeviceLanguage.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace qtx {

QString DeviceLanguage::current()
{
    // A variable that is set but empty counts as not set.
    const QString forced = qEnvironmentVariable("QTX_DEVICE_LANGUAGE");
    return canonical(forced.isEmpty() ? QLocale::system().name() : forced);
}

QString DeviceLanguage::canonical(const QString &reported)
{
    static constexpr struct {
        QLatin1StringView withdrawn;
        QLatin1StringView current;
    } renamed[] = {{"iw"_L1, "he"_L1}, {"in"_L1, "id"_L1}, {"ji"_L1, "yi"_L1}};

    // Only the whole leading run of letters is compared: "iw_IL" gives "iw" and becomes "he_IL",
    // while "inh" does not match "in".
    qsizetype length = 0;
    while (length < reported.size() && reported.at(length).isLetter())
        ++length;
    const QStringView language = QStringView(reported).left(length);
    for (const auto &code : renamed) {
        if (language.compare(code.withdrawn, Qt::CaseInsensitive) == 0)
            return code.current + reported.mid(language.size());
    }
    return reported;
}

} // namespace qtx
