#pragma once
// What the main window's audio half does for its script half: the audio controls'
// start-up, the device lists' click steps, saving a pending take and the progress.
// The audio subsystem fills it in; the studio calls it at the points where its own
// steps hand over.

#include "base/Result.h"
#include "studio/core/SetupRows.h"

#include <QString>

class QObject;
class QWidget;

#include <functional>
#include <optional>

namespace orv::studio {

class ScriptSide;

// The recording format's chosen options, as the setup rows store them.
struct RecordingFormat {
    int frequency = 0;      // opFrequency 0..7
    int sampleFormat = 0;   // opRate 0..4
    int channels = 0;       // opChannel 0 mono, 1 stereo
};

class AudioSide {
public:
    virtual ~AudioSide() = default;

    // The load's audio steps: make the audio half's own controls (record and play
    // buttons, VU meters, the progress, the review label and count, the review panel,
    // the duration boxes, the editor page's script cell, the setup page's device frames,
    // recording format, audio clip cancellation, Cancel and Save, Edit) on the window and its pages, initialise the recorder, player and
    // editor, fill cbxOutputDevices and cbxInputDevices ("[ASIO] " / "[DS] " entries).
    // Ends the program when there is no output device.
    virtual void initialise(ScriptSide &script, QWidget &window) = 0;
    // The same steps in two halves, for a start-up that shows the window before the sound
    // devices are listed: the parts and controls first; `listed` runs on the UI thread once
    // the listing has ended (not when `context` is gone by then), and calls fillDeviceLists,
    // which is false when there is no output device and the program is ending.
    virtual void initialiseBeforeListing(ScriptSide &script, QWidget &window) { initialise(script, window); }
    virtual void whenDevicesListed(QObject &context, std::function<void()> listed) { (void)context; listed(); }
    virtual bool fillDeviceLists() { return true; }
    // Form_Unload, also run as the window ends: stops the outputs and lets go of the window.
    virtual void shutDown() = 0;

    // The setup page's devices and output volume from the stored audio row. Nothing is
    // chosen until the stored entries are found in the lists; returns how many of the
    // four were found (kAllDevicesMatched: all).
    virtual int matchStoredDevices(const AudioSetup &stored) = 0;
    virtual void showStoredAudio(const AudioSetup &stored) = 0;   // the recording format and output volume
    virtual std::optional<RecordingFormat> recordingFormat() const = 0;   // none while a group has no choice
    virtual void showDevicesNeeded() = 0;              // the device lists turn orange
    virtual void showChosenDevices() = 0;              // the players take the chosen output; Panel for an ASIO input

    // The operating mode's options (Record / Review, Auto) and the review settings.
    virtual bool reviewChosen() const = 0;             // opRecordReview(1)
    virtual bool autoRecordChosen() const = 0;         // chAutoRecord
    virtual void selectRecordOption() = 0;             // opRecordReview(0) chosen, as a click on it would
    virtual void showRecorderSettings(const RecorderSetup &stored) = 0;   // sdrAutoDelay, sdrPlayTempo, opAudioClip

    virtual void cbxInputDevices_Click() = 0;          // opens the device, refills cbxInputChannels
    virtual void cbxOutputDevices_Click() = 0;         // switches the players, refills cbxOutputChannels
    virtual void Save_Recording() = 0;
    virtual void Record_Progress() = 0;
    virtual void txbDuration_Click(int index) = 0;     // reads the take's length again
    virtual void opRecordReview_Click(int index) = 0;

    // The current line's take. frmMain reports each line it shows, with the row's
    // TagFile once it is known; the take side owns whether the line is tagged and
    // writes it into the line session before this returns, and shows the line
    // session's Duration.
    virtual void showLine(const QString &fileName, std::optional<bool> taggedInRow) = 0;
    // After the grid shows a line: review mode goes on reviewing it (Play, its place in
    // the count) or, on a line without a take, returns to record mode.
    virtual void lineShown(bool takeExists) = 0;
    // With `byRenaming` the take moves to or from its TAG_ name; refused, the tag stays.
    virtual Status setLineTagged(bool tagged, bool byRenaming) = 0;
    virtual void forgetLineTag() = 0;                  // Untag All emptied every TagFile
    virtual void savePendingTake() = 0;                // a recording waiting for its save, before a move
    virtual void discardPendingTake() = 0;             // a new script replaced the lines
    // Before the current line or the script changes from outside the editor page: the
    // page, when shown, closes, its unsaved edit asked about with `question` first, so
    // that it never holds another line's sound. False when the user stays on the page.
    virtual bool leaveEditor(const QString &question)
    {
        (void)question;
        return true;
    }

    // The audio half's own controls, as the script side's steps change them.
    virtual void placeControls() = 0;                  // for the window's scale
    virtual void showRecordButton() = 0;               // a line is shown: Record shows unless reviewing
    virtual void showPlayButton(bool shown) = 0;       // the current line's take can be played
    virtual void enableEdit(bool enabled) = 0;         // cbEdit: the current line's take can be edited
    virtual void setLineCount(int lines) = 0;          // the progress's maximum
    virtual void addLines(int delta) = 0;              // an alternate was inserted or deleted
    virtual void showProgressFromZero() = 0;           // a new script: "0/lines"
    virtual void alignEditorCell(const QString &alignment) = 0;   // the editor page's script cell, as the grid's
    // While the file name's whole text lies over the meters they hide; the frame that
    // showed comes back after.
    virtual void coverMeters(bool covered) = 0;
};

} // namespace orv::studio
