#include "audio/io/AudioThread.h"

namespace orv::audio::io {

AudioThread::AudioThread(std::function<void()> idleWork) : m_idleWork(std::move(idleWork))
{
    // The caller goes on at once (the thread may be scheduled only later): the thread
    // takes the lock before it runs anything, so it sees its id set under it.
    std::lock_guard lock(m_mutex);
    m_thread = std::thread([this] { run(); });
    m_id = m_thread.get_id();
}

AudioThread::~AudioThread() { stop(); }

void AudioThread::stop(std::function<void()> last, std::chrono::milliseconds patience)
{
    std::unique_lock lock(m_mutex);
    if (m_quit)
        return;
    // In the same hold as the refusal starts: nothing can come after last.
    if (last)
        m_tasks.push_back(std::move(last));
    m_quit = true;
    m_wake.notify_one();
    const auto ended = [this] { return m_ended; };
    if (patience == std::chrono::milliseconds::max()) // wait_for would overflow the clock
        m_endedWake.wait(lock, ended);
    else if (!m_endedWake.wait_for(lock, patience, ended)) {
        lock.unlock();
        m_thread.detach(); // left to the process's end, still holding its task
        return;
    }
    lock.unlock();
    m_thread.join();
}

bool AudioThread::ending()
{
    std::lock_guard lock(m_mutex);
    return m_quit;
}

bool AudioThread::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_quit)
            return false;
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
    return true;
}

void AudioThread::runTask(const std::function<void()> &task) noexcept
{
    task(); // a throwing task ends the process here, on this thread
}

void AudioThread::run()
{
    auto idleDue = std::chrono::steady_clock::now() + kIdleEvery;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait_until(lock, idleDue, [this] { return m_quit || !m_tasks.empty(); });
        if (!m_tasks.empty()) {
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            runTask(task);
            lock.lock();
        } else if (m_quit) {
            m_ended = true;
            m_endedWake.notify_all();
            return;
        }
        if (!m_quit && std::chrono::steady_clock::now() >= idleDue) {
            lock.unlock();
            if (m_idleWork)
                m_idleWork();
            lock.lock();
            idleDue = std::chrono::steady_clock::now() + kIdleEvery;
        }
    }
}

} // namespace orv::audio::io
