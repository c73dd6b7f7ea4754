#include "platform/core/SideThread.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

using namespace qtx;

class tst_SideThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsTheWorkAndJoins();
    void startsOffTheCreatorsProcessor();
    void leavesTheCreatorsProcessor();
    void oneProcessorStillRuns();
};

#if defined(__linux__)
namespace {
// Restricts the calling thread to `count` of the processors it may use, and
// gives it back the rest when the test ends.
class Processors
{
public:
    explicit Processors(int count)
    {
        sched_getaffinity(0, sizeof m_before, &m_before);
        CPU_ZERO(&m_chosen);
        for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&m_chosen) < count; ++cpu) {
            if (CPU_ISSET(cpu, &m_before))
                CPU_SET(cpu, &m_chosen);
        }
        m_enough = CPU_COUNT(&m_chosen) == count && sched_setaffinity(0, sizeof m_chosen, &m_chosen) == 0;
    }
    ~Processors() { sched_setaffinity(0, sizeof m_before, &m_before); }
    bool enough() const { return m_enough; }
    bool isChosen(const cpu_set_t &set) const { return CPU_EQUAL(&set, &m_chosen); }

private:
    cpu_set_t m_before;
    cpu_set_t m_chosen;
    bool m_enough = false;
};

cpu_set_t ownProcessors()
{
    cpu_set_t set;
    sched_getaffinity(0, sizeof set, &set);
    return set;
}
} // namespace
#endif

void tst_SideThread::runsTheWorkAndJoins()
{
    std::atomic<int> ran = 0;
    {
        SideThread thread([&ran] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ran = 1;
        });
        thread.join();
        QCOMPARE(ran.load(), 1);
        thread.join();
    }
    // Ending its scope waits for the work as well.
    {
        SideThread thread([&ran] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ran = 2;
        });
    }
    QCOMPARE(ran.load(), 2);
}

void tst_SideThread::startsOffTheCreatorsProcessor()
{
#if defined(__linux__)
    const Processors two(2);
    if (!two.enough())
        QSKIP("the test may run on fewer than two processors");
    // The kernel may still move a thread that has not run yet, to a
    // processor that fell idle: most rounds, not all, must show the placement.
    // Without it the thread begins beside its creator nearly every time.
    int compared = 0;
    int elsewhere = 0;
    for (int round = 0; round < 40; ++round) {
        std::atomic<bool> placed = false;
        std::atomic<int> started = -1;
        cpu_set_t afterwards;
        const int before = SideThread::currentProcessor();
        SideThread thread([&] {
            started = SideThread::currentProcessor();
            while (!placed)
                std::this_thread::yield();
            afterwards = ownProcessors();
        });
        // Only a round whose creator stayed put says where the thread began;
        // the creator stays busy until then, or its processor would take the thread.
        const bool stayed = SideThread::currentProcessor() == before;
        while (started < 0)
            std::this_thread::yield();
        placed = true;
        thread.join();
        QVERIFY(two.isChosen(afterwards));
        if (!stayed)
            continue;
        ++compared;
        if (started != before)
            ++elsewhere;
    }
    QVERIFY(compared >= 10);
    QVERIFY2(elsewhere * 10 >= compared * 9,
        qPrintable(QStringLiteral("%1 of %2 rounds began elsewhere").arg(elsewhere).arg(compared)));
#else
    QSKIP("threads are placed on Linux only");
#endif
}

void tst_SideThread::leavesTheCreatorsProcessor()
{
#if defined(__linux__)
    const Processors two(2);
    if (!two.enough())
        QSKIP("the test may run on fewer than two processors");
    int elsewhere = 0;
    for (int round = 0; round < 40; ++round) {
        int here = -1;
        int after = -1;
        cpu_set_t afterwards;
        std::thread([&] {
            here = SideThread::currentProcessor();
            SideThread::leaveProcessor(here);
            after = SideThread::currentProcessor();
            afterwards = ownProcessors();
        }).join();
        QVERIFY(here >= 0);
        QVERIFY(two.isChosen(afterwards));
        if (after != here)
            ++elsewhere;
    }
    // A thread is moved as it asks; only a preemption in the instant after
    // could take it back.
    QVERIFY2(elsewhere >= 36, qPrintable(QStringLiteral("%1 of 40 rounds left").arg(elsewhere)));
#else
    QSKIP("threads are placed on Linux only");
#endif
}

void tst_SideThread::oneProcessorStillRuns()
{
#if defined(__linux__)
    const Processors one(1);
    QVERIFY(one.enough());
    int ran = 0;
    cpu_set_t afterwards;
    SideThread([&] {
        SideThread::leaveProcessor(SideThread::currentProcessor());
        afterwards = ownProcessors();
        ran = 1;
    }).join();
    QCOMPARE(ran, 1);
    QVERIFY(one.isChosen(afterwards));
#else
    QSKIP("threads are placed on Linux only");
#endif
}

QTEST_GUILESS_MAIN(tst_SideThread)
#include "tst_SideThread.moc"
