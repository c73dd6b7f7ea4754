/*
 * Supplies the system's camera application, here one that answers a launch with an error, and a
 * fake that the caller steers. The fake keeps the reports of its latest launch, and complete(),
 * cancel() and fail() each end that launch by clearing all three ending reports. They return false
 * when their report is not set or the context is gone.
 */
#include "platform/camera/StillCameraApp.h"

#include <QObject>
#include <QPointer>

namespace qtx {

namespace {

class NoStillCameraApp : public StillCameraApp
{
public:
    [[nodiscard]] bool isSupported() const override { return false; }
    void launch(QObject *, Reports reports) override
    {
        // The error arrives before launch() returns, so the caller must be ready for it by then.
        if (reports.error)
            reports.error(QStringLiteral("No camera application on this platform"));
    }
};

} // namespace

StillCameraApp::~StillCameraApp() = default;

StillCameraApp &StillCameraApp::system()
{
    static NoStillCameraApp app;
    return app;
}

void FakeStillCameraApp::launch(QObject *context, Reports reports)
{
    ++m_launches;
    m_reports = std::move(reports);
    // Held weakly, so pending() turns false once the context is deleted. A null context counts as
    // gone from the start.
    QPointer<QObject> guard(context);
    m_contextAlive = [guard] { return !guard.isNull(); };
}

bool FakeStillCameraApp::pending() const
{
    // The function is empty until the first launch.
    return m_contextAlive && m_contextAlive();
}

bool FakeStillCameraApp::activate()
{
    if (!pending() || !m_reports.activated)
        return false;
    m_reports.activated();
    return true;
}

bool FakeStillCameraApp::complete(const QString &path)
{
    if (!pending() || !m_reports.completed)
        return false;
    // The endings are cleared before the callback runs: a second ending is then refused, and if
    // the callback launches again, the new reports are not wiped afterwards.
    auto completed = std::exchange(m_reports.completed, nullptr);
    m_reports.cancelled = nullptr;
    m_reports.error = nullptr;
    completed(path);
    return true;
}

bool FakeStillCameraApp::cancel()
{
    if (!pending() || !m_reports.cancelled)
        return false;
    auto cancelled = std::exchange(m_reports.cancelled, nullptr);
    m_reports.completed = nullptr;
    m_reports.error = nullptr;
    cancelled();
    return true;
}

bool FakeStillCameraApp::fail(const QString &message)
{
    if (!pending() || !m_reports.error)
        return false;
    auto error = std::exchange(m_reports.error, nullptr);
    m_reports.completed = nullptr;
    m_reports.cancelled = nullptr;
    error(message);
    return true;
}

} // namespace qtx
