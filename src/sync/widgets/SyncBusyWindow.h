#pragma once

#include "controls/widgets/StepDoneMark.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cmath>
#include <limits>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace qtx {

class QtxProgressBar;
class QtxViewNavigator;
class SynchronizationEvent;
class SynchronizationSuiteClient;

// A modal, titled panel that follows one synchronisation run through its
// three steps (preparing the request, the server at work, downloading the
// database), shows how it ended, offers Retry when the download failed, and
// can open a screen when it is closed after success.
class SyncBusyWindow : public QFrame
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView STATE_PREP{"prep"};
    static constexpr QLatin1StringView STATE_SERVER{"server"};
    static constexpr QLatin1StringView STATE_DOWNLOAD{"download"};
    static constexpr QLatin1StringView STATE_COMPLETE{"complete"};
    static constexpr QLatin1StringView STATE_COMPLETE_WITH_ERROR{"completeWithError"};
    static constexpr QLatin1StringView STATE_ERROR{"error"};
    static constexpr QLatin1StringView STATE_RETRY{"retry"};

    explicit SyncBusyWindow(QWidget *parent = nullptr);
    ~SyncBusyWindow() override;

    // Binds the window to the run of a suite; bind each run before it starts.
    void setControl(SynchronizationSuiteClient *suite);
    // The screen (by its navigator name) pushed when the completed window is closed.
    void navigateOnCompletion(const QString &viewName, const QVariant &data, QtxViewNavigator *navigator);

    [[nodiscard]] const QString &currentState() const { return m_state; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] const QString &errorDisplay() const { return m_errorDisplay; }
    [[nodiscard]] double retryPosition() const { return m_retryPos; }
    [[nodiscard]] bool isListening() const { return m_suite != nullptr; }
    [[nodiscard]] QtxProgressBar *progressBar() const { return progress; }
    // Whether step `index` (0 to 2) shows its mark / is enabled.
    [[nodiscard]] bool stepMarked(int index) const;
    [[nodiscard]] bool stepEnabled(int index) const;

    [[nodiscard]] QPushButton *continueButton() const { return m_continue; }
    [[nodiscard]] QPushButton *retryButton() const { return m_retry; }
    [[nodiscard]] QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void stateChange(const QString &state);
    // The window is taken off its host and will be deleted.
    void removed();

private:
    void onProgress(const SynchronizationEvent &event);
    void onComplete(const SynchronizationEvent &event);
    void onFailure(const SynchronizationEvent &event);
    void stopListening();
    void setState(QLatin1StringView state);
    void applyState();
    void onContinue();
    void onRetry();
    void remove();

    QPointer<SynchronizationSuiteClient> _suite;
    SynchronizationSuiteClient *m_suite = nullptr;
    double m_retryPos = std::numeric_limits<double>::quiet_NaN();
    bool m_retryArmed = false;
    QString navClass;
    QVariant navCarry;
    QPointer<QtxViewNavigator> navigator;
    QString m_errorDisplay;
    QString m_state;

    QLabel *m_title = nullptr;
    StepRow m_steps[3];
    QtxProgressBar *progress = nullptr;
    QLabel *m_notice = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace qtx
