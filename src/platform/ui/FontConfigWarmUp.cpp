#include "platform/ui/FontConfigWarmUp.h"

#include <mutex>
#include <system_error>
#include <thread>

#if QTX_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace qtx {

namespace {
struct WarmUp {
    std::mutex mutex;
    std::thread thread;
    bool begun = false;

    // A process that ends before any text is shown still waits for the
    // reading rather than tearing fontconfig down under it.
    ~WarmUp() { join(); }

    void join()
    {
        const std::lock_guard lock(mutex);
        if (thread.joinable())
            thread.join();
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
    try {
        w.thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: Qt reads the configuration itself when it first needs it.
    }
#endif
}

void FontConfigWarmUp::wait()
{
#if QTX_HAVE_FONTCONFIG
    warmUp().join();
#endif
}

} // namespace qtx
