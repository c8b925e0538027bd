// Stop-to-saved without the capture: a finished 30 s take (48 kHz mono, 16 bit) saved
// over an earlier take of its line, back-up and Duration included, on a real folder
// and a real settings database. The previous save (back-up moved first, the export
// renamed over the target while the Duration was written beside it) runs in the same
// binary as the peer.
#include "audio/codec/SoundFile.h"
#include "shell/core/SettingsDb.h"
#include "recorder/core/ScriptDurations.h"
#include "base/SafeFiles.h"
#include "take/files/TakePaths.h"
#include "recorder/core/TakeSave.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <future>

namespace {

using namespace orv;

constexpr int kRate = 48000;
constexpr int kSeconds = 30;

audio::SoundPtr thirtySeconds()
{
    static const audio::SoundPtr sound = [] {
        audio::Sound made{kRate, 1, std::vector<float>(size_t(kRate) * kSeconds)};
        uint32_t seed = 7;
        for (float &sample : made.samples) {
            seed = seed * 1664525u + 1013904223u;
            sample = 0.3f * (float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f);
        }
        return std::make_shared<const audio::Sound>(std::move(made));
    }();
    return sound;
}

struct Project {
    QTemporaryDir dir;
    QString folder = dir.filePath("project");
    QString dbPath = dir.filePath("Orvane.mdb");
    shell::SettingsDb db{dbPath};

    Project()
    {
        QDir().mkpath(folder);
        QFile schema(QStringLiteral(ORV_SOURCE_DIR "/data/orvane.sql"));
        schema.open(QIODevice::ReadOnly);
        sqlite3 *handle = nullptr;
        sqlite3_open(QFile::encodeName(dbPath).constData(), &handle);
        sqlite3_exec(handle, schema.readAll().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(handle, "INSERT INTO Script (Sort, FileName, Content) VALUES (1, 'Line', 'text')", nullptr, nullptr,
                     nullptr);
        sqlite3_close(handle);
    }

    QString take() const { return folder + "/Line.wav"; }
    void earlierTake() const
    {
        static const audio::Sound shortTake{kRate, 1, std::vector<float>(kRate / 5, 0.25f)};
        if (const Status written = audio::writeWavFile(take().toStdString(), shortTake, {}); !written)
            qFatal("%s", qPrintable(written.reason()));
    }
};

// The save as it was: the earlier take moved to BU_Takes first (its back-up name from
// its last change, the next free name, a rename that refuses to replace), then the
// export over the target with the Duration written at the same time.
void previousSave(const Project &project, const audio::SoundPtr &sound)
{
    const QFileInfo earlier(project.take());
    if (earlier.exists()) {
        QDir backUps(project.folder + "/BU_Takes");
        if (!backUps.exists())
            QDir().mkpath(backUps.path());
        const QString target = backUps.filePath(files::freeName(backUps, take::backupName("Line", earlier.lastModified())));
        QFile::rename(project.take(), target);
    }
    auto stored = std::async(std::launch::async, [&] { return project.db.updateDuration("Line", "00:30.000"); });
    benchmark::DoNotOptimize(audio::writeWavFile(project.take().toStdString(), *sound, {}).ok());
    benchmark::DoNotOptimize(stored.get().ok());
}

void BM_StopToSaved_Previous(benchmark::State &state)
{
    Project project;
    const auto sound = thirtySeconds();
    for (auto _ : state) {
        state.PauseTiming();
        project.earlierTake();
        state.ResumeTiming();
        previousSave(project, sound);
    }
}

void BM_StopToSaved_TakeSession(benchmark::State &state)
{
    Project project;
    take::ScriptDurations durations(project.db);
    const auto sound = thirtySeconds();
    for (auto _ : state) {
        state.PauseTiming();
        project.earlierTake();
        state.ResumeTiming();
        auto saved = take::saveTake({project.folder, "Line", false, sound, {}}, durations);
        if (!saved)
            state.SkipWithError(qPrintable(saved.reason()));
    }
}

} // namespace

BENCHMARK(BM_StopToSaved_Previous)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StopToSaved_TakeSession)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
