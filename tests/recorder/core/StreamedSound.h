#pragma once
// A recording's sound handed to a take's stream as the recorder's pump hands it, and a
// wait for what the stream's thread does meanwhile.

#include "audio/base/Sound.h"
#include "audio/codec/SoundFile.h"
#include "recorder/core/TakeSave.h"
#include "recorder/core/TakeStream.h"

#include <QDir>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace orv::take::test {

// A stereo sound whose every sample differs from its neighbours.
inline audio::Sound sweep(int ms)
{
    audio::Sound sound{48000, 2, {}};
    for (int f = 0; f < 48 * ms; ++f) {
        sound.samples.push_back(0.8f * float(std::sin(f * 0.01)));
        sound.samples.push_back(-0.5f * float(std::cos(f * 0.003)));
    }
    return sound;
}

// Polls `done` until it holds or the deadline has passed.
inline bool eventually(const std::function<bool()> &done, int deadlineMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Hands `count` frames of `sound` from `from` on to the stream, as the recorder's pump does.
inline void handOn(TakeStream &stream, const audio::Sound &sound, int64_t from, int64_t count)
{
    constexpr int64_t kPump = 1200; // 25 ms
    for (int64_t at = from; at < from + count; at += kPump)
        stream.frames(sound.samples.data() + at * sound.channels, std::min(kPump, from + count - at));
}

// Saves what `stream` wrote of `sound` as the take of line "Line" in `project`, lets the
// stream go, and checks that the folder then holds that take, whole, and nothing else.
inline void saveTheWholeTake(const QString &project, DurationStore &durations, std::shared_ptr<TakeStream> stream,
                             const std::shared_ptr<const audio::Sound> &sound, const audio::WavSpec &spec)
{
    auto saved = saveTake({project, "Line", false, sound, spec, {}, stream}, durations, nullptr);
    ASSERT_TRUE(saved.ok()) << saved.reason();
    stream.reset();
    EXPECT_EQ(QDir(project).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"Line.wav"});
    auto take = audio::readSoundFile((project + "/Line.wav").toStdString());
    ASSERT_TRUE(take.ok()) << take.reason();
    EXPECT_EQ(take->frames(), sound->frames());
}

} // namespace orv::take::test
