// The device list and stream rules against the real JACK server of `make test`.

#include "JackEnvironment.h"
#include "JackTestServer.h"

#include "audio/io/AudioSystem.h"
#include "audio/io/CaptureStream.h"
#include "audio/io/DeviceList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "QStringPrinting.h"

namespace orv::audio::io {
namespace {

// The server's own device; other clients with ports are devices too.
const DeviceInfo *serverDevice(const DeviceList &list)
{
    const int index = test::systemDevice(list.count(), [&](int d) { return list.at(d)->name; });
    return list.at(index);
}

TEST(AudioDevices, JackServerDevicesLeadBothListsWithTheirChannels)
{
    for (Direction direction : {Direction::Input, Direction::Output}) {
        DeviceList list(direction);
        const DeviceInfo *jack = serverDevice(list);
        ASSERT_NE(jack, nullptr);
        EXPECT_EQ(jack->type, DeviceType::Jack);
        EXPECT_TRUE(list.isJack(0));
        EXPECT_EQ(list.jackIndexOf(0), 0);
        // The dummy server runs 2 in / 2 out at 48 kHz.
        EXPECT_EQ(direction == Direction::Input ? jack->inputChannels : jack->outputChannels, 2);
        EXPECT_EQ(jack->defaultRate, 48000);
        for (int i = list.jackCount(); i < list.count(); ++i)
            EXPECT_FALSE(list.isJack(i)) << list.at(i)->name;
    }
}

TEST(AudioDevices, ChannelNamesFollowJackPortsAndEndAtTheLastChannel)
{
    DeviceList inputs(Direction::Input);
    DeviceList outputs(Direction::Output);
    ASSERT_NE(serverDevice(inputs), nullptr);
    ASSERT_NE(serverDevice(outputs), nullptr);
    EXPECT_EQ(inputChannelName(*serverDevice(inputs), 0), "capture_1");
    EXPECT_EQ(inputChannelName(*serverDevice(inputs), 1), "capture_2");
    EXPECT_EQ(inputChannelName(*serverDevice(inputs), 2), "");
    EXPECT_EQ(outputChannelName(*serverDevice(outputs), 1), "playback_2");
}

TEST(AudioDevices, JackStreamsRunAtTheServerRateWhateverIsAskedAndRefreshWaitsForThem)
{
    DeviceList inputs(Direction::Input);
    const DeviceInfo *server = serverDevice(inputs);
    ASSERT_NE(server, nullptr);
    for (double wanted : {11025.0, 44100.0, 96000.0})
        EXPECT_EQ(AudioSystem::instance().streamRate(*server, true, 2, wanted), 48000);

    auto stream = CaptureStream::start({*server, {0, 1}, 44100});
    ASSERT_TRUE(stream.ok()) << stream.reason();
    EXPECT_EQ(stream.value()->rate(), 48000);
    EXPECT_FALSE(AudioSystem::instance().refresh().ok());
    stream.value().reset();
    const Status refreshed = AudioSystem::instance().refresh();
    EXPECT_TRUE(refreshed.ok()) << refreshed.reason();
    EXPECT_GT(DeviceList(Direction::Input).jackCount(), 0);
}

TEST(AudioDevices, CaptureRefusesChannelsTheDeviceDoesNotHave)
{
    DeviceList inputs(Direction::Input);
    const DeviceInfo *server = serverDevice(inputs);
    ASSERT_NE(server, nullptr);
    EXPECT_FALSE(CaptureStream::start({*server, {2}, 48000}).ok());
    EXPECT_FALSE(CaptureStream::start({*server, {}, 48000}).ok());
}

// Once PortAudio holds a client of the server, the answer is that client: no second one
// of this process joins (here it could not: the server it would ask for is not there).
TEST(AudioDevices, TheServerAnswersThroughTheClientPortAudioHolds)
{
    ASSERT_GT(DeviceList(Direction::Input).jackCount(), 0);
    const std::string server = std::getenv("JACK_DEFAULT_SERVER") ? std::getenv("JACK_DEFAULT_SERVER") : "";
    setenv("JACK_DEFAULT_SERVER", "orvtest-no-such-server", 1);
    const bool answered = AudioSystem::instance().jackServerAnswers();
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    EXPECT_TRUE(answered);
}

} // namespace
} // namespace orv::audio::io
