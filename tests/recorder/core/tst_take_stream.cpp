// A recording written to disk as it comes in, on real files: while it grows its draft
// is a whole WAV of what came (its header kept up to date), at the Stop it is a
// complete draft holding the very sound the recorder holds, and the save places that
// draft as the take, or writes the take from the sound where another format is asked
// for, keeping the streamed draft until the take is in place. Its header is read field by
// field, and the file-sync recorder sees the draft's name and frames reach the disk as it
// grows.
#include "FileSizeLimit.h"
#include "FileSyncLog.h"
#include "PermissionChecks.h"
#include "StreamedSound.h"
#include "StudioFixture.h"
#include "WavFields.h"
#include "audio/codec/SoundFile.h"
#include "base/DraftFile.h"
#include "base/RegularFile.h"
#include "recorder/core/ScriptDurations.h"
#include "recorder/core/TakeDrafts.h"
#include "recorder/core/TakeSave.h"
#include "recorder/core/TakeStream.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <dlfcn.h>
#include <functional>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <utility>

using namespace orv;
using namespace orv::take;
using orv::take::test::eventually;
using orv::take::test::handOn;
using orv::take::test::sweep;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

int64_t framesIn(const QString &path)
{
    auto sound = audio::readSoundFile(path.toStdString());
    return sound ? sound->frames() : -1;
}

ino_t inodeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// What the header of a file of `frames` frames written in `spec` says, field by field.
orv::test::WavExpected headerOf(const audio::WavSpec &spec, int64_t frames)
{
    static const int kBits[] = {8, 16, 24, 32, 32};
    return {spec.sampleRate, spec.channels, kBits[int(spec.format)], spec.format == audio::SampleFormat::Float32, frames};
}

// The stream's flushes, held at the test's word: while its thread waits in one, the test
// sets up what its next write meets.
std::mutex g_flushLock;
std::condition_variable g_flushWake;
bool g_holdFlushes = false;
bool g_flushHeld = false;

void holdFlushes(bool hold)
{
    std::lock_guard lock(g_flushLock);
    g_holdFlushes = hold;
    g_flushHeld = false;
    g_flushWake.notify_all();
}

bool flushHeld()
{
    std::lock_guard lock(g_flushLock);
    return g_flushHeld;
}

} // namespace

extern "C" int fdatasync(int fd)
{
    {
        std::unique_lock lock(g_flushLock);
        g_flushHeld = g_holdFlushes;
        g_flushWake.wait(lock, [] { return !g_holdFlushes; });
    }
    using Flush = int (*)(int);
    static const auto real = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

TEST(TakeStream, TheDraftIsAWholeWavWhileItGrowsAndTheRecorderSoundAtTheStop)
{
    const audio::Sound sound = sweep(1200);
    const int64_t half = sound.frames() / 2;
    for (const auto format : {audio::SampleFormat::Pcm8, audio::SampleFormat::Pcm16, audio::SampleFormat::Pcm24,
                              audio::SampleFormat::Pcm32, audio::SampleFormat::Float32}) {
        SCOPED_TRACE(int(format));
        studio::test::StudioFixture f;
        const audio::WavSpec spec{48000, 2, format};
        auto stream = TakeStream::start(f.projectFolder + "/Line.wav", spec);
        handOn(*stream, sound, 0, half);
        // What came so far is a whole WAV on disk, without a Stop.
        QString growing;
        EXPECT_TRUE(eventually([&] {
            const auto drafts = files::leftGrowingDrafts(f.projectFolder);
            growing = drafts.size() == 1 ? drafts.front().path : QString();
            return !growing.isEmpty() && isWholeWav(growing) && framesIn(growing) == half;
        })) << "the growing draft: " << growing.toStdString() << ", " << framesIn(growing) << " frames";
        EXPECT_EQ(orv::test::wavHeaderFaults(bytesOf(growing), headerOf(spec, half)), "");
        auto opened = files::RegularFile::open(growing, files::RegularFile::Access::Read);
        EXPECT_TRUE(opened && !opened->lock()) << "the stream holds its draft locked";
        EXPECT_TRUE(recoverDrafts(f.projectFolder, nullptr).cutOff.isEmpty()) << "a running stream's draft is left alone";

        handOn(*stream, sound, half, sound.frames() - half);
        stream->stopped();
        auto written = stream->finished();
        ASSERT_TRUE(written.ok()) << written.reason();
        EXPECT_EQ(written->frames, sound.frames());
        EXPECT_TRUE(files::leftGrowingDrafts(f.projectFolder).empty());
        ASSERT_EQ(files::leftDrafts(f.projectFolder).size(), 1u);
        EXPECT_EQ(files::leftDrafts(f.projectFolder).front().path, written->draft);
        EXPECT_TRUE(isWholeWav(written->draft));
        EXPECT_EQ(orv::test::wavHeaderFaults(bytesOf(written->draft), headerOf(spec, sound.frames())), "");

        // The same file the whole sound gives, written at once (float files carry a time stamp).
        const QString whole = f.dir.filePath("whole.wav");
        ASSERT_TRUE(audio::writeWavFile(whole.toStdString(), sound, spec).ok());
        if (format != audio::SampleFormat::Float32) {
            EXPECT_TRUE(bytesOf(written->draft) == bytesOf(whole));
        }
        EXPECT_EQ(audio::readSoundFile(written->draft.toStdString())->samples,
                  audio::readSoundFile(whole.toStdString())->samples);

        const QString draft = written->draft;
        stream.reset();
        EXPECT_FALSE(QFile::exists(draft)) << "a draft never placed goes with its stream";
    }
}

namespace {

// A save asked for the format the recording streamed in places its draft; one asked for
// another writes the take from the sound.
struct SaveCase {
    const char *what;
    audio::SampleFormat asked;
    bool streamedPlaced;
};
constexpr SaveCase kSaveCases[] = {
    {"the format streamed", audio::SampleFormat::Pcm16, true},
    {"another format asked at the save", audio::SampleFormat::Float32, false},
};

// The stopped stream of line "Line", in 16 bit, that was handed all of `recorded`.
std::shared_ptr<TakeStream> stoppedStream(studio::test::StudioFixture &f, const audio::Sound &recorded)
{
    f.setScript({studio::test::line(1, "Line")});
    auto stream = TakeStream::start(f.projectFolder + "/Line.wav", {48000, 2, audio::SampleFormat::Pcm16});
    handOn(*stream, recorded, 0, recorded.frames());
    stream->stopped();
    return stream;
}

} // namespace

TEST(TakeStream, TheSavePlacesTheStreamedDraftOrWritesAnotherFormatKeepingIt)
{
    const audio::Sound recorded = sweep(700);
    const auto sound = std::make_shared<const audio::Sound>(recorded);
    for (const SaveCase &c : kSaveCases) {
        SCOPED_TRACE(c.what);
        studio::test::StudioFixture f;
        auto stream = stoppedStream(f, recorded);
        ASSERT_TRUE(stream->finished().ok());
        const QString streamed = stream->finished()->draft;
        const ino_t streamedFile = inodeOf(streamed);

        ScriptDurations durations(f.db);
        SaveRequest request{f.projectFolder, "Line", false, sound, {48000, 2, c.asked}};
        request.streamed = std::exchange(stream, nullptr); // the session holds it in its request only
        auto saved = saveTake(request, durations);
        ASSERT_TRUE(saved.ok()) << saved.reason();
        const QString take = f.projectFolder + "/Line.wav";
        EXPECT_EQ(inodeOf(take) == streamedFile, c.streamedPlaced);
        EXPECT_EQ(f.db.findLine("Line").value()->duration, "00:00.700");
        auto placed = audio::readSoundFile(take.toStdString());
        ASSERT_TRUE(placed.ok());
        EXPECT_EQ(placed->frames(), recorded.frames());
        // Until the take is in place the streamed draft is the recording's copy on disk.
        EXPECT_EQ(QFile::exists(streamed), !c.streamedPlaced);
        request.streamed.reset();
        EXPECT_FALSE(QFile::exists(streamed));
        EXPECT_EQ(inodeOf(take) == streamedFile, c.streamedPlaced) << "the take stays when the stream goes";
    }
}

// A stopped take's length is known at once and its samples come together later, on a
// worker: the save that places the streamed draft waits for none of them; one writing
// another format waits for them and writes them.
TEST(TakeStream, TheSavePlacesTheStreamedDraftWithoutTheTakesSamples)
{
    const audio::Sound recorded = sweep(700);
    for (const SaveCase &c : kSaveCases) {
        SCOPED_TRACE(c.what);
        studio::test::StudioFixture f;
        auto stream = stoppedStream(f, recorded);
        std::promise<audio::SoundPtr> samples;
        const audio::PendingSound take(recorded.sampleRate, recorded.channels, recorded.frames(),
                                       samples.get_future().share());

        ScriptDurations durations(f.db);
        SaveRequest request{f.projectFolder, "Line", false, take, {48000, 2, c.asked}};
        request.streamed = std::exchange(stream, nullptr);
        auto saving = std::async(std::launch::async, [&] { return saveTake(request, durations); });
        const bool savedAlone = eventually([&] { return saving.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                           c.streamedPlaced ? 30000 : 500);
        EXPECT_EQ(savedAlone, c.streamedPlaced);
        samples.set_value(std::make_shared<const audio::Sound>(recorded));
        auto saved = saving.get();
        ASSERT_TRUE(saved.ok()) << saved.reason();
        EXPECT_EQ(f.db.findLine("Line").value()->duration, "00:00.700");
        auto placed = audio::readSoundFile((f.projectFolder + "/Line.wav").toStdString());
        ASSERT_TRUE(placed.ok());
        EXPECT_EQ(placed->frames(), recorded.frames());
        EXPECT_EQ(placed->samples.size(), recorded.samples.size());
    }
}

// A recording's draft is listed on disk as soon as it is made (its folder flushed before
// the first frame), and what it holds reaches the disk about every second while it grows,
// long before the Stop.
TEST(TakeStream, TheGrowingDraftIsListedOnDiskAtOnceAndItsFramesFlushedWhileItGrows)
{
    ASSERT_TRUE(orv::test::FileSyncLog::preloaded()) << "the file-sync recorder is not preloaded";
    const audio::Sound sound = sweep(4000);
    studio::test::StudioFixture f;
    const orv::test::FileSyncLog log;
    auto stream = TakeStream::start(f.projectFolder + "/Line.wav", {48000, 2, audio::SampleFormat::Pcm16});
    QString growing;
    QStringList calls;
    int64_t handed = 0;
    constexpr int64_t kPump = 1200;
    // The frames come as the recorder's pump hands them, until the draft's data is flushed.
    const bool flushed = eventually([&] {
        if (handed + kPump <= sound.frames()) {
            handOn(*stream, sound, handed, kPump);
            handed += kPump;
        }
        if (growing.isEmpty()) {
            const auto drafts = files::leftGrowingDrafts(f.projectFolder);
            growing = drafts.size() == 1 ? drafts.front().path : QString();
        }
        calls = log.calls();
        return !growing.isEmpty() && orv::test::FileSyncLog::flushOf(calls, growing) >= 0;
    });
    const QString seen = orv::test::FileSyncLog::shown(calls);
    ASSERT_TRUE(flushed) << "the growing draft " << growing.toStdString() << " was never flushed:" << seen;
    const int listed = orv::test::FileSyncLog::flushOf(calls, f.projectFolder);
    EXPECT_GE(listed, 0) << "the folder was not flushed once the draft was made:" << seen;
    EXPECT_LT(listed, orv::test::FileSyncLog::flushOf(calls, growing)) << seen;
    EXPECT_TRUE(calls.filter(QRegularExpression("^(rename|link) ")).isEmpty()) << "flushed only at its end:" << seen;
    auto opened = files::RegularFile::open(growing, files::RegularFile::Access::Read);
    EXPECT_TRUE(opened && !opened->lock()) << "the draft still grows, held by its stream";

    stream->stopped();
    auto written = stream->finished();
    ASSERT_TRUE(written.ok()) << written.reason();
    EXPECT_EQ(written->frames, handed);
}

// A line's take in place, and the sound of a recording of the line the disk refuses beside it.
class RecordingTheDiskRefuses : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audio::writeWavFile(take.toStdString(), sweep(300), spec).ok());
        earlier = bytesOf(take);
    }

    const audio::Sound sound = sweep(3000);
    const audio::WavSpec spec{48000, 2, audio::SampleFormat::Pcm16};
    const studio::test::StudioFixture f;
    const QString take = f.projectFolder + "/Line.wav";
    QByteArray earlier; // the take's bytes
};

// What a kill leaves beside the line's take `take` (holding `earlier`) when the disk
// refused the recording's `draft`: the folder as it is on disk, copied to `left`, with the
// stream's lock gone. The next start keeps the recording beside the take, names it as one
// the disk refused, and leaves the take; the path it is kept under, or nothing.
QString keptAtTheStartAfterAKill(const QString &left, const QString &take, const QString &draft,
                                 const QByteArray &earlier)
{
    if (!QDir().mkpath(left) || !QFile::copy(take, left + "/Line.wav")
        || !QFile::copy(draft, left + "/" + QFileInfo(draft).fileName()))
        return QString();
    const DraftRecovery found = recoverDrafts(left, nullptr);
    EXPECT_TRUE(bytesOf(left + "/Line.wav") == earlier) << "a recording without its end replaced the take";
    const QStringList kept = QDir(left).entryList({"Line_Recovered_*.wav"}, QDir::Files);
    EXPECT_EQ(kept.size(), 1) << found.message();
    const QString path = kept.isEmpty() ? QString() : left + "/" + kept.front();
    EXPECT_EQ(found.refused, QStringList{path});
    EXPECT_TRUE(found.cutOff.isEmpty()) << "its Stop was pressed: " << found.message();
    EXPECT_FALSE(found.message().contains("before their Stop")) << found.message();
    return path;
}

// The disk refuses a recording while it grows, and its Stop comes later: the draft takes
// the name of a recording the disk refused, and what a kill leaves then is named so by
// the next start, kept beside the take it did not replace, not as a recording cut off
// before its Stop.
TEST_F(RecordingTheDiskRefuses, ARecordingTheDiskRefusedIsNamedSoAtTheNextStart)
{
    auto stream = TakeStream::start(take, spec);
    const int64_t half = sound.frames() / 2;
    handOn(*stream, sound, 0, half);
    QString growing;
    ASSERT_TRUE(eventually([&] {
        const auto drafts = files::leftGrowingDrafts(f.projectFolder);
        growing = drafts.size() == 1 ? drafts.front().path : QString();
        return !growing.isEmpty() && isWholeWav(growing);
    }));
    {
        const orv::test::FileSizeLimit fullDisk(rlim_t(QFileInfo(growing).size()));
        handOn(*stream, sound, half, sound.frames() - half);
        ASSERT_TRUE(eventually([&] { return stream->refusal().has_value(); })) << "the disk took the whole recording";
    }
    stream->stopped();
    EXPECT_FALSE(stream->finished().ok());
    const auto refused = files::leftRefusedDrafts(f.projectFolder);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(files::leftGrowingDrafts(f.projectFolder).empty());
    EXPECT_TRUE(files::leftStoppedDrafts(f.projectFolder).empty());

    const QString kept = keptAtTheStartAfterAKill(f.dir.filePath("afterKill"), take, refused.front().path, earlier);
    EXPECT_GT(framesIn(kept), 0);
}

// The Stop is on disk (the stopped draft's name), then the disk refuses the recording's
// last frames and the folder the name that says the draft holds less than the recording.
// The draft keeps its stopped name; what a kill leaves then is not placed over the line's
// take at the next start but kept beside it, with every frame the disk took.
TEST_F(RecordingTheDiskRefuses, ADraftCutShortAfterItsStopUnderItsStoppedNameIsKeptBesideTheTake)
{
    const QByteArray folder = QFile::encodeName(f.projectFolder);
    std::optional<orv::test::WithoutPermissionOverride> asAUser(std::in_place); // the stream's thread takes it on
    auto stream = TakeStream::start(take, spec);
    // The frames come as the pump hands them, until the stream's thread waits in a flush.
    holdFlushes(true);
    int64_t handed = 0;
    constexpr int64_t kPump = 1200;
    ASSERT_TRUE(eventually([&] {
        if (handed + kPump <= sound.frames() / 2) {
            handOn(*stream, sound, handed, kPump);
            handed += kPump;
        }
        return flushHeld();
    })) << "the stream never flushed its draft";
    const int64_t onDisk = handed;
    handOn(*stream, sound, handed, sound.frames() - handed);
    stream->stopped();
    const auto stopped = files::leftStoppedDrafts(f.projectFolder);
    ASSERT_EQ(stopped.size(), 1u);
    const QString draft = stopped.front().path;
    {
        const orv::test::FileSizeLimit fullDisk(rlim_t(QFileInfo(draft).size()));
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
        holdFlushes(false);
        EXPECT_FALSE(stream->finished().ok()) << "the disk took the whole recording";
        ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    }
    asAUser.reset();
    ASSERT_EQ(files::leftStoppedDrafts(f.projectFolder).size(), 1u) << "the folder took a new name after all";
    EXPECT_FALSE(stream->refusal().value_or(QString()).isEmpty());

    const QString left = f.dir.filePath("afterKill");
    const QString kept = keptAtTheStartAfterAKill(left, take, draft, earlier);
    EXPECT_GE(framesIn(kept), onDisk) << "every frame the disk took";
    EXPECT_LT(framesIn(kept), sound.frames());
    EXPECT_TRUE(QDir(left).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")).isEmpty());
}
