// The audio system's end at process exit: streams whose closing is still queued, or
// that are let go only after the audio system ended, or a sound server that does not
// answer at that moment, never crash or hold up the exit.

#include "ChildStacks.h"
#include "JackEnvironment.h"
#include "JackTestServer.h"

#include "audio/io/AudioSystem.h"
#include "audio/io/CaptureStream.h"
#include "audio/io/DeviceList.h"
#include "audio/io/PlaybackStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <signal.h>
#include <unistd.h>
#include <thread>

namespace orv::audio::io {
namespace {

// Made before the audio system, so they end after it.
std::unique_ptr<CaptureStream> capturePastTheEnd;
std::unique_ptr<PlaybackStream> playbackPastTheEnd;

// The child's way to say what went wrong before the exit under test.
[[noreturn]] void giveUp(int code) { std::_Exit(code); }

DeviceInfo serverDevice(Direction direction)
{
    const DeviceList list(direction);
    const int index = test::systemDevice(list.count(), [&](int d) { return list.at(d)->name; });
    if (index < 0)
        giveUp(3);
    return *list.at(index);
}

template <class Stream>
std::unique_ptr<Stream> running(Result<std::unique_ptr<Stream>> stream)
{
    if (!stream.ok())
        giveUp(4);
    while (stream.value()->startPhase() == StartPhase::Starting)
        std::this_thread::yield();
    if (stream.value()->startPhase() != StartPhase::Running)
        giveUp(5);
    return std::move(stream.value());
}

std::unique_ptr<CaptureStream> runningCapture()
{
    return running(CaptureStream::start({serverDevice(Direction::Input), {0, 1}, 48000}));
}

std::unique_ptr<PlaybackStream> runningPlayback()
{
    auto sound = std::make_shared<Sound>();
    sound->sampleRate = 48000;
    sound->samples.assign(48000 * 10, 0.0f); // far longer than the child lives
    return running(PlaybackStream::start({serverDevice(Direction::Output), sound}));
}

enum class LetGo { JustBeforeExit, FromAnotherThreadDuringExit, AfterTheAudioSystem, WhileTheServerIsStopped };

// Set by the test for the child of the stopped-server case: the private server's name and process.
constexpr const char *kServerName = "ORV_EXIT_TEST_SERVER";
constexpr const char *kServerPid = "ORV_EXIT_TEST_SERVER_PID";

[[noreturn]] void exitWith(LetGo how)
{
    test::reportStacksOnCrashOrStall(std::chrono::seconds(60));
    if (how == LetGo::WhileTheServerIsStopped) // PortAudio starts on this server
        setenv("JACK_DEFAULT_SERVER", std::getenv(kServerName), 1);
    std::unique_ptr<CaptureStream> stream = runningCapture();
    switch (how) {
    case LetGo::JustBeforeExit:
        stream.reset(); // its closing is queued on the audio thread
        break;
    case LetGo::FromAnotherThreadDuringExit:
        std::thread([s = std::move(stream)]() mutable { s.reset(); }).detach();
        break;
    case LetGo::AfterTheAudioSystem:
        capturePastTheEnd = std::move(stream);
        playbackPastTheEnd = runningPlayback(); // its feeder thread must end too
        break;
    case LetGo::WhileTheServerIsStopped: // as a server too busy to answer
        playbackPastTheEnd = runningPlayback();
        ::kill(pid_t(std::atoi(std::getenv(kServerPid))), SIGSTOP);
        stream.reset();
        // Its closing, under way, now waits for the stopped server when the exit comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        break;
    }
    std::exit(0);
}

TEST(AudioSystemExit, AStreamClosedAtAnyMomentOfTheExitLeavesACleanExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (LetGo how : {LetGo::JustBeforeExit, LetGo::FromAnotherThreadDuringExit, LetGo::AfterTheAudioSystem})
        for (int run = 0; run < 15; ++run)
            EXPECT_EXIT(exitWith(how), testing::ExitedWithCode(0), "") << "case " << int(how) << ", run " << run;
}

TEST(AudioSystemExit, ASoundServerThatDoesNotAnswerDoesNotHoldUpOrCrashTheExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A death test's child runs this body again up to its own statement: only the parent
    // starts the server, and its children find it in their environment.
    std::optional<test::PrivateJackServer> server;
    if (!std::getenv(kServerName)) {
        const char *shared = std::getenv("JACK_DEFAULT_SERVER");
        server.emplace(std::string(shared ? shared : "orvtest") + "-exit-" + std::to_string(getpid()));
        ASSERT_TRUE(server->answers()) << "the test's own JACK server " << server->name() << " did not start";
        setenv(kServerName, server->name().c_str(), 1);
        setenv(kServerPid, std::to_string(server->pid()).c_str(), 1);
    }
    for (int run = 0; run < 3; ++run) {
        EXPECT_EXIT(exitWith(LetGo::WhileTheServerIsStopped), testing::ExitedWithCode(0), "") << "run " << run;
        if (server)
            ::kill(server->pid(), SIGCONT);
    }
}

} // namespace
} // namespace orv::audio::io
