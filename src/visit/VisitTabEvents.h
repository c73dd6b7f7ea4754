#pragma once

#include <QLatin1StringView>

namespace qtx {

// The event types the perform-visit screen's tab bodies announce, bubbling
// and without data. Info and Sign & Submit share the two save outcomes; the
// screen tells them apart by the body it listens on.
struct VisitTabEvents {
    static constexpr QLatin1StringView DATA_LOADED{"dataLoaded"};
    static constexpr QLatin1StringView ENABLE_SAVE_BUTTON{"enableSaveButton"};
    // Spelt as every Info body announces it.
    static constexpr QLatin1StringView DISABLE_SAVE_BUTTON{"disacleSaveButton"};
    static constexpr QLatin1StringView SAVE_SUCCESSFUL{"saveSuccessful"};
    static constexpr QLatin1StringView SAVE_ERROR{"saveError"};
    static constexpr QLatin1StringView EDIT_CONTACT{"editContact"};
    static constexpr QLatin1StringView OPEN_SIGNATURE_POP_VIEW{"openSignaturePopView"};
    // A panel asks its host to close it.
    static constexpr QLatin1StringView CLOSE_POP{"CLOSE_POP"};
};

} // namespace qtx
