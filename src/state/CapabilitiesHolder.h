#pragma once

#include "platform/core/BuildConfig.h"

namespace qtx {

// Feature switches fixed when the application is built.
class CapabilitiesHolder
{
public:
    static constexpr bool SETTINGS_EXTENSIONS = false;
    static constexpr bool SETTINGS_PREFERENCES = QTX_SETTINGS_PREFERENCES;
    static constexpr bool SETTINGS_EXCEL = false;
    static constexpr bool SETTINGS_FAC_PROFILE = false;
    static constexpr bool SETTINGS_SUBMIT_BROWSE = false;
    static constexpr bool SETTINGS_CUST_REPORT_FONT = QTX_SETTINGS_CUST_REPORT_FONT;
    static constexpr bool SETTINGS_CUST_REPORT = QTX_SETTINGS_CUST_REPORT;
    // The desktop self-update; the build turns it off with -DQTX_CAN_UPDATE=OFF.
    static constexpr bool CAN_UPDATE = QTX_CAN_UPDATE;
};

} // namespace qtx
