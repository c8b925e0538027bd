#pragma once
// The main window's built-in wave editor page: it opens the current line's take in
// the sound editor (or hands it to an outside editor), follows the editor's events,
// runs the edit commands and the transport on player 1, keeps the page's script
// cell, and saves the edited take through the take recorder's save. It builds its
// controls inside frmMain's frEditor frame; the recorder page makes it once the
// devices are listed and hands it what the recorder and the players report.

#include "recorder/ui/PageTools.h"
#include "session/core/LineSession.h"
#include "recorder/core/EditorSession.h"
#include "studio/core/WindowCaption.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <string>
#include <string_view>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

namespace orv::studio {
class ScriptSide;
}

namespace orv::take {
class TakeSession;
}

namespace orv::audio {

struct AudioControls;

class MeterPanel;
class OperatingModes;
class PlayerBank;
class Recorder;
class SoundEditor;
class TakeRecorder;
class WaveformView;

class EditorPage : public QObject {
    Q_OBJECT
public:
    EditorPage(const AudioControls &controls, studio::ScriptSide &script, session::LineSession &line,
               take::TakeSession &session, SoundEditor &editor, Recorder &recorder, PlayerBank &players,
               TakeRecorder &takes, OperatingModes &modes, MeterPanel &meters, PageTools tools);
    ~EditorPage() override;

    bool shown() const;
    bool hasUnsavedEdit() const;

    // Public procedures of the main window.
    void cbEdit_Click();
    void Custom_WAV_Editor();
    void cbEditorSave_Click();
    void cbEditorClose_Click();
    // Closes the page when shown, after asking about an unsaved edit; false: cancelled.
    bool leave(const QString &question);
    void cbEditorSaveClose_Click();
    void frEditor_Edited(bool edited);   // an edit of the sound or the script cell is not saved yet
    void Buttons_frEditor(std::string_view pattern);
    // The page's control a button pattern names; none when the page has no control of that name.
    QWidget *patternControl(const std::string &name) const;

    // What the recorder page's steps hand over while this page is shown.
    void setRecordingMode();                  // the recording-mode options at a start
    void recordingStarted();
    void playerStarted();                     // player 1 started
    void playerPosition(qint64 lineMs, const QString &text);
    void playerReleased(int player);          // any stop or end of a sound
    void playbackEnded();                     // ... while this page is shown
    void recordingStopped();

signals:
    void durationClicked(int cell);           // a duration box of the grid was clicked
    void applyBatchClicked();                 // cbApplyBP: the batch window, its result back here

protected:
    // A click on a duration box of the grid reads an outside edit's length again.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void buildTransport(QWidget *frame);
    void buildEditCommands(QWidget *frame);
    void buildScriptCell();
    void wire();
    void wireEditorEvents();
    void wireCommands();

    // Opening, saving and closing.
    bool loadTakeForEditing();
    void placeRecordButtonsOnPage();
    void showFromItsTop();

    // Editor events.
    void showStatus(const QString &text);
    void showProgress(const QString &text, int percent);
    void EDT_SoundLoadingStarted();
    void EDT_SoundLoadingDone(int result);
    void tmrEDTSoundLoadingDone_Timer();
    void EDT_WaveAnalysisStart();
    void EDT_WaveAnalysisDone();
    void tmrEDTWaveAnalysisDone_Timer();
    void EDT_WaveAnalyzerSelectionChange(int available, qint64 begin, qint64 end);
    void EDT_SoundEditStarted();
    void EDT_SoundEditDone(int operation, int result);
    void tmrEDTSoundEditDone_Timer();

    // Transport.
    void playFrom(const QString &mode);
    void cbEditorPausePlay_Click();
    void cbEditorResumePlay_Click();
    void txbJump_Change();

    // Edit commands.
    void cbCopy_Click();
    void cbCut_Click();
    void cbInsertLocation_Click();
    void cbDeleteSelection_Click();
    void cbFlattenSelection_Click();
    void cbCroptoSelection_Click();
    void cbInsertSilence_Click();
    void cbUndo_Click();
    void cbSelectAll_Click();
    void sdrWaveAmp_Scroll();
    void startEditDone() { m_tmrEDTSoundEditDone.start(); }

    // Script cell.
    void cbEditorComments_Click();
    void txbContent_Change();
    void txbComments_Change();
    void step(bool forward);
    void copyCurrentCell();

    // Yes, No or Cancel to "Edit Not Saved!"; true unless cancelled.
    bool offerSave(const QString &question);
    // The save controls show the session's unsaved edit.
    void showEdited(bool edited);

    const AudioControls &ui;
    studio::ScriptSide &m_script;
    session::LineSession &m_line;
    take::TakeSession &m_session;
    SoundEditor &m_edt;
    Recorder &m_asr;
    PlayerBank &m_djs;
    TakeRecorder &m_takes;
    OperatingModes &m_modes;
    MeterPanel &m_meters;
    PageTools m_tools;

    WaveformView *m_waveform = nullptr;
    QLabel *lbStatus = nullptr;
    QProgressBar *pbStatus = nullptr;
    QLabel *LabelSelectionBegin = nullptr;
    QLabel *LabelSelectionEnd = nullptr;
    QLabel *LabelSelectionDuration = nullptr;
    QRadioButton *opNew = nullptr;
    QRadioButton *opAppend = nullptr;
    QRadioButton *opInsert = nullptr;
    QRadioButton *opOverwrite = nullptr;
    QGroupBox *frRecording = nullptr;
    QGroupBox *frPlayback = nullptr;
    QGroupBox *frEditorNavigation = nullptr;
    QGroupBox *frEdit = nullptr;
    QGroupBox *frAction = nullptr;
    QGroupBox *frClose = nullptr;
    QPushButton *cbEditorStartPlay = nullptr;
    QPushButton *cbEditorLocationPlay = nullptr;
    QPushButton *cbEditorSelectionPlay = nullptr;
    QPushButton *cbEditorPausePlay = nullptr;
    QPushButton *cbEditorResumePlay = nullptr;
    QPushButton *cbEditorStopPlay = nullptr;
    QPushButton *cbFastRewind = nullptr;
    QPushButton *cbFastForward = nullptr;
    QLineEdit *txbJump = nullptr;
    QLineEdit *txbEditorPosition = nullptr;
    QPushButton *cbCopy = nullptr;
    QPushButton *cbCut = nullptr;
    QPushButton *cbInsertLocation = nullptr;
    QPushButton *cbDeleteSelection = nullptr;
    QPushButton *cbFlattenSelection = nullptr;
    QPushButton *cbCroptoSelection = nullptr;
    QPushButton *cbInsertSilence = nullptr;
    QLineEdit *txbInsertSilence = nullptr;
    QPushButton *cbApplyBP = nullptr;
    QPushButton *cbUndo = nullptr;
    QPushButton *cbSelectAll = nullptr;
    QPushButton *cbZoomIn = nullptr;
    QPushButton *cbZoomOut = nullptr;
    QPushButton *cbZoomFull = nullptr;
    QPushButton *cbZoomSelection = nullptr;
    QSlider *sdrWaveAmp = nullptr;
    QPushButton *cbEditorSave = nullptr;
    QPushButton *cbEditorClose = nullptr;
    QPushButton *cbEditorSaveClose = nullptr;
    QCheckBox *chEditorTAGOnly = nullptr;
    QPushButton *cbEditorPrevious = nullptr;
    QPushButton *cbEditorNext = nullptr;
    QPushButton *cbEditorComments = nullptr;

    take::EditorSession m_edits;
    QTimer m_tmrEDTSoundLoadingDone;
    QTimer m_tmrEDTWaveAnalysisDone;
    QTimer m_tmrEDTSoundEditDone;

    QString m_stgPlayMode;
    bool m_blLocationAvailable = false;
    bool m_blSelectionAvailable = false;
    qint64 m_nSelectionBegin = 0;
    bool m_blContentEdited = false;
    bool m_blCommentsEdited = false;
    bool m_blEditorCommentsOpen = false;
    bool m_blAllSelected = false;        // cbSelectAll deselects on its next click
    int m_nWaveAmplitude = 0;
    // Why the take of a step could not be loaded; empty once a take is loaded.
    QString m_takeNotLoaded;
};

// "250abc" gives 250, "2.5" 2 and "3.5" 4 (a half goes to the even number), "" 0.
qint64 leadingWholeNumber(const QString &text);

} // namespace orv::audio
