/*
 * Works out the login flow's modes and next screens as plain functions that keep no state. What
 * passes from one step to the next lives in the caller's LoginCarrier: a prepare or accept
 * function writes a mode there, and credentialLoginMode or setPinMode later narrows it to a job
 * the screen knows. A forgotten PIN goes from VERIFY through acceptPasswordCheck to RESET, while a
 * change of user stays SWITCH from the credential login to the set-PIN screen.
 */
#include "enrolment/LoginFlow.h"

#include "platform/amf/RemoteFault.h"
#include "platform/core/AuditConstants.h"
#include "platform/i18n/ResourceManager.h"
#include "shell/ScreenNames.h"
#include "sync/SyncErrorMessage.h"

using namespace Qt::StringLiterals;

namespace qtx {

QString LoginFlow::credentialLoginMode(const QString &carrierMode)
{
    if (carrierMode == AuditConstants::VERIFY_MODE)
        return AuditConstants::VERIFY_MODE;
    if (carrierMode == AuditConstants::SWITCH_MODE)
        return AuditConstants::SWITCH_MODE;
    // An empty or unknown mode lands here too, as do SET and RESET, which mean nothing to the
    // credential login.
    return AuditConstants::NORMAL_MODE;
}

QString LoginFlow::setPinMode(const QString &carrierMode)
{
    if (carrierMode == AuditConstants::RESET_MODE)
        return AuditConstants::RESET_MODE;
    if (carrierMode == AuditConstants::SWITCH_MODE)
        return AuditConstants::SWITCH_MODE;
    return AuditConstants::SET_MODE;
}

QString LoginFlow::screenAfterActivation(bool pinBypass)
{
    return pinBypass ? QString(ScreenNames::HOME_VIEW) : QString(ScreenNames::INITIAL_LOGIN_VIEW);
}

void LoginFlow::acceptActivation(
    LoginCarrier &carrier, const QString &url, const QString &trimmedCode, const QString &language)
{
    carrier.setUrl(url);
    carrier.setCode(trimmedCode);
    carrier.setLanguage(language);
}

QString LoginFlow::screenAfterSynchronisation(bool pinBypass)
{
    return pinBypass ? QString(ScreenNames::HOME_VIEW) : QString(ScreenNames::SET_PIN_VIEW);
}

// viewMode is the job the credential login ran, not the carrier's old mode: SWITCH is passed on so
// that setPinMode still sees it, and anything else becomes SET.
void LoginFlow::acceptSynchronisation(
    LoginCarrier &carrier, const QString &viewMode, const QString &typedUser)
{
    carrier.setUsername(typedUser.toUpper());
    carrier.setMode(
        viewMode == AuditConstants::SWITCH_MODE ? AuditConstants::SWITCH_MODE : AuditConstants::SET_MODE);
}

void LoginFlow::acceptPasswordCheck(LoginCarrier &carrier, const QString &shownUser)
{
    carrier.setUsername(shownUser);
    carrier.setMode(AuditConstants::RESET_MODE);
}

QString LoginFlow::passwordCheckFailure(const QString &faultCode, const QString &faultDetail)
{
    if (faultCode == RemoteFault::CHANNEL_AUTHENTICATION_ERROR)
        return ResourceManager::instance().getString(u"PasswordWrong"_s);
    return SyncErrorMessage::faultToMessage(RemoteFault(faultCode, {}, faultDetail));
}

QString LoginFlow::screenAfterPinSet(bool useCustomReporting, bool isReportingInstalled)
{
    // Only true with false leads to the downloader; with custom reporting off, the installed flag
    // has no effect.
    return useCustomReporting && !isReportingInstalled ? QString(ScreenNames::REPORT_DOWNLOADER)
                                                       : QString(ScreenNames::HOME_VIEW);
}

// The language is left as the carrier has it, since the stored row supplies only user, code and
// address.
void LoginFlow::prepareForgottenPin(
    LoginCarrier &carrier, const QString &storedUser, const QString &storedCode, const QString &storedUrl)
{
    carrier.setUsername(storedUser);
    carrier.setMode(AuditConstants::VERIFY_MODE);
    carrier.setCode(storedCode);
    carrier.setUrl(storedUrl);
}

void LoginFlow::prepareChangeOfUser(
    LoginCarrier &carrier, const QString &storedUser, const QString &storedCode, const QString &storedUrl)
{
    carrier.setUsername(storedUser);
    carrier.setMode(AuditConstants::SWITCH_MODE);
    carrier.setCode(storedCode);
    carrier.setUrl(storedUrl);
}

} // namespace qtx
