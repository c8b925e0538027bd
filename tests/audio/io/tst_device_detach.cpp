// Detaching from a running device stream while its callback is inside the detached
// stream's work: detach returns only once the callback has left it, so the stream can be
// destroyed at once. Against the real JACK server of `make test`; under AddressSanitizer
// a detach that did not wait shows as a use of freed memory as well.

#include "JackEnvironment.h"
#include "JackTestServer.h"

#include "audio/io/AudioSystem.h"
#include "audio/io/DeviceList.h"
#include "audio/io/DeviceStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orv::audio::io {
namespace {

// A stream whose work takes a good part of a period, writing into memory of its own.
struct SlowStream : StreamState {
    void process(const float *input, float *, unsigned long frames, int deviceChannels) override
    {
        inside.store(true);
        for (int pass = 0; pass < 200; ++pass)
            for (size_t i = 0; i < work.size(); ++i)
                work[i] = work[i] * 0.5f + (input ? input[(i % frames) * unsigned(deviceChannels)] : 0.0f);
        inside.store(false);
    }
    std::vector<float> work = std::vector<float>(4096, 0.0f);
    std::atomic<bool> inside{false};
};

TEST(DeviceDetach, DetachWaitsForTheCallbackInsideTheStream)
{
    AudioSystem &system = AudioSystem::instance();
    DeviceList inputs(Direction::Input);
    const int index = test::systemDevice(inputs.count(), [&](int d) { return inputs.at(d)->name; });
    ASSERT_GE(index, 0);
    const DeviceInfo device = *inputs.at(index);
    std::shared_ptr<DeviceStream> stream;
    ASSERT_TRUE(system.thread().call([&]() -> Status {
        auto opened = DeviceStream::open({device, Direction::Input, device.inputChannels, device.defaultRate});
        if (!opened)
            return opened.error();
        stream = opened.value();
        return stream->start();
    }));

    int leftInTime = 0;
    for (int round = 0; round < 40; ++round) {
        auto slow = std::make_unique<SlowStream>();
        const bool leftAfterDetach = system.thread().call([&] {
            EXPECT_TRUE(stream->attach(*slow));
            // Detach while the callback works on the stream (or, should it not come
            // within the period, as it comes).
            while (!slow->inside.load())
                ;
            stream->detach(*slow);
            return !slow->inside.load();
        });
        EXPECT_TRUE(leftAfterDetach) << "round " << round;
        leftInTime += leftAfterDetach ? 1 : 0;
        slow.reset(); // freed at once: the callback must be done with it
    }
    EXPECT_EQ(leftInTime, 40);
    system.thread().call([&] { stream->close(); });
}

} // namespace
} // namespace orv::audio::io
