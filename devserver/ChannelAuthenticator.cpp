/*
 * Turns a login or an activation code into nothing or a ready fault, looking both up in demo data
 * it holds by reference. That data must outlive the object, and a code that lapses there is
 * refused at the next check. The faults share one fault string, so the detail text tells the
 * causes apart.
 */
#include "devserver/ChannelAuthenticator.h"

#include "devserver/DemoData.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
RemoteFault channelFault(QLatin1StringView detail)
{
    return RemoteFault(QString(RemoteFault::CHANNEL_AUTHENTICATION_ERROR),
        QString(ChannelAuthenticator::FAULT_STRING), detail);
}
} // namespace

ChannelAuthenticator::ChannelAuthenticator(const DemoData &data)
    : m_data(data)
{ }

std::optional<RemoteFault> ChannelAuthenticator::check(const QString &username, const QString &password) const
{
    const std::optional<DemoData::DemoUser> user = m_data.findUser(username);
    if (!user)
        return channelFault(DETAIL_INVALID_USERNAME);
    // A locked account stays locked whatever password is tried.
    if (user->locked)
        return channelFault(DETAIL_LOCKED_OUT);
    // The first failing test decides the answer: a wrong password hides an expired activation or a
    // missing auditor right.
    if (user->password != password)
        return channelFault(DETAIL_WRONG_PASSWORD);
    if (user->activationExpired)
        return channelFault(DETAIL_ACTIVATION);
    if (!user->auditor)
        return channelFault(DETAIL_NOT_AUDITOR);
    return std::nullopt;
}

std::optional<RemoteFault> ChannelAuthenticator::checkActivationCode(const QString &code) const
{
    const std::optional<DemoData::ActivationCode> known = m_data.findActivationCode(code);
    if (known && !known->expired)
        return std::nullopt;
    return RemoteFault(
        QString(RemoteFault::CLIENT_AUTHENTICATION), QString(FAULT_STRING), QString(DETAIL_ACTIVATION));
}

} // namespace qtx
