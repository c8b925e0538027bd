#pragma once
// How long a thread's event loop went without turning: a 2 ms timer on that thread
// notes the longest time between two of its ticks and how much of that time the
// thread spent working (its own CPU time) rather than waiting for a processor.
// Each gap counts for the phase named when it ended.

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <ctime>
#include <map>
#include <string>

namespace orv::audio::test {

class LoopGaps : public QObject {
public:
    struct Gap {
        qint64 wallUs = 0;
        qint64 cpuUs = 0;
    };

    // Ticks on the calling thread, or on `thread` (started and stopped by this probe).
    explicit LoopGaps(QThread *thread = nullptr) : m_thread(thread), m_timer(this)
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, &LoopGaps::tick);
        if (m_thread) {
            moveToThread(m_thread);
            connect(m_thread, &QThread::started, &m_timer, [this] { restart(); });
            m_thread->start();
        } else {
            restart();
        }
    }

    ~LoopGaps() override
    {
        if (m_thread) {
            QMetaObject::invokeMethod(&m_timer, &QTimer::stop, Qt::BlockingQueuedConnection);
            m_thread->quit();
            m_thread->wait();
        }
    }

    void setPhase(const std::string &phase)
    {
        const QMutexLocker lock(&m_mutex);
        m_phase = phase;
    }

    std::map<std::string, Gap> longest() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_longest;
    }

    Gap longestOverall() const
    {
        Gap overall;
        for (const auto &[phase, gap] : longest())
            if (gap.wallUs > overall.wallUs)
                overall = gap;
        return overall;
    }

    // The calling thread's own CPU time so far.
    static qint64 threadCpuUs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }

private:

    void restart()
    {
        m_lastWallUs = m_clock.nsecsElapsed() / 1000;
        m_lastCpuUs = threadCpuUs();
        m_timer.start();
    }

    void tick()
    {
        const qint64 wall = m_clock.nsecsElapsed() / 1000;
        const qint64 cpu = threadCpuUs();
        const QMutexLocker lock(&m_mutex);
        Gap &gap = m_longest[m_phase];
        if (wall - m_lastWallUs > gap.wallUs)
            gap = Gap{wall - m_lastWallUs, cpu - m_lastCpuUs};
        m_lastWallUs = wall;
        m_lastCpuUs = cpu;
    }

    QThread *m_thread;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastWallUs = 0;
    qint64 m_lastCpuUs = 0;
    mutable QMutex m_mutex;
    std::string m_phase = "idle";
    std::map<std::string, Gap> m_longest;
};

} // namespace orv::audio::test
