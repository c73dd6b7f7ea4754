#pragma once

#include "devserver/AmfEndpoint.h"

#include <QString>
#include <QStringList>

namespace qtx {

// "SupportCall"/"sendDbAndCreateIssue": files a support issue with the
// comment, the device's database (when sent) and its log in a folder of its
// own, and answers the issue's number.
class SupportService
{
public:
    static constexpr QLatin1StringView DESTINATION{"SupportCall"};
    static constexpr QLatin1StringView OPERATION{"sendDbAndCreateIssue"};

    explicit SupportService(QString folder);

    void registerOn(AmfEndpoint &endpoint);

    // The folders of the issues filed so far, oldest first.
    [[nodiscard]] const QStringList &issues() const { return m_issues; }

private:
    RemotingReply createIssue(const RemotingCall &call);

    QString m_folder;
    QStringList m_issues;
    int m_lastNumber = 0;
};

} // namespace qtx
