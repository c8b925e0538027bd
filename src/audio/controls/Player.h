#pragma once
// The player control: independent players (0 for the recorder and setup pages, 1
// for the editor page) that play a file's or another control's sound on the chosen
// output device, with tempo, pause, seek and software volume. Every event is a
// signal delivered on the UI thread after the call that caused it has returned;
// each playback ends with exactly one SoundDone (end reached) or SoundStopped.

#include "audio/base/Sound.h"
#include "audio/controls/ControlStatus.h"
#include "audio/controls/AsioOutputDevices.h"
#include "audio/io/DeviceList.h"
#include "audio/io/LastError.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orv::audio {

struct PlayerState;

class PlayerBank : public QObject {
    Q_OBJECT
public:
    explicit PlayerBank(int playerCount = 2, QObject *parent = nullptr);
    ~PlayerBank() override;

    int playerCount() const { return int(m_players.size()); }
    // Start-up settings the window passes that change nothing here.
    void setPreInitValue(int) {}
    void setStartupProperty(int) {}
    void setPlayerAuxOption(int, int) {}

    // Output devices; a list index is the device index.
    int getOutputDeviceCount() const;
    QString getOutputDeviceName(int device) const;
    int getOutputDeviceType(int device) const; // 1 = JACK, 0 = other (also for -1)
    // -1 = the system's default output. Takes effect at the next play.
    int setOutputDevice(int player, int device);
    int refreshDevices();
    AsioOutputDevices &asioOutputDevices() { return m_asioOutputs; }
    // Software volume 0..100 of one entry of a device's channel list (a channel pair).
    // The players play on a device's first pair, so only that volume is heard; a
    // channel the device does not have is refused and changes nothing.
    int setOutputDeviceChannelVolume(int device, int channel, int volume);

    // 0 = loaded. A failed load leaves the player empty.
    int loadSoundFromFile(int player, const QString &path);
    int loadSoundFromRecorder(int player, const SoundSource &recorder);
    int loadSoundFromEditor(int player, const SoundSource &editor);
    // Stops without an event and releases the sound.
    int closeSound(int player);

    // 0 = started; SoundPlaying follows. The device is opened and started on the
    // audio thread: DeviceStarted follows once it runs, or, when it refuses,
    // SoundStopped with getLastError() saying why. An empty player gives non-0 and
    // no event.
    int play(int player);
    // toMs -1 = to the end.
    int playRange(int player, qint64 fromMs, qint64 toMs);
    int pause(int player);
    int resume(int player);
    // A running playback ends with SoundStopped and a zero level event.
    int stop(int player);
    int setSeekStep(int player, double ms);
    int fastForward(int player);
    int fastRewind(int player);
    // Speed change in per cent (+50 = one and a half times as fast), pitch kept.
    int setTempo(int player, float percent);

    // 1 = playing, 2 = paused, 0 = otherwise.
    int getPlayerStatus(int player) const;
    // The position of the sound last handed to the device, in ms.
    qint64 getPosition(int player) const;
    QString formatPosition(int player) const;

    int getLastError() const { return m_error.code(); }
    QString lastError() const { return m_error.reason(); }

signals:
    void SoundPlaying(int player);
    void SoundStopped(int player);
    void SoundDone(int player);
    void VUMeterValueChange(int player, int left, int right);
    // The player's device runs: its sound is being heard from now on.
    void DeviceStarted(int player);

private:
    PlayerState *playerAt(int player);
    const PlayerState *playerAt(int player) const;
    ControlError noSuchPlayer(int player);
    // What the int-returning members above report through getLastError().
    ControlStatus chooseOutputDevice(int player, int device);
    ControlStatus refreshDeviceList();
    ControlStatus setPairVolume(int device, int channel, int volume);
    ControlStatus takeSoundFromFile(int player, const QString &path);
    ControlStatus takeSound(int player, SoundPtr sound);
    ControlStatus releaseSound(int player);
    ControlStatus startRange(int player, qint64 fromMs, qint64 toMs);
    ControlStatus startPlayback(int player, qint64 fromFrame, qint64 toFrame, bool paused);
    ControlStatus setPlayerPaused(int player, bool paused);
    ControlStatus stopPlayback(int player);
    ControlStatus changeSeekStep(int player, double ms);
    ControlStatus seekBy(int player, double sign);
    ControlStatus changeTempo(int player, float percent);
    void endPlayback(int player); // silently
    int resolvedDevice(const PlayerState &state) const;
    float gainOf(int device) const;
    void setDeviceGain(int device, float gain);
    bool isPlayingOn(int device) const;
    void stopPlayersOn(int device);
    void pump();
    void refuseStart(int player);
    void queue(std::function<void()> emitter);

    io::DeviceList m_outputs{io::Direction::Output};
    AsioOutputDevices m_asioOutputs;
    std::vector<std::unique_ptr<PlayerState>> m_players;
    std::map<int, float> m_gains;
    io::LastError m_error;
    QTimer m_pump;
};

} // namespace orv::audio
