#include "platform/core/SideThread.h"

#if defined(__linux__)
#define QTX_SIDE_THREAD_PLACED 1
#include <pthread.h>
#include <sched.h>
#else
#include <thread>
#endif

namespace qtx {

#if QTX_SIDE_THREAD_PLACED
namespace {
// The processors the caller may run on, less `processor`; false when that
// leaves none or the set cannot be read.
bool processorsBesides(int processor, cpu_set_t *set)
{
    if (processor < 0 || sched_getaffinity(0, sizeof *set, set) != 0)
        return false;
    if (!CPU_ISSET(processor, set) || CPU_COUNT(set) < 2)
        return false;
    CPU_CLR(processor, set);
    return true;
}

void *runWork(void *work)
{
    (*static_cast<std::function<void()> *>(work))();
    return nullptr;
}
} // namespace

struct SideThread::Handle {
    std::function<void()> work;
    pthread_t thread{};
    bool joinable = false;
};

SideThread::SideThread(std::function<void()> work)
    : m_handle(std::make_unique<Handle>())
{
    m_handle->work = std::move(work);
    bool placed = false;
    cpu_set_t elsewhere;
    if (processorsBesides(currentProcessor(), &elsewhere)) {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        placed = pthread_attr_setaffinity_np(&attributes, sizeof elsewhere, &elsewhere) == 0
            && pthread_create(&m_handle->thread, &attributes, runWork, &m_handle->work) == 0;
        pthread_attr_destroy(&attributes);
    }
    // A placement the system refuses leaves a plain thread, and no thread
    // at all leaves the work to the caller.
    m_handle->joinable = placed || pthread_create(&m_handle->thread, nullptr, runWork, &m_handle->work) == 0;
    if (!m_handle->joinable)
        m_handle->work();
    // The placement was for the start: once on its way, the thread is free
    // to run anywhere the process may.
    else if (cpu_set_t any; placed && sched_getaffinity(0, sizeof any, &any) == 0)
        pthread_setaffinity_np(m_handle->thread, sizeof any, &any);
}

void SideThread::join()
{
    if (m_handle->joinable) {
        pthread_join(m_handle->thread, nullptr);
        m_handle->joinable = false;
    }
}

int SideThread::currentProcessor()
{
    return sched_getcpu();
}

void SideThread::leaveProcessor(int processor)
{
    cpu_set_t any;
    cpu_set_t elsewhere;
    if (sched_getaffinity(0, sizeof any, &any) != 0 || !processorsBesides(processor, &elsewhere))
        return;
    // Narrowing moves the thread now; widening again leaves it where it went.
    if (sched_setaffinity(0, sizeof elsewhere, &elsewhere) == 0)
        sched_setaffinity(0, sizeof any, &any);
}
#else
struct SideThread::Handle {
    std::thread thread;
};

SideThread::SideThread(std::function<void()> work)
    : m_handle(std::make_unique<Handle>())
{
    m_handle->thread = std::thread(std::move(work));
}

void SideThread::join()
{
    if (m_handle->thread.joinable())
        m_handle->thread.join();
}

int SideThread::currentProcessor()
{
    return -1;
}

void SideThread::leaveProcessor(int)
{ }
#endif

SideThread::~SideThread()
{
    join();
}

} // namespace qtx
