#pragma once
// The one thread that calls PortAudio. Others hand it work: post() returns at once,
// call() waits for the answer. Between tasks it runs the idle work (watching the
// streams) about every kIdleEvery. Tasks must not throw: one that does ends the
// process there instead of reaching another thread.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>

namespace orv::audio::io {

class AudioThread {
public:
    static constexpr std::chrono::milliseconds kIdleEvery{20};

    explicit AudioThread(std::function<void()> idleWork = {});
    // Runs everything already posted, then ends the thread.
    ~AudioThread();
    AudioThread(const AudioThread &) = delete;
    AudioThread &operator=(const AudioThread &) = delete;

    // Queues task; false (and the task dropped unrun) once the thread is ending.
    bool post(std::function<void()> task);

    // Refuses every later task, runs everything already posted and then last, and ends
    // the thread; returns once it has ended, or after `patience` when a task still holds
    // it (the thread is then left to the process's end, and this object must live until
    // then). Only the first call does anything; it must not come from a task.
    void stop(std::function<void()> last = {},
              std::chrono::milliseconds patience = std::chrono::milliseconds::max());
    bool ending();

    // Runs task on the audio thread and returns its result; on the audio thread
    // itself it simply runs it. Once the thread is ending the task is not run and
    // the answer is a default one.
    template <class Task>
    std::invoke_result_t<Task &> call(Task task)
    {
        using Answer = std::invoke_result_t<Task &>;
        if (isCurrent())
            return task();
        std::promise<Answer> promise;
        std::future<Answer> answer = promise.get_future();
        // The caller waits below, so the task may use the caller's references.
        const bool queued = post([&task, &promise]() noexcept {
            if constexpr (std::is_void_v<Answer>) {
                task();
                promise.set_value();
            } else {
                promise.set_value(task());
            }
        });
        if (!queued) {
            if constexpr (std::is_void_v<Answer>)
                return;
            else
                return Answer{};
        }
        return answer.get();
    }

    bool isCurrent() const { return std::this_thread::get_id() == m_id; }

private:
    void run();
    static void runTask(const std::function<void()> &task) noexcept;

    std::function<void()> m_idleWork;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_quit = false;
    bool m_ended = false;               // run() has returned
    std::condition_variable m_endedWake; // told when m_ended becomes true
    std::thread::id m_id;
    std::thread m_thread; // last: started once everything above exists
};

} // namespace orv::audio::io
