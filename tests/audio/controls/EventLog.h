#pragma once
// Records the events of the recorder and the player as short texts, in the order
// they arrive, so tests can check order and count.

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"

#include <QStringList>

namespace orv::audio::test {

class EventLog {
public:
    void watch(Recorder &recorder)
    {
        QObject::connect(&recorder, &Recorder::RecordingDuration, [this](qint64 ms) { add("duration:" + QString::number(ms)); });
        QObject::connect(&recorder, &Recorder::RecordingStopped, [this](int r) { add("recording-stopped:" + QString::number(r)); });
        QObject::connect(&recorder, &Recorder::RecordingFinalizationDone, [this] { add("finalized"); });
        QObject::connect(&recorder, &Recorder::SoundExportDone, [this](int r) { add("exported:" + QString::number(r)); });
        QObject::connect(&recorder, &Recorder::WaveAnalysisDone, [this] { add("analysed"); });
        QObject::connect(&recorder, &Recorder::VUMeterValueChange, [this](int l, int r) { levels(l, r); });
        QObject::connect(&recorder, &Recorder::RecordingStarted, [this] { ++recordingStarts; });
        QObject::connect(&recorder, &Recorder::RecordingStartFailed, [this] { add("recording-refused"); });
    }

    void watch(PlayerBank &player)
    {
        QObject::connect(&player, &PlayerBank::SoundPlaying, [this](int p) { add("playing:" + QString::number(p)); });
        QObject::connect(&player, &PlayerBank::SoundStopped, [this](int p) { add("stopped:" + QString::number(p)); });
        QObject::connect(&player, &PlayerBank::SoundDone, [this](int p) { add("done:" + QString::number(p)); });
        QObject::connect(&player, &PlayerBank::VUMeterValueChange, [this](int, int l, int r) { levels(l, r); });
        QObject::connect(&player, &PlayerBank::DeviceStarted, [this](int) { ++playerStarts; });
    }

    // Events other than levels and the devices' starts.
    QStringList events;
    // Devices that run: what they capture or play counts from then on.
    int recordingStarts = 0;
    int playerStarts = 0;
    int levelEvents = 0;
    int loudestLevel = 0;
    QString lastLevels;

    int count(const QString &event) const { return int(events.count(event)); }
    void clear() { *this = EventLog{}; }

private:
    void add(const QString &event) { events << event; }
    void levels(int left, int right)
    {
        ++levelEvents;
        loudestLevel = std::max({loudestLevel, left, right});
        lastLevels = QString::number(left) + "," + QString::number(right);
    }
};

} // namespace orv::audio::test
