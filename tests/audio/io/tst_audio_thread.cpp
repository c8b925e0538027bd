// The thread that every PortAudio call runs on: answers, order, and its end.

#include "audio/io/AudioThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace orv::audio::io {
namespace {

// How long a test waits for what it needs: a busy machine may be slow, never this slow.
constexpr std::chrono::seconds kDeadline{30};

TEST(AudioThread, CallsRunThereInTheOrderTheyCameAndAnswerTheCaller)
{
    AudioThread thread;
    std::vector<int> order; // touched on the audio thread only, read after a call
    for (int i = 0; i < 5; ++i)
        thread.post([&order, i] { order.push_back(i); });
    const bool ranThere = thread.call([&] { return thread.isCurrent(); });
    EXPECT_TRUE(ranThere);
    EXPECT_FALSE(thread.isCurrent());
    EXPECT_EQ(thread.call([&] { return order; }), (std::vector<int>{0, 1, 2, 3, 4}));
    // A call made from a task runs at once instead of waiting behind that task.
    EXPECT_EQ(thread.call([&] { return thread.call([] { return 7; }); }), 7);
}

TEST(AudioThread, EndsOnlyAfterWhatWasPostedHasRun)
{
    std::atomic<int> ran{0};
    {
        AudioThread thread;
        for (int i = 0; i < 100; ++i)
            thread.post([&ran] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 100);
}

TEST(AudioThread, StopRunsWhatWasPostedThenItsLastTaskAndRefusesEverythingAfter)
{
    AudioThread thread;
    std::vector<int> order; // audio thread only until stop() has returned
    std::atomic<bool> release{false};
    thread.post([&release] {
        while (!release.load())
            std::this_thread::yield();
    });
    for (int i = 0; i < 3; ++i)
        thread.post([&order, i] { order.push_back(i); });
    // Posted from elsewhere while the thread is ending: refused, never run after the last task.
    std::thread late([&] {
        while (!thread.ending())
            std::this_thread::yield();
        EXPECT_FALSE(thread.post([&order] { order.push_back(99); }));
        EXPECT_EQ(thread.call([] { return 5; }), 0); // answered at once, not run
        release.store(true);
    });
    thread.stop([&order] { order.push_back(-1); });
    late.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, -1}));
    EXPECT_FALSE(thread.post([&order] { order.push_back(100); }));
    thread.stop([&order] { order.push_back(-2); }); // a second stop does nothing
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, -1}));
}

// The process's end waits for the thread only so long: a task held up (by a sound server
// that does not answer) does not hold the end up with it.
TEST(AudioThread, StopGivesUpWaitingForATaskThatDoesNotEnd)
{
    auto *thread = new AudioThread; // left to the process's end, as its owner must be then
    // The task may still run once this test has returned: it owns what it reads.
    const auto release = std::make_shared<std::atomic<bool>>(false);
    thread->post([release] {
        while (!release->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    std::atomic<bool> stopReturned{false}, returnedBeforeRelease{false};
    std::thread releaser([&] { // a stop that waits for the task would wait for this
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (!stopReturned.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        returnedBeforeRelease.store(stopReturned.load());
        release->store(true);
    });
    thread->stop({}, std::chrono::milliseconds(100));
    stopReturned.store(true);
    releaser.join();
    EXPECT_TRUE(returnedBeforeRelease.load());
    EXPECT_FALSE(thread->post([] {})); // refused all the same
}

TEST(AudioThread, RunsItsIdleWorkWhileNothingElseIsAsked)
{
    std::atomic<int> idle{0};
    AudioThread thread([&idle] { ++idle; });
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (idle.load() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(AudioThread::kIdleEvery);
    EXPECT_GE(idle.load(), 3);
}

} // namespace
} // namespace orv::audio::io
