// frmMain's setup page: loading its settings rows and matching the stored devices.
#include "studio/ui/frmMain.h"

#include "shell/core/ErrorLog.h"
#include "studio/core/SetupRows.h"
#include "studio/ui/AudioSide.h"
#include "widgets/OptionGroups.h"
#include "widgets/Pixels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace orv::studio {

using namespace widgets;

namespace {

// Prefix for every fatal error raised while the setup rows load, so the log shows which step
// failed.
const char *kLoadLabel = "frmMain.Load_Setup_Data: ";

// Unwraps a Result: a failed one ends the run through ORV_FATAL with the load prefix and its
// reason, and a good one has its value moved out, so the load steps can be nested in one
// expression.
template <class T>
T orFatal(Result<T> result)
{
    if (!result)
        ORV_FATAL(QString::fromLatin1(kLoadLabel), result.reason());
    return std::move(result).value();
}

} // namespace

// The admin rows are read in a fixed order: 1 for the cells, 2 for the audio, 3 for the current
// script and 7 for the recorder. The audio setup is not applied until the recorder row is also
// read, because showStoredSetup needs both. Any failed read or parse is fatal.
void frmMain::Load_Setup_Data()
{
    applySetupCells(orFatal(readSetupCells(orFatal(m_db.readAdmin(1)))));
    const AudioSetup audio = orFatal(readSetupAudio(orFatal(m_db.readAdmin(2))));

    const CurrentScript script = orFatal(readCurrentScript(orFatal(m_db.readAdmin(3))));
    m_line.openScript(script.projectFolder, script.scriptName, script.batchLabel);
    m_resumeFileName = script.resumeFileName;

    const RecorderSetup recorder = orFatal(readSetupRecorder(orFatal(m_db.readAdmin(7))));
    // nDevicesMatched changes only when showStoredSetup returns a count. An empty result leaves
    // the earlier value in place.
    if (const std::optional<int> found = m_audio.showStoredSetup(audio, recorder))
        nDevicesMatched = *found;
    applySetupRecorder(recorder);
    // Runs last, so the format label reflects the stored setup that was just shown.
    Update_Format_Summary();
}

void frmMain::applySetupCells(const CellsSetup &cells)
{
    cbxCellWidth->setCurrentText(cells.cellWidth);
    cbxCellAlignment->setCurrentText(cells.cellAlignment);
    cbxTextAlignment->setCurrentText(cells.textAlignment);
    // An absent choice leaves the option the page already shows.
    if (cells.numberCells)
        chooseOption(optNumberCells, cells.numberCells);
    // Stored 0 cleared, 1 ticked, 2 greyed.
    chPassword->setCheckState(cells.password == 1 ? Qt::Checked
                              : cells.password == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    if (cells.wavEditor)
        chooseOption(opWAVEditor, cells.wavEditor);
    // Backing up is optional in the stored row, and when it is absent the box keeps its current
    // tick.
    if (cells.backUpWavFile)
        chBUWAVFile->setChecked(*cells.backUpWavFile);
    txbWAVEditor->setText(cells.wavEditorPath);
    txbWAVEditor->setCursorPosition(0); // the start of the prompt or path shows, not its last words
}

void frmMain::applySetupRecorder(const RecorderSetup &recorder)
{
    chComments->setChecked(recorder.comments);
    chTagFile->setChecked(recorder.tagFile);
    // With no stored choice, the tag option keeps whichever button is already checked.
    if (recorder.tagWavFile)
        chooseOption(opTagWAVFile, recorder.tagWavFile);
    // The slider and its text box are set separately, so the text is whatever was stored and is
    // not recomputed from the value.
    slScaling->setValue(recorder.scaling);
    txbScaling->setText(recorder.scalingText);
}

void frmMain::Update_Format_Summary()
{
    const auto format = m_audio.recordingFormat();
    // A missing format is fatal rather than shown as an empty summary.
    if (!format)
        ORV_FATAL("frmMain.Update_Format_Summary: ", QStringLiteral("no recording format is chosen"));
    lbFormat->setText(formatSummary(format->frequency, format->sampleFormat, format->channels));
}

} // namespace orv::studio
