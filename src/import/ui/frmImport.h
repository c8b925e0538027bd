#pragma once
// The import window: where an import is set up and started batch by batch, and where
// the recorded script is exported. It loads its settings rows when it opens, hides the
// main window while it is open, and hands each written batch to the main window before
// it closes.

#include "import/core/ImportRun.h"
#include "import/core/ImportSettings.h"
#include "import/core/MainWindowPort.h"
#include "import/ui/ImportDialogs.h"

#include <QList>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace orv::shell { class SettingsDb; }
namespace orv::session { class LineSession; }
namespace orv::widgets { class DesignedStates; }

namespace orv::import {

class frmSelectImportSheet;

class frmImport : public QWidget {
    Q_OBJECT
public:
    // `line` holds the current script, which the window shows and an import replaces.
    frmImport(const shell::SettingsDb &db, ScriptDocuments &documents, session::LineSession &line,
              QWidget *parent = nullptr);
    ~frmImport() override;

    // The main window, once there is one; without it a batch ends with its message.
    void setMainWindow(MainWindowPort *mainWindow) { m_main = mainWindow; }
    void setDialogs(ImportDialogs dialogs) { m_dialogs = std::move(dialogs); }

    // Shows the window, loading it when it is not open; an open window comes to the front.
    void showImport();

    // The procedures other windows and the buttons call.
    void Form_Load();
    void opImport_Click(int index);
    void opBatchType_Click(int index);
    void opExport_Click(int index);
    void chAutoNaming_Click();
    void namingBox_Change();
    void cbCancel_Click();
    void cbFirstBatchExcel_Click();
    void Continue_cbFirstBatch_Excel(const QString &sheet);
    void cbNextBatch_Click();
    void cbNewScript_Click();
    void cbExport_Click();
    void Export_Word();
    void Export_Excel();
    void txbExportScript_MouseDown();
    void txbExportScript_MouseUp();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Layout (frmImportLayout.cpp)
    void buildControls();
    QGroupBox *buildSpecifications();
    QGroupBox *buildNaming();
    QGroupBox *buildExport();
    QWidget *buildStatus();
    QWidget *buildFormatScript();
    void applyDesignValues();

    // Load and save (frmImport.cpp)
    void loadOptions(const ImportSettings &s);
    void loadBatch(const ImportSettings &s);
    void loadNaming(const ImportSettings &s);
    void applyFileTypeLayout();
    void applyBatchButtons();
    void showLoadedScript();
    ImportSettings settingsFromControls() const;
    FileType fileType() const;
    void setBackground(QWidget *widget, const QColor &color);
    void setNamingBoxesColour(const QColor &color);

    // Import (frmImportRun.cpp)
    void setImportControlsEnabled(bool enabled);
    void runBatch(ImportRequest request);
    void refused(const ImportFailure &failure, const ImportRequest &request);
    void completeImport(const ImportReport &report);
    void showCompletionMessage(const ImportReport &report);
    void handOverToMainWindow(const ImportReport &report);
    QMessageBox::StandardButton say(QMessageBox::Icon icon, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    void pickSheet(const QString &path);

    // Export (frmImportExport.cpp)
    void exportScript(int format);
    void endExport();

    const shell::SettingsDb &m_db;
    session::LineSession &m_line;
    ScriptDocuments &m_documents;
    MainWindowPort *m_main = nullptr;
    ImportDialogs m_dialogs;
    ImportSettings m_settings;        // the rows as loaded: the batch state lives here
    bool m_loading = false;
    bool m_nextBatchSheetPick = false;
    QString m_sourcePath;             // the document chosen with Import Script
    frmSelectImportSheet *m_picker = nullptr;
    std::unique_ptr<widgets::DesignedStates> m_designed;   // every control shown and enabled as designed

    // Controls, by their names.
    QGroupBox *frImport, *frImportFormat, *frImportDetails, *frImportBatch, *frNaming, *frExport;
    QWidget *frAutoNumber, *frFormatScript;
    QList<QRadioButton *> opImport, opIgnoreFirstRow, OpBatchType, opExport, opFormatScript, opUnicode;
    QButtonGroup *grpImport, *grpIgnoreFirstRow, *grpBatchType, *grpExport, *grpFormatScript, *grpUnicode;
    QLabel *ptWord, *ptExcel, *ptPPT, *ptWord2, *ptExcel2, *lbXColumns, *lbUnicode;
    QComboBox *cbxObjecttoImport, *cbxMultipleColumns, *cbxFontSize;
    QLineEdit *txbCharacterCount, *txbBatchNumber, *txbBatchSize, *txbFontName, *txbExportScript;
    QCheckBox *chDropIllegalCharacters, *chAddCR, *chAutoNaming, *chFontBold;
    QPushButton *cbFirstBatch, *cbNewScript, *cbNextBatch, *cbCancel, *cbExport;
    QLabel *lbPrefix, *lbSuffix, *lbStart, *lbIncr, *lbPreview;
    QLineEdit *txbPrefix, *txbSuffix, *txbStarting, *txbIncrement;
    QList<QLineEdit *> txbPreview;
    QLabel *lbLoadedScript, *lbImportProgress;
    QLineEdit *txbLoadedScript, *txbProgressBar;
    QProgressBar *pbLoading;
};

} // namespace orv::import
