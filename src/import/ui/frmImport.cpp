// The import window's load, its option procedures and the naming preview.

#include "import/ui/frmImport.h"

#include "import/core/BatchPlan.h"
#include "import/core/FileNaming.h"
#include "import/documents/ScriptExport.h"
#include "import/ui/frmSelectImportSheet.h"
#include "session/core/LineSession.h"
#include "shell/core/ErrorLog.h"
#include "shell/core/Scaling.h"
#include "widgets/DesignedStates.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace orv::import {

namespace {

// Fill colour of the four naming boxes while PowerPoint is the import type; white otherwise.
const QColor kYellow(255, 255, 0);

// An index outside the list, such as a stored file type of 3 against three options, leaves the
// current choice unchanged.
void selectIndex(const QList<QRadioButton *> &options, int index)
{
    if (index >= 0 && index < options.size())
        options[index]->setChecked(true);
}

// QButtonGroup gives -1 when no button is checked; callers cast the result straight to FileType.
int selectedIndex(const QButtonGroup *group) { return group->checkedId(); }

} // namespace

// The controls get their design values before DesignedStates records them; the sheet picker, a
// child of this window, passes the chosen sheet to Continue_cbFirstBatch_Excel.
frmImport::frmImport(const shell::SettingsDb &db, ScriptDocuments &documents, session::LineSession &line,
                     QWidget *parent)
    : QWidget(parent, Qt::Window), m_db(db), m_line(line), m_documents(documents), m_dialogs(standardImportDialogs())
{
    buildControls();
    applyDesignValues();
    m_designed = std::make_unique<widgets::DesignedStates>();
    m_designed->take(*this);
    m_picker = new frmSelectImportSheet(this);
    connect(m_picker, &frmSelectImportSheet::sheetChosen, this, &frmImport::Continue_cbFirstBatch_Excel);
    // Closing the picker without OK cancels the import it was opened for.
    connect(m_picker, &frmSelectImportSheet::cancelled, this, [this] {
        // Next Batch returns only in the running-batch state, where First Batch is hidden.
        setImportControlsEnabled(true);
        cbNextBatch->setEnabled(m_settings.batchIsInProgress() && cbFirstBatch->isHidden());
        txbProgressBar->clear();
    });
}

frmImport::~frmImport() = default;

// An open window is only raised, keeping what the user typed; a closed one gets its design values
// again and is then loaded from the stored settings before it appears.
void frmImport::showImport()
{
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    applyDesignValues();
    Form_Load();
    show();
}

void frmImport::Form_Load()
{
    // True until the load ends; opImport_Click reads it so that Word, chosen while loading, keeps
    // the loaded batch type.
    m_loading = true;
    if (m_main)
        m_main->hideForImport();

    // Without a screen 96 dpi is assumed; there, at 1440 twips per inch, 13750 by 10250 twips is
    // about 917 by 683 pixels.
    const double dpi = screen() ? screen()->logicalDotsPerInchX() : 96.0;
    resize(shell::twipsToPixels(13750, dpi), shell::twipsToPixels(10250, dpi));
    if (m_main) {
        const QRect main = m_main->geometry();
        // Centres over the main window: one at (100, 100) sized 1200 by 900 puts a 917 by 683
        // window at (241, 208).
        move(main.left() + (main.width() - width()) / 2, main.top() + (main.height() - height()) / 2);
    }

    auto loaded = loadImportSettings(m_db);
    // A failure to read the settings rows goes to ORV_FATAL with the procedure's name as prefix.
    if (!loaded)
        ORV_FATAL(QStringLiteral("frmImport.Form_Load: "), loaded.reason());
    m_settings = *loaded;
    // The stored folder and script are reopened under the session's current batch label, which
    // carries over.
    m_line.openScript(m_settings.projectFolder, m_settings.scriptName, m_line.batchLabel());

    txbExportScript->setText(
        exportFileName(m_line.scriptName(), opExport[0]->isChecked() ? ExportFormat::Word : ExportFormat::Excel));
    // The loaders fill the controls that the layout and button steps below then read, so they come
    // first.
    loadOptions(m_settings);
    loadBatch(m_settings);
    loadNaming(m_settings);
    applyFileTypeLayout();
    applyBatchButtons();
    chAddCR->setEnabled(OpBatchType[1]->isChecked());
    showLoadedScript();
    m_loading = false;
}

void frmImport::loadOptions(const ImportSettings &s)
{
    // A stored flag that is true selects the second option, the one settingsFromControls reads
    // back as true.
    selectIndex(opIgnoreFirstRow, s.ignoreFirstRow ? 1 : 0);
    cbxMultipleColumns->setCurrentText(s.contentColumns);
    // splitRows true selects OpBatchType[1], not one file per row, the only case that enables the
    // blank-line option.
    selectIndex(OpBatchType, s.splitRows ? 1 : 0);
    chAddCR->setEnabled(s.splitRows);
    txbBatchNumber->setText(s.batchNumber);
    txbBatchSize->setText(s.batchSize);
    selectIndex(opImport, int(s.fileType));
    selectIndex(opExport, s.exportType);
    ptWord2->setVisible(opExport[0]->isChecked());
    ptExcel2->setVisible(!opExport[0]->isChecked());
    chAddCR->setChecked(s.addBlankLine);
    chDropIllegalCharacters->setChecked(s.dropIllegalCharacters);
}

void frmImport::loadBatch(const ImportSettings &s)
{
    txbFontName->setText(s.fontName);
    cbxFontSize->setCurrentText(s.fontSize);
    chFontBold->setChecked(s.fontBold);
    selectIndex(opFormatScript, s.formatScript);
    // A batch import reads the same table and keeps the same name limit to its end.
    if (s.batchIsInProgress()) {
        txbCharacterCount->setText(s.characterLimit);
        if (s.fileType == FileType::Word && !s.sourceObject.isEmpty())
            cbxObjecttoImport->setCurrentText(s.sourceObject);
    }
}

void frmImport::loadNaming(const ImportSettings &s)
{
    chAutoNaming->setChecked(s.autoNaming);
    txbPrefix->setText(s.prefix);
    txbStarting->setText(s.startText);
    txbIncrement->setText(s.incrementText);
    txbSuffix->setText(s.suffix);
    // Setting an equal text emits nothing, yet the preview must follow the loaded texts.
    namingBox_Change();
}

// Only shows panels; PowerPoint also hides the format, details and batch frames and forces auto
// naming, as opImport_Click does.
void frmImport::applyFileTypeLayout()
{
    ptWord->setVisible(opImport[0]->isChecked());
    ptExcel->setVisible(opImport[1]->isChecked());
    if (opImport[2]->isChecked()) {
        ptPPT->show();
        frFormatScript->hide();
        frImportDetails->hide();
        frImportBatch->hide();
        chAutoNaming->setChecked(true);
        setNamingBoxesColour(kYellow);
    }
}

void frmImport::applyBatchButtons()
{
    // In progress, the setting frames are locked, Next Batch and New Script replace First Batch,
    // and the caption comes from batch number and size; otherwise numbering restarts at 1.
    const bool inProgress = m_settings.batchIsInProgress();
    for (QWidget *frame : QList<QWidget *>{frImportFormat, frImportDetails, frImportBatch, frNaming})
        frame->setEnabled(!inProgress);
    cbNextBatch->setEnabled(inProgress);
    cbNewScript->setVisible(inProgress);
    cbFirstBatch->setVisible(!inProgress);
    if (inProgress)
        cbNextBatch->setText(nextBatchCaption(txbBatchNumber->text(), txbBatchSize->text()));
    else
        txbBatchNumber->setText(QStringLiteral("1"));
}

void frmImport::showLoadedScript()
{
    // Folder C:/Scripts, script Intro and label Batch 2 show as C:/Scripts/Intro - Batch 2.
    txbLoadedScript->setText(m_line.projectFolder() + QStringLiteral("/") + m_line.scriptName() +
                             QStringLiteral(" - ") + m_line.batchLabel());
}

void frmImport::opImport_Click(int index)
{
    // Only Word, Excel and PowerPoint, indexes 0 to 2, are handled; any other index changes
    // nothing.
    if (index < 0 || index > 2)
        return;
    ptWord->setVisible(index == 0);
    ptExcel->setVisible(index == 1);
    ptPPT->setVisible(index == 2);
    // Word chosen during a load keeps the loaded batch type; every other case returns to one file
    // per row.
    if (index != 0 || !m_loading)
        OpBatchType[0]->setChecked(true);
    if (index == 2)
        opFormatScript[0]->setChecked(true);
    const bool powerPoint = index == 2;
    frImportDetails->setVisible(!powerPoint);
    frImportBatch->setVisible(!powerPoint);
    // PowerPoint forces auto naming on, with yellow naming boxes; Word and Excel turn it off, with
    // white ones.
    chAutoNaming->setChecked(powerPoint);
    setNamingBoxesColour(powerPoint ? kYellow : QColor(Qt::white));
    frFormatScript->setVisible(false);   // kept below the visible area in either case
}

void frmImport::opBatchType_Click(int index)
{
    // Splitting rows turns auto naming off, fixes the column count at 1 and enables the blank-line
    // option.
    const bool oneFilePerRow = index == 0;
    chAutoNaming->setEnabled(oneFilePerRow);
    if (!oneFilePerRow)
        chAutoNaming->setChecked(false);
    lbXColumns->setEnabled(oneFilePerRow);
    cbxMultipleColumns->setEnabled(oneFilePerRow);
    if (!oneFilePerRow)
        cbxMultipleColumns->setCurrentText(QStringLiteral("1"));
    chAddCR->setEnabled(!oneFilePerRow);
}

void frmImport::opExport_Click(int index)
{
    ptWord2->setVisible(index == 0);
    ptExcel2->setVisible(index != 0);
    txbExportScript->setText(
        exportFileName(m_line.scriptName(), index == 0 ? ExportFormat::Word : ExportFormat::Excel));
}

void frmImport::chAutoNaming_Click()
{
    const bool on = chAutoNaming->isChecked();
    for (QWidget *w : QList<QWidget *>{lbPrefix, txbPrefix, lbSuffix, txbSuffix, lbStart, txbStarting, lbIncr,
                                       txbIncrement, lbPreview, txbPreview[0], txbPreview[1], txbPreview[2]})
        w->setEnabled(on);
}

void frmImport::namingBox_Change()
{
    // Every edit of a naming box rebuilds all three example names from the four texts.
    const auto preview = namingPreview({txbPrefix->text(), txbStarting->text(), txbIncrement->text(), txbSuffix->text()});
    for (int i = 0; i < 3; ++i) {
        // A name longer than its box shows its start (prefix and number), whole in the tip.
        txbPreview[i]->setText(preview[size_t(i)]);
        txbPreview[i]->setCursorPosition(0);
        txbPreview[i]->setToolTip(preview[size_t(i)]);
    }
}

void frmImport::cbCancel_Click()
{
    if (m_main)
        m_main->showAfterImport();
    close();
}

void frmImport::closeEvent(QCloseEvent *event)
{
    // The sheet picker is hidden with this window, whichever way it is closed.
    m_picker->hide();
    QWidget::closeEvent(event);
}

FileType frmImport::fileType() const { return FileType(selectedIndex(grpImport)); }

void frmImport::setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color);
    widget->setPalette(palette);
}

void frmImport::setNamingBoxesColour(const QColor &color)
{
    for (QLineEdit *box : {txbPrefix, txbStarting, txbIncrement, txbSuffix})
        setBackground(box, color);
}

ImportSettings frmImport::settingsFromControls() const
{
    // Fields with no control, such as the project folder, script name and batch state, keep their
    // loaded values; each control then overwrites its own field.
    ImportSettings s = m_settings;   // the stored batch state and current script
    s.ignoreFirstRow = opIgnoreFirstRow[1]->isChecked();
    s.contentColumns = cbxMultipleColumns->currentText();
    s.splitRows = OpBatchType[1]->isChecked();
    s.batchNumber = txbBatchNumber->text();
    s.batchSize = txbBatchSize->text();
    s.fileType = FileType(selectedIndex(grpImport));
    // Mirrors the load mapping: exportType and formatScript are 0 for the first option, 1
    // otherwise.
    s.exportType = opExport[0]->isChecked() ? 0 : 1;
    s.addBlankLine = chAddCR->isChecked();
    s.dropIllegalCharacters = chDropIllegalCharacters->isChecked();
    s.fontName = txbFontName->text();
    s.fontSize = cbxFontSize->currentText();
    s.fontBold = chFontBold->isChecked();
    s.formatScript = opFormatScript[0]->isChecked() ? 0 : 1;
    s.characterLimit = txbCharacterCount->text();
    s.autoNaming = chAutoNaming->isChecked();
    s.prefix = txbPrefix->text();
    s.startText = txbStarting->text();
    s.incrementText = txbIncrement->text();
    s.suffix = txbSuffix->text();
    return s;
}

} // namespace orv::import
