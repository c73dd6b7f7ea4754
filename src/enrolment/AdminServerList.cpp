/*
 * Reads numbered label and address pairs from the settings until a label is missing, with a
 * built-in list as the fallback.
 */
#include "enrolment/AdminServerList.h"

#include "platform/core/AppSettings.h"

using namespace Qt::StringLiterals;

namespace qtx {

QList<AdminServerList::Entry> AdminServerList::delivered()
{
    return {
        {u"PROD"_s, u"https://sync.zorvik.invalid/ZorvikSyncServer/internalbroker/amfsecure"_s},
        {u"TEST"_s, u"https://sync-test.zorvik.invalid/ZorvikSyncServer/internalbroker/amfsecure"_s},
        {u"Feldin TEST"_s, u"http://feldin-test.zorvik.invalid/ZorvikSyncServer/feldinbroker/amf"_s},
        {u"India TEST"_s, u"http://india-test.zorvik.invalid/ZorvikSyncServer/internalbroker/amf"_s},
    };
}

QString AdminServerList::labelKey(int number)
{
    return u"%1/label%2"_s.arg(SETTINGS_GROUP).arg(number);
}

QString AdminServerList::urlKey(int number)
{
    return u"%1/url%2"_s.arg(SETTINGS_GROUP).arg(number);
}

QList<AdminServerList::Entry> AdminServerList::fromSettings()
{
    QList<Entry> entries;
    // A label holding an empty string still counts, as only isValid is tested. Labels 1, 2 and 4
    // give two entries, since the gap at 3 ends the loop.
    for (int n = 1;; ++n) {
        const QVariant label = AppSettings::value(labelKey(n));
        if (!label.isValid())
            break;
        entries.append({label.toString(), AppSettings::text(urlKey(n))});
    }
    // One configured entry is enough to replace the whole built-in list; the two are not merged.
    return entries.isEmpty() ? delivered() : entries;
}

} // namespace qtx
