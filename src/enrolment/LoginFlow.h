#pragma once

#include "shell/LoginCarrier.h"

#include <QString>

namespace qtx {

// The decisions of the login flow, apart from the screens that act on them:
// which job a screen does in which carrier mode, and which screen comes next.
class LoginFlow
{
public:
    LoginFlow() = delete;

    // The credential login's job: "VERIFY", "SWITCH", else "INITIAL".
    [[nodiscard]] static QString credentialLoginMode(const QString &carrierMode);
    // The set-PIN screen's job: "RESET", "SWITCH", else "SET".
    [[nodiscard]] static QString setPinMode(const QString &carrierMode);

    // After an accepted activation code: the home screen under the PIN bypass,
    // else the credential login.
    [[nodiscard]] static QString screenAfterActivation(bool pinBypass);
    // Fills the carrier from an accepted activation; mode and user stay.
    static void acceptActivation(
        LoginCarrier &carrier, const QString &url, const QString &trimmedCode, const QString &language);

    // After the synchronisation of "INITIAL" or "SWITCH": the carrier takes the
    // user name in upper case and its next mode; the home screen under the PIN
    // bypass, else the set-PIN screen.
    [[nodiscard]] static QString screenAfterSynchronisation(bool pinBypass);
    static void acceptSynchronisation(
        LoginCarrier &carrier, const QString &viewMode, const QString &typedUser);
    // After the password check of "VERIFY": the PIN is set anew for the stored user.
    static void acceptPasswordCheck(LoginCarrier &carrier, const QString &shownUser);
    // What a failed password check shows, from the fault's code and detail: a
    // refusal of the credentials is a wrong password; anything else (no
    // connection, a server fault) says what it is.
    [[nodiscard]] static QString passwordCheckFailure(const QString &faultCode, const QString &faultDetail);

    // After a PIN was set in "SET" or "SWITCH": the report-install prompt only
    // while custom reporting is on and its generator is missing.
    [[nodiscard]] static QString screenAfterPinSet(bool useCustomReporting, bool isReportingInstalled);

    // The PIN login's two links, from the stored user.
    static void prepareForgottenPin(LoginCarrier &carrier, const QString &storedUser,
        const QString &storedCode, const QString &storedUrl);
    static void prepareChangeOfUser(LoginCarrier &carrier, const QString &storedUser,
        const QString &storedCode, const QString &storedUrl);
};

} // namespace qtx
