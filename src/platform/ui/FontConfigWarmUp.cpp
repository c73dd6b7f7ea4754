#include "platform/ui/FontConfigWarmUp.h"

#include "platform/core/SideThread.h"

#include <memory>
#include <mutex>

#if QTX_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace qtx {

namespace {
struct WarmUp {
    std::mutex mutex;
    std::unique_ptr<SideThread> thread;
    bool begun = false;

    // A process that ends before any text is shown still waits for the
    // reading rather than tearing fontconfig down under it.
    ~WarmUp() { join(); }

    void join()
    {
        const std::lock_guard lock(mutex);
        if (thread)
            thread->join();
    }
};

WarmUp &warmUp()
{
    static WarmUp w;
    return w;
}
} // namespace

void FontConfigWarmUp::begin()
{
#if QTX_HAVE_FONTCONFIG
    WarmUp &w = warmUp();
    const std::lock_guard lock(w.mutex);
    if (w.begun)
        return;
    w.begun = true;
    // Fontconfig builds its configuration once and publishes it atomically:
    // a second caller racing this one only builds a copy that is dropped.
    w.thread = std::make_unique<SideThread>([] { FcInit(); });
#endif
}

void FontConfigWarmUp::wait()
{
#if QTX_HAVE_FONTCONFIG
    warmUp().join();
#endif
}

} // namespace qtx
