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
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace orv::studio {

using namespace widgets;

ScriptControls frmMain::scriptControls() const
{
    return {frRecorder,    frSetup,        frEditor,          cbPrevious,         cbNext,
            frCurrentFile, cbOpenComments, cbInsertAlternate, txbFileNameExtended};
}

void frmMain::showPageFrame(session::Page page, bool shown)
{
    scriptControls().pageFrame(page).setVisible(shown);
    // The setup page shows the cells as they will be formatted.
    if (page == session::Page::Setup && shown)
        Format_Cells();
}

LineText frmMain::lineText() const
{
    return LineText{txbContent[kCurrentCell]->storedText(), txbComments[kCurrentCell]->storedText()};
}

bool frmMain::writeBack(const std::optional<LineText> &edited)
{
    if (edited) {
        txbContent[kCurrentCell]->loadStored(edited->content);
        txbComments[kCurrentCell]->loadStored(edited->comments);
    }
    return Update_Script();
}

void frmMain::takeStored(const QString &fileName, const QString &duration)
{
    m_cursor.takeStored(fileName, duration);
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
    options.rows = setupValues();
    return options;
}

void frmMain::cbBrowse_Click()
{
    // Programs here carry no extension, so every file is offered.
    const QString program = QFileDialog::getOpenFileName(this, QStringLiteral("Select a Script"));
    if (!program.isEmpty())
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
    nDevicesMatched = kAllDevicesMatched;
    frAudioSetupNeeded->hide();
    Update_Format_Summary();
    Format_Cells();
    // The grid is filled again from the table: what was typed into the current line
    // (Cell Formatting saves while the grid is in use) goes to the table first.
    Update_Script();
    QString current = m_line.fileName();
    Populate_Cells(current);
    cbSingleCell->setEnabled(!optNumberCells[kSingleCellLayout]->isChecked());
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
    // Nothing of the line shown before carries over, also where a line of the new
    // script bears its name.
    auto grid = m_cursor.showNewScript();
    if (!grid)
        ORV_FATAL("frmMain.scriptReplaced: ", grid.reason());
    if (*grid)
        showGrid(**grid);
    disableSingleCellWhenActiveOnly();
    m_audio.startScript();
    Comments();
    if (auto counted = m_cursor.countLines(); !counted)
        ORV_FATAL("frmMain.scriptReplaced: ", counted.reason());
    showScriptLineCount();
    showCaption();
}

void frmMain::disableSingleCellWhenActiveOnly()
{
    if (optNumberCells[kSingleCellLayout]->isChecked())
        cbSingleCell->setEnabled(false);
}

void frmMain::showScriptLineCount()
{
    // The import may have moved the folder's takes aside: they are counted again.
    m_line.noteTakesChanged();
    // A batch without lines (a presentation without slides) leaves nothing to show.
    if (m_line.lineCount() == 0)
        Fill_Empty_Script();
}

} // namespace orv::studio
