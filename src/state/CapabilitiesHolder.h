#pragma once

namespace qtx {

// Feature switches fixed when the application is built.
class CapabilitiesHolder
{
public:
    static constexpr bool SETTINGS_EXTENSIONS = false;
    static constexpr bool SETTINGS_PREFERENCES = false;
    static constexpr bool SETTINGS_EXCEL = false;
    static constexpr bool SETTINGS_FAC_PROFILE = false;
    static constexpr bool SETTINGS_SUBMIT_BROWSE = false;
    static constexpr bool SETTINGS_CUST_REPORT_FONT = true;
    // The desktop self-update; the build turns it off with QTX_CAN_UPDATE=0.
#if defined(QTX_CAN_UPDATE) && !QTX_CAN_UPDATE
    static constexpr bool CAN_UPDATE = false;
#else
    static constexpr bool CAN_UPDATE = true;
#endif
};

} // namespace qtx
