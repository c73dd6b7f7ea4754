#pragma once

#include <functional>
#include <memory>

namespace qtx {

// A thread started while the process starts, to work beside the main thread.
//
// Linux queues a new thread on its creator's processor, and there it takes
// the creator's place at the next tick until the balancer moves it: a thread
// meant to overlap the main thread's start-up would mostly take turns with
// it instead. A side thread begins on another processor, wherever the
// process may run on more than one; afterwards it may run anywhere.
// Elsewhere it is a plain thread.
class SideThread
{
public:
    // Starts `work` at once; runs it on the caller's thread when no thread can start.
    explicit SideThread(std::function<void()> work);
    // Joins.
    ~SideThread();
    SideThread(const SideThread &) = delete;
    SideThread &operator=(const SideThread &) = delete;

    // Returns once the work has ended; later calls return at once.
    void join();

    // The processor the calling thread is on, or -1 where that is not known.
    static int currentProcessor();
    // For a thread another part starts itself (a QThread): its first call,
    // with the processor its creator was on, moves it off that processor.
    static void leaveProcessor(int processor);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace qtx
