/*
 * Builds the settings screen and carries out what its controls ask for. createChildren reads the
 * stored profile, makes the parts, fills in their texts, selects the stored values and then starts
 * the layout. Layout has two stages: relayTiles sizes the tile group, and placeParts stacks
 * everything in the scrolled container once the group reports its own layout complete. Taps on
 * tiles arrive as named events on this view, which listens for them from its first showing. Screen
 * changes and the outcome of a save or a failed clear leave as events dispatched on the view,
 * while the tool windows are opened directly as modal pop-ups.
 */
#include "settings/widgets/QTXSettingView.h"

#include "controls/widgets/MobileDropDownEvent.h"
#include "controls/widgets/MobileMenu.h"
#include "controls/widgets/MobileMenuHost.h"
#include "controls/widgets/QTXActionButton.h"
#include "controls/widgets/QTXLabelledMobileDropDown.h"
#include "controls/widgets/QTXVerticalScrollBarSkin.h"
#include "database/Database.h"
#include "database/DatabaseResponder.h"
#include "enrolment/InterfaceLanguages.h"
#include "platform/core/ApplicationInfo.h"
#include "platform/core/AuditConstants.h"
#include "platform/events/EventTarget.h"
#include "platform/events/QTXNavigationVO.h"
#include "platform/events/ZorvikEvents.h"
#include "platform/i18n/ResourceManager.h"
#include "platform/log/Logger.h"
#include "platform/ui/StyleRegistry.h"
#include "settings/ReportFontDownload.h"
#include "settings/SupportSnapshot.h"
#include "settings/widgets/CustomReportFontDownloadWindow.h"
#include "settings/widgets/PreferencesWindow.h"
#include "settings/widgets/VersionLabel.h"
#include "shell/AlertEvent.h"
#include "shell/ScreenNames.h"
#include "shell/widgets/AlertManager.h"
#include "shell/widgets/BusyIndicatorManager.h"
#include "shell/widgets/InterfaceLocale.h"
#include "shell/widgets/ModalPopUp.h"
#include "shell/widgets/QtxActionBar.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace qtx {

namespace {
// Built at the first call and kept for the run, so no logger is constructed during static
// initialisation.
const Logger &log()
{
    static const Logger logger(u"org.qtx.v2.enhancements.comps.settings.QTXSettingView"_s);
    return logger;
}

QString text(const QString &key)
{
    return ResourceManager::instance().getString(key);
}

// There is no WHERE clause, so each row of `users` gets the value and readSyncProfile can make do
// with the first row.
const QString UPDATE_SYNC_PROFILE = u"UPDATE users SET sync_profile = :profile"_s;

// stopListeningToTiles walks this list. A tile event added to listenToTiles has to be added here
// as well, or its listener stays when the others are removed.
constexpr QLatin1StringView TILE_EVENTS[]{QTXSettingsControlItems::CONTACT_CLICK,
    QTXSettingsControlItems::REPORT_CLICK, QTXSettingsControlItems::FONTS_CLICK,
    QTXSettingsControlItems::PREFERENCE_CLICK, QTXSettingsControlItems::DESTROY_CLICK};

bool landscape()
{
    return AuditConstants::APP_ORIENTATION() == AuditConstants::LANDSCAPE_MODE;
}
} // namespace

// The position in this list is also the index in the drop-down: updateTexts builds the entries in
// this order and selectStoredValues looks the index up here. A stored "TWOWEEKS" therefore selects
// index 1.
const QList<QTXSettingView::SyncProfile> &QTXSettingView::syncProfiles()
{
    static const QList<SyncProfile> profiles{
        {"ONEWEEK"_L1, "SettingsSyncProfileOneWeek"_L1},
        {"TWOWEEKS"_L1, "SettingsSyncProfileTwoWeeks"_L1},
        {"ONEMONTH"_L1, "SettingsSyncProfileOneMonth"_L1},
    };
    return profiles;
}

// The label goes in first and the number is then sought in the result. "%VERSION_LABEL%
// (%VERSION_NUMBER%)" with "2.1" and "2.1.0" becomes "2.1 (2.1.0)".
QString QTXSettingView::versionLine(const QString &line, const QString &label, const QString &number)
{
    return ResourceManager::replaceFirst(
        ResourceManager::replaceFirst(line, u"%VERSION_LABEL%"_s, label), u"%VERSION_NUMBER%"_s, number);
}

QTXSettingView::QTXSettingView(Database *database, const Options &options, QWidget *parent)
    : QTXMobileView(parent)
    , m_db(database)
    , m_options(options)
{
    setObjectName(u"QTXSettingView"_s);
    // A switch that is on without the object behind it is turned off here, before createChildren
    // passes the switches to the tiles, so no tile is offered that could open nothing.
    if (!m_options.fontDownload)
        m_options.fonts = false;
    if (!m_options.reportWindow)
        m_options.reports = false;
}

QTXSettingView::~QTXSettingView() = default;

// Defined here and not in the header because turning the QPointer into a plain pointer needs the
// complete window class, which the header only declares. The result is null once the window has
// been deleted.
CustomReportFontDownloadWindow *QTXSettingView::fontWindow() const
{
    return m_fontWindow;
}

PreferencesWindow *QTXSettingView::preferencesWindow() const
{
    return m_preferencesWindow;
}

void QTXSettingView::createChildren()
{
    // The indicator stays up while the parts are built; showEvent takes it down.
    BusyIndicatorManager::showBusyIndic(text(u"Loading"_s), this);
    // Has to come before selectStoredValues, which compares the value read here with the offered
    // profiles.
    readSyncProfile();
    const double scale = scaleFactor();
    m_padding = 10 * scale;

    m_actionBar = new QtxActionBar(this);
    m_actionBar->setObjectName(u"actionBar"_s);
    m_actionBar->setTitle(QString());
    m_actionBar->setStyleName(u"titleBarStrip"_s);
    m_actionBar->setFixedHeight(qRound(20 * scale));

    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(u"settingsScroller"_s);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The thin bar of the application's lists, not the desktop's.
    m_scroller->setVerticalScrollBar(
        new QTXVerticalScrollBarSkin(StyleRegistry::instance().densityClass(), m_scroller));
    // The container's size is set by placeParts, so the scroll area must not stretch it to the
    // viewport.
    m_scroller->setWidgetResizable(false);
    m_container = new QWidget;
    m_container->setObjectName(u"container"_s);
    m_scroller->setWidget(m_container);
    m_scroller->viewport()->setAutoFillBackground(false);
    m_container->setAutoFillBackground(false);

    m_langDD = new QTXLabelledMobileDropDown(m_container);
    m_langDD->setObjectName(u"langDD"_s);
    QVariantList languages;
    for (const InterfaceLanguage &language : interfaceLanguages())
        languages.append(QVariantMap{{u"label"_s, QString::fromUtf16(language.label)},
            {u"value"_s, QString(language.value)}, {u"locale"_s, QString(language.locale)}});
    m_langDD->setLabelField(u"label"_s);
    m_langDD->setDataProvider(languages);
    m_langDD->setPrompt(u"Select"_s);
    EventTarget::listen<MobileDropDownEvent>(m_langDD, QString(MobileDropDownEvent::ITEM_SELECTED), this,
        [this](MobileDropDownEvent &e) { onLanguageChosen(static_cast<int>(e.selectedIndex)); });

    // This list gets no entries yet: their captions depend on the language, so updateTexts
    // supplies them now and after each change of language.
    m_ddlSyncProfile = new QTXLabelledMobileDropDown(m_container);
    m_ddlSyncProfile->setObjectName(u"ddlSyncProfile"_s);
    m_ddlSyncProfile->setLabelField(u"label"_s);
    m_ddlSyncProfile->setPrompt(u"Select"_s);

    // Both lists' menus open on top of this screen; a closed one stays parked here.
    m_menuHost = new MobileMenuHost(this);

    m_btn = new QTXActionButton(m_container);
    m_btn->setObjectName(u"btn"_s);
    connect(m_btn, &QAbstractButton::clicked, this, &QTXSettingView::saveSyncProfile);

    m_lblVersion = new VersionLabel(m_container);
    m_lblVersion->setObjectName(u"lblVersion"_s);
    m_lblVersion->setAlignment(Qt::AlignCenter);
    m_lblVersion->setWordWrap(true);
    StyleRegistry::instance().applyTextStyle(m_lblVersion, u"text16HelveticaNormal"_s);
    connect(m_lblVersion, &VersionLabel::clicked, this, &QTXSettingView::onVersionClicked);

    m_settingCtrlItems = new QTXSettingsControlItems(
        {.reports = m_options.reports, .fonts = m_options.fonts, .preferences = m_options.preferences},
        m_container);
    // placeParts needs the height of the tile group to place it and to size the container, so it
    // waits for the group's own layout.
    connect(m_settingCtrlItems, &TileGroup::layoutComplete, this, &QTXSettingView::placeParts);
    // The application may learn its new width and orientation after this screen has been resized.
    AuditConstants &device = AuditConstants::notifier();
    connect(&device, &AuditConstants::appWidthChange, this, &QTXSettingView::relayTiles);
    connect(&device, &AuditConstants::appOrientationChange, this, &QTXSettingView::relayTiles);

    // The order matters: updateTexts fills the profile list, and only then can selectStoredValues
    // pick an entry in it. The layout comes last, when the texts that decide the heights are in
    // place.
    updateTexts();
    selectStoredValues();
    relayTiles();
}

// Leaves m_syncProfile empty when there is no database or no row, which selectStoredValues shows
// as no selection. The column is looked up under its lower-case name first and then as the query
// spells it, because the keys of a QVariantMap are case-sensitive.
void QTXSettingView::readSyncProfile()
{
    m_syncProfile.clear();
    if (!m_db) {
        log().warn(u"readSyncProfile:No database"_s);
        return;
    }
    const QList<QVariantMap> rows = m_db->executeQuery(u"SELECT SYNC_PROFILE FROM users"_s).toMaps();
    if (!rows.isEmpty())
        m_syncProfile
            = rows.first().value(u"sync_profile"_s, rows.first().value(u"SYNC_PROFILE"_s)).toString();
}

void QTXSettingView::selectStoredValues()
{
    // -1 means no selection. It stays when nothing is stored or when the stored value is not among
    // the offered profiles.
    int profileIndex = -1;
    for (qsizetype i = 0; i < syncProfiles().size(); ++i) {
        if (!m_syncProfile.isEmpty() && syncProfiles().at(i).value == m_syncProfile) {
            profileIndex = static_cast<int>(i);
            break;
        }
    }
    m_ddlSyncProfile->setSelectedIndex(profileIndex);

    // The first locale of the chain is the one in use. It must equal a language's locale exactly;
    // an empty chain or an unlisted locale leaves the index at -1.
    const QStringList chain = ResourceManager::instance().localeChain();
    const QString locale = chain.isEmpty() ? QString() : chain.first();
    m_selectedIndexDD = -1;
    for (qsizetype i = 0; i < interfaceLanguages().size(); ++i) {
        if (interfaceLanguages().at(i).locale == locale) {
            m_selectedIndexDD = static_cast<int>(i);
            break;
        }
    }
    m_langDD->setSelectedIndex(m_selectedIndexDD);
}

void QTXSettingView::updateTexts()
{
    setTitle(text(u"SettingsPageViewTitleLabel"_s));
    m_langDD->setLblTxt(text(u"SettingsPageLanguage"_s));
    m_ddlSyncProfile->setLblTxt(text(u"SettingsPageSyncProfile"_s));
    // The entries are relabelled in place: the chosen one stays chosen.
    const int profileIndex = m_ddlSyncProfile->selectedIndex();
    QVariantList profiles;
    for (const SyncProfile &profile : syncProfiles())
        profiles.append(
            QVariantMap{{u"label"_s, text(QString(profile.textKey))}, {u"value"_s, QString(profile.value)}});
    m_ddlSyncProfile->setDataProvider(profiles);
    // Sets the index read before the entries were replaced. This works because both sets of
    // entries come from syncProfiles() in the same order.
    m_ddlSyncProfile->setSelectedIndex(profileIndex);
    m_btn->setLabel(text(u"SettingsPageSave"_s));
    // Without a text for this key the label keeps what it showed before.
    const QString line = text(u"SettingsPageInstalledVersionLabel"_s);
    if (!line.isEmpty())
        m_lblVersion->setText(
            versionLine(line, ApplicationInfo::getVersionLabel(), ApplicationInfo::getVersionNumber()));
    m_settingCtrlItems->updateTexts();
}

// May run before createChildren has made the parts, hence the check. Afterwards it puts the
// remembered language back into its list, renews the texts and places the parts again, since other
// texts may need other heights.
void QTXSettingView::commitProperties()
{
    QTXMobileView::commitProperties();
    if (!m_langDD)
        return;
    m_langDD->setSelectedIndex(m_selectedIndexDD);
    updateTexts();
    placeParts();
}

void QTXSettingView::showEvent(QShowEvent *event)
{
    QTXMobileView::showEvent(event);
    BusyIndicatorManager::hideBusyIndic();
    listenToTiles();
}

// Runs at each showing, but m_tilesHeard lets it register only once. A second set of listeners
// would make one tap open the same window twice.
void QTXSettingView::listenToTiles()
{
    if (m_tilesHeard || !m_settingCtrlItems)
        return;
    m_tilesHeard = true;
    using Items = QTXSettingsControlItems;
    EventTarget::addEventListener(
        this, QString(Items::CONTACT_CLICK), this, [this](Event &) { openContactSupport(); });
    EventTarget::addEventListener(
        this, QString(Items::REPORT_CLICK), this, [this](Event &) { openReportsWindow(); });
    EventTarget::addEventListener(
        this, QString(Items::FONTS_CLICK), this, [this](Event &) { openFontWindow(); });
    EventTarget::addEventListener(
        this, QString(Items::PREFERENCE_CLICK), this, [this](Event &) { openPreferences(); });
    EventTarget::addEventListener(
        this, QString(Items::DESTROY_CLICK), this, [this](Event &) { confirmClearData(); });
}

// Called before the move to contact support, so that a further tap on the other tiles opens
// nothing on a screen that is being left.
void QTXSettingView::stopListeningToTiles()
{
    // Clearing all data stays within reach.
    for (const QLatin1StringView type : TILE_EVENTS) {
        if (type != QTXSettingsControlItems::DESTROY_CLICK)
            EventTarget::removeEventListeners(this, QString(type), this);
    }
}

void QTXSettingView::resizeEvent(QResizeEvent *event)
{
    QTXMobileView::resizeEvent(event);
    relayTiles();
}

// Uses the application's width, or the view's own while that is not yet positive. The group's
// width and the tile width are set before updateItemLayout, which arranges the tiles by them. A
// resize may arrive before the children exist, so a missing group ends it.
void QTXSettingView::relayTiles()
{
    if (!m_settingCtrlItems)
        return;
    const int appWidth = AuditConstants::APP_WIDTH() > 0 ? AuditConstants::APP_WIDTH() : width();
    m_settingCtrlItems->resize(appWidth, m_settingCtrlItems->height());
    m_settingCtrlItems->setItemWidth(TileGroup::tileWidth(appWidth, landscape(), scaleFactor()));
    m_settingCtrlItems->updateItemLayout();
}

// Stacks the parts from top to bottom, with y as the next free position. The tile group is the
// last part createChildren makes, so once it exists the others do too.
void QTXSettingView::placeParts()
{
    if (!m_settingCtrlItems)
        return;
    const double scale = scaleFactor();
    const int gap = qRound(50 * scale);
    const int appWidth = AuditConstants::APP_WIDTH() > 0 ? AuditConstants::APP_WIDTH() : width();
    m_actionBar->setGeometry(0, 0, width(), m_actionBar->height());
    m_scroller->setGeometry(0, m_actionBar->height(), width(), qMax(0, height() - m_actionBar->height()));

    const int room = m_scroller->viewport()->width();
    // The column keeps a margin on both sides and grows no wider than 400 scaled units. At scale
    // 1, a room of 360 gives min(360 - 40, 400) = 320 with left at 20; a room of 800 gives 400
    // with left at 200.
    const int column = qMin(room - 2 * qRound(2 * m_padding), qRound(400 * scale));
    const int left = (room - column) / 2;
    int y = qRound(m_padding * 2);
    for (QWidget *item : {static_cast<QWidget *>(m_langDD), static_cast<QWidget *>(m_ddlSyncProfile)}) {
        // Each list takes at least 60 scaled units, more if its hint asks for it. At scale 1 with
        // smaller hints the lists stand at y = 20 and y = 100, and the button follows at 180.
        const int h = qMax(item->sizeHint().height(), qRound(60 * scale));
        item->setGeometry(left, y, column, h);
        y += h + qRound(20 * scale);
    }
    const int buttonHeight = qMax(m_btn->sizeHint().height(), qRound(42 * scale));
    m_btn->setGeometry(left, y, column, buttonHeight);
    y += buttonHeight + gap;
    // The version line wraps, so its height depends on the column's width and has to be asked for
    // that width.
    const int versionHeight = m_lblVersion->heightForWidth(column);
    m_lblVersion->setGeometry(left, y, column, qMax(versionHeight, m_lblVersion->sizeHint().height()));
    y += m_lblVersion->height() + qRound(20 * scale);
    m_settingCtrlItems->move(m_settingCtrlItems->centredX(appWidth, landscape(), scale), y);
    y += m_settingCtrlItems->height() + gap;
    // The container is exactly as wide as the viewport, leaving nothing to scroll sideways, and as
    // high as the stacked parts plus a closing gap.
    m_container->resize(room, y);
}

// Both keys must be held; further modifiers do not matter, because each flag is tested by itself.
void QTXSettingView::onVersionClicked(Qt::KeyboardModifiers held)
{
    if (held.testFlag(Qt::ControlModifier) && held.testFlag(Qt::AltModifier))
        navigateTo(QString(ScreenNames::ADMIN_PAGE), {});
}

// The range check protects the lookup below from an index of -1. The accepted index is kept in
// m_selectedIndexDD, from which commitProperties sets the list again.
void QTXSettingView::onLanguageChosen(int index)
{
    if (index < 0 || index >= interfaceLanguages().size())
        return;
    m_selectedIndexDD = index;
    // For this run only: the next start takes the language of the `users` row again.
    InterfaceLocale::apply(QString(interfaceLanguages().at(index).locale));
    updateTexts();
    placeParts();
}

// Does nothing while no profile is chosen. Otherwise it ends in an alert, either at once when
// there is no database or from one of the two responder events.
void QTXSettingView::saveSyncProfile()
{
    if (m_ddlSyncProfile->selectedIndex() < 0)
        return;
    const QString profile = m_ddlSyncProfile->selectedItem().toMap().value(u"value"_s).toString();
    if (profile.isEmpty())
        return;
    const QString title = text(u"SettingsPageSaveTitle"_s);
    if (!m_db) {
        showResult(title, text(u"SettingsPageSaveFailedMessage"_s), true);
        return;
    }
    // The outcome is told only once the statement has run.
    auto *responder = new DatabaseResponder(this);
    EventTarget::listen<DatabaseEvent>(responder, QString(DatabaseEvent::RESULT_EVENT), this,
        [this, responder, title, profile](DatabaseEvent &) {
            // The responder is still dispatching this event, so it is deleted later, from the
            // event loop, and not on the spot.
            responder->deleteLater();
            // The remembered profile changes only after a successful write, so syncProfile() keeps
            // the old value after a failure.
            m_syncProfile = profile;
            showResult(title, text(u"SettingsPageSaveSuccessfulStatusMessage"_s), false);
        });
    EventTarget::listen<DatabaseEvent>(
        responder, QString(DatabaseEvent::ERROR_EVENT), this, [this, responder, title](DatabaseEvent &event) {
            responder->deleteLater();
            QString message = text(u"SettingsPageSaveFailedMessage"_s);
            if (const QString reason = event.data().toString(); !reason.isEmpty())
                message += u"\n"_s + reason;
            showResult(title, message, true);
        });
    // Started only after both listeners are in place, so a result that arrives during the call is
    // heard too.
    m_db->executeNonQuery(UPDATE_SYNC_PROFILE, {u":profile"_s}, {profile}, responder);
}

// Exactly one of the error and success flags is set, as the opposite of the other.
void QTXSettingView::showResult(const QString &title, const QString &message, bool failed)
{
    AlertEvent alert(QString(AlertEvent::SHOW_ALERT),
        {.title = title, .message = message, .isErrorAlert = failed, .isSuccessAlert = !failed});
    EventTarget::dispatchEvent(this, alert);
}

void QTXSettingView::openContactSupport()
{
    stopListeningToTiles();
    navigateTo(QString(ScreenNames::CONTACT_SUPPORT_VIEW), {});
}

void QTXSettingView::openFontWindow()
{
    if (!m_options.fontDownload)
        return;
    auto *window = new CustomReportFontDownloadWindow(*m_options.fontDownload);
    window->init();
    // The local variable hides QWidget::window(), hence the explicit this. Equal minimum and
    // maximum fix the width at three quarters of the top-level window: 800 gives 600.
    const int stageWidth = this->window()->width();
    window->setMinimumWidth(qRound(0.75 * stageWidth));
    window->setMaximumWidth(qRound(0.75 * stageWidth));
    m_fontWindow = window;
    ModalPopUp::open(window, this);
}

// Calling an empty std::function throws, so a missing factory ends the method first. The window is
// held in a QPointer, which turns null when it is deleted.
void QTXSettingView::openReportsWindow()
{
    if (!m_options.reportWindow)
        return;
    QWidget *window = m_options.reportWindow();
    m_reportsWindow = window;
    ModalPopUp::open(window, this);
}

void QTXSettingView::openPreferences()
{
    // The minimum width is the smaller of 480 scaled units and the top-level window less a margin.
    // At scale 1, a width of 360 gives 340 and a width of 800 gives 480.
    auto *window = new PreferencesWindow(m_options.cameras);
    // Wide enough for its form, with the screen showing round it.
    window->setMinimumWidth(
        qMin(this->window()->width() - qRound(2 * m_padding), qRound(480 * scaleFactor())));
    m_preferencesWindow = window;
    ModalPopUp::open(window, this);
}

// Deletes nothing itself: clearData runs only from the confirm button's handler, and the auxiliary
// button just closes the alert.
void QTXSettingView::confirmClearData()
{
    AlertManager::showAlert({.title = text(u"SettingsPageDatabaseClearWindowTitle"_s),
        .message = text(u"SettingsPageDatabaseClearMessage"_s),
        .host = this,
        .isError = false,
        .isSuccess = false,
        .isInfo = true,
        .buttonLabel = text(u"SettingsPageConfirm"_s),
        .buttonHandler = [this](AlertPopUpEvent &) { clearData(); },
        .showClose = false,
        .showAux = true,
        .auxLabel = text(u"Cancel"_s),
        .auxHandler = [](AlertPopUpEvent &) { AlertManager::closeAlert(); }});
}

void QTXSettingView::clearData()
{
    // Stays empty when there is no database, because clearAllData is then not called; the alert
    // shows the general message alone. Any failure returns before the navigation, so the user
    // remains on this screen.
    QString reason;
    // Snapshots an earlier release left in the temporary folder hold a copy
    // of the database too; they go before the live file does.
    if (m_db)
        SupportSnapshot::removeStale();
    if (!m_db || !m_db->clearAllData(&reason)) {
        log().error(u"clearData:The data could not be cleared: {0}"_s, reason);
        QString message = text(u"SettingsPageDatabaseClearFailedMessage"_s);
        if (!reason.isEmpty())
            message += u"\n"_s + reason;
        showResult(text(u"SettingsPageDatabaseClearWindowTitle"_s), message, true);
        return;
    }
    // The application ends once this handler has returned; until then the
    // activation screen stands where a first start would open it.
    navigateTo(QString(ScreenNames::ACTIVATION_VIEW), QVariantMap{{u"mode"_s, u"INITIAL"_s}});
}

// The single way out to another screen, used for the query page, contact support and activation.
// The target and its data travel together in one value object inside the event.
void QTXSettingView::navigateTo(const QString &screen, const QVariant &data)
{
    ZorvikEvents event(ZorvikEvents::NAV_TO_VIEW, QVariant::fromValue(QTXNavigationVO{screen, data}));
    EventTarget::dispatchEvent(this, event);
}

} // namespace qtx

#include "moc_QTXSettingView.cpp"
