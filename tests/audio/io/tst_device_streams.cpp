// The device streams kept open on a JACK device, once their server has gone: a kept
// stream lost is neither kept again nor served to a take, and nothing opens on PortAudio's
// dead client, until the audio system starts PortAudio anew. Against a JACK server of the
// test's own, which the test ends.

#include "EventDeadline.h"
#include "JackEnvironment.h"
#include "JackTestServer.h"

#include "audio/io/AudioSystem.h"
#include "audio/io/DeviceList.h"
#include "audio/io/DeviceStreams.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

namespace orv::audio::io {
namespace {

TEST(DeviceStreams, AKeptStreamLostWithItsServerIsNeitherKeptNorServed)
{
    std::optional<test::PrivateJackServer> server;
    server.emplace("orvstreams-" + std::to_string(::getpid()));
    ASSERT_TRUE(server->answers()) << "the test's own JACK server " << server->name() << " did not start";
    setenv("JACK_DEFAULT_SERVER", server->name().c_str(), 1); // PortAudio starts on it
    AudioSystem &system = AudioSystem::instance();
    DeviceList inputs(Direction::Input);
    const int index = test::systemDevice(inputs.count(), [&](int d) { return inputs.at(d)->name; });
    ASSERT_GE(index, 0);
    const DeviceInfo device = *inputs.at(index);
    // Lives on: a lost stream is only forgotten, and PortAudio may still call it.
    auto *streams = new DeviceStreams;
    const auto onAudioThread = [&system](auto step) { return system.thread().call(step); };

    ASSERT_TRUE(onAudioThread([&] { return streams->keep(device, Direction::Input, true); }));
    server.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(orv::test::kEventDeadlineMs);
    while (!onAudioThread([&] { return streams->keptLost(); }) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(onAudioThread([&] { return streams->keptLost(); })) << "the kept stream was never seen lost";

    const Status kept = onAudioThread([&] { return streams->keep(device, Direction::Input, true); });
    ASSERT_FALSE(kept) << "a lost stream counted as kept";
    EXPECT_EQ(kept.reason(), QStringLiteral("The sound device was lost; it opens again at the next Record or Play."));
    const bool served = onAudioThread([&] {
        return streams->streamFor({device, Direction::Input, 1, device.defaultRate}, true).ok();
    });
    EXPECT_FALSE(served) << "a take was served the lost stream";
    onAudioThread([&] { static_cast<void>(streams->closeKept()); });
}

} // namespace
} // namespace orv::audio::io
