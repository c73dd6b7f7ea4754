#pragma once

#include "controls/widgets/TileGroup.h"

#include <QLatin1StringView>

namespace qtx {

class QTXIconBtn;

// The settings screen's tools as tiles: contact support, the report
// generator's installer, the report font, the preferences and clearing all
// data. A tap sends the tile's named event on the group, bubbling to the
// screen. Which tiles take part follows the build's switches; the others
// stay hidden.
class QTXSettingsControlItems : public TileGroup
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView CONTACT_CLICK{"contactClick"};
    static constexpr QLatin1StringView REPORT_CLICK{"reportClick"};
    static constexpr QLatin1StringView FONTS_CLICK{"fontsClick"};
    static constexpr QLatin1StringView PREFERENCE_CLICK{"preferenceClick"};
    static constexpr QLatin1StringView DESTROY_CLICK{"destroyClick"};

    struct Options {
        bool reports = false;
        bool fonts = true;
        bool preferences = false;
    };

    explicit QTXSettingsControlItems(const Options &options, QWidget *parent = nullptr);

    [[nodiscard]] QTXIconBtn *btnContacts() const { return m_btnContacts; }
    [[nodiscard]] QTXIconBtn *btnReports() const { return m_btnReports; }
    [[nodiscard]] QTXIconBtn *btnFonts() const { return m_btnFonts; }
    [[nodiscard]] QTXIconBtn *btnPreferences() const { return m_btnPreferences; }
    [[nodiscard]] QTXIconBtn *btnDestroy() const { return m_btnDestroy; }

    // The tiles' captions in the current language.
    void updateTexts();

private:
    void send(QLatin1StringView type);

    QTXIconBtn *m_btnContacts = nullptr;
    QTXIconBtn *m_btnReports = nullptr;
    QTXIconBtn *m_btnFonts = nullptr;
    QTXIconBtn *m_btnPreferences = nullptr;
    QTXIconBtn *m_btnDestroy = nullptr;
};

} // namespace qtx
