// frmMain as the script side the audio half reads: pages, the current line, options
// and the steps around the setup page's save, each as a typed value.
#include "studio/ui/frmMain.h"
#include "studio/ui/AudioSide.h"

#include "shell/core/ErrorLog.h"
#include "studio/core/DeviceMatching.h"
#include "studio/core/GridLayout.h"
#include "studio/core/GridModel.h"
#include "studio/core/Numbers.h"
#include "widgets/OptionGroups.h"
#include "widgets/Pixels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace orv::studio {

using namespace widgets;

QWidget &frmMain::pageFrame(Page page) const
{
    switch (page) {
    case Page::Setup:
        return *frSetup;
    case Page::Editor:
        return *frEditor;
    case Page::Recorder:
        break;
    }
    return *frRecorder;
}

ScriptControls frmMain::controls() const
{
    return {cbPrevious, cbNext, frCurrentFile, cbOpenComments, cbInsertAlternate, cbBrowse};
}

bool frmMain::pageShown(Page page) const
{
    return !pageFrame(page).isHidden();
}

void frmMain::showPage(Page page, bool shown)
{
    pageFrame(page).setVisible(shown);
}

LineText frmMain::currentLineText() const
{
    return LineText{txbContent[kCurrentCell]->storedText(), txbComments[kCurrentCell]->storedText()};
}

void frmMain::setCurrentLineText(const LineText &text)
{
    txbContent[kCurrentCell]->loadStored(text.content);
    txbComments[kCurrentCell]->loadStored(text.comments);
}

bool frmMain::currentTakeFlagShown() const
{
    return !txbRecordFlag[kCurrentCell]->isHidden();
}

void frmMain::showCurrentTakeFlag()
{
    txbRecordFlag[kCurrentCell]->show();
}

void frmMain::enableTagging(bool enabled)
{
    cbTagFile->setEnabled(enabled);
}

void frmMain::showReviewLayout(bool review)
{
    frCurrentFile->setTitle(review ? QStringLiteral("File Currently Reviewed") : QStringLiteral("File Ready to Record"));
    frCurrentFile->resize(frCurrentFile->width(), Twips_To_Pixels(review ? 735 : 2195, true));
    // The short review frame has room for the file name only: its buttons would be cut
    // to a sliver, yet still take the focus.
    for (QWidget *button : {static_cast<QWidget *>(cbSingleCell), static_cast<QWidget *>(cbTagFile),
                            static_cast<QWidget *>(cbInsertAlternate)})
        button->setVisible(!review);
}

QString frmMain::takeBoundaryMarker()
{
    return std::exchange(stgBoundaryMarker, QString());
}

ScriptOptions frmMain::options() const
{
    ScriptOptions options;
    options.editor = TakeEditor(chosenOption(opWAVEditor).value_or(0));
    options.editorProgram = txbWAVEditor->text();
    options.backUpBeforeOutsideEdit = chBUWAVFile->isChecked();
    options.tagByRenaming = opTagWAVFile[1]->isChecked();
    options.setupNeedsPassword = chPassword->checkState() == Qt::Checked;
    options.scaling = slScaling->value();
    options.textAlignment = cbxTextAlignment->currentText();
    return options;
}

void frmMain::setEditorProgram(const QString &program)
{
    txbWAVEditor->setText(program);
}

ScriptSetupValues frmMain::setupValues() const
{
    ScriptSetupValues values;
    values.numberCells = chosenOption(optNumberCells).value_or(0);
    values.wavEditor = chosenOption(opWAVEditor).value_or(0);
    values.cellWidth = int(leadingNumber(cbxCellWidth->currentText()));
    values.cellAlignment = cbxCellAlignment->currentText();
    values.textAlignment = cbxTextAlignment->currentText();
    values.password = chPassword->checkState() == Qt::Checked ? 1 : chPassword->checkState() == Qt::Unchecked ? 0 : 2;
    values.backUpWavFile = chBUWAVFile->isChecked() ? 1 : 0;
    values.wavEditorPath = txbWAVEditor->text();
    values.comments = chComments->isChecked() ? 1 : 0;
    values.tagFile = chTagFile->isChecked() ? 1 : 0;
    values.tagByRenaming = opTagWAVFile[0]->isChecked() ? 0 : 1;
    values.scaling = slScaling->value();
    return values;
}

void frmMain::setupSaved()
{
    Update_Format_Summary();
    Format_Cells();
    // The grid is filled again from the table: what was typed into the current line
    // (Cell Formatting saves while the grid is in use) goes to the table first.
    Update_Script();
    QString current = txbFileName[kCurrentCell]->text();
    Populate_Cells(current);
    cbSingleCell->setEnabled(!optNumberCells[kSingleCellLayout]->isChecked());
}

bool frmMain::allDevicesMatched() const
{
    return nDevicesMatched >= kAllDevicesMatched;
}

void frmMain::devicesMatched()
{
    nDevicesMatched = kAllDevicesMatched;
    frAudioSetupNeeded->hide();
}

frmMain::CellsChoice frmMain::cellsChoice() const
{
    return CellsChoice{chosenOption(optNumberCells), cbxCellWidth->currentText(), cbxCellAlignment->currentText(),
                       cbxTextAlignment->currentText()};
}

void frmMain::setCellsChoice(const CellsChoice &choice)
{
    if (choice.numberCells)
        chooseOption(optNumberCells, choice.numberCells);
    cbxCellWidth->setCurrentText(choice.cellWidth);
    cbxCellAlignment->setCurrentText(choice.cellAlignment);
    cbxTextAlignment->setCurrentText(choice.textAlignment);
}

QString frmMain::plainContent(const QString &stored) const
{
    rtfbContent->loadStored(stored);
    return rtfbContent->plainText();
}

QString frmMain::plainComments(const QString &stored) const
{
    rtfbComments->loadStored(stored);
    return rtfbComments->plainText();
}

void frmMain::scriptReplaced()
{
    QString first = kFirstFile;
    Populate_Cells(first);
    disableSingleCellWhenActiveOnly();
    // Choosing the option runs its step even when it was already chosen.
    selectRecordOption();
    m_audio.opRecordReview_Click(0);
    Comments();
    m_audio.Record_Progress();
    const auto lines = m_db.countScript();
    if (!lines)
        ORV_FATAL("frmMain.scriptReplaced: ", lines.reason());
    setScriptLineCount(*lines);
    setCaption(CaptionMode::Recording);
}

void frmMain::disableSingleCellWhenActiveOnly()
{
    if (optNumberCells[kSingleCellLayout]->isChecked())
        cbSingleCell->setEnabled(false);
}

void frmMain::selectRecordOption()
{
    m_audio.selectRecordOption();
}

void frmMain::setScriptLineCount(int lines)
{
    nScriptLineCount = lines;
    m_audio.setLineCount(lines);
    m_audio.showProgressFromZero();
    // A batch without lines (a presentation without slides) leaves nothing to show.
    if (lines == 0)
        Fill_Empty_Script();
}

} // namespace orv::studio
