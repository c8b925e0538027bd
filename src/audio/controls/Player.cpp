/*
 * A bank of players, each holding a shared sound and, while it plays, one playback stream on a
 * resolved output device. The public int members wrap ControlStatus helpers through report(),
 * which records a failure in m_error and returns its code. Starting a stream also starts a timer
 * whose pump turns each stream's start phase, levels, end and loss into signals, and the pump
 * stops itself once no stream is left. Events caused by a call are queued so they arrive after the
 * call returns. endPlayback drops a stream silently, so each caller chooses the event that
 * follows. Per-device gains live in a map and are pushed to every stream playing on that device.
 */
#include "audio/controls/Player.h"

#include "audio/base/TimeText.h"
#include "audio/codec/SoundFile.h"
#include "audio/io/PlaybackStream.h"

#include <algorithm>

namespace orv::audio {

using io::ErrorCode;

namespace {
// Pump interval in ms: levels and end checks run about 40 times a second.
constexpr int kPumpMs = 25;
constexpr double kDefaultSeekStepMs = 500;
// Tempo bounds used by changeTempo: 600 is clamped to 400, and -80 to -50.
constexpr float kMinTempo = -50.0f;
constexpr float kMaxTempo = 400.0f;
// setPairVolume turns only this pair's volume into a gain; other pairs are accepted but change
// nothing heard.
constexpr int kPlayedChannelPair = 0; // a stream plays on the device's first two channels
} // namespace

// Per-player state. A non-null stream means playing or paused. rangeEnd is kept so that a seek's
// restart keeps the same end.
struct PlayerState {
    SoundPtr sound;
    int device = -1; // output list index; -1 = the system default
    double seekStepMs = kDefaultSeekStepMs;
    float tempo = 0;
    std::unique_ptr<io::PlaybackStream> stream;
    int streamDevice = -1;
    bool paused = false;
    bool announced = false; // DeviceStarted emitted for this stream
    qint64 rangeEnd = -1; // frames; -1 = to the end

    // Needs a sound. Integer division truncates; 1500 ms at 44100 Hz gives 66150 frames.
    qint64 framesOf(qint64 ms) const { return ms * sound->sampleRate / 1000; }
};

// The ASIO output list gets callbacks into this bank, so it can ask whether a device plays, stop
// its players and set its gain.
PlayerBank::PlayerBank(int playerCount, QObject *parent)
    : QObject(parent),
      m_asioOutputs(m_outputs, {[this](int device) { return isPlayingOn(device); },
                                [this](int device) { stopPlayersOn(device); },
                                [this](int device, float gain) { setDeviceGain(device, gain); }})
{
    // A count of 0 or less still gives one player.
    for (int p = 0; p < std::max(playerCount, 1); ++p)
        m_players.push_back(std::make_unique<PlayerState>());
    m_pump.setInterval(kPumpMs);
    connect(&m_pump, &QTimer::timeout, this, &PlayerBank::pump);
}

PlayerBank::~PlayerBank() = default;

PlayerState *PlayerBank::playerAt(int player)
{
    // An out-of-range index gives null, which callers turn into noSuchPlayer or NotActive.
    return player >= 0 && player < playerCount() ? m_players[size_t(player)].get() : nullptr;
}

const PlayerState *PlayerBank::playerAt(int player) const
{
    return player >= 0 && player < playerCount() ? m_players[size_t(player)].get() : nullptr;
}

ControlError PlayerBank::noSuchPlayer(int player)
{
    return failWith(ErrorCode::BadParameter, QStringLiteral("There is no player %1.").arg(player));
}

int PlayerBank::getOutputDeviceCount() const { return m_outputs.count(); }

QString PlayerBank::getOutputDeviceName(int device) const
{
    const io::DeviceInfo *info = m_outputs.at(device);
    return info ? QString::fromStdString(info->name) : QString();
}

// Both -1 and any non-JACK entry give 0.
int PlayerBank::getOutputDeviceType(int device) const { return m_outputs.isJack(device) ? 1 : 0; }

int PlayerBank::setOutputDevice(int player, int device)
{
    return report(m_error, chooseOutputDevice(player, device));
}

ControlStatus PlayerBank::chooseOutputDevice(int player, int device)
{
    PlayerState *state = playerAt(player);
    if (!state)
        return noSuchPlayer(player);
    // -1 (the system default) is accepted without a lookup; any other index must exist in the
    // output list.
    if (device != -1 && !m_outputs.at(device))
        return failWith(ErrorCode::NoSuchDevice, QStringLiteral("There is no output device %1.").arg(device));
    if (device != -1)
        io::AudioSystem::instance().keepDeviceSoon(*m_outputs.at(device), io::Direction::Output);
    // Only stored: a running stream keeps its device until the next start.
    state->device = device;
    return {};
}

int PlayerBank::refreshDevices() { return report(m_error, refreshDeviceList()); }

ControlStatus PlayerBank::refreshDeviceList()
{
    // Any existing stream, paused ones included, blocks the refresh.
    for (const auto &p : m_players)
        if (p->stream)
            return failWith(ErrorCode::Busy, "The device list cannot be refreshed while playing.");
    if (Status refreshed = io::AudioSystem::instance().refresh(); !refreshed)
        return failWith(ErrorCode::Busy, refreshed.reason());
    return {};
}

int PlayerBank::setOutputDeviceChannelVolume(int device, int channel, int volume)
{
    return report(m_error, setPairVolume(device, channel, volume));
}

ControlStatus PlayerBank::setPairVolume(int device, int channel, int volume)
{
    const io::DeviceInfo *info = m_outputs.at(device);
    if (!info)
        return {}; // no device chosen yet: nothing to set
    // Pairs round up: 5 output channels give pairs 0 to 2, so channel 3 is refused.
    const int pairs = (info->outputChannels + 1) / 2;
    if (channel < 0 || channel >= pairs)
        return failWith(ErrorCode::BadParameter, QStringLiteral("Output device %1 has no channel %2.")
                                                     .arg(device)
                                                     .arg(channel));
    if (channel == kPlayedChannelPair)
        setDeviceGain(device, float(std::clamp(volume, 0, 100)) / 100.0f);
    return {};
}

void PlayerBank::setDeviceGain(int device, float gain)
{
    // Stored even with nothing playing, so gainOf supplies it at the next start.
    m_gains[device] = gain;
    for (const auto &p : m_players)
        if (p->stream && p->streamDevice == device)
            p->stream->setGain(gain);
}

bool PlayerBank::isPlayingOn(int device) const
{
    return std::any_of(m_players.begin(), m_players.end(),
                       [device](const auto &p) { return p->stream && p->streamDevice == device; });
}

void PlayerBank::stopPlayersOn(int device)
{
    for (int p = 0; p < playerCount(); ++p)
        if (m_players[size_t(p)]->stream && m_players[size_t(p)]->streamDevice == device)
            stop(p);
}

float PlayerBank::gainOf(int device) const
{
    const auto found = m_gains.find(device);
    // A device never given a gain plays at full gain 1.0.
    return found == m_gains.end() ? 1.0f : found->second;
}

int PlayerBank::resolvedDevice(const PlayerState &state) const
{
    if (state.device >= 0)
        return state.device;
    const int paDefault = io::AudioSystem::instance().defaultOutputPaIndex();
    const auto &list = m_outputs.devices();
    // For the default, the entry with the system's default PortAudio index is used, else the first
    // entry. An empty list gives -1, which startPlayback refuses with NoSuchDevice.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].paIndex == paDefault)
            return int(i);
    return list.empty() ? -1 : 0;
}

int PlayerBank::loadSoundFromFile(int player, const QString &path)
{
    return report(m_error, takeSoundFromFile(player, path));
}

ControlStatus PlayerBank::takeSoundFromFile(int player, const QString &path)
{
    // Emptied first, so that a failed load leaves the player empty.
    if (ControlStatus released = releaseSound(player); !released)
        return released;
    Result<Sound> sound = readSoundFile(path.toStdString());
    if (!sound)
        return failWith(ErrorCode::FileUnreadable, sound.reason());
    return takeSound(player, std::make_shared<const Sound>(std::move(sound).value()));
}

int PlayerBank::loadSoundFromRecorder(int player, const SoundSource &recorder)
{
    return report(m_error, takeSound(player, recorder.currentSound()));
}

int PlayerBank::loadSoundFromEditor(int player, const SoundSource &editor)
{
    return report(m_error, takeSound(player, editor.currentSound()));
}

ControlStatus PlayerBank::takeSound(int player, SoundPtr sound)
{
    PlayerState *state = playerAt(player);
    if (!state)
        return noSuchPlayer(player);
    // A new sound replaces the one playing without an event: the caller is about
    // to play the new one.
    endPlayback(player);
    // Stored before the check, so an empty sound stays loaded, but startRange refuses it with
    // NoSound.
    state->sound = std::move(sound);
    if (!state->sound || state->sound->empty())
        return failWith(ErrorCode::NoSound, "There is no sound to load.");
    return {};
}

int PlayerBank::closeSound(int player) { return report(m_error, releaseSound(player)); }

ControlStatus PlayerBank::releaseSound(int player)
{
    PlayerState *state = playerAt(player);
    if (!state)
        return noSuchPlayer(player);
    // Silent: closing gives no SoundStopped.
    endPlayback(player);
    state->sound.reset();
    return {};
}

int PlayerBank::play(int player) { return report(m_error, startRange(player, 0, -1)); }

int PlayerBank::playRange(int player, qint64 fromMs, qint64 toMs)
{
    return report(m_error, startRange(player, fromMs, toMs));
}

ControlStatus PlayerBank::startRange(int player, qint64 fromMs, qint64 toMs)
{
    PlayerState *state = playerAt(player);
    if (!state)
        return noSuchPlayer(player);
    if (!state->sound || state->sound->empty())
        return failWith(ErrorCode::NoSound, "The player holds no sound.");
    endPlayback(player);
    // A negative start becomes 0. playRange(p, 2000, 3000) at 48000 Hz plays frames 96000 to
    // 144000, and a negative toMs plays to the end.
    const qint64 from = state->framesOf(std::max<qint64>(fromMs, 0));
    const qint64 to = toMs < 0 ? -1 : state->framesOf(toMs);
    if (ControlStatus started = startPlayback(player, from, to, false); !started)
        return started;
    // Queued so that listeners see it after play returns.
    queue([this, player] { emit SoundPlaying(player); });
    return {};
}

ControlStatus PlayerBank::startPlayback(int player, qint64 fromFrame, qint64 toFrame, bool paused)
{
    // Every caller has already checked that the player exists and has a sound.
    PlayerState &state = *playerAt(player);
    const int device = resolvedDevice(state);
    const io::DeviceInfo *info = m_outputs.at(device);
    if (!info)
        return failWith(ErrorCode::NoSuchDevice, "There is no output device to play on.");
    // reopen runs before every start; its failure is reported as a lost device, not a refusal.
    if (Status reopened = io::AudioSystem::instance().reopen(); !reopened)
        return failWith(ErrorCode::DeviceLost, reopened.reason());
    auto stream = io::PlaybackStream::start({*info, state.sound, fromFrame, toFrame, state.tempo, gainOf(device)});
    if (!stream)
        return failWith(ErrorCode::DeviceRefused, stream.reason());
    // The pause is set before the stream is stored, so a seek's restart resumes in the state it
    // found.
    stream.value()->setPaused(paused);
    // Reset so the pump emits DeviceStarted once for this new stream.
    state.announced = false;
    state.stream = std::move(stream.value());
    state.streamDevice = device;
    state.paused = paused;
    state.rangeEnd = toFrame;
    m_pump.start();
    return {};
}

void PlayerBank::endPlayback(int player)
{
    if (PlayerState *state = playerAt(player)) {
        // Destroying the stream ends playback. streamDevice and rangeEnd are left as they were,
        // and nothing is emitted.
        state->stream.reset();
        state->paused = false;
    }
}

int PlayerBank::pause(int player) { return report(m_error, setPlayerPaused(player, true)); }

int PlayerBank::resume(int player) { return report(m_error, setPlayerPaused(player, false)); }

ControlStatus PlayerBank::setPlayerPaused(int player, bool paused)
{
    PlayerState *state = playerAt(player);
    // An unknown player and an idle one both give NotActive.
    if (!state || !state->stream)
        return failWith(ErrorCode::NotActive, "The player is not playing.");
    state->stream->setPaused(paused);
    state->paused = paused;
    return {};
}

int PlayerBank::stop(int player) { return report(m_error, stopPlayback(player)); }

ControlStatus PlayerBank::stopPlayback(int player)
{
    PlayerState *state = playerAt(player);
    if (!state)
        return noSuchPlayer(player);
    // Stopping an idle player succeeds and emits nothing.
    if (!state->stream)
        return {};
    endPlayback(player);
    // Both signals sit in one queued call, so the zero level always comes before SoundStopped.
    queue([this, player] {
        emit VUMeterValueChange(player, 0, 0);
        emit SoundStopped(player);
    });
    return {};
}

int PlayerBank::setSeekStep(int player, double ms) { return report(m_error, changeSeekStep(player, ms)); }

ControlStatus PlayerBank::changeSeekStep(int player, double ms)
{
    PlayerState *state = playerAt(player);
    // Here an unknown player is reported as BadParameter, not through noSuchPlayer.
    if (!state || ms < 0)
        return failWith(ErrorCode::BadParameter, "The seek step must be a player's and 0 ms or more.");
    state->seekStepMs = ms;
    return {};
}

int PlayerBank::fastForward(int player) { return report(m_error, seekBy(player, +1)); }

int PlayerBank::fastRewind(int player) { return report(m_error, seekBy(player, -1)); }

ControlStatus PlayerBank::seekBy(int player, double sign)
{
    PlayerState *state = playerAt(player);
    if (!state)
        return noSuchPlayer(player);
    // With nothing playing, a seek does nothing and succeeds.
    if (!state->stream)
        return {};
    const qint64 end = state->rangeEnd < 0 ? state->sound->frames() : state->rangeEnd;
    const qint64 step = qint64(sign * state->seekStepMs * state->sound->sampleRate / 1000.0);
    // A 500 ms step at 44100 Hz is 22050 frames. Rewinding from frame 10000 gives -12050, clamped
    // to 0; moving forward stops at the range end.
    const qint64 target = std::clamp<qint64>(state->stream->positionFrame() + step, 0, end);
    // Read before endPlayback resets it.
    const bool paused = state->paused;
    endPlayback(player);
    // A seek restarts the stream at the target with the same end and pause state, so DeviceStarted
    // is emitted again once the new stream runs.
    ControlStatus restarted = startPlayback(player, target, state->rangeEnd, paused);
    if (!restarted)
        queue([this, player] { emit SoundStopped(player); });
    return restarted;
}

int PlayerBank::setTempo(int player, float percent) { return report(m_error, changeTempo(player, percent)); }

ControlStatus PlayerBank::changeTempo(int player, float percent)
{
    PlayerState *state = playerAt(player);
    if (!state)
        return noSuchPlayer(player);
    state->tempo = std::clamp(percent, kMinTempo, kMaxTempo);
    // Also applied to a running stream; otherwise it is kept for the next start.
    if (state->stream)
        state->stream->setTempo(state->tempo);
    return {};
}

int PlayerBank::getPlayerStatus(int player) const
{
    const PlayerState *state = playerAt(player);
    if (!state || !state->stream)
        return 0;
    return state->paused ? 2 : 1;
}

qint64 PlayerBank::getPosition(int player) const
{
    const PlayerState *state = playerAt(player);
    if (!state || !state->stream)
        return 0;
    // Frames back to ms: 66150 frames at 44100 Hz give 1500.
    return state->stream->positionFrame() * 1000 / state->sound->sampleRate;
}

QString PlayerBank::formatPosition(int player) const { return QString::fromStdString(formatTime(getPosition(player))); }

void PlayerBank::pump()
{
    // Set for streams still starting or running, so the timer keeps going.
    bool active = false;
    for (int p = 0; p < playerCount(); ++p) {
        PlayerState &state = *m_players[size_t(p)];
        io::PlaybackStream *stream = state.stream.get();
        if (!stream)
            continue;
        const io::StartPhase phase = stream->startPhase();
        if (phase == io::StartPhase::Starting) {
            active = true;
            continue;
        }
        if (phase == io::StartPhase::Refused) {
            refuseStart(p);
            continue;
        }
        if (!state.announced) {
            state.announced = true;
            emit DeviceStarted(p);
            if (state.stream.get() != stream) // a handler already stopped or restarted it
                continue;
        }
        const io::Levels levels = stream->takeLevels();
        const bool done = stream->finished();
        // A loss counts only when the stream has not finished, so a stream that reached its end
        // reports SoundDone.
        const bool lost = !done && stream->deviceLost();
        emit VUMeterValueChange(p, levels.left, levels.right);
        if (state.stream.get() != stream) // a handler already stopped or restarted it
            continue;
        if (!done && !lost) {
            active = true;
            continue;
        }
        // The loss is kept for getLastError(); listeners only see SoundStopped.
        if (lost)
            m_error.set(ErrorCode::DeviceLost, stream->lossReason());
        endPlayback(p);
        // Emitted directly, not queued: the pump runs from the timer, not inside a caller's call.
        emit VUMeterValueChange(p, 0, 0);
        if (lost)
            emit SoundStopped(p);
        else
            emit SoundDone(p);
    }
    // Also catches a stream a handler started during this turn, for example play() called from a
    // SoundDone handler.
    const bool stillActive = std::any_of(m_players.begin(), m_players.end(), [](const auto &p) { return p->stream != nullptr; });
    if (!active && !stillActive)
        m_pump.stop();
}

void PlayerBank::refuseStart(int player)
{
    // The refusal is read before endPlayback destroys the stream.
    m_error.set(ErrorCode::DeviceRefused, m_players[size_t(player)]->stream->refusal());
    endPlayback(player);
    emit VUMeterValueChange(player, 0, 0);
    emit SoundStopped(player);
}

void PlayerBank::queue(std::function<void()> emitter)
{
    // The lambda runs on this object's thread once control returns to its event loop.
    QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

} // namespace orv::audio
