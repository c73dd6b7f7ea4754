#pragma once

#include <QString>

#include <functional>

class QObject;

namespace qtx {

// The system's camera application for one still picture (phones and
// tablets). A launch reports when the application came to the front, then
// once how it ended: a picture file, cancelled, or an error. Nothing is
// reported once `context` is gone.
class StillCameraApp
{
public:
    struct Reports {
        std::function<void()> activated;
        std::function<void(const QString &path)> completed;
        std::function<void()> cancelled;
        std::function<void(const QString &message)> error;
    };

    virtual ~StillCameraApp();

    [[nodiscard]] virtual bool isSupported() const = 0;
    virtual void launch(QObject *context, Reports reports) = 0;

    // The platform's; a desktop has none.
    [[nodiscard]] static StillCameraApp &system();
};

// Plays a camera application for tests and benchmarks: it records each
// launch and reports what the caller then tells it to.
class FakeStillCameraApp : public StillCameraApp
{
public:
    [[nodiscard]] bool isSupported() const override { return true; }
    void launch(QObject *context, Reports reports) override;

    [[nodiscard]] int launches() const { return m_launches; }
    // False when no launch waits for that report.
    bool activate();
    bool complete(const QString &path);
    bool cancel();
    bool fail(const QString &message);

private:
    bool pending() const;

    Reports m_reports;
    std::function<bool()> m_contextAlive;
    int m_launches = 0;
};

} // namespace qtx
