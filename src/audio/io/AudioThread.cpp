#include "audio/io/AudioThread.h"

namespace orv::audio::io {

AudioThread::AudioThread(std::function<void()> idleWork) : m_idleWork(std::move(idleWork))
{
    std::promise<void> running;
    std::future<void> ready = running.get_future();
    m_thread = std::thread([this, &running] {
        m_id = std::this_thread::get_id();
        running.set_value();
        run();
    });
    ready.wait();
}

AudioThread::~AudioThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void AudioThread::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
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
            task();
            lock.lock();
        } else if (m_quit) {
            return;
        }
        if (std::chrono::steady_clock::now() >= idleDue) {
            lock.unlock();
            if (m_idleWork)
                m_idleWork();
            lock.lock();
            idleDue = std::chrono::steady_clock::now() + kIdleEvery;
        }
    }
}

} // namespace orv::audio::io
