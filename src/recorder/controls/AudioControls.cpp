/*
 * Creates the recorder's buttons, meters and page controls by object name on the main window and
 * its pages. It then gathers them back into an AudioControls value through findChild, and any name
 * not found is fatal. build runs the order: create, find, adopt the controls handed over by the
 * script half, place in scaled twips, then attach the meters. The remaining methods read and set
 * those controls: which buttons show, stored recorder and audio settings, the recording format,
 * and device matching through ListedDevices.
 */
#include "recorder/controls/AudioControls.h"

#include "recorder/controls/AudioClipOptions.h"
#include "recorder/controls/DeviceFrames.h"
#include "recorder/controls/MetersUnderName.h"
#include "recorder/controls/PatternTargets.h"
#include "recorder/controls/DurationBoxes.h"
#include "recorder/controls/EditorScriptCell.h"
#include "recorder/controls/FormatOptions.h"
#include "recorder/controls/SetupPageButtons.h"
#include "recorder/controls/ReviewPanel.h"
#include "shell/core/ErrorLog.h"
#include "studio/core/DeviceMatching.h"
#include "widgets/Controls.h"
#include "widgets/OptionGroups.h"
#include "widgets/RichCell.h"
#include "studio/ui/ScriptSide.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <utility>

namespace orv::audio {

namespace {

template <class Control>
void bind(QWidget &window, Control *&control, const QString &name)
{
    // findChild searches the whole child tree by object name, so a control made on a page is found
    // from the window.
    control = window.findChild<Control *>(name);
    if (!control)
        ORV_FATAL("AudioControls: ", QStringLiteral("the main window has no control %1").arg(name));
}

template <class Control, size_t N>
void bind(QWidget &window, std::array<Control *, N> &controls, const char *name)
{
    // Element i is bound to name_i; opRecordReview, for example, binds opRecordReview_0 and
    // opRecordReview_1.
    for (size_t i = 0; i < N; ++i)
        bind(window, controls[i], QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
}

QStringList entries(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// The four lists as the matching of the stored devices sees them.
class ListedDevices : public studio::DeviceLists {
public:
    ListedDevices(const AudioControls &ui, const std::function<void()> &inputChosen,
                  const std::function<void()> &outputChosen)
        : ui(ui), m_inputChosen(inputChosen), m_outputChosen(outputChosen)
    {
    }
    QStringList inputDevices() const override { return entries(ui.cbxInputDevices); }
    QStringList inputChannels() const override { return entries(ui.cbxInputChannels); }
    QStringList outputDevices() const override { return entries(ui.cbxOutputDevices); }
    QStringList outputChannels() const override { return entries(ui.cbxOutputChannels); }
    void selectInputDevice(int index) override
    {
        // Only the two device selections run their callback after setting the index; channel
        // selections set the index alone.
        ui.cbxInputDevices->setCurrentIndex(index);
        m_inputChosen();
    }
    void selectInputChannel(int index) override { ui.cbxInputChannels->setCurrentIndex(index); }
    void selectOutputDevice(int index) override
    {
        ui.cbxOutputDevices->setCurrentIndex(index);
        m_outputChosen();
    }
    void selectOutputChannel(int index) override { ui.cbxOutputChannels->setCurrentIndex(index); }

private:
    const AudioControls &ui;
    // These references point at callbacks owned by the caller of matchStoredDevices. The object
    // lives only inside that call.
    const std::function<void()> &m_inputChosen;
    const std::function<void()> &m_outputChosen;
};

} // namespace

// Every control made here and by the make helpers must carry the name that find binds. Otherwise
// find fails fatally instead of leaving a null member.
AudioControls AudioControls::build(QWidget &window, const studio::ScriptControls &script, double scale)
{
    using widgets::makeControl;
    QWidget &recorderPage = script.pageFrame(session::Page::Recorder);
    const std::pair<const char *, const char *> buttons[] = {
        {"cbStartRecord", "Record"},          {"cbPauseRecord", "Pause"},          {"cbResumeRecord", "Resume"},
        {"cbStopRecord", "Stop"},             {"cbRecorderStartPlay", "Play"},     {"cbRecorderPausePlay", "Pause"},
        {"cbRecorderResumePlay", "Resume"},   {"cbRecorderStopPlay", "Stop"},
    };
    for (const auto &[name, caption] : buttons) {
        auto *button = makeControl<QPushButton>(&window, QString::fromLatin1(name), QString::fromLatin1(caption));
        // Only Record shows until a line is shown.
        button->setHidden(QLatin1String(name) != QLatin1String("cbStartRecord"));
    }
    makeControl<QFrame>(&window, QStringLiteral("frVUMeterRecorder"));
    makeControl<QFrame>(&window, QStringLiteral("frVUMeterPlayer"));

    makeControl<QProgressBar>(&recorderPage, QStringLiteral("pbRecordProgress"))->setTextVisible(false);
    makeControl<QLineEdit>(&recorderPage, QStringLiteral("txbRecordProgress"));
    makeControl<QLineEdit>(&recorderPage, QStringLiteral("txbReviewProgress"))->hide();
    makeControl<QLabel>(&recorderPage, QStringLiteral("lbFileReviewed"), QStringLiteral("Reviewing File"))->hide();
    makeControl<QPushButton>(&recorderPage, QStringLiteral("cbAutoReRecord"), QStringLiteral("Re-Record Previous"))->hide();
    makeControl<QLabel>(&recorderPage, QStringLiteral("lbPlayerLocation"), QStringLiteral("Position"));
    makeControl<QLineEdit>(&recorderPage, QStringLiteral("txbRecPosition"));
    makeControl<QPushButton>(&recorderPage, QStringLiteral("cbEdit"), QStringLiteral("Edit"));
    makeReviewPanel(recorderPage);
    makeEditorScriptCell(script.pageFrame(session::Page::Editor));
    makeDurationBoxes(window, recorderPage, script.pageFrame(session::Page::Editor));
    QWidget &setupPage = script.pageFrame(session::Page::Setup);
    makeAudioClipOptions(setupPage);
    makeFormatOptions(setupPage);
    makeDeviceFrames(setupPage);
    makeSetupPageButtons(setupPage);

    // find must come first, because place and the meters use the bound members. The meters also
    // need txbFileNameExtended, which only takeScriptControls sets.
    AudioControls c = find(window);
    c.scale = scale;
    c.takeScriptControls(script);
    c.place();
    new MetersUnderName(*c.txbFileNameExtended, *c.frVUMeterPlayer, *c.frVUMeterRecorder);
    return c;
}

void AudioControls::takeScriptControls(const studio::ScriptControls &script)
{
    // The lambda works for any pointer type; a null control from the script half is fatal rather
    // than stored.
    const auto take = [](auto *&control, auto *given, const char *name) {
        if (!given)
            ORV_FATAL("AudioControls: ", QStringLiteral("the script half hands over no control %1").arg(QLatin1String(name)));
        control = given;
    };
    take(cbPrevious, script.cbPrevious, "cbPrevious");
    take(cbNext, script.cbNext, "cbNext");
    take(frCurrentFile, script.frCurrentFile, "frCurrentFile");
    take(cbOpenComments, script.cbOpenComments, "cbOpenComments");
    take(cbInsertAlternate, script.cbInsertAlternate, "cbInsertAlternate");
    take(frRecorder, script.recorderPage, "frRecorder");
    take(frSetup, script.setupPage, "frSetup");
    take(frEditor, script.editorPage, "frEditor");
    take(txbFileNameExtended, script.txbFileNameExtended, "txbFileNameExtended");
}

QWidget &AudioControls::pageFrame(session::Page page) const
{
    // Any page other than Setup or Editor maps to the recorder frame.
    return *(page == session::Page::Setup ? frSetup : page == session::Page::Editor ? frEditor : frRecorder);
}

QWidget *AudioControls::patternControl(const std::string &name) const
{
    const PatternTargets::Named controls[] = {
        {"cbStartRecord", cbStartRecord},           {"cbPauseRecord", cbPauseRecord},
        {"cbStopRecord", cbStopRecord},             {"cbResumeRecord", cbResumeRecord},
        {"cbRecorderStartPlay", cbRecorderStartPlay}, {"cbRecorderPausePlay", cbRecorderPausePlay},
        {"cbRecorderStopPlay", cbRecorderStopPlay}, {"cbRecorderResumePlay", cbRecorderResumePlay},
        {"cbPrevious", cbPrevious},                 {"cbNext", cbNext},
        {"frRecordReview", frRecordReview},         {"frCurrentFile", frCurrentFile},
        {"frAutoPlayDelay", frAutoPlayDelay},       {"cbOpenComments", cbOpenComments},
        {"cbEdit", cbEdit},                         {"cbAutoReRecord", cbAutoReRecord},
        {"cbInsertAlternate", cbInsertAlternate},
    };
    return PatternTargets::named(controls, name);
}

void AudioControls::place() const
{
    // A value whose controls were never found has a null cbStartRecord and is left unplaced.
    if (!cbStartRecord)
        return;
    using widgets::placeTwips;
    using widgets::Twips_To_Pixels;
    const double s = scale;
    placeTwips(frRecordReview, 11160, 140, 2175, 800, s);
    placeTwips(opRecordReview[0], 120, 228, 1000, 255, s);
    placeTwips(opRecordReview[1], 120, 468, 1000, 255, s);
    placeTwips(chAutoRecord, 1200, 228, 900, 255, s);
    placeTwips(frAutoPlayDelay, 11160, 5640, 2175, 1560, s);
    placeTwips(pbRecordProgress, 11040, 6480, 2295, 255, s);
    placeTwips(txbRecordProgress, 11640, 6240, 1095, 255, s);
    // Review mode's label and count lie under the short review frame, clear of the
    // review sliders that take the record progress's place.
    placeTwips(lbFileReviewed, 11640, 1800, 1500, 255, s);
    placeTwips(txbReviewProgress, 11640, 2040, 1095, 255, s);
    placeTwips(cbAutoReRecord, 11240, 5640, 1935, 372, s);
    placeTwips(cbEdit, 11520, 7800, 1455, 615, s);
    placeTwips(lbRecorderDuration, 10720, 8715, 1635, 255, s);
    placeTwips(txbDuration, 12360, 8640, 1092, 315, s);
    placeTwips(lbPlayerLocation, 10960, 9060, 1395, 255, s);
    placeTwips(txbRecPosition, 12360, 9000, 1095, 315, s);

    // Record and play buttons lie on the window itself, in pixels from scaled twips.
    const int left = Twips_To_Pixels(int(12450 * s) - 750, false);
    const int width = Twips_To_Pixels(1500, false);
    const int height = Twips_To_Pixels(615, true);
    const std::pair<QPushButton *, int> tops[] = {
        {cbStartRecord, 3500},        {cbStopRecord, 3500},         {cbPauseRecord, 4220},
        {cbResumeRecord, 4220},       {cbRecorderStartPlay, 4740},  {cbRecorderStopPlay, 4740},
        {cbRecorderPausePlay, 5460},  {cbRecorderResumePlay, 5460},
    };
    for (const auto &[button, top] : tops)
        button->setGeometry(left, Twips_To_Pixels(int(top * s), true), width, height);
}

void AudioControls::showRecord() const
{
    // This only shows Record and never hides it; with Review chosen, Record is left as it was.
    if (!reviewChosen())
        cbStartRecord->show();
}

bool AudioControls::reviewChosen() const
{
    return opRecordReview[1]->isChecked();
}

bool AudioControls::autoRecordChosen() const
{
    return chAutoRecord->isChecked();
}

void AudioControls::selectRecordOption() const
{
    opRecordReview[0]->setChecked(true);
}

void AudioControls::showRecorderSettings(const studio::RecorderSetup &stored) const
{
    sdrAutoDelay->setValue(stored.autoDelay);
    if (stored.audioClip)
        widgets::chooseOption(opAudioClip, stored.audioClip);
    sdrPlayTempo->setValue(stored.playTempo);
}

void AudioControls::showPlay(bool shown) const
{
    cbRecorderStartPlay->setHidden(!shown);
}

void AudioControls::showLineButtons(bool takeExists, bool recorderPageFront) const
{
    showRecord();
    const bool automatic = autoRecordChosen();
    // Edit needs a take and no automatic recording. Play needs a take, the recorder page in front,
    // the Record option and no automatic recording.
    cbEdit->setEnabled(!automatic && takeExists);
    showPlay(takeExists && recorderPageFront && !reviewChosen() && !automatic);
}

void AudioControls::setLineCount(int lines) const
{
    // One progress step per line.
    pbRecordProgress->setMaximum(lines);
}

void AudioControls::showDuration(const QString &duration) const
{
    txbDuration->setText(duration);
}

void AudioControls::showEditorLine(const QString &fileName) const
{
    // Emptied without the change events: the page's edit marks are the user's typing only.
    const QSignalBlocker quietContent(txbEditorContent);
    const QSignalBlocker quietComments(txbEditorComments);
    txbEditorFileName->setText(fileName);
    // Content and comments are cleared only when not already empty.
    if (!txbEditorContent->document()->isEmpty())
        txbEditorContent->clear();
    if (!txbEditorComments->document()->isEmpty())
        txbEditorComments->clear();
}

void AudioControls::alignEditorCell(const QString &alignment) const
{
    txbEditorContent->alignAllText(alignment);
    txbEditorComments->alignAllText(alignment);
}

int AudioControls::matchStoredDevices(const studio::AudioSetup &stored, const std::function<void()> &inputChosen,
                                      const std::function<void()> &outputChosen) const
{
    // Both device lists lose their selection first, so nothing chosen earlier stays when matching
    // picks no device. The count that comes back is whatever studio::matchStoredDevices returns.
    cbxInputDevices->setCurrentIndex(-1);
    cbxOutputDevices->setCurrentIndex(-1);
    ListedDevices lists(*this, inputChosen, outputChosen);
    return studio::matchStoredDevices(lists, stored);
}

void AudioControls::showStoredAudio(const studio::AudioSetup &stored) const
{
    widgets::chooseOption(opFrequency, stored.frequency);
    widgets::chooseOption(opRate, stored.sampleFormat);
    widgets::chooseOption(opChannel, stored.channels);
    // Volume as saved is option 0, and any other stored value is option 1.
    widgets::chooseOption(opInitialOutputVolume, stored.volumeAsSaved ? 0 : 1);
    // The text box is set only when a stored value exists; otherwise it keeps its text.
    if (stored.initialVolumeText)
        txbInitialOutputVolume->setText(QString::number(*stored.initialVolumeText));
    sdrOutputVolume->setValue(stored.outputVolume);
}

std::optional<studio::RecordingFormat> AudioControls::recordingFormat() const
{
    const auto frequency = widgets::chosenOption(opFrequency);
    const auto format = widgets::chosenOption(opRate);
    // With no frequency or no format option checked there is no format. Channels are 0 when the
    // first channel option is checked, and 1 otherwise.
    if (!frequency || !format)
        return std::nullopt;
    return studio::RecordingFormat{*frequency, *format, opChannel[0]->isChecked() ? 0 : 1};
}

void AudioControls::showDevicesNeeded() const
{
    // An orange background marks all four lists at once.
    for (QComboBox *list : {cbxInputDevices, cbxInputChannels, cbxOutputDevices, cbxOutputChannels})
        list->setStyleSheet(QStringLiteral("QComboBox { background-color: #FF8000; }"));
}

void AudioControls::showInputPanel() const
{
    // The control panel button shows only for an input device whose text starts with "[ASIO]".
    cbInputControlPanel->setVisible(cbxInputDevices->currentText().startsWith(QLatin1String("[ASIO]")));
}

AudioControls AudioControls::find(QWidget &window)
{
    AudioControls c;
// The macro turns the member's name into the object name, so each member must be named exactly
// like its control.
#define ORV_BIND(member) bind(window, c.member, QStringLiteral(#member))
    ORV_BIND(cbStartRecord);
    ORV_BIND(cbPauseRecord);
    ORV_BIND(cbResumeRecord);
    ORV_BIND(cbStopRecord);
    ORV_BIND(cbRecorderStartPlay);
    ORV_BIND(cbRecorderPausePlay);
    ORV_BIND(cbRecorderResumePlay);
    ORV_BIND(cbRecorderStopPlay);
    ORV_BIND(frVUMeterRecorder);
    ORV_BIND(frVUMeterPlayer);
    ORV_BIND(frRecordReview);
    ORV_BIND(chAutoRecord);
    ORV_BIND(cbAutoReRecord);
    ORV_BIND(frAutoPlayDelay);
    ORV_BIND(sdrAutoDelay);
    ORV_BIND(sdrPlayTempo);
    ORV_BIND(pbRecordProgress);
    ORV_BIND(txbRecordProgress);
    ORV_BIND(txbReviewProgress);
    ORV_BIND(lbFileReviewed);
    ORV_BIND(lbRecorderDuration);
    ORV_BIND(txbRecPosition);
    ORV_BIND(lbPlayerLocation);
    ORV_BIND(cbxInputDevices);
    ORV_BIND(cbxInputChannels);
    ORV_BIND(cbxOutputDevices);
    ORV_BIND(cbxOutputChannels);
    ORV_BIND(cbInputControlPanel);
    ORV_BIND(sdrOutputVolume);
    ORV_BIND(txbInitialOutputVolume);
    ORV_BIND(cbSaveSetupData);
    ORV_BIND(cbCancelSetupData);
    ORV_BIND(cbEdit);
    ORV_BIND(lbAutoDelay);
    ORV_BIND(lbPlayTempo);
    ORV_BIND(lbOutputVolume);
    ORV_BIND(lbOutputChannels);
    ORV_BIND(lbInitialOutputVolume);
#undef ORV_BIND
    bind(window, c.opRecordReview, "opRecordReview");
    bind(window, c.opInitialOutputVolume, "opInitialOutputVolume");
    bind(window, c.opFrequency, "opFrequency");
    bind(window, c.opRate, "opRate");
    bind(window, c.opChannel, "opChannel");
    bind(window, c.opAudioClip, "opAudioClip");
    bind(window, c.txbDurations, "txbDuration");
    // The main duration box is element 3 of the txbDuration array.
    c.txbDuration = c.txbDurations[3];
    // The editor cell's controls are those with index 7.
    bind(window, c.txbEditorContent, QStringLiteral("txbContent_7"));
    bind(window, c.txbEditorComments, QStringLiteral("txbComments_7"));
    bind(window, c.txbEditorFileName, QStringLiteral("txbFileName_7"));
    bind(window, c.txbEditorDuration, QStringLiteral("txbDuration_7"));
    return c;
}

} // namespace orv::audio
