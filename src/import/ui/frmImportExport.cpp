// The export frame: the recorded script written to a Word or Excel document in the
// project folder.

#include "import/ui/frmImport.h"

#include "import/documents/ScriptExport.h"
#include "session/core/LineSession.h"
#include "shell/core/ErrorLog.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>

#include <algorithm>

namespace orv::import {

namespace {

// Prefixes for ORV_FATAL, naming the procedure whose script read failed.
const QString kExportWordLabel = QStringLiteral("frmImport.Export_Word: ");
const QString kExportExcelLabel = QStringLiteral("frmImport.Export_Excel: ");

} // namespace

// On the export name box, a left-button press or release runs MouseDown or MouseUp; every event
// still goes on to QWidget::eventFilter, so the box handles it as usual.
bool frmImport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txbExportScript) {
        const auto *mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                                ? static_cast<QMouseEvent *>(event)
                                : nullptr;
        if (mouse && mouse->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonPress)
                txbExportScript_MouseDown();
            else
                txbExportScript_MouseUp();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// While the mouse is held on the name box the status line shows where the export goes.
void frmImport::txbExportScript_MouseDown()
{
    lbLoadedScript->setText(QStringLiteral("As-Recorded Script Will be Exported As"));
    txbLoadedScript->setText(m_line.projectFolder() + QStringLiteral("/") + txbExportScript->text());
}

void frmImport::txbExportScript_MouseUp()
{
    // Puts back the label and the loaded-script text that MouseDown replaced.
    lbLoadedScript->setText(QStringLiteral("Currently Loaded Script"));
    showLoadedScript();
}

void frmImport::cbExport_Click()
{
    // The export radio buttons decide the format: the first is Word, any other Excel.
    if (opExport[0]->isChecked())
        Export_Word();
    else
        Export_Excel();
}

void frmImport::Export_Word() { exportScript(int(ExportFormat::Word)); }
void frmImport::Export_Excel() { exportScript(int(ExportFormat::Excel)); }

void frmImport::exportScript(int formatIndex)
{
    const auto format = ExportFormat(formatIndex);
    const QString folder = m_line.projectFolder();
    // An empty or missing project folder stops the export before anything is read or written.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        say(QMessageBox::Critical, QStringLiteral("Project Directory Cannot Be Found!"),
            QStringLiteral("The project folder \"%1\" cannot be found, so the script cannot be exported. "
                           "Please import the script first.").arg(folder));
        return;
    }
    // The name comes from the box, so a name the user typed there is used as it stands.
    const QString path = QDir(folder).filePath(txbExportScript->text());
    // An earlier export may hold the user's own edits: it is replaced only when they agree.
    if (QFileInfo::exists(path) &&
        say(QMessageBox::Warning, QStringLiteral("Export File Exists!"),
            QStringLiteral("The file %1 already exists.\nDo you want to replace it?").arg(path),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;

    // A failure reading the script goes to ORV_FATAL with the label of the format being exported.
    const auto lines = m_db.readScript();
    if (!lines)
        ORV_FATAL(format == ExportFormat::Word ? kExportWordLabel : kExportExcelLabel,
                  lines.reason());
    // An empty script still gets a range, so the bar does not show itself as busy.
    pbLoading->setRange(0, std::max(int(lines->size()), 1));
    lbImportProgress->setText(QStringLiteral("Export Progress"));
    // Called once per exported file: repaint draws the new status text at once, while the write is
    // still running, and the index moves the bar.
    const Status written = writeScriptExport(*lines, path, format, [this](int index, const QString &fileName) {
        txbProgressBar->setText(QStringLiteral("Exporting File ") + fileName);
        repaint();
        pbLoading->setValue(index);
    });
    if (!written) {
        // The progress display is reset before the error message, so the box does not appear over
        // a half-filled bar.
        endExport();
        say(QMessageBox::Critical, QStringLiteral("Export Failed!"),
            QStringLiteral("The script could not be exported to %1.\n%2")
                .arg(path, written.reason()));
        return;
    }
    lbImportProgress->setText(QStringLiteral("Export Completed!"));
    pbLoading->setValue(0);
    txbProgressBar->clear();
    // The count is the script's line count: 120 lines to Word reads "120 files have been exported
    // successfully to Word."
    say(QMessageBox::Information, QStringLiteral("Export Successful!"),
        QString::number(lines->size()) + (format == ExportFormat::Word
                                          ? QStringLiteral(" files have been exported successfully to Word.")
                                          : QStringLiteral(" files have been exported successfully to Excel.")));
    // Reset after the message, so the completed state stays on screen while the message is open.
    endExport();
}

void frmImport::endExport()
{
    // Returns the bar, status text and progress label to their import state, ready for the next
    // import.
    pbLoading->setValue(0);
    txbProgressBar->clear();
    lbImportProgress->setText(QStringLiteral("Import Progress"));
}

} // namespace orv::import
