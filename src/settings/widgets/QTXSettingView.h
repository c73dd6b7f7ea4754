#pragma once

#include "settings/widgets/QTXSettingsControlItems.h"
#include "shell/widgets/QTXMobileView.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QScrollArea;

namespace qtx {

class CustomReportFontDownloadWindow;
class Database;
class MobileMenuHost;
class PreferencesWindow;
class QtxActionBar;
class QTXActionButton;
class QTXLabelledMobileDropDown;
class ReportFontDownload;
class VersionLabel;

// Where the auditor changes the interface language of this run, chooses the
// sync profile kept in the `users` row, reads the installed version and
// reaches the tools: contact support, the report font, the preferences and
// clearing all data. A click on the version line with Ctrl and Alt held
// opens the hidden query page.
class QTXSettingView : public QTXMobileView
{
    Q_OBJECT

public:
    struct Options {
        // The application's font download; without one the font tile stays out.
        ReportFontDownload *fontDownload = nullptr;
        // Makes the report generator's install window; without one the report tile stays out.
        std::function<QWidget *()> reportWindow = {};
        bool reports = true;
        bool fonts = true;
        bool preferences = false;
        // The device's cameras in its order, for the preferences window.
        QStringList cameras = {};
    };

    struct SyncProfile {
        QLatin1StringView value;
        QLatin1StringView textKey;
    };
    // The profiles offered, in their order; the value is what `users.sync_profile` holds.
    [[nodiscard]] static const QList<SyncProfile> &syncProfiles();

    // The version line from its text: the first "%VERSION_LABEL%" and the
    // first "%VERSION_NUMBER%" replaced.
    [[nodiscard]] static QString versionLine(
        const QString &text, const QString &label, const QString &number);

    QTXSettingView(Database *database, const Options &options, QWidget *parent = nullptr);
    ~QTXSettingView() override;

    [[nodiscard]] const QString &syncProfile() const { return m_syncProfile; }
    [[nodiscard]] int selectedLanguageIndex() const { return m_selectedIndexDD; }
    [[nodiscard]] QTXLabelledMobileDropDown *languageList() const { return m_langDD; }
    [[nodiscard]] QTXLabelledMobileDropDown *syncProfileList() const { return m_ddlSyncProfile; }
    [[nodiscard]] QTXActionButton *saveButton() const { return m_btn; }
    [[nodiscard]] VersionLabel *versionLabel() const { return m_lblVersion; }
    [[nodiscard]] QTXSettingsControlItems *controlItems() const { return m_settingCtrlItems; }
    [[nodiscard]] QScrollArea *scroller() const { return m_scroller; }
    // The tool windows opened last, while they are open.
    [[nodiscard]] CustomReportFontDownloadWindow *fontWindow() const;
    [[nodiscard]] PreferencesWindow *preferencesWindow() const;
    [[nodiscard]] QWidget *reportsWindow() const { return m_reportsWindow; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void readSyncProfile();
    void selectStoredValues();
    void updateTexts();
    void relayTiles();
    void placeParts();
    void listenToTiles();
    void stopListeningToTiles();
    void onLanguageChosen(int index);
    void onVersionClicked(Qt::KeyboardModifiers held);
    void saveSyncProfile();
    void openContactSupport();
    void openFontWindow();
    void openReportsWindow();
    void openPreferences();
    void confirmClearData();
    void clearData();
    void navigateTo(const QString &screen, const QVariant &data);
    void showResult(const QString &title, const QString &message, bool failed);

    Database *m_db;
    Options m_options;
    double m_padding = 10;
    QString m_syncProfile;
    int m_selectedIndexDD = -1;
    QtxActionBar *m_actionBar = nullptr;
    QScrollArea *m_scroller = nullptr;
    QWidget *m_container = nullptr;
    QTXLabelledMobileDropDown *m_langDD = nullptr;
    QTXLabelledMobileDropDown *m_ddlSyncProfile = nullptr;
    MobileMenuHost *m_menuHost = nullptr;
    QTXActionButton *m_btn = nullptr;
    VersionLabel *m_lblVersion = nullptr;
    QTXSettingsControlItems *m_settingCtrlItems = nullptr;
    QPointer<CustomReportFontDownloadWindow> m_fontWindow;
    QPointer<PreferencesWindow> m_preferencesWindow;
    QPointer<QWidget> m_reportsWindow;
    bool m_tilesHeard = false;
};

} // namespace qtx
