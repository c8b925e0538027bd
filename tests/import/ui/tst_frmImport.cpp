// The import window driven by its controls' names, with a real settings database,
// real documents and a project folder.

#include "import/core/MainWindowPort.h"
#include "import/documents/OfficeScriptDocuments.h"
#include "import/ui/frmImport.h"
#include "session/core/LineSession.h"
#include "shell/core/SettingsDb.h"
#include "studio/core/LineCursor.h"
#include "studio/core/WindowCaption.h"

#include "Controls.h"
#include "LoadState.h"
#include "ModalAnswerer.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace orv::import;

namespace {

// Stands in for the main window: records what the import asks of it, and makes the
// caption the main window makes from the current script the import leaves.
class RecordingMainWindow : public MainWindowPort {
public:
    // Keeps a reference to the session, not a copy; m_main is declared after m_line in the test
    // class, so the session exists before this is built and outlives it.
    explicit RecordingMainWindow(const orv::session::LineSession &line) : m_line(line) {}
    // Each hand-over call appends its name, so tests can compare the exact order, such as hide,
    // scriptReplaced, show for a finished import.
    void hideForImport() override { visible = false; calls << "hide"; }
    void showAfterImport() override { visible = true; calls << "show"; }
    // A fixed rectangle, so anything the window takes from the main window's geometry is the same
    // in every run.
    QRect geometry() const override { return {0, 0, 1200, 900}; }
    // The caption is built at the moment of the call from the session's folder, script name and
    // batch label, so it shows what the import has set by then, e.g. "Recording Mode - Script:
    // <folder>/script.docx - Batch 1: 4 files (Rows 2-5)".
    void scriptReplaced() override
    {
        calls << "scriptReplaced";
        caption = orv::studio::mainWindowCaption(orv::studio::CaptionMode::Recording, m_line.projectFolder(),
                                                 m_line.scriptName(), m_line.batchLabel());
    }
    // Reports no script viewer, and import errors are shown nowhere, so no test depends on either.
    bool hasScriptViewer() const override { return false; }
    void showImportErrors() override {}

    // Cleared in init after the window is wired up, so it holds only calls made by the running
    // test.
    QStringList calls;
    QString caption;
    // Starts true; hideForImport and showAfterImport flip it.
    bool visible = true;

private:
    const orv::session::LineSession &m_line;
};

// One record per dialog the window asked for; a file choice is recorded with its title and the
// text "file chosen".
struct Message { QString title, text; };

} // namespace

// init builds a new folder, database, cursor and window for each test, while m_documents, m_line
// and m_main live as long as the test object, so cleanup and init must reset what they carry
// between tests.
class tst_frmImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadShowsTheStoredSettings_data();
    void loadShowsTheStoredSettings();
    void namingPreviewFollowsTheBoxes();
    void theShownLineIsReadAnewAtLoadAndImport();
    void wordImportHandsTheBatchToTheMainWindow();
    void excelImportThroughTheWorksheetPicker();
    void refusalsKeepTheWindowUsable();
    void cancelWritesNothing();
    void splitRowsBatchByBatch();
    void powerPointNotesImport();
    void exportOfTheRecordedScript();
    void fileDialogOpensInTheProjectFolder();
    void aKeptWindowLoadsAsAFreshOne_data();
    void aKeptWindowLoadsAsAFreshOne();

private:
    // Finds a child of the window by its object name, cast to T, through the shared test helper.
    template <class T = QWidget>
    T *control(const QString &name)
    {
        return orv::test::control<T>(&*m_window, name);
    }
    // Runs a statement on the settings database file; tests treat an empty returned string as
    // success.
    QString sql(const QString &statement) { return orv::test::execSql(m_dbPath, statement); }
    void open();
    void run(const QString &use);
    // With no name this gives the project folder with no trailing slash; with a name it appends
    // "/name", e.g. project("old.wav") is "<tmp>/project/old.wav".
    QString project(const QString &name = {}) const { return m_tmp->filePath("project") + (name.isEmpty() ? "" : "/" + name); }

    // Replaced in each init; the previous directory and everything the last test wrote in it go
    // away with it.
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_dbPath;
    std::unique_ptr<orv::shell::SettingsDb> m_db;
    // Shared by every window the tests make, including the fresh one built for comparison.
    OfficeScriptDocuments m_documents;
    // The session outlives every window; cleanup clears its script so a test never sees the last
    // test's script.
    orv::session::LineSession m_line;
    std::unique_ptr<orv::studio::LineCursor> m_cursor;   // the current script's one writer
    // Declared after m_line so its reference binds to a session that already exists.
    RecordingMainWindow m_main{m_line};
    std::unique_ptr<frmImport> m_window;
    QList<Message> m_messages;
    QString m_chosenFile;
    // Returned by every message dialog; tests set Yes or No to answer a question, and init puts it
    // back to Ok.
    QMessageBox::StandardButton m_answer = QMessageBox::Ok;
};

void tst_frmImport::init()
{
    // The settings database lives inside the temporary folder, so nothing written to it survives
    // the test.
    m_tmp = std::make_unique<QTemporaryDir>();
    m_dbPath = m_tmp->filePath("Orvane.mdb");
    QCOMPARE(orv::test::makeSettingsDb(m_dbPath), QString());
    QVERIFY(QDir(m_tmp->path()).mkpath("project"));
    // Copies each fixture into the project folder under its bare file name, so
    // "import/script.docx" becomes project("script.docx"); every test starts with the same four
    // documents there.
    for (const char *name : {"import/script.docx", "import/script.xlsx", "import/split.docx",
                             "office/slides_notes.pptx"})
        QVERIFY(QFile::copy(orv::test::fixturePath(name), project(QFileInfo(name).fileName())));
    // An empty old.wav gives the folder exactly one existing WAV file, which a first import moves
    // into WAV_Previous_Batch and reports as "1 existing WAV files".
    QFile take(project("old.wav"));
    QVERIFY(take.open(QIODevice::WriteOnly));
    // The old cursor is built on the old database, so it is dropped before that database is
    // replaced.
    m_cursor.reset();
    m_db = std::make_unique<orv::shell::SettingsDb>(m_dbPath);
    m_cursor = std::make_unique<orv::studio::LineCursor>(*m_db, m_line);
    m_window = std::make_unique<frmImport>(*m_db, m_documents, m_line);
    // The window needs its main window before any showImport, because each load begins by hiding
    // it.
    m_window->setMainWindow(&m_main);
    ImportDialogs dialogs;
    // An empty m_chosenFile acts as a cancelled choice, as refusalsKeepTheWindowUsable relies on.
    dialogs.chooseFile = [this](QWidget *, const QString &title, const QString &, const QString &) {
        m_messages.append({title, "file chosen"});
        return m_chosenFile;
    };
    dialogs.message = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text,
                             QMessageBox::StandardButtons) {
        m_messages.append({title, text});
        return m_answer;
    };
    m_window->setDialogs(dialogs);
    // The set-up itself may have produced records; clearing them here makes counts such as three
    // messages exact.
    m_messages.clear();
    m_main.calls.clear();
    m_answer = QMessageBox::Ok;
}

void tst_frmImport::cleanup()
{
    // The window goes before the session is reset, so it is not left holding a script the next
    // test does not expect.
    m_window.reset();
    m_line.openScript(QString(), QString(), QString());
}

void tst_frmImport::open()
{
    // Each load hides the main window first, so a test's first recorded call is always "hide".
    m_window->showImport();
    QVERIFY(m_window->isVisible());
}

void tst_frmImport::loadShowsTheStoredSettings_data()
{
    // Each row is an optional SQL update applied before the load, then name=value checks on the
    // controls.
    QTest::addColumn<QString>("update");
    QTest::addColumn<QStringList>("shown");     // objectName=value checks
    // No update: the load shows the database as made in init, and the preview already reads
    // ACME1010English.wav with automatic naming off.
    QTest::newRow("design values") << QString()
        << QStringList{"opImport_1=checked", "ptExcel=shown", "ptWord=hidden", "cbFirstBatch=shown",
                       "cbNewScript=hidden", "cbNextBatch=disabled", "txbBatchNumber=1", "frNaming=enabled",
                       "chAutoNaming=unchecked", "txbPrefix=disabled", "txbPreview_2=ACME1010English.wav"};
    QTest::newRow("PowerPoint") << "UPDATE Admin SET F8='2' WHERE F1=4"
        << QStringList{"opImport_2=checked", "frImportDetails=hidden", "frImportBatch=hidden",
                       "chAutoNaming=checked", "txbPrefix=enabled"};
    QTest::newRow("Word with split rows") << "UPDATE Admin SET F8='0', F5='1' WHERE F1=4"
        << QStringList{"opImport_0=checked", "OpBatchType_1=checked", "chAutoNaming=disabled",
                       "cbxMultipleColumns=disabled", "chAddCR=enabled"};
    // Three statements in one call; the 3 and 200 in the expected button text match the values
    // this update stores.
    QTest::newRow("batch in progress") << "UPDATE Admin SET F4='Yes' WHERE F1=5; "
                                          "UPDATE Admin SET F6='2', F7='200', F8='0' WHERE F1=4; "
                                          "UPDATE Admin SET F7='3' WHERE F1=3"
        << QStringList{"cbNextBatch=Import Next Batch (3) of 200 files", "cbNextBatch=enabled",
                       "cbNewScript=shown", "cbFirstBatch=hidden", "frImportDetails=disabled",
                       "frNaming=disabled", "cbxObjecttoImport=3"};
    // Only 'Yes' counts: the same update with 'yes' leaves the window offering a first batch with
    // batch number 1.
    QTest::newRow("lower-case yes is no batch") << "UPDATE Admin SET F4='yes' WHERE F1=5; "
                                                   "UPDATE Admin SET F6='2' WHERE F1=4"
        << QStringList{"cbNextBatch=disabled", "txbBatchNumber=1", "cbFirstBatch=shown"};
}

void tst_frmImport::loadShowsTheStoredSettings()
{
    QFETCH(QString, update);
    QFETCH(QStringList, shown);
    // The design-values row has no update, so nothing is run.
    if (!update.isEmpty())
        QCOMPARE(sql(update), QString());
    open();
    QCOMPARE(m_main.calls.value(0), QString("hide"));
    for (const QString &check : shown) {
        // Only the first '=' splits the check, so a value holding '=' stays whole, e.g.
        // "cbNextBatch=Import Next Batch (3) of 200 files".
        const QString name = check.section('=', 0, 0), value = check.section('=', 1);
        QWidget *w = control(name);
        // The state words are tested first, so a text value spelled like one of them would be read
        // as a state; isHidden and WA_Disabled look at the widget's own setting, not at hidden or
        // disabled parents.
        if (value == "shown" || value == "hidden")
            QCOMPARE(w->isHidden(), value == "hidden");
        else if (value == "enabled" || value == "disabled")
            QVERIFY2(w->testAttribute(Qt::WA_Disabled) == (value == "disabled"), qPrintable(check));
        else if (value == "checked" || value == "unchecked")
            QVERIFY2(qobject_cast<QAbstractButton *>(w)->isChecked() == (value == "checked"), qPrintable(check));
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            QCOMPARE(edit->text(), value);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            QCOMPARE(combo->currentText(), value);
        else
            QCOMPARE(qobject_cast<QAbstractButton *>(w)->text(), value);
    }
}

void tst_frmImport::namingPreviewFollowsTheBoxes()
{
    open();
    // Checking the box enables the increment; unchecking it disables it again.
    control<QCheckBox>("chAutoNaming")->setChecked(true);
    QVERIFY(control("txbIncrement")->isEnabled());
    control<QLineEdit>("txbPrefix")->setText("ACME");
    control<QLineEdit>("txbStarting")->setText("1000");
    control<QLineEdit>("txbIncrement")->setText("5");
    control<QLineEdit>("txbSuffix")->setText("English");
    // Start 1000, increment 5: the third preview is 1000 + 2 × 5 = 1010, so it reads
    // ACME1010English.wav.
    QCOMPARE(control<QLineEdit>("txbPreview_2")->text(), QString("ACME1010English.wav"));
    control<QCheckBox>("chAutoNaming")->setChecked(false);
    QVERIFY(!control("txbIncrement")->isEnabled());
    // The first preview uses the starting number unchanged, 1000.
    QCOMPARE(control<QLineEdit>("txbPreview_0")->text(), QString("ACME1000English.wav"));
    // Longer than its box, a name shows from its start.
    QCOMPARE(control<QLineEdit>("txbPreview_0")->cursorPosition(), 0);
}

// The script the load and the import choose is written by the current script's one
// writer, which reads the shown line's take anew each time.
void tst_frmImport::theShownLineIsReadAnewAtLoadAndImport()
{
    // A one-line script named "old" is stored and shown before any folder is known, so no take can
    // be found yet.
    orv::shell::ScriptLine row;
    row.sort = 1;
    row.fileName = "old";
    QVERIFY(m_db->replaceScript({row}).ok());
    QVERIFY(m_cursor->show("old").value());
    QVERIFY(!m_line.takeExists());
    // The stored folder is what the load uses; the spy counts each time the session publishes its
    // line.
    QCOMPARE(sql("UPDATE Admin SET F3 = '" + project() + "' WHERE F1 = 3"), QString());
    QSignalSpy published(&m_line, &orv::session::LineSession::lineChanged);
    open();   // the stored folder, which holds old.wav
    QCOMPARE(m_line.projectFolder(), project());
    // The load publishes once, and the same line now has a take because old.wav is in the folder.
    QCOMPARE(published.count(), 1);
    QVERIFY(m_line.takeExists());

    control<QRadioButton>("opImport_0")->setChecked(true);
    control<QComboBox>("cbxObjecttoImport")->setCurrentText("2");
    control<QRadioButton>("opIgnoreFirstRow_1")->setChecked(true);
    m_chosenFile = project("script.docx");
    // The import runs within the click, so by the time mouseClick returns the window is already
    // hidden.
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    // The import moved old.wav aside: the line shown until the new script shows has no take.
    QVERIFY(QFile::exists(project("WAV_Previous_Batch/old.wav")));
    // The import publishes a second time after moving old.wav away, so the shown line no longer
    // has a take.
    QCOMPARE(published.count(), 2);
    QVERIFY(!m_line.takeExists());
    QCOMPARE(m_line.scriptName(), QString("script.docx"));
}

void tst_frmImport::wordImportHandsTheBatchToTheMainWindow()
{
    open();
    control<QRadioButton>("opImport_0")->setChecked(true);
    control<QComboBox>("cbxObjecttoImport")->setCurrentText("2");
    control<QRadioButton>("opIgnoreFirstRow_1")->setChecked(true);
    // A batch size of 4 splits the table's seven data rows into batches of 4 and 3.
    control<QLineEdit>("txbBatchSize")->setText("4");
    m_chosenFile = project("script.docx");
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);

    QVERIFY(!m_window->isVisible());
    // The three records are, in order, the file choice, the report of the moved WAV file and the
    // completion report.
    QCOMPARE(m_messages.size(), 3);
    QCOMPARE(m_messages[0].title, QString("Select a Script"));
    QCOMPARE(m_messages[1].title, QString("Existing WAV Files!"));
    QCOMPARE(m_messages[1].text, QString("1 existing WAV files in that directory have been moved to the "
                                         "'WAV_Previous_Batch' folder."));
    QCOMPARE(m_messages[2].title, QString("Import Completed with Formatting Corrections!"));
    // The corrected names follow the two counts, each on its own line with a bracketed letter
    // after it.
    QVERIFY(m_messages[2].text.startsWith("4 files have been imported. \n2 formatting errors have been fixed. \n"));
    QVERIFY(m_messages[2].text.contains("\nAB (I)"));
    QVERIFY(m_messages[2].text.contains("\nscene1_X2 (D)"));

    const QStringList handOver{"hide", "scriptReplaced", "show"};
    QCOMPARE(m_main.calls, handOver);
    // With the first row ignored, four files take rows 2 to 5.
    const QString label = "Batch 1: 4 files (Rows 2-5)";
    QCOMPARE(m_main.caption, "Recording Mode - Script: " + project() + "/script.docx - " + label);
    QCOMPARE(m_line.projectFolder(), project());
    QCOMPARE(m_line.scriptName(), QString("script.docx"));
    QCOMPARE(m_line.batchLabel(), label);
    QVERIFY(QFile::exists(project("WAV_Previous_Batch/old.wav")));
    // The script table holds only the current batch, 4 lines.
    QCOMPARE(m_db->countScript().value(), 4);

    // Opened again: the batch import goes on with the same table.
    m_messages.clear();
    open();
    // The number in brackets is the next batch; "of 4 files" matches the batch size entered above.
    QCOMPARE(control<QPushButton>("cbNextBatch")->text(), QString("Import Next Batch (2) of 4 files"));
    QCOMPARE(control<QComboBox>("cbxObjecttoImport")->currentText(), QString("2"));
    QCOMPARE(control<QLineEdit>("txbLoadedScript")->text(), project() + "/script.docx - " + label);
    QTest::mouseClick(control<QPushButton>("cbNextBatch"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    // Only rows 6 to 8 remain, so the second batch holds 3 files, fewer than the batch size.
    QCOMPARE(m_main.caption, "Recording Mode - Script: " + project() + "/script.docx - Batch 2: 3 files (Rows 6-8)");
    // The table now holds batch 2, whose first line is named NoFileName_1.
    QCOMPARE(m_db->readScript().value().front().fileName, QString("NoFileName_1"));

    // The whole table is in: the next opening offers Import Script again.
    open();
    // After the last batch the first-batch button is shown again and next batch is disabled.
    QVERIFY(!control("cbFirstBatch")->isHidden());
    QVERIFY(control("cbNextBatch")->testAttribute(Qt::WA_Disabled));
}

void tst_frmImport::excelImportThroughTheWorksheetPicker()
{
    // The design values select the spreadsheet import, so no import option is chosen here.
    open();
    control<QRadioButton>("opIgnoreFirstRow_1")->setChecked(true);
    m_chosenFile = project("script.xlsx");
    // The picker is looked up once; the same widget is shown on each click.
    auto *picker = control("frmSelectImportSheet");
    // Closing the picker without OK gives the window back.
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    QVERIFY(picker->isVisible());
    picker->close();
    // Closing the picker without OK enables the import frame and Cancel again.
    QVERIFY(!control("frImport")->testAttribute(Qt::WA_Disabled));
    QVERIFY(!control("cbCancel")->testAttribute(Qt::WA_Disabled));

    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    QVERIFY(picker->isVisible());
    // While the picker is open the import frame stays disabled.
    QVERIFY(control("frImport")->testAttribute(Qt::WA_Disabled));
    auto *sheets = control<QComboBox>("cbxSheetNames");
    QCOMPARE(sheets->count(), 2);
    // Two sheets are offered and Notes is preselected, so the test picks Script itself.
    QCOMPARE(sheets->currentText(), QString("Notes"));
    sheets->setCurrentText("Script");
    QTest::mouseClick(control<QPushButton>("cbSelectSheet"), Qt::LeftButton);

    QVERIFY(!picker->isVisible());
    QVERIFY(!m_window->isVisible());
    // The whole sheet fits in one batch of the default size: 7 files, rows 2 to 8.
    QCOMPARE(m_main.caption, "Recording Mode - Script: " + project() + "/script.xlsx - Batch 1: 7 files (Rows 2-8)");
    QCOMPARE(m_db->countScript().value(), 7);
}

void tst_frmImport::refusalsKeepTheWindowUsable()
{
    open();
    auto *size = control<QLineEdit>("txbBatchSize");
    // 501 is over the limit; the click puts 500 in the box and shows the message.
    size->setText("501");
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    QCOMPARE(size->text(), QString("500"));
    QCOMPARE(m_messages.last().title, QString("Batch Size Too Large!"));
    QCOMPARE(m_messages.last().text, QString("Maximum batch size is 500. Please correct."));

    // A cancelled file choice gives the controls back without a message.
    m_messages.clear();
    m_chosenFile.clear();
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    // The one record is the file choice itself; no message follows a cancelled choice.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(!control("frImport")->testAttribute(Qt::WA_Disabled));
    QVERIFY(!control("cbCancel")->testAttribute(Qt::WA_Disabled));

    // Too many content columns: the box turns red and nothing changes.
    control<QRadioButton>("opImport_0")->setChecked(true);
    control<QComboBox>("cbxObjecttoImport")->setCurrentText("2");
    // Three content columns are more than the table has, so the import stops before moving any
    // file or writing any line.
    control<QComboBox>("cbxMultipleColumns")->setCurrentText("3");
    m_chosenFile = project("script.docx");
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    QCOMPARE(m_messages.last().title, QString("Incorrect Number of Columns!"));
    QCOMPARE(m_messages.last().text, QString("You have specified more columns than the Word table contains (3).\n"
                                             "Please correct before proceeding."));
    QCOMPARE(control("cbxMultipleColumns")->palette().color(QPalette::Base), QColor(255, 0, 0));
    QVERIFY(m_window->isVisible());
    QVERIFY(!control("frImport")->testAttribute(Qt::WA_Disabled));
    QVERIFY(QFile::exists(project("old.wav")));
    QCOMPARE(m_db->countScript().value(), 0);

    // Too many tables asked for: the table box turns red.
    control<QComboBox>("cbxMultipleColumns")->setCurrentText("1");
    control<QComboBox>("cbxObjecttoImport")->setCurrentText("3");
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    QCOMPARE(m_messages.last().text, QString("The Word file only contains 2 table(s). Check the value in the "
                                             "'Specifics' frame."));
    QCOMPARE(control("cbxObjecttoImport")->palette().color(QPalette::Base), QColor(255, 0, 0));
}

void tst_frmImport::cancelWritesNothing()
{
    // The doubled quote stores an apostrophe, so the session's script name reads it's.docx.
    QCOMPARE(sql("UPDATE Admin SET F3='/somewhere', F4='it''s.docx' WHERE F1=3"), QString());
    open();
    control<QLineEdit>("txbBatchSize")->setText("300");
    QTest::mouseClick(control<QPushButton>("cbCancel"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_main.calls, (QStringList{"hide", "show"}));
    // The batch size typed before Cancel is not stored; the stored value stays 200.
    QCOMPARE(m_db->readAdmin(4).value().field(7).value_or(""), QString("200"));
    QCOMPARE(m_line.scriptName(), QString("it's.docx"));
}

void tst_frmImport::splitRowsBatchByBatch()
{
    open();
    control<QRadioButton>("opImport_0")->setChecked(true);
    // This batch type disables the multiple-columns box.
    control<QRadioButton>("OpBatchType_1")->setChecked(true);
    QVERIFY(control("cbxMultipleColumns")->testAttribute(Qt::WA_Disabled));
    control<QRadioButton>("opIgnoreFirstRow_1")->setChecked(true);
    control<QLineEdit>("txbBatchSize")->setText("2");
    m_chosenFile = project("split.docx");
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    // The progress text stays as the button set it while the rows are read.
    QCOMPARE(control<QLineEdit>("txbProgressBar")->text(), QString("Accessing Word. Please Wait..."));
    QCOMPARE(m_messages.last().text, QString("2 files have been imported successfully."));
    // Two files span rows 2 to 6, so in this batch type the file count and the row range differ.
    QCOMPARE(m_main.caption, "Recording Mode - Script: " + project() + "/split.docx - Batch 1: 2 files (Rows 2-6)");

    open();
    auto *next = control<QPushButton>("cbNextBatch");
    QCOMPARE(next->text(), QString("Import Next Batch (2) of 2 files"));
    QVERIFY(control<QRadioButton>("OpBatchType_1")->isChecked());
    QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_main.caption, "Recording Mode - Script: " + project() + "/split.docx - Batch 2: 2 files (Rows 7-8)");
    // The second batch ends with the line named Intro_X2.
    QCOMPARE(m_db->readScript().value().back().fileName, QString("Intro_X2"));
}

void tst_frmImport::powerPointNotesImport()
{
    open();
    // Choosing this import turns automatic naming on by itself.
    control<QRadioButton>("opImport_2")->setChecked(true);
    QVERIFY(control<QCheckBox>("chAutoNaming")->isChecked());
    control<QLineEdit>("txbPrefix")->setText("Intro");
    control<QLineEdit>("txbStarting")->setText("1000");
    control<QLineEdit>("txbIncrement")->setText("5");
    control<QLineEdit>("txbSuffix")->clear();
    m_chosenFile = project("slides_notes.pptx");
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    // The progress text keeps what it showed for the last slide read.
    QCOMPARE(control<QLineEdit>("txbProgressBar")->text(), QString("Importing Notes from Slile 3"));
    QCOMPARE(m_messages.last().title, QString("Import Successful!"));
    QCOMPARE(m_messages.last().text, QString("3 files have been imported successfully."));
    QCOMPARE(m_main.caption,
             "Recording Mode - Script: " + project() + "/slides_notes.pptx - Batch 1: 3 files (Rows 1-3)");
    const auto lines = m_db->readScript().value();
    QCOMPARE(lines.size(), size_t(3));
    // The third name is 1000 + 2 × 5 = 1010 after the prefix, with no suffix; rows count from 1
    // here because no first row is ignored.
    QCOMPARE(lines[2].fileName, QString("Intro1010"));

    open();   // nothing is left for a next batch
    QVERIFY(!control("cbFirstBatch")->isHidden());
}

void tst_frmImport::exportOfTheRecordedScript()
{
    // No row is ignored and the batch size stays at its default, so the batch is 7 files from rows
    // 1 to 10.
    open();
    control<QRadioButton>("opImport_0")->setChecked(true);
    control<QRadioButton>("OpBatchType_1")->setChecked(true);
    m_chosenFile = project("split.docx");
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());

    open();
    auto *exportButton = control<QPushButton>("cbExport");
    // The label is padded with 12 spaces before each of its two parts.
    QCOMPARE(exportButton->text(), QString(12, ' ') + "Export As-Recorded Script" + QString(12, ' ') +
                                       "(Current Batch Only)");
    QVERIFY(control("ptWord2")->isHidden());
    control<QRadioButton>("opExport_0")->setChecked(true);
    // Choosing an export type shows that type's picker and hides the other.
    QVERIFY(!control("ptWord2")->isHidden());
    QVERIFY(control("ptExcel2")->isHidden());
    auto *name = control<QLineEdit>("txbExportScript");
    // The export name is the loaded script's base name with "_As_Recorded" and the chosen type's
    // extension.
    QCOMPARE(name->text(), QString("split_As_Recorded.docx"));

    // Holding the mouse on the name shows where the export goes.
    QTest::mousePress(name, Qt::LeftButton);
    QCOMPARE(control<QLabel>("lbLoadedScript")->text(), QString("As-Recorded Script Will be Exported As"));
    QCOMPARE(control<QLineEdit>("txbLoadedScript")->text(), project("split_As_Recorded.docx"));
    QTest::mouseRelease(name, Qt::LeftButton);
    QCOMPARE(control<QLabel>("lbLoadedScript")->text(), QString("Currently Loaded Script"));
    QVERIFY(control<QLineEdit>("txbLoadedScript")->text().endsWith("split.docx - Batch 1: 7 files (Rows 1-10)"));

    m_messages.clear();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QString("Export Successful!"));
    QCOMPARE(m_messages[0].text, QString("7 files have been exported successfully to Word."));
    // After an export the progress label, text and bar are back at their idle values.
    QCOMPARE(control<QLabel>("lbImportProgress")->text(), QString("Import Progress"));
    QCOMPARE(control<QLineEdit>("txbProgressBar")->text(), QString());
    QCOMPARE(control<QProgressBar>("pbLoading")->value(), 0);
    QVERIFY(QFile::exists(project("split_As_Recorded.docx")));

    // An existing export (perhaps edited since) is replaced only when the user agrees.
    QFile edited(project("split_As_Recorded.docx"));
    QVERIFY(edited.open(QIODevice::WriteOnly));
    edited.write("the user's own notes");
    edited.close();
    m_messages.clear();
    // Answering No to the overwrite question leaves the 20-byte file in place.
    m_answer = QMessageBox::No;
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, QString("Export File Exists!"));
    QCOMPARE(QFileInfo(project("split_As_Recorded.docx")).size(), qint64(20));
    m_answer = QMessageBox::Yes;
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(m_messages.last().title, QString("Export Successful!"));
    QVERIFY(QFileInfo(project("split_As_Recorded.docx")).size() > 20);

    // Excel, and a project folder that has gone: a message and no file.
    control<QRadioButton>("opExport_1")->setChecked(true);
    QCOMPARE(name->text(), QString("split_As_Recorded.xlsx"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(m_messages.last().text, QString("7 files have been exported successfully to Excel."));
    QVERIFY(QFile::exists(project("split_As_Recorded.xlsx")));
    // With the folder removed the export refuses and writes no file.
    QVERIFY(QDir(project()).removeRecursively());
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(m_messages.last().title, QString("Project Directory Cannot Be Found!"));
    QVERIFY(!QFile::exists(project("split_As_Recorded.xlsx")));
}

// The program's own open-file dialog opens in the project folder of the current script.
void tst_frmImport::fileDialogOpensInTheProjectFolder()
{
    QCOMPARE(sql(QString("UPDATE Admin SET F3='%1' WHERE F1=3").arg(project())), QString());
    // The real file dialog is used, while messages are still recorded so the test can check that
    // none appear.
    ImportDialogs dialogs = standardImportDialogs();
    dialogs.message = [this](QWidget *, QMessageBox::Icon, const QString &title, const QString &text,
                             QMessageBox::StandardButtons) {
        m_messages.append({title, text});
        return m_answer;
    };
    m_window->setDialogs(dialogs);
    open();
    orv::test::ModalAnswerer answerer;
    // The answerer cancels the next modal dialog and records its title and text; the text is the
    // folder the dialog opens in.
    answerer.queue(QDialogButtonBox::Cancel);
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    QCOMPARE(answerer.seen().size(), size_t(1));
    QCOMPARE(answerer.seen()[0].title, QString("Select a Script"));
    QCOMPARE(answerer.seen()[0].text, project());
    QVERIFY(m_messages.isEmpty());
    // After a cancelled choice the first-batch button is usable again and no message was shown.
    QVERIFY(control("cbFirstBatch")->isEnabled());
}

// One use of the window, as a user makes it, that leaves its controls otherwise than
// its design has them.
void tst_frmImport::run(const QString &use)
{
    open();
    const auto click = [this](const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); };
    // "next batch" and "new script dropped" first run "Word batch" through this same method, so
    // each of them loads the window several times.
    if (use == "Word batch") {
        control<QRadioButton>("opImport_0")->setChecked(true);
        control<QComboBox>("cbxObjecttoImport")->setCurrentText("2");
        control<QRadioButton>("opIgnoreFirstRow_1")->setChecked(true);
        control<QLineEdit>("txbBatchSize")->setText("4");
        m_chosenFile = project("script.docx");
        click("cbFirstBatch");
    } else if (use == "next batch") {
        run("Word batch");
        open();
        click("cbNextBatch");
    } else if (use == "new script dropped") {
        run("Word batch");
        open();
        // Yes answers the confirmation the new-script button asks for; Ok is restored before
        // anything else asks.
        m_answer = QMessageBox::Yes;
        click("cbNewScript");
        m_answer = QMessageBox::Ok;
        // A different import option is left selected and then cancelled, so the next load must not
        // keep it.
        control<QRadioButton>("opImport_2")->setChecked(true);
        click("cbCancel");
    } else if (use == "Excel sheet") {
        control<QRadioButton>("opIgnoreFirstRow_1")->setChecked(true);
        m_chosenFile = project("script.xlsx");
        click("cbFirstBatch");
        control<QComboBox>("cbxSheetNames")->setCurrentText("Script");
        click("cbSelectSheet");
    } else if (use == "picker closed") {
        m_chosenFile = project("script.xlsx");
        click("cbFirstBatch");
        control("frmSelectImportSheet")->close();
        click("cbCancel");
    } else if (use == "PowerPoint") {
        control<QRadioButton>("opImport_2")->setChecked(true);
        m_chosenFile = project("slides_notes.pptx");
        click("cbFirstBatch");
    } else if (use == "refused") {
        control<QRadioButton>("opImport_0")->setChecked(true);
        control<QComboBox>("cbxObjecttoImport")->setCurrentText("3");
        m_chosenFile = project("script.docx");
        click("cbFirstBatch");
        // The red box is the refused state; Cancel then leaves the window with it.
        QCOMPARE(control("cbxObjecttoImport")->palette().color(QPalette::Base), QColor(255, 0, 0));
        click("cbCancel");
    } else {
        // An unknown use fails the test; the caller checks for that after run returns.
        QFAIL(qPrintable("no such use: " + use));
    }
    QVERIFY(!m_window->isVisible());
}

void tst_frmImport::aKeptWindowLoadsAsAFreshOne_data()
{
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("nextAction");   // the button the next load offers
    // The second column names the button the next load must offer.
    QTest::newRow("after a first batch of several") << "Word batch" << "cbNextBatch";
    QTest::newRow("after the last batch") << "next batch" << "cbFirstBatch";
    // Cancelling after choosing a new script does not end the batch import; the next load still
    // offers the next batch.
    QTest::newRow("after the batch import was dropped") << "new script dropped" << "cbNextBatch";
    QTest::newRow("after an Excel sheet") << "Excel sheet" << "cbFirstBatch";
    QTest::newRow("after the picker was closed") << "picker closed" << "cbFirstBatch";
    QTest::newRow("after a presentation") << "PowerPoint" << "cbFirstBatch";
    QTest::newRow("after a refusal") << "refused" << "cbFirstBatch";
}

// The window is made once and shown again: each load gives every control its designed
// value and the stored settings, as a window made afresh shows them, and the import the
// load offers goes ahead.
void tst_frmImport::aKeptWindowLoadsAsAFreshOne()
{
    QFETCH(QString, use);
    QFETCH(QString, nextAction);
    run(use);
    // A failed check inside run only returns from run, so the test stops here.
    if (QTest::currentTestFailed())
        return;
    open();
    // A window built afresh on the same database and session is the reference for what a load
    // should show.
    frmImport fresh(*m_db, m_documents, m_line);
    fresh.setMainWindow(&m_main);
    fresh.showImport();
    // Each difference is one line, so the failure message lists them all.
    const QStringList differences = orv::test::loadStateDifferences(orv::test::loadState(&*m_window),
                                                                    orv::test::loadState(&fresh));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
    fresh.close();

    m_messages.clear();
    // Whatever the earlier use, the next import is the three-slide presentation.
    m_chosenFile = project("slides_notes.pptx");
    if (nextAction == "cbNextBatch") {
        // A batch import goes on, or gives way to a new script.
        QVERIFY(control("cbNextBatch")->isEnabled());
        QVERIFY(!control("cbNewScript")->isHidden());
        QVERIFY(control("cbNewScript")->isEnabled());
        // Yes confirms dropping the unfinished batch import, which is reported first.
        m_answer = QMessageBox::Yes;
        QTest::mouseClick(control<QPushButton>("cbNewScript"), Qt::LeftButton);
        m_answer = QMessageBox::Ok;
        QCOMPARE(m_messages.value(0).title, QString("Batch Import Not Completed!"));
        m_messages.clear();
    }
    QVERIFY(!control("cbFirstBatch")->isHidden());
    QVERIFY(control("cbFirstBatch")->isEnabled());
    control<QRadioButton>("opImport_2")->setChecked(true);
    QTest::mouseClick(control<QPushButton>("cbFirstBatch"), Qt::LeftButton);
    QCOMPARE(m_messages.value(0).title, QString("Select a Script"));
    QVERIFY(!m_window->isVisible());
    // The offered import went ahead: the table holds the presentation's 3 lines.
    QCOMPARE(m_db->readScript().value().size(), size_t(3));
}

QTEST_MAIN(tst_frmImport)
#include "tst_frmImport.moc"
