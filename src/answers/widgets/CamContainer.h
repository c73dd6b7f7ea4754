#pragma once

#include "platform/ui/CommitScheduler.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace qtx {

class AnnotationComponent;
class Clock;
class FrameSource;
class QTXAnnotationComp;
class QTXAnnotationControls;
class QTXIconBtn;
class StillCameraApp;

// Takes one still picture for a question, lets the auditor draw over it and
// hands the result to its host ("acceptSnapshot", `snapShotData` and the
// controls' file name) or gives up ("cancelSnapshot"). Where the platform
// has a camera application the picture comes from it; otherwise from the
// live camera, with capture, cancel and accept icons. Without a camera the
// live path says so and only Cancel works.
class CamContainer : public QWidget
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView ACCEPT_SNAPSHOT{"acceptSnapshot"};
    static constexpr QLatin1StringView CANCEL_SNAPSHOT{"cancelSnapshot"};
    static constexpr QLatin1StringView PHOTO_PREFIX{"zorvikcap_"};
    static constexpr int FRAMES_PER_SECOND = 15;

    struct Options {
        StillCameraApp *stillCamera = nullptr; // the platform's when unset
        // Makes the live path's source; unset means no camera.
        std::function<std::unique_ptr<FrameSource>()> frameSource = {};
        const Clock *clock = nullptr; // the system's when unset
        int acceptDelayMs = 200;
    };

    explicit CamContainer(Options options, QWidget *parent = nullptr);
    ~CamContainer() override;

    [[nodiscard]] const QImage &snapShotData() const { return m_snapShotData; }
    void setSnapShotData(const QImage &image);
    [[nodiscard]] bool isResized() const { return m_isResized; }
    void setIsResized(bool resized);
    [[nodiscard]] bool showControls() const { return m_showControls; }
    void setShowControls(bool show);

    void launchCamera();
    void destroy();
    void validateNow() { m_commit.validateNow(); }

    [[nodiscard]] QTXAnnotationControls *annControls() const { return m_annControls; }
    [[nodiscard]] QTXAnnotationComp *annotationSurface() const { return m_surface; }
    [[nodiscard]] QTXIconBtn *cancelIcon() const { return m_cancelIcon; }
    [[nodiscard]] QTXIconBtn *captureIcon() const { return m_captureIcon; }
    [[nodiscard]] QTXIconBtn *acceptIcon() const { return m_acceptIcon; }
    [[nodiscard]] QWidget *videoView() const { return m_video; }
    [[nodiscard]] AnnotationComponent *annotationPanel() const;
    [[nodiscard]] QLabel *noCameraLabel() const { return m_noCamera; }
    [[nodiscard]] FrameSource *frameSource() const { return m_source.get(); }
    [[nodiscard]] QString captureOrientation() const { return m_orientation; }
    [[nodiscard]] int launches() const { return m_launches; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void commitProperties();
    void launchDevicePath(StillCameraApp &app);
    void pictureArrived(const QString &path);
    void setUpAnnotation();
    void acceptDevicePicture();
    void launchLivePath();
    void showNoCamera(const QString &reason);
    void capture();
    void placeParts();
    void send(QLatin1StringView type);
    void busy(bool show, const QString &message = {});
    void clearOwnDrawing();
    [[nodiscard]] QSize paneSize() const;

    Options m_options;
    QImage m_snapShotData;
    bool m_isResized = false;
    bool m_showControls = false;
    bool m_launched = false;
    int m_launches = 0;
    QString m_orientation;
    QTXAnnotationControls *m_annControls = nullptr;
    QTXAnnotationComp *m_surface = nullptr;
    bool m_listening = false;
    // The live path's parts.
    std::unique_ptr<FrameSource> m_source;
    QWidget *m_liveGroup = nullptr;
    QWidget *m_video = nullptr;
    QWidget *m_iconRow = nullptr;
    QTXIconBtn *m_cancelIcon = nullptr;
    QTXIconBtn *m_captureIcon = nullptr;
    QTXIconBtn *m_acceptIcon = nullptr;
    QPointer<AnnotationComponent> m_panel;
    QLabel *m_noCamera = nullptr;
    CommitScheduler m_commit;
};

} // namespace qtx
