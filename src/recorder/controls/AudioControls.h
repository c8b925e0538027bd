#pragma once
// The controls the audio half drives. It makes its own on the window and its pages
// (record and transport buttons, meter frames, the progress, the review label and
// count, Re-Record Previous, the play position with its label, the review panel, the
// duration boxes, the editor page's script cell, the setup page's device frames,
// recording format, audio clip cancellation, Cancel and Save, the recorder page's Edit)
// and binds them once by objectName; the script half hands over, by pointer, the controls
// the button patterns switch on its recorder page and the setup page's Browse, which
// picks the outside editor. The audio half holds this view instead of the window's members.

#include "session/core/Page.h"
#include "studio/ui/AudioSide.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QString;
class QWidget;

namespace orv::widgets {
class RichCell;
}

namespace orv::studio {
struct ScriptControls;
struct AudioSetup;
struct RecorderSetup;
}

namespace orv::audio {

struct AudioControls {
    // Makes the audio half's own controls on the window and the script side's pages,
    // places them for the window's scale (Setup_Recorder F9 / 100), then binds every
    // control as find does.
    static AudioControls build(QWidget &window, const studio::ScriptControls &script, double scale);
    // Binds every own control by its name; a control the window lacks ends the program.
    static AudioControls find(QWidget &window);
    // Takes the script half's controls it drives; one the script half lacks ends the program.
    void takeScriptControls(const studio::ScriptControls &script);
    // The script half's frame of a page.
    QWidget &pageFrame(session::Page page) const;
    // The controls the button patterns name, by name.
    QWidget *patternControl(const std::string &name) const;
    // Places the own controls for the window's scale (nothing before build).
    void place() const;

    // What the script side asks of the own controls.
    void showRecord() const;                     // a line is shown: Record shows unless reviewing
    void showPlay(bool shown) const;             // the current line's take can be played
    // A line is shown: Record unless reviewing; Play and Edit only for a take outside the
    // automatic and review modes, Play only while the recorder page (or no editor) shows.
    void showLineButtons(bool takeExists, bool recorderPageFront) const;
    void setLineCount(int lines) const;          // the progress over the script's lines
    void showDuration(const QString &duration) const;   // the current line's stored Duration
    void alignEditorCell(const QString &alignment) const;   // the cells' text alignment (cbxTextAlignment)
    void showEditorLine(const QString &fileName) const;     // the closed editor page's cell: the line, no text
    double scale = 1.0;   // the window scale every placement of the audio half follows

    // The operating mode's options.
    bool reviewChosen() const;                   // opRecordReview(1)
    bool autoRecordChosen() const;               // chAutoRecord
    void selectRecordOption() const;             // opRecordReview(0)
    // The stored auto delay, tempo and audio clip cancellation.
    void showRecorderSettings(const studio::RecorderSetup &stored) const;

    // The setup page's devices as the load shows them. Nothing is chosen until the
    // stored entries are found; choosing a device runs its click step (`inputChosen`,
    // `outputChosen`), which refills its channels before they are matched. Returns how
    // many of the four stored texts were found.
    int matchStoredDevices(const studio::AudioSetup &stored, const std::function<void()> &inputChosen,
                           const std::function<void()> &outputChosen) const;
    // The stored recording format, output volume and its initial choice.
    void showStoredAudio(const studio::AudioSetup &stored) const;
    std::optional<studio::RecordingFormat> recordingFormat() const;   // none while a group has no choice
    void showDevicesNeeded() const;              // the four lists turn orange
    void showInputPanel() const;                 // the Panel button, for an ASIO input only

    // Record and transport buttons, meters.
    QPushButton *cbStartRecord = nullptr;
    QPushButton *cbPauseRecord = nullptr;
    QPushButton *cbResumeRecord = nullptr;
    QPushButton *cbStopRecord = nullptr;
    QPushButton *cbRecorderStartPlay = nullptr;
    QPushButton *cbRecorderPausePlay = nullptr;
    QPushButton *cbRecorderResumePlay = nullptr;
    QPushButton *cbRecorderStopPlay = nullptr;
    QFrame *frVUMeterRecorder = nullptr;
    QFrame *frVUMeterPlayer = nullptr;
    QLineEdit *txbFileNameExtended = nullptr;   // the script half's: the meters hide while it shows

    // The script half's controls on the recorder page that the patterns switch.
    QPushButton *cbPrevious = nullptr;
    QPushButton *cbNext = nullptr;
    QGroupBox *frCurrentFile = nullptr;
    QPushButton *cbOpenComments = nullptr;
    QPushButton *cbInsertAlternate = nullptr;

    // Review panel.
    QGroupBox *frRecordReview = nullptr;
    std::array<QRadioButton *, 2> opRecordReview{};
    QCheckBox *chAutoRecord = nullptr;
    QPushButton *cbAutoReRecord = nullptr;
    QGroupBox *frAutoPlayDelay = nullptr;
    QSlider *sdrAutoDelay = nullptr;
    QSlider *sdrPlayTempo = nullptr;
    QLabel *lbAutoDelay = nullptr;
    QLabel *lbPlayTempo = nullptr;

    // Progress, duration and position.
    QProgressBar *pbRecordProgress = nullptr;
    QLineEdit *txbRecordProgress = nullptr;
    QLineEdit *txbReviewProgress = nullptr;
    QLabel *lbFileReviewed = nullptr;
    QLabel *lbRecorderDuration = nullptr;
    std::array<QLineEdit *, 7> txbDurations{};  // the grid's duration boxes, by cell
    QLineEdit *txbDuration = nullptr;           // the current line's (txbDuration_3)
    QLineEdit *txbRecPosition = nullptr;
    QLabel *lbPlayerLocation = nullptr;

    // The setup page's devices, recording format and output volume, and its Save and Cancel.
    QComboBox *cbxInputDevices = nullptr;
    QComboBox *cbxInputChannels = nullptr;
    QComboBox *cbxOutputDevices = nullptr;
    QComboBox *cbxOutputChannels = nullptr;
    QPushButton *cbInputControlPanel = nullptr;
    QSlider *sdrOutputVolume = nullptr;
    std::array<QRadioButton *, 2> opInitialOutputVolume{};
    QLineEdit *txbInitialOutputVolume = nullptr;
    QLabel *lbOutputVolume = nullptr;
    QLabel *lbOutputChannels = nullptr;
    QLabel *lbInitialOutputVolume = nullptr;
    std::array<QRadioButton *, 8> opFrequency{};
    std::array<QRadioButton *, 5> opRate{};
    std::array<QRadioButton *, 2> opChannel{};
    std::array<QRadioButton *, 2> opAudioClip{};
    QPushButton *cbSaveSetupData = nullptr;
    QPushButton *cbCancelSetupData = nullptr;

    // The editor page's script cell and the buttons that open the editor.
    widgets::RichCell *txbEditorContent = nullptr;    // txbContent_7
    widgets::RichCell *txbEditorComments = nullptr;   // txbComments_7
    QLineEdit *txbEditorFileName = nullptr;          // txbFileName_7
    QLineEdit *txbEditorDuration = nullptr;          // txbDuration_7
    QPushButton *cbEdit = nullptr;
    QWidget *frRecorder = nullptr;     // the script half's pages
    QWidget *frSetup = nullptr;
    QWidget *frEditor = nullptr;
};

} // namespace orv::audio
