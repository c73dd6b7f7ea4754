/*
 * Supplies the picker for a platform without a photo library: it cannot browse, and a browse made
 * anyway ends as dismissed.
 */
#include "platform/ui/PhotoLibrary.h"

#include <QObject>
#include <QTimer>

namespace qtx {

namespace {

class NoPhotoLibrary : public PhotoLibrary
{
public:
    [[nodiscard]] bool canBrowse() const override { return false; }
    void browse(const QSize &, QWidget *, QObject *context, Handlers handlers) override
    {
        // Deferred to the event loop, so browse() has returned before the handler runs.
        QTimer::singleShot(0, context, [dismissed = std::move(handlers.dismissed)] {
            if (dismissed)
                dismissed();
        });
    }
};

} // namespace

PhotoLibrary::~PhotoLibrary() = default;

PhotoLibrary &PhotoLibrary::system()
{
    static NoPhotoLibrary library;
    return library;
}

} // namespace qtx
