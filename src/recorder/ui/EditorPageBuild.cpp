// The editor page's controls, made inside frmMain's frEditor frame, and their wiring.
#include "recorder/ui/EditorPage.h"

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "recorder/controls/PatternTargets.h"
#include "audio/controls/SoundEditor.h"
#include "audio/ui/WaveformView.h"
#include "widgets/Controls.h"
#include "widgets/OptionGroups.h"
#include "widgets/Pixels.h"
#include "recorder/controls/AudioControls.h"
#include "widgets/RichCell.h"
#include "studio/ui/ScriptSide.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace orv::audio {

using widgets::makeControl;
using widgets::twipsRect;

namespace {

// Makes a push button under parent with the given object name and caption, then sets its tooltip
// and its rectangle in the parent; callers pass an empty QString where a button has no tip.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip,
                    const QRect &place)
{
    auto *made = makeControl<QPushButton>(parent, QString::fromLatin1(name), caption);
    made->setToolTip(tip);
    made->setGeometry(place);
    return made;
}

// Makes a titled group box at the given place; frClose, frAction and frEditorNavigation pass an
// empty title, so they are drawn as plain boxes with no caption.
QGroupBox *frame(QWidget *parent, const char *name, const QString &title, const QRect &place)
{
    auto *made = makeControl<QGroupBox>(parent, QString::fromLatin1(name), title);
    made->setGeometry(place);
    return made;
}

// A step that follows an editor event runs on the next turn of the event loop, once
// the event's handler has returned; it waits for nothing else.
void oneShot(QTimer &timer)
{
    // An interval of zero with single shot means each start() queues one timeout for the next turn
    // of the event loop. Because QTimer::start on a running timer restarts it, several starts
    // before that turn still give a single run of the step.
    timer.setInterval(0);
    timer.setSingleShot(true);
}

} // namespace

EditorPage::EditorPage(const AudioControls &controls, studio::ScriptSide &script, session::LineSession &line,
                       take::TakeSession &session, SoundEditor &editor, Recorder &recorder, PlayerBank &players,
                       TakeRecorder &takes, OperatingModes &modes, MeterPanel &meters, PageTools tools)
    : ui(controls), m_script(script), m_line(line), m_session(session), m_edt(editor), m_asr(recorder),
      m_djs(players), m_takes(takes), m_modes(modes), m_meters(meters), m_tools(tools)
{
    // The three follow-up timers are made one-shot first, so every later start from an editor
    // event runs its step once, after the event's handler has returned.
    oneShot(m_tmrEDTSoundLoadingDone);
    oneShot(m_tmrEDTWaveAnalysisDone);
    oneShot(m_tmrEDTSoundEditDone);
    // build has to run before wire, because wire connects to the control pointers that build fills
    // in; in the other order every connect would get a null sender.
    build();
    wire();
}

EditorPage::~EditorPage() = default;

void EditorPage::build()
{
    // Every control made here is a child of the shared editor frame from AudioControls, so the
    // controls show and hide with that page.
    QWidget *page = &ui.pageFrame(session::Page::Editor);
    // The waveform view draws from the sound editor's own waveform analyzer and takes the object
    // name "EDT".
    m_waveform = new WaveformView(m_edt.waveformAnalyzer(), page);
    m_waveform->setObjectName(QStringLiteral("EDT"));
    m_waveform->setGeometry(twipsRect(1500, 120, 9200, 4200));
    sdrWaveAmp = makeControl<QSlider>(page, QStringLiteral("sdrWaveAmp"));
    sdrWaveAmp->setOrientation(Qt::Vertical);
    // Amplitude slider runs from 50 to 500 and starts at 450, near its upper end.
    sdrWaveAmp->setRange(50, 500);
    sdrWaveAmp->setValue(450);
    sdrWaveAmp->setGeometry(twipsRect(10800, 120, 300, 4200));
    lbStatus = makeControl<QLabel>(page, QStringLiteral("lbStatus"), QStringLiteral("Status: Idle"));
    lbStatus->setGeometry(twipsRect(1500, 4380, 3855, 255));
    // Auto-fill makes the label paint its palette background, so a background colour set on it
    // later is visible behind the status text.
    lbStatus->setAutoFillBackground(true);
    pbStatus = makeControl<QProgressBar>(page, QStringLiteral("pbStatus"));
    pbStatus->setGeometry(twipsRect(5400, 4380, 3000, 255));
    // The progress bar starts hidden; only the status text shows at first.
    pbStatus->hide();

    auto *selection = frame(page, "frSelection", QStringLiteral("Selection"), twipsRect(11200, 120, 2400, 1500));
    const char *labels[] = {"LabelSelectionBegin", "LabelSelectionEnd", "LabelSelectionDuration"};
    const char *captions[] = {"Begin", "End", "Duration"};
    // The targets array holds the addresses of the three member pointers, so a single loop can
    // create and store all three value labels.
    QLabel **targets[] = {&LabelSelectionBegin, &LabelSelectionEnd, &LabelSelectionDuration};
    // Each row has a caption label and a value label starting at "00:00.000". Rows are 360 twips
    // apart, so row 2 gets a top of 300 + 2 * 360 = 1020.
    for (int row = 0; row < 3; ++row) {
        makeControl<QLabel>(selection, QString::fromLatin1(captions[row]), QString::fromLatin1(captions[row]))
            ->setGeometry(twipsRect(100, 300 + row * 360, 900, 300));
        *targets[row] = makeControl<QLabel>(selection, QString::fromLatin1(labels[row]), QStringLiteral("00:00.000"));
        (*targets[row])->setGeometry(twipsRect(1050, 300 + row * 360, 1250, 300));
    }

    // The four options share this group box as their parent, so Qt's auto-exclusive radio buttons
    // let at most one of them be checked. None is checked at construction.
    auto *recording = frRecording = frame(page, "frRecording", QStringLiteral("Recording"), twipsRect(60, 4800, 4800, 1500));
    opNew = makeControl<QRadioButton>(recording, QStringLiteral("opNew"),
                                      QStringLiteral("Delete existing recording and start a new one "));
    opAppend = makeControl<QRadioButton>(recording, QStringLiteral("opAppend"),
                                         QStringLiteral("Append new recording to end of existing one"));
    opInsert = makeControl<QRadioButton>(recording, QStringLiteral("opInsert"),
                                         QStringLiteral("Insert new recording at selection"));
    opOverwrite = makeControl<QRadioButton>(recording, QStringLiteral("opOverwrite"),
                                            QStringLiteral("Overwrite previous recording starting at selection"));
    // row advances once per option, which gives tops of 240, 540, 840 and 1140 twips inside the
    // frame.
    int row = 0;
    for (QRadioButton *option : {opNew, opAppend, opInsert, opOverwrite})
        option->setGeometry(twipsRect(120, 240 + 300 * row++, 4600, 280));

    // frPlayback is assigned inside the call's argument, so the member is already set when
    // buildTransport fills it with its buttons.
    buildTransport(frPlayback = frame(page, "frPlayback", QStringLiteral("Playback"), twipsRect(4950, 4800, 6000, 1500)));
    // buildEditCommands is given the page itself, not a frame, because it makes two frames of its
    // own: frEdit and frAction.
    buildEditCommands(page);
    buildScriptCell();

    auto *close = frClose = frame(page, "frClose", QString(), twipsRect(11200, 8300, 2400, 1500));
    cbEditorSave = button(close, "cbEditorSave", QStringLiteral("Save"), QStringLiteral("Save Changes"),
                          twipsRect(100, 150, 1100, 400));
    cbEditorClose = button(close, "cbEditorClose", QStringLiteral("Close"), QStringLiteral("Exit Without Saving"),
                           twipsRect(1250, 150, 1100, 400));
    cbEditorSaveClose = button(close, "cbEditorSaveClose", QStringLiteral("Save + Close"),
                               QStringLiteral("Save Changes Then Exit"), twipsRect(100, 650, 2250, 400));
    // The TAG-only box is unchecked at construction; nothing in this file reads it.
    chEditorTAGOnly = makeControl<QCheckBox>(close, QStringLiteral("chEditorTAGOnly"), QStringLiteral("TAG only"));
    chEditorTAGOnly->setGeometry(twipsRect(100, 1100, 2250, 300));
}

void EditorPage::buildTransport(QWidget *playback)
{
    const QString none;
    cbEditorStartPlay = button(playback, "cbEditorStartPlay", QStringLiteral("Play"),
                               QStringLiteral("Play From Start"), twipsRect(100, 250, 800, 500));
    cbEditorLocationPlay = button(playback, "cbEditorLocationPlay", QStringLiteral("Loc."),
                                  QStringLiteral("Play From Cursor Location"), twipsRect(950, 250, 800, 500));
    cbEditorSelectionPlay = button(playback, "cbEditorSelectionPlay", QStringLiteral("Sel."),
                                   QStringLiteral("Play Selection"), twipsRect(1800, 250, 800, 500));
    // Pause and resume take the same rectangle, so whichever of the two is shown fills that spot.
    cbEditorPausePlay = button(playback, "cbEditorPausePlay", QStringLiteral("Pause"), QStringLiteral("Pause Play"),
                               twipsRect(2650, 250, 800, 500));
    cbEditorResumePlay = button(playback, "cbEditorResumePlay", QStringLiteral("Resume"),
                                QStringLiteral("Resume Play"), twipsRect(2650, 250, 800, 500));
    cbEditorStopPlay = button(playback, "cbEditorStopPlay", QStringLiteral("Stop"), QStringLiteral("Stop Play"),
                              twipsRect(3500, 250, 800, 500));
    cbFastRewind = button(playback, "cbFastRewind", QStringLiteral("<<"), QStringLiteral("Fast Reward "),
                          twipsRect(100, 850, 800, 500));
    cbFastForward = button(playback, "cbFastForward", QStringLiteral(">>"), QStringLiteral("Fast Forward"),
                           twipsRect(950, 850, 800, 500));
    makeControl<QLabel>(playback, QStringLiteral("lbJump"), QStringLiteral("Jump (ms)"))
        ->setGeometry(twipsRect(1800, 900, 900, 300));
    // The jump box starts at 500, read as milliseconds according to its label. Its textChanged
    // signal is wired to txbJump_Change in wire().
    txbJump = makeControl<QLineEdit>(playback, QStringLiteral("txbJump"), QStringLiteral("500"));
    txbJump->setGeometry(twipsRect(2700, 880, 700, 320));
    txbEditorPosition = makeControl<QLineEdit>(playback, QStringLiteral("txbEditorPosition"),
                                               QStringLiteral("00:00.000"));
    txbEditorPosition->setGeometry(twipsRect(4400, 250, 1500, 320));
    // Read-only, so the position box only displays a position and cannot be typed into.
    txbEditorPosition->setReadOnly(true);
    // Pause, resume and stop start hidden. At first the three play buttons and the two seek
    // buttons are the only transport buttons visible.
    for (QPushButton *hidden : {cbEditorPausePlay, cbEditorResumePlay, cbEditorStopPlay})
        hidden->hide();
}

void EditorPage::buildEditCommands(QWidget *page)
{
    // The strip left of it holds the record buttons and the VU meter, which the page places there.
    auto *edit = frEdit = frame(page, "frEdit", QStringLiteral("Edit"), twipsRect(3000, 6400, 7000, 1800));
    // A grid of 1700-twip columns and 480-twip lines. For example, at(2, 1) is x = 100 + 2 * 1700
    // = 3500, y = 250 + 480 = 730. The fourth column ends at 100 + 3 * 1700 + 1650 = 6850, which
    // is inside the 7000-wide frame.
    const auto at = [](int column, int line) { return twipsRect(100 + column * 1700, 250 + line * 480, 1650, 420); };
    cbCopy = button(edit, "cbCopy", QStringLiteral("Copy"), QString(), at(0, 0));
    cbCut = button(edit, "cbCut", QStringLiteral("Cut"), QString(), at(1, 0));
    cbInsertLocation = button(edit, "cbInsertLocation", QStringLiteral("Insert at Location"),
                              QStringLiteral("Insert Clipboard At Cursor Location"), at(2, 0));
    cbUndo = button(edit, "cbUndo", QStringLiteral("Undo"), QStringLiteral("Undo Last Edit"), at(3, 0));
    cbDeleteSelection = button(edit, "cbDeleteSelection", QStringLiteral("Delete Selection"),
                               QStringLiteral("Delete Selection From File"), at(0, 1));
    cbFlattenSelection = button(edit, "cbFlattenSelection", QStringLiteral("Flatten Selection"),
                                QStringLiteral("Bring Selection Level to Zero"), at(1, 1));
    cbCroptoSelection = button(edit, "cbCroptoSelection", QStringLiteral("Crop to Selection"),
                               QStringLiteral("Crop File To Selection"), at(2, 1));
    cbApplyBP = button(edit, "cbApplyBP", QStringLiteral("Apply Batch Process"), QString(), at(3, 1));
    // The button and the text box share one tooltip, so both tell the user that the length is
    // given in milliseconds.
    const QString silenceTip = QStringLiteral("Insert Silence At Cursor Location (ms)");
    cbInsertSilence = button(edit, "cbInsertSilence", QStringLiteral("Insert Silence"), silenceTip, at(0, 2));
    // The silence length box starts at 500, beside the Insert Silence button at grid cell (1, 2).
    txbInsertSilence = makeControl<QLineEdit>(edit, QStringLiteral("txbInsertSilence"), QStringLiteral("500"));
    txbInsertSilence->setToolTip(silenceTip);
    txbInsertSilence->setGeometry(at(1, 2));

    auto *action = frAction = frame(page, "frAction", QString(), twipsRect(3000, 8250, 3900, 1700));
    // The zoom grid has two columns 1880 twips apart. Column 1 starts at 1980 and ends at 3780,
    // inside the 3900-wide frame.
    const auto zoom = [](int column, int line) { return twipsRect(100 + column * 1880, 250 + line * 480, 1800, 420); };
    cbZoomIn = button(action, "cbZoomIn", QStringLiteral("Zoom In"), QString(), zoom(0, 0));
    cbZoomOut = button(action, "cbZoomOut", QStringLiteral("Zoom Out"), QString(), zoom(1, 0));
    cbZoomFull = button(action, "cbZoomFull", QStringLiteral("Zoom All"), QStringLiteral("Show Complete File"), zoom(0, 1));
    cbZoomSelection = button(action, "cbZoomSelection", QStringLiteral("Zoom Selection"),
                             QStringLiteral("Zoom to Selection"), zoom(1, 1));
    // Select All sits on the third line: y = 250 + 2 * 480 = 730 + 480 = 1210. It ends at 1630,
    // inside the frame's height of 1700.
    cbSelectAll = button(action, "cbSelectAll", QStringLiteral("Select All"), QString(), zoom(0, 2));
}

void EditorPage::buildScriptCell()
{
    // The navigation frame and the comments button are placed straight on the editor page, above
    // the script cell.
    auto *navigation = frEditorNavigation = frame(&ui.pageFrame(session::Page::Editor), "frEditorNavigation", QString(), twipsRect(11200, 1700, 2400, 600));
    cbEditorPrevious = button(navigation, "cbEditorPrevious", QStringLiteral("<"), QStringLiteral("Move to Previous File"),
                              twipsRect(100, 120, 1050, 400));
    cbEditorNext = button(navigation, "cbEditorNext", QStringLiteral(">"), QStringLiteral("Move to Next File"),
                          twipsRect(1250, 120, 1050, 400));
    cbEditorComments = button(&ui.pageFrame(session::Page::Editor), "cbEditorComments", QStringLiteral("Open Comments"), QString(),
                              twipsRect(11200, 2400, 2400, 400));
    // The content box's parent is moved as a whole, and the three text boxes below are placed in
    // that parent's coordinates. If the content box has no parent, only the boxes themselves are
    // moved.
    if (QWidget *cell = ui.txbEditorContent->parentWidget())
        cell->setGeometry(twipsRect(11200, 2900, 2400, 5300));
    // The three boxes stack top to bottom: file name 60–380, content 420–2820, comments 2860–5240.
    // All of these fit inside the cell's height of 5300.
    ui.txbEditorFileName->setGeometry(twipsRect(60, 60, 2280, 320));
    ui.txbEditorContent->setGeometry(twipsRect(60, 420, 2280, 2400));
    ui.txbEditorComments->setGeometry(twipsRect(60, 2860, 2280, 2380));
    // Beside the status line, clear of the recording frame below it.
    ui.txbEditorDuration->setGeometry(twipsRect(9540, 4420, 1300, 320));
    // Read-only, so the duration box only displays a length and is never typed into.
    ui.txbEditorDuration->setReadOnly(true);
}

void EditorPage::wire()
{
    // The editor events and the edit commands are wired first; the transport, save, close and
    // script-cell connections follow.
    wireEditorEvents();
    wireCommands();
    // onClick connects a button's clicked signal to any callable, with this page as the context,
    // so each connection ends when the page is destroyed.
    const auto onClick = [this](QPushButton *control, auto step) { connect(control, &QPushButton::clicked, this, step); };
    onClick(cbEditorStartPlay, [this] { playFrom(QStringLiteral("Start")); });
    onClick(cbEditorLocationPlay, [this] { playFrom(QStringLiteral("Location")); });
    onClick(cbEditorSelectionPlay, [this] { playFrom(QStringLiteral("Selection")); });
    onClick(cbEditorPausePlay, [this] { cbEditorPausePlay_Click(); });
    onClick(cbEditorResumePlay, [this] { cbEditorResumePlay_Click(); });
    // Stop, rewind and fast forward go straight to player 1 of the bank and change no page state
    // here.
    onClick(cbEditorStopPlay, [this] { m_djs.stop(1); });
    onClick(cbFastRewind, [this] { m_djs.fastRewind(1); });
    onClick(cbFastForward, [this] { m_djs.fastForward(1); });
    connect(txbJump, &QLineEdit::textChanged, this, [this] { txbJump_Change(); });
    onClick(cbEditorSave, [this] { cbEditorSave_Click(); });
    onClick(cbEditorClose, [this] { cbEditorClose_Click(); });
    onClick(cbEditorSaveClose, [this] { cbEditorSaveClose_Click(); });
    onClick(cbEditorComments, [this] { cbEditorComments_Click(); });
    onClick(cbEditorNext, [this] { step(true); });
    onClick(cbEditorPrevious, [this] { step(false); });
    // QTextEdit::textChanged also fires when the text is set from code, so loading a cell's text
    // reaches these change handlers too.
    connect(ui.txbEditorContent, &QTextEdit::textChanged, this, [this] { txbContent_Change(); });
    connect(ui.txbEditorComments, &QTextEdit::textChanged, this, [this] { txbComments_Change(); });
    // cbEdit is a shared control outside this page; clicking it runs cbEdit_Click, which opens the
    // page.
    connect(ui.cbEdit, &QPushButton::clicked, this, [this] { cbEdit_Click(); });
    // Filters the seven duration boxes, indices 0 to 6, so that eventFilter sees their clicks
    // before the boxes do.
    for (int cell = 0; cell < 7; ++cell)
        ui.txbDurations[cell]->installEventFilter(this);
    // Connecting first and then calling showEdited once puts the save controls in the session's
    // current state before any change has been signalled.
    connect(&m_edits, &take::EditorSession::unsavedChanged, this, &EditorPage::showEdited);
    showEdited(m_edits.unsaved());
}

QWidget *EditorPage::patternControl(const std::string &name) const
{
    // Pairs the names a button pattern may use with the current control pointers. The table is
    // rebuilt on every call, and lists nineteen controls; any other name gives none.
    const PatternTargets::Named controls[] = {
        {"cbEditorStartPlay", cbEditorStartPlay},   {"cbEditorLocationPlay", cbEditorLocationPlay},
        {"cbEditorSelectionPlay", cbEditorSelectionPlay}, {"cbEditorPausePlay", cbEditorPausePlay},
        {"cbFastRewind", cbFastRewind},             {"cbFastForward", cbFastForward},
        {"cbEditorStopPlay", cbEditorStopPlay},     {"cbEditorResumePlay", cbEditorResumePlay},
        {"frRecording", frRecording},               {"frPlayback", frPlayback},
        {"frEditorNavigation", frEditorNavigation}, {"frEdit", frEdit},
        {"frAction", frAction},                     {"frClose", frClose},
        {"sdrWaveAmp", sdrWaveAmp},                 {"cbEditorSave", cbEditorSave},
        {"cbEditorSaveClose", cbEditorSaveClose},   {"chEditorTAGOnly", chEditorTAGOnly},
        {"cbApplyBP", cbApplyBP},
    };
    return PatternTargets::named(controls, name);
}

} // namespace orv::audio
