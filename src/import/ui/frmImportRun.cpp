// The import window's batch buttons and the end of a written batch.

#include "import/ui/frmImport.h"

#include "import/ui/frmSelectImportSheet.h"
#include "session/core/LineSession.h"
#include "shell/core/SettingsDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace orv::import {

namespace {

// The background given to the field that a refusal names.
const QColor kRed(255, 0, 0);
// Without the script viewer, at most 20 corrected lines are listed. With 25 corrected lines, 20
// are shown followed by "... and 5 more".
constexpr int kCorrectedLinesListed = 20;

QString fileFilter(FileType type)
{
    switch (type) {
    // Each filter lists the extensions in both lower and upper case.
    case FileType::Word: return QStringLiteral("Word Files (*.doc *.docx *.DOC *.DOCX)");
    case FileType::Excel: return QStringLiteral("Excel Files (*.xls *.xlsx *.XLS *.XLSX)");
    case FileType::PowerPoint: return QStringLiteral("PowerPoint Files (*.ppt *.pptx *.PPT *.PPTX)");
    }
    // Reached only for a value outside the three enumerators; the filter is then empty.
    return {};
}

QString accessingText(FileType type)
{
    // Any type other than Word gets the Excel wording.
    return type == FileType::Word ? QStringLiteral("Accessing Word. Please Wait...")
                                  : QStringLiteral("Accessing Excel. Please Wait...");
}

} // namespace

QMessageBox::StandardButton frmImport::say(QMessageBox::Icon icon, const QString &title, const QString &text,
                                           QMessageBox::StandardButtons buttons)
{
    // A box without a title of its own carries the program's name.
    const QString shownTitle = title.isEmpty() ? QApplication::applicationDisplayName() : title;
    return m_dialogs.message(this, icon, shownTitle, text, buttons);
}

void frmImport::setImportControlsEnabled(bool enabled)
{
    // Import Script and Import New Script lie below the scrolled part of a small screen,
    // out of frImport.
    for (QWidget *w : QList<QWidget *>{frImport, frNaming, frExport, cbCancel, cbFirstBatch, cbNewScript})
        w->setEnabled(enabled);
}

// The steps run in this order: clear the table combo's red, check the batch size (except for
// PowerPoint), disable the controls for the file dialog and enable them again on cancel. Excel
// then goes through the sheet picker and carries on in Continue_cbFirstBatch_Excel, while Word and
// PowerPoint run at once.
void frmImport::cbFirstBatchExcel_Click()
{
    setBackground(cbxObjecttoImport, Qt::white);
    const FileType type = fileType();
    // A presentation is read whole: the batch size, hidden then, plays no part.
    auto refused = type == FileType::PowerPoint ? std::nullopt : checkBatchSize(txbBatchSize->text());
    if (refused) {
        // A batch size refused as too large is rewritten to 500 before the message shows.
        if (refused->refusal == Refusal::BatchSizeTooLarge)
            txbBatchSize->setText(QStringLiteral("500"));
        say(QMessageBox::Critical, refused->title, refused->text);
        return;
    }
    setImportControlsEnabled(false);
    const QString path = m_dialogs.chooseFile(this, QStringLiteral("Select a Script"),
                                              m_line.projectFolder(), fileFilter(type));
    if (path.isEmpty()) {
        setImportControlsEnabled(true);
        return;
    }
    // The chosen path is kept for the sheet picker's continuation, which gets only the sheet name.
    m_sourcePath = path;
    if (type == FileType::Excel) {
        // False marks the continuation as a first batch, so Continue_cbFirstBatch_Excel sets
        // firstBatch to true.
        m_nextBatchSheetPick = false;
        pickSheet(path);
        return;
    }
    if (type != FileType::PowerPoint)
        txbProgressBar->setText(accessingText(type));
    ImportRequest request;
    request.fileType = type;
    request.firstBatch = true;
    request.documentPath = path;
    request.wordTable = cbxObjecttoImport->currentText();
    request.settings = settingsFromControls();
    runBatch(request);
}

void frmImport::pickSheet(const QString &path)
{
    auto names = m_documents.sheetNames(path);
    // If the workbook cannot be read, the controls are enabled again here, because no continuation
    // will follow. On success the picker only opens and this returns; the import goes on only when
    // the picker reports a sheet.
    if (!names) {
        setImportControlsEnabled(true);
        say(QMessageBox::Critical, QStringLiteral("Script Cannot Be Read!"), names.reason());
        return;
    }
    m_picker->showSheets(*names);
}

void frmImport::Continue_cbFirstBatch_Excel(const QString &sheet)
{
    txbProgressBar->setText(accessingText(FileType::Excel));
    ImportRequest request;
    request.fileType = FileType::Excel;
    // A next-batch pick also stores the sheet as sourceObject, so that the following batches find
    // it and skip the picker.
    request.firstBatch = !m_nextBatchSheetPick;
    request.documentPath = m_sourcePath;
    request.sheetName = sheet;
    request.settings = settingsFromControls();
    if (m_nextBatchSheetPick)
        request.settings.sourceObject = sheet;
    runBatch(request);
}

void frmImport::cbNextBatch_Click()
{
    // The type comes from the settings stored by the last completed batch, not from the File Type
    // option currently checked.
    const FileType type = m_settings.fileType;
    txbProgressBar->setText(accessingText(type));
    setImportControlsEnabled(false);
    cbNextBatch->setEnabled(false);
    ImportRequest request;
    request.fileType = type;
    request.firstBatch = false;
    // When no source object was stored, the table number currently in the combo is used.
    request.wordTable = m_settings.sourceObject.isEmpty() ? cbxObjecttoImport->currentText() : m_settings.sourceObject;
    request.settings = settingsFromControls();
    // A batch import stored before its sheet was kept asks for the sheet once more.
    if (type == FileType::Excel && m_settings.sourceObject.isEmpty()) {
        m_nextBatchSheetPick = true;
        m_sourcePath = scriptPath(m_settings);
        pickSheet(m_sourcePath);
        return;
    }
    runBatch(request);
}

void frmImport::cbNewScript_Click()
{
    const auto answer = say(QMessageBox::Critical, QStringLiteral("Batch Import Not Completed!"),
                            QStringLiteral("Importing a new script will cancel the current Batch import process. "
                                           "Do not want to proceed?"),
                            QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    cbNextBatch->setText(QStringLiteral("Import Next Batch"));
    cbNextBatch->setEnabled(false);
    cbFirstBatch->show();
    cbNewScript->hide();
    txbBatchNumber->setText(QStringLiteral("1"));
    for (QWidget *frame : QList<QWidget *>{frImportFormat, frImportDetails, frImportBatch, frNaming})
        frame->setEnabled(true);
}

// The run is synchronous: the callbacks repaint the bar and its text while events other than user
// input are processed. The method then ends either in refused() or in completeImport(), which
// closes the window.
void frmImport::runBatch(ImportRequest request)
{
    ImportProgress progress;
    progress.range = [this](int minimum, int maximum) {
        pbLoading->setRange(minimum, maximum);
    };
    progress.row = [this](int row, const QString &text) {
        pbLoading->setValue(row);
        if (!text.isNull())
            txbProgressBar->setText(text);
        // Repaint as the rows go by; the user's input waits until the batch is written.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress.text = [this](const QString &text) {
        txbProgressBar->setText(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    ImportRun run(m_documents, m_db);
    const ImportRun::Outcome outcome = run.run(request, progress);
    if (!outcome.ok()) {
        refused(*outcome.failure, request);
        return;
    }
    completeImport(outcome.report);
}

void frmImport::refused(const ImportFailure &failure, const ImportRequest &request)
{
    // Only these four refusals mark or rewrite a field; every refusal clears the progress text and
    // shows its message.
    switch (failure.refusal) {
    case Refusal::BatchSizeTooLarge: txbBatchSize->setText(QStringLiteral("500")); break;
    case Refusal::TableCount: setBackground(cbxObjecttoImport, kRed); break;
    case Refusal::Columns: setBackground(cbxMultipleColumns, kRed); break;
    case Refusal::CharacterLimit: setBackground(txbCharacterCount, kRed); break;
    default: break;
    }
    txbProgressBar->clear();
    const auto icon = failure.refusal == Refusal::TableCount ? QMessageBox::NoIcon : QMessageBox::Critical;
    say(icon, failure.title, failure.text);
    setImportControlsEnabled(true);
    // Next Batch is enabled again only after a later batch fails, so that batch can be retried; a
    // failed first batch leaves it as it was.
    if (!request.firstBatch)
        cbNextBatch->setEnabled(true);
}

void frmImport::completeImport(const ImportReport &report)
{
    // The report's settings become m_settings, which cbNextBatch_Click reads for the type and the
    // source object.
    m_settings = report.settings;
    m_line.openScript(report.settings.projectFolder, report.settings.scriptName, report.settings.batchLabel);
    if (report.wavFilesMoved > 0)
        say(QMessageBox::NoIcon, QStringLiteral("Existing WAV Files!"),
            QString::number(report.wavFilesMoved) +
                QStringLiteral(" existing WAV files in that directory have been moved to the 'WAV_Previous_Batch' folder."));
    handOverToMainWindow(report);
    close();
}

void frmImport::handOverToMainWindow(const ImportReport &report)
{
    // scriptReplaced runs before the completion message and showAfterImport after it; both calls
    // are skipped when there is no main window.
    if (m_main)
        m_main->scriptReplaced();
    showCompletionMessage(report);
    if (m_main)
        m_main->showAfterImport();
}

void frmImport::showCompletionMessage(const ImportReport &report)
{
    const QString files = QString::number(report.filesImported);
    if (report.corrections == 0) {
        say(QMessageBox::Information, QStringLiteral("Import Successful!"),
            files + QStringLiteral(" files have been imported successfully."));
        return;
    }
    QString text = files + QStringLiteral(" files have been imported. \n") + QString::number(report.corrections) +
                   QStringLiteral(" formatting errors have been fixed. \n");
    const QString title = QStringLiteral("Import Completed with Formatting Corrections!");
    // With the viewer, answering Yes opens the list of import errors instead of naming the lines
    // in the message.
    if (m_main && m_main->hasScriptViewer()) {
        text += QStringLiteral("Select 'Display Script' in the View menu to locate these files.");
        if (say(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            m_main->showImportErrors();
        return;
    }
    // Without the script viewer the message itself names the corrected lines.
    text += QStringLiteral("\nCorrected files (N no file name, E empty content, I illegal characters, "
                           "D duplicate name):");
    int listed = 0;
    for (const CorrectedLine &line : report.corrected) {
        // The post-increment compares before counting, so the 21st line finds listed equal to 20
        // and adds the remainder instead. With 25 corrected lines that gives 20 names and "... and
        // 5 more".
        if (listed++ == kCorrectedLinesListed) {
            text += QStringLiteral("\n... and %1 more").arg(report.corrected.size() - kCorrectedLinesListed);
            break;
        }
        text += QStringLiteral("\n") + line.fileName + QStringLiteral(" (") + line.marks + QStringLiteral(")");
    }
    say(QMessageBox::Warning, title, text);
}

} // namespace orv::import
