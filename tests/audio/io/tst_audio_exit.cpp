// The audio system's end at process exit: streams whose closing is still queued, or
// that are let go only after the audio system ended, or a sound server that does not
// answer at that moment, never crash or hold up the exit; and neither letting go of a
// take's stream nor the exit asks the JACK server anything of the streams still open (a
// busy server may not answer in time).
// The children run with the server-request counter (ServerRequests.c) preloaded.

#include "ChildStacks.h"
#include "JackEnvironment.h"
#include "JackTestServer.h"

#include "audio/io/AudioSystem.h"
#include "audio/io/CaptureStream.h"
#include "audio/io/DeviceList.h"
#include "audio/io/PlaybackStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <dlfcn.h>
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
// Set by the test for every child: the file its exit's server requests go to.
constexpr const char *kRequestsFile = "ORV_EXIT_TEST_REQUESTS";

// From now on, every server request goes to the test's file.
void recordServerRequestsFromNowOn()
{
    const auto recordTo = reinterpret_cast<void (*)(const char *)>(::dlsym(RTLD_DEFAULT, "orv_server_requests_record_to"));
    const char *file = std::getenv(kRequestsFile);
    if (!recordTo || !file)
        giveUp(6);
    recordTo(file);
}

[[noreturn]] void exitWith(LetGo how)
{
    test::reportStacksOnCrashOrStall(std::chrono::seconds(60));
    if (how == LetGo::WhileTheServerIsStopped) // PortAudio starts on this server
        setenv("JACK_DEFAULT_SERVER", std::getenv(kServerName), 1);
    std::unique_ptr<CaptureStream> stream = runningCapture();
    // In every case a take's stream lets go of the device's kept stream without a word to
    // the server, and so does the exit after it: the requests are recorded from here on.
    switch (how) {
    case LetGo::JustBeforeExit:
        recordServerRequestsFromNowOn();
        stream.reset(); // its closing is queued on the audio thread
        break;
    case LetGo::FromAnotherThreadDuringExit:
        recordServerRequestsFromNowOn();
        std::thread([s = std::move(stream)]() mutable { s.reset(); }).detach();
        break;
    case LetGo::AfterTheAudioSystem:
        capturePastTheEnd = std::move(stream);
        playbackPastTheEnd = runningPlayback(); // its feeder thread must end too
        recordServerRequestsFromNowOn();
        break;
    case LetGo::WhileTheServerIsStopped: { // as a server too busy to answer
        playbackPastTheEnd = runningPlayback();
        ::kill(pid_t(std::atoi(std::getenv(kServerPid))), SIGSTOP);
        recordServerRequestsFromNowOn();
        stream.reset();
        break;
    }
    }
    std::exit(0);
}

// What the children's exits asked the server: the requests file, read and emptied. A
// death test's child runs the test's body too: it takes the parent's file.
class ExitRequests {
public:
    ExitRequests()
    {
        if (const char *given = std::getenv(kRequestsFile)) {
            m_path = given;
            return;
        }
        m_path = testing::TempDir() + "orv-exit-requests-" + std::to_string(getpid());
        m_owner = true;
        std::remove(m_path.c_str());
        setenv(kRequestsFile, m_path.c_str(), 1);
    }
    ~ExitRequests()
    {
        if (!m_owner)
            return;
        std::remove(m_path.c_str());
        unsetenv(kRequestsFile);
    }
    std::string take()
    {
        std::ifstream file(m_path);
        std::string requests((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::remove(m_path.c_str());
        return requests;
    }

private:
    std::string m_path;
    bool m_owner = false;
};

TEST(AudioSystemExit, AStreamClosedAtAnyMomentOfTheExitLeavesACleanExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ExitRequests requests;
    for (LetGo how : {LetGo::JustBeforeExit, LetGo::FromAnotherThreadDuringExit, LetGo::AfterTheAudioSystem})
        for (int run = 0; run < 15; ++run) {
            EXPECT_EXIT(exitWith(how), testing::ExitedWithCode(0), "") << "case " << int(how) << ", run " << run;
            EXPECT_EQ(requests.take(), "") << "the exit asked the server, case " << int(how) << ", run " << run;
        }
}

TEST(AudioSystemExit, ASoundServerThatDoesNotAnswerDoesNotHoldUpOrCrashTheExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A death test's child runs this body again up to its own statement: only the parent
    // starts the server, and its children find it in their environment.
    std::optional<test::PrivateJackServer> server;
    if (!std::getenv(kServerName)) {
        const char *shared = std::getenv("JACK_DEFAULT_SERVER");
        // A name of the checkout's own, not of this process: JACK frees the registry slot a
        // killed server left only for a server of the same name, so the next run takes it back.
        server.emplace(std::string(shared ? shared : "orvtest") + "-exit");
        ASSERT_TRUE(server->answers()) << "the test's own JACK server " << server->name() << " did not start";
        setenv(kServerName, server->name().c_str(), 1);
        setenv(kServerPid, std::to_string(server->pid()).c_str(), 1);
    }
    ExitRequests requests;
    for (int run = 0; run < 3; ++run) {
        EXPECT_EXIT(exitWith(LetGo::WhileTheServerIsStopped), testing::ExitedWithCode(0), "") << "run " << run;
        if (server)
            ::kill(server->pid(), SIGCONT);
        EXPECT_EQ(requests.take(), "") << "the exit asked the stopped server, run " << run;
    }
}

} // namespace
} // namespace orv::audio::io
