#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace qtx::test {

// Puts the device in another time zone for one scope, for checks of local
// times around daylight-saving changes.
class LocalZone
{
public:
    explicit LocalZone(const char *zone)
        : m_before(qgetenv("TZ"))
        , m_hadOne(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_hadOne)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    QByteArray m_before;
    bool m_hadOne;
};

} // namespace qtx::test
