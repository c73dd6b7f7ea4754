#pragma once

#include <QString>
#include <QUrl>

namespace qtx {

class AmfEndpoint;
class DemoData;

// The activation service: "Activate"/"getUrl" turns a known activation code
// into the sync-server address and any other code into "NOT VALID". Its
// channel must log in with the credential pair of the demo data.
class ActivationService
{
public:
    static constexpr QLatin1StringView PATH{"/ZorvikActivationServer/activation/amfsecure/"};
    static constexpr QLatin1StringView DESTINATION{"Activate"};
    static constexpr QLatin1StringView OPERATION{"getUrl"};
    static constexpr QLatin1StringView NOT_VALID{"NOT VALID"};

    ActivationService(const DemoData &data, QUrl syncUrl);

    void registerOn(AmfEndpoint &endpoint) const;

    [[nodiscard]] QString getUrl(const QString &code) const;

private:
    const DemoData &m_data;
    QUrl m_syncUrl;
};

} // namespace qtx
