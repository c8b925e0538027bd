#pragma once
// The recorder control: records from an input device into the sound it holds,
// combines recordings by mode, exports the held sound as WAV and takes sounds
// over from files and from the editor. Every event is a signal delivered on the
// UI thread after the call that caused it has returned.

#include "audio/base/FrameTap.h"
#include "audio/base/PendingSound.h"
#include "audio/base/Sound.h"
#include "audio/controls/ControlStatus.h"
#include "audio/controls/AsioInputDevices.h"
#include "audio/controls/RecorderTake.h"
#include "audio/controls/SampleBlocks.h"
#include "audio/controls/WaveformModel.h"
#include "audio/io/DeviceList.h"
#include "audio/io/LastError.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <map>
#include <future>
#include <memory>
#include <vector>

namespace orv::audio {

class RecordingSession;

class Recorder : public QObject, public SoundSource {
    Q_OBJECT
public:
    explicit Recorder(QObject *parent = nullptr);
    ~Recorder() override;

    // Input devices; a list index is the device index.
    int getInputDeviceCount() const;
    QString getInputDeviceName(int device) const;
    int getInputDeviceType(int device) const; // 1 = JACK, 0 = other
    int openInputDevice(int device);          // 0 = the device can be used
    int getInputChannelCount(int device) const;
    QString getInputChannelName(int device, int channel) const; // "" past the last channel
    int getSelectedInputChannel(int device) const;
    AsioInputDevices &asioInputDevices() { return m_asioInputs; }
    // Asks the audio system for its devices again (a JACK server started later).
    int refreshDevices();

    // Settings the window passes that change nothing here: capture is always PCM,
    // exports are always WAV, and there are no auxiliary options.
    void setAuxOption(int) {}
    void setRecordingFormat(int) {}
    void setExportFormat(int) {}

    // Format of the next recording and of exports.
    void setSampleRate(int hz);
    int sampleRate() const { return m_sampleRate; }
    void setChannels(int channels);
    int channels() const { return m_channels; }
    void setSampleFormat(int index); // 0 = 8, 1 = 16, 2 = 24, 3 = 32 bit, 4 = 32-bit float
    int sampleFormat() const { return m_sampleFormat; }

    // 0 new, 1 append, 3 insert, 4 overwrite; positions in ms into the held sound.
    void setRecordingMode(int mode);
    int recordingMode() const { return int(m_mode); }
    void setInsertPosition(qint64 ms) { m_insertMs = ms; }
    void setOverwritePosition(qint64 ms) { m_overwriteMs = ms; }

    // 0 = started: the device is opened and started on the audio thread, and
    // RecordingStarted or, when the device refuses, RecordingStartFailed follows.
    // Mono records `channel`; stereo `channel` and the next (the same channel twice
    // when it is the last).
    int startRecordingFromDevice(int device, int channel);
    // 0 = started; records the JACK channels firstChannel onwards.
    int startRecordingFromAsioDevice(int device, int firstChannel, int channelCount);
    int pauseRecording();
    int resumeRecording();
    // Ends the recording: RecordingDuration(total), RecordingStopped(1), and once its
    // samples are together in the held sound, RecordingFinalizationDone.
    int stopRecording();
    bool isRecording() const;
    // The running recording's frames go to `tap` too, from the next collected on.
    void tapRecording(std::shared_ptr<FrameTap> tap);
    bool isPaused() const;

    // Why the last recording ended by itself before its Stop (its device was lost, or the
    // computer had no memory left for more of it), and
    // how much it held then; empty after a recording that ended at a Stop.
    const QString &cutShortReason() const { return m_cutShort; }
    qint64 cutShortAtMs() const { return m_cutShortAtMs; }

    int getLastError() const { return m_error.code(); }
    QString lastError() const { return m_error.reason(); }
    static QString formatTime(qint64 ms);

    // The held sound.
    qint64 getDuration() const;
    // Writes the held sound as WAV (rate 0 / channels 0 = its own) before returning;
    // a running recording is stopped and finalised first. 0 = written. SoundExportDone
    // follows either way, with 1 when written; a failed export leaves any earlier file.
    int exportToFile(int sampleRate, int channels, const QString &path);
    void prepareForLoad();
    int loadSoundFromFile(const QString &path);
    int loadSoundFromEditor(const SoundSource &editor);
    // Waits for a take still being put together after its Stop.
    SoundPtr currentSound() const override { return m_sound.get(); }
    // The held sound as it is: a take's length at once, its samples once together.
    PendingSound heldSound() const { return m_sound; }

    // The recorder's off-screen analyzer; its analysis runs on a worker, which waits
    // there for a take still being put together, and ends with WaveAnalysisDone.
    WaveformModel &waveformAnalyzer() { return m_analyzer; }

    // For tests: while held, a take's worker waits before it puts the take together.
    static void holdAssemblies(bool held);

signals:
    void VUMeterValueChange(int left, int right);
    void RecordingStopped(int result);
    void RecordingFinalizationDone();
    void RecordingDuration(qint64 ms);
    void SoundExportDone(int result);
    void WaveAnalysisStart();
    void WaveAnalysisPerc(int percent);
    void WaveAnalysisDone();
    // The device runs: what it captures from now on is recorded.
    void RecordingStarted();
    // The device refused a started recording; it has ended without any other event
    // and getLastError() says why.
    void RecordingStartFailed();
    // A device stream was lost while nothing recorded (a loss during a recording ends it
    // instead, see cutShortReason()): the reason says what happened and what to do.
    void DeviceLost(const QString &reason);

private:
    // What the int-returning members above report through getLastError().
    ControlStatus probeInputDevice(int device);
    ControlStatus refreshDeviceList();
    ControlStatus recordFromChannel(int device, int channel);
    ControlStatus recordFromJackChannels(int device, int firstChannel, int channelCount);
    ControlStatus beginSession(int device, std::vector<int> pick);
    ControlStatus setSessionPaused(bool paused);
    ControlStatus endRecording();
    // Writes the held sound and queues SoundExportDone.
    ControlStatus exportHeldSound(int sampleRate, int channels, const QString &path);
    ControlStatus writeHeldSound(int sampleRate, int channels, const QString &path);
    ControlStatus takeSoundFromFile(const QString &path);
    ControlStatus takeSoundFrom(const SoundSource &editor);
    void pump();
    // Tells of device streams lost while nothing records.
    void watchLosses();
    void refuseStart();
    // Ends the running recording, queues the closing events and merges it into the
    // held sound on a worker. deviceFailed: it ended by itself (its device was lost or
    // memory ran out), cut short.
    void finishRecording(bool deviceFailed);
    qint64 projectedDurationMs() const;
    // Makes the recorded take, joined to the held sound as its mode says, the held
    // sound at once, its samples to follow from the task returned (run on a worker),
    // which then queues RecordingFinalizationDone.
    std::packaged_task<SoundPtr()> assemble(RecordingSession &session, SampleBlocks recorded);
    // A sound at hand becomes the held sound.
    void takeOver(SoundPtr sound);
    void analyze();
    void queue(std::function<void()> emitter);

    io::DeviceList m_inputs{io::Direction::Input};
    AsioInputDevices m_asioInputs{m_inputs};
    WaveformModel m_analyzer;
    io::LastError m_error;
    PendingSound m_sound;
    // Takes being put together; each is waited for before the recorder goes.
    std::vector<std::shared_future<SoundPtr>> m_assembling;
    int m_assembly = 0; // which take the worker last started on
    int m_analysisGeneration = 0; // which analysis may set the peaks
    QThreadPool m_analysis;
    std::unique_ptr<RecordingSession> m_session;
    QTimer m_pump;
    QTimer m_lossWatch;
    int m_lossesSeen = 0;
    QString m_cutShort;
    qint64 m_cutShortAtMs = 0;
    int m_pumpTicks = 0;
    std::map<int, int> m_selectedChannel;
    int m_sampleRate = 44100;
    int m_channels = 1;
    int m_sampleFormat = 1;
    RecordingMode m_mode = RecordingMode::New;
    qint64 m_insertMs = 0;
    qint64 m_overwriteMs = 0;
};

} // namespace orv::audio
