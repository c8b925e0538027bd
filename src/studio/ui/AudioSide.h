#pragma once
// The few steps the main window's script half asks of its audio half: its start-up and
// end, the setup rows' audio part and the devices, and the steps around a move (a
// waiting recording saved, an outside edit read again, the editor left). What both
// halves show of the current line they draw from the line session, which the script
// half's cursor publishes. The audio subsystem fills it in.

#include "base/Result.h"
#include "studio/core/SetupRows.h"

#include <QString>

class QObject;
class QWidget;

#include <functional>
#include <optional>

namespace orv::studio {

class ScriptSide;
struct ScriptControls;

// The recording format's chosen options, as the setup rows store them.
struct RecordingFormat {
    int frequency = 0;      // opFrequency 0..7
    int sampleFormat = 0;   // opRate 0..4
    int channels = 0;       // opChannel 0 mono, 1 stereo
};

class AudioSide {
public:
    virtual ~AudioSide() = default;

    // The load's audio steps: make the audio half's own controls on the window and the
    // script half's pages (record and play buttons, VU meters, the progress, the review
    // panel, the duration boxes, the editor page's script cell, the setup page's device
    // frames, recording format, audio clip cancellation, Cancel and Save, Edit),
    // initialise the recorder, players and editor, and fill the device lists ("[ASIO] " /
    // "[DS] " entries). Without `listed` the devices are listed now; with it the window
    // shows first and `listed` runs on the UI thread once the lists are filled and the
    // stored devices looked for in them (not when the window is gone by then). Ends the program when there is no output device.
    virtual void initialise(ScriptSide &script, const ScriptControls &controls, QWidget &window,
                            std::function<void(int devicesFound)> listed) = 0;
    // Form_Unload, also run as the window ends: stops the outputs and lets go of the window.
    virtual void shutDown() = 0;

    // The setup rows' audio part: the devices, the recording format, output volume and the
    // recorder's settings. The stored devices are chosen once they are found in the lists:
    // how many of the four were found, or none while the lists are still being filled (the
    // count then goes to initialise's `listed`).
    virtual std::optional<int> showStoredSetup(const AudioSetup &audio, const RecorderSetup &recorder) = 0;
    virtual std::optional<RecordingFormat> recordingFormat() const = 0;   // none while a group has no choice
    // Once the script is loaded and the devices are listed: the device lists turn orange
    // when a stored device was not found, the players take the chosen output, Panel shows
    // for an ASIO input.
    virtual void showDeviceState(bool devicesNeeded) = 0;
    // The cells' text alignment (cbxTextAlignment) for the editor page's script cell,
    // as the grid takes it.
    virtual void alignText(const QString &alignment) = 0;
    // A script starts: record mode chosen, its step run even when it already was.
    virtual void startScript() = 0;
    virtual void showRecordProgress() = 0;             // the takes in the project folder counted again

    // Around a move.
    virtual void savePendingTake() = 0;                // a recording waiting for its save, before a move
    virtual void rereadOutsideEdit() = 0;              // a take an outside editor had: its length read again
    // Before the current line or the script changes from outside the editor page: the
    // page, when shown, closes, its unsaved edit asked about with `question` first, so
    // that it never holds another line's sound. False when the user stays on the page.
    virtual bool leaveEditor(const QString &question) = 0;
    // While the file name's whole text lies over the meters they hide; the frame that
    // showed comes back after.
    virtual void coverMeters(bool covered) = 0;
};

} // namespace orv::studio
