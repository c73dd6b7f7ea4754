#pragma once

#include "shell/widgets/QTXMobileView.h"

#include <QPointer>

#include <functional>

class QPushButton;

namespace qtx {

class QtxViewNavigator;

// Offered after a PIN is set while custom reporting is on and the desktop
// report generator is missing: install it now, or skip to the home screen.
// The installer window comes from the report subsystem through a factory;
// until one is set, Install is not offered.
class ReportDownloader : public QTXMobileView
{
    Q_OBJECT

public:
    // Makes the installer window; it pushes `completeView` on `navigator`
    // when closed after a completed installation.
    using InstallWindowFactory
        = std::function<QWidget *(QWidget *host, const QString &completeView, QtxViewNavigator *navigator)>;
    static void setInstallWindowFactory(InstallWindowFactory factory);

    explicit ReportDownloader(QWidget *parent = nullptr);
    ~ReportDownloader() override;

    [[nodiscard]] QPushButton *installButton() const { return m_install; }
    [[nodiscard]] QPushButton *skipButton() const { return m_skip; }
    [[nodiscard]] QWidget *installWindow() const { return m_window; }

    void onInstallClick();
    void onSkipClick();

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    QPushButton *m_install = nullptr;
    QPushButton *m_skip = nullptr;
    QPointer<QWidget> m_window;
};

} // namespace qtx
