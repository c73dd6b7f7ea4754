#pragma once

#include "platform/ui/InputPanel.h"
#include "shell/widgets/QtxViewNavigator.h"

#include <QHash>
#include <QLatin1StringView>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace qtx {

class Database;
class DatabaseResponder;
class DatabaseEvent;
class LoggingAgent;
class QTXKeyCover;

// The application object: the root of the visual tree and the owner of
// start-up. It installs the log file, opens the database, records the
// device's size, scale factor and kind, creates the stack navigator, chooses
// the first screen from the stored user, and then answers the
// application-wide requests that bubble up to it: "navToView", the alerts,
// the busy overlay and the keyboard cover; the hardware Back and Home keys
// are swallowed.
//
// The first screen is chosen once both have happened, in either order: the
// database reported that its own tables exist, and the application is
// complete (shown and laid out, its navigator made).
class ZorvikMobileApp : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView PIN_BYPASS_CODE{"ZorvikPINBypass.SHOW"};

    // The database and its responder live for the process; the caller owns them.
    ZorvikMobileApp(Database *db, DatabaseResponder *responder, QWidget *parent = nullptr);
    ~ZorvikMobileApp() override;

    // Screens by name; registrations made before the navigator exists are handed to it then.
    void registerView(const QString &name, QtxViewNavigator::Factory factory);

    // Initialise and creation complete: log file, first log line, locale
    // chain, database opening. The log directory defaults to the storage
    // directory. The database opens on its writer thread and its outcome
    // arrives from the event loop, so the window can be built meanwhile.
    void start(const QString &logDirectory = {});
    // Application complete; runs by itself after the first show.
    void applicationComplete();

    [[nodiscard]] QtxViewNavigator *navigator() const { return m_navigator; }
    [[nodiscard]] QWidget *mobilePage() const { return m_mobilePage; }
    [[nodiscard]] const QStringList &langs() const { return m_langs; }
    // The locales a person can choose at activation, matched against the
    // device language at a first start; a locale whose texts are not written
    // yet still counts, and its texts fall back to en_US. Without them the
    // shipped bundles' locales are matched.
    void setSelectableLocales(const QStringList &locales) { m_selectableLocales = locales; }
    [[nodiscard]] bool isFirstScreenChosen() const { return m_firstScreenChosen; }
    [[nodiscard]] bool isApplicationComplete() const { return m_applicationComplete; }
    [[nodiscard]] QTXKeyCover *keyCover() const;
    // The cover lies over the application while this panel (the soft
    // keyboard) is visible; the toolkit's own unless another is handed in,
    // which the caller keeps alive.
    void setInputPanel(InputPanel *panel);
    [[nodiscard]] InputPanel *inputPanel() const { return m_inputPanel; }

    // The administrator start mode: off, and nothing in the system turns it on.
    bool isAdminModule = false;

Q_SIGNALS:
    // The first screen has been pushed (or the database failed and none will be).
    void startupFinished(bool screenShown);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listenForApplicationEvents();
    void onInitResult(const DatabaseEvent &event);
    void onInitError(const DatabaseEvent &event);
    void stopListeningToDatabase();
    void showDatabaseError(const QString &reason);
    void showDatabaseNotice();
    void chooseFirstScreenWhenReady();
    void navigate();
    void navigateHome();
    void navigateToView(const QVariant &request);
    void onChangeOrientation();
    void addKeyPadCover();
    void closeKeyCover();
    void followInputPanel();
    void removeKeyCover();

    Database *m_db = nullptr;
    QPointer<DatabaseResponder> m_responder;
    std::unique_ptr<LoggingAgent> m_logAgent;
    QStringList m_langs;
    QStringList m_selectableLocales;
    QWidget *m_mobilePage = nullptr;
    QtxViewNavigator *m_navigator = nullptr;
    QPointer<QTXKeyCover> m_keyCover;
    QPointer<InputPanel> m_inputPanel;
    QMetaObject::Connection m_inputPanelWatch;
    QHash<QString, QtxViewNavigator::Factory> m_pendingViews;
    bool m_started = false;
    bool m_databaseReady = false;
    bool m_applicationComplete = false;
    bool m_firstScreenChosen = false;
};

} // namespace qtx
