#pragma once
// The few steps the main window's script half asks of its audio half: its start-up and
// end, the setup rows' audio part and the devices, and the start of a script. All else
// the audio half draws from the line session: the line the script half's cursor
// publishes, the text alignment the grid applied, the takes changed on disk; and it
// guards each move there (session/core/LineGuard.h). The audio subsystem fills it in.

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
    // A script starts (the load's, an import's): record mode chosen, its step run even
    // when it already was.
    virtual void startScript() = 0;
};

} // namespace orv::studio
