#pragma once

#include <QImage>
#include <QSize>

#include <functional>

class QObject;
class QWidget;

namespace qtx {

// The device's photo-library picker. A browse reports once that an image
// was picked (its loading may take a while), then the loaded image or that
// loading failed; or that the picker was cancelled or failed, which the
// caller treats alike. Nothing is reported once `context` is gone.
class PhotoLibrary
{
public:
    struct Handlers {
        std::function<void()> picked;
        std::function<void(const QImage &image)> loaded;
        std::function<void()> loadFailed;
        std::function<void()> dismissed;
    };

    virtual ~PhotoLibrary();

    [[nodiscard]] virtual bool canBrowse() const = 0;
    virtual void browse(const QSize &size, QWidget *over, QObject *context, Handlers handlers) = 0;

    // The platform's: a desktop has none and cannot browse.
    [[nodiscard]] static PhotoLibrary &system();
};

} // namespace qtx
