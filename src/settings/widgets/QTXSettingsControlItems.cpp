/*
 * Creates the five tools of the settings screen as tiles and turns a tap on one into a named
 * event. The constructor adds each tile with its style, caption and event type, and the switches
 * decide which take part in the layout. The captions come from the same table of keys at creation
 * and in updateTexts, so a change of language needs no new tiles.
 */
#include "settings/widgets/QTXSettingsControlItems.h"

#include "controls/widgets/QTXIconBtn.h"
#include "platform/events/Event.h"
#include "platform/events/EventTarget.h"
#include "platform/i18n/ResourceManager.h"

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
struct Tile {
    QLatin1StringView style;
    QLatin1StringView textKey;
};
constexpr Tile CONTACTS{"contactsBtn"_L1, "SettingsTileContacts"_L1};
constexpr Tile REPORTS{"reportsBtn"_L1, "SettingsTileReports"_L1};
constexpr Tile FONTS{"fontsBtn"_L1, "SettingsTileFonts"_L1};
constexpr Tile PREFERENCES{"preferencesBtn"_L1, "SettingsTilePreferences"_L1};
constexpr Tile DESTROY{"destroyBtn"_L1, "SettingsTileDestroy"_L1};

QString label(const Tile &tile)
{
    return ResourceManager::instance().getString(QString(tile.textKey));
}
} // namespace

QTXSettingsControlItems::QTXSettingsControlItems(const Options &options, QWidget *parent)
    : TileGroup(parent)
{
    setObjectName(u"settingCtrlItems"_s);
    // The event type is captured by value because the handler runs long after this constructor's
    // arguments are gone.
    const auto add = [this](const Tile &tile, bool include, QLatin1StringView type) {
        return addTile({.style = QString(tile.style), .label = label(tile), .includeInLayout = include},
            [this, type] { send(type); });
    };
    m_btnContacts = add(CONTACTS, true, CONTACT_CLICK);
    m_btnReports = add(REPORTS, options.reports, REPORT_CLICK);
    m_btnFonts = add(FONTS, options.fonts, FONTS_CLICK);
    m_btnPreferences = add(PREFERENCES, options.preferences, PREFERENCE_CLICK);
    m_btnDestroy = add(DESTROY, true, DESTROY_CLICK);
}

// Tiles left out of the layout were created too, so none of these pointers is null.
void QTXSettingsControlItems::updateTexts()
{
    m_btnContacts->setLabelText(label(CONTACTS));
    m_btnReports->setLabelText(label(REPORTS));
    m_btnFonts->setLabelText(label(FONTS));
    m_btnPreferences->setLabelText(label(PREFERENCES));
    m_btnDestroy->setLabelText(label(DESTROY));
}

void QTXSettingsControlItems::send(QLatin1StringView type)
{
    // The event must bubble, since the listeners sit on the settings screen and not on this group.
    Event event(QString(type), true, false);
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx

#include "moc_QTXSettingsControlItems.cpp"
