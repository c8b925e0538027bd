#pragma once
// Holds the recorder's workers before they put a take together, so a test sees what
// the window does meanwhile. Opened by release(), or at the latest by the event
// deadline: a UI thread that waits for the take itself then turns again, late, and
// turnsWhileHeld() says it did not turn in time.

#include "EventDeadline.h"

#include "audio/controls/Recorder.h"

#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orv::test {

class HeldAssembly {
public:
    HeldAssembly()
    {
        audio::Recorder::holdAssemblies(true);
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            m_released.wait_for(lock, std::chrono::milliseconds(kEventDeadlineMs), [this] { return m_releasing; });
            m_open = true;
            audio::Recorder::holdAssemblies(false);
        });
    }
    ~HeldAssembly() { release(); }
    HeldAssembly(const HeldAssembly &) = delete;
    HeldAssembly &operator=(const HeldAssembly &) = delete;

    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_releasing = true;
        }
        m_released.notify_all();
        if (m_watchdog.joinable())
            m_watchdog.join();
    }

    bool open() const { return m_open; }

    // True when the event loop runs a timer's turn while the workers are still held.
    bool turnsWhileHeld() const
    {
        bool turned = false;
        bool held = false;
        QTimer::singleShot(0, [&] {
            turned = true;
            held = !m_open;
        });
        return QTest::qWaitFor([&] { return turned; }, 2 * kEventDeadlineMs) && held;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_releasing = false;
    std::atomic<bool> m_open{false};
    std::thread m_watchdog;
};

} // namespace orv::test
