// Several imports in one run of the whole program, through the import window the program
// keeps: a Word script, an Excel sheet through the worksheet picker and a presentation's
// notes one after another; and a script imported in batches, left for a new script.
// Each import's lines are in the Script table and the main window shows the first.

#include "Controls.h"
#include "RunningProgram.h"
#include "TestSupport.h"
#include "import/ui/ImportDialogs.h"
#include "import/ui/frmImport.h"
#include "shell/core/SettingsDb.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace orv;

namespace {

// The import window the program shows from File > Import Script, its file chooser and
// boxes answered; nothing when it did not show.
import::frmImport *openImport(shell::frmFrame &frame, const QString &document, QStringList &boxes)
{
    frame.menuItem("mnuImport")->trigger();
    auto *window = test::topWindow<import::frmImport>("frmImport");
    if (!window->isVisible())
        return nullptr;
    import::ImportDialogs dialogs;
    dialogs.chooseFile = [document](QWidget *, const QString &, const QString &, const QString &) { return document; };
    dialogs.message = [&boxes](QWidget *, QMessageBox::Icon, const QString &title, const QString &,
                               QMessageBox::StandardButtons) {
        boxes << title;
        return QMessageBox::Yes;
    };
    window->setDialogs(dialogs);
    return window;
}

void click(QWidget *window, const char *name)
{
    QPushButton *button = test::control<QPushButton>(window, QString::fromLatin1(name));
    // A window that scrolls on this small screen shows its row of main actions a moment later.
    QTRY_VERIFY2_WITH_TIMEOUT(button->isVisible() && button->isEnabled(), name, 30000);
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList scriptNames(const QString &db)
{
    QStringList names;
    const auto lines = shell::SettingsDb(db).readScript();
    for (const shell::ScriptLine &line : lines.value())
        names << line.fileName;
    return names;
}

// The three scripts: script.docx, script.xlsx and slides_notes.pptx.
bool copyDocuments(const QString &project)
{
    for (const char *name : {"import/script.docx", "import/script.xlsx", "office/slides_notes.pptx"})
        if (!QFile::copy(test::fixturePath(name), project + "/" + QFileInfo(name).fileName()))
            return false;
    return true;
}

// The second table of script.docx, its heading row left out.
void chooseScriptTable(QWidget *window)
{
    test::control<QRadioButton>(window, "opImport_0")->setChecked(true);
    test::control<QComboBox>(window, "cbxObjecttoImport")->setCurrentText("2");
    test::control<QRadioButton>(window, "opIgnoreFirstRow_1")->setChecked(true);
}

// The "Script" sheet of script.xlsx, its heading row left out, chosen in the worksheet
// picker: its seven lines replace the script and the main window shows the first.
void importScriptSheet(import::frmImport &window, const test::RunningProgram &run, const QString &db)
{
    test::control<QRadioButton>(&window, "opImport_1")->setChecked(true);
    test::control<QRadioButton>(&window, "opIgnoreFirstRow_1")->setChecked(true);
    click(&window, "cbFirstBatch");
    QWidget *picker = test::control(&window, "frmSelectImportSheet");
    QTRY_VERIFY_WITH_TIMEOUT(picker->isVisible(), 30000);
    test::control<QComboBox>(picker, "cbxSheetNames")->setCurrentText("Script");
    click(picker, "cbSelectSheet");
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible() && run.main->isVisible(), 30000);
    const QStringList names = scriptNames(db);
    QCOMPARE(names.size(), 7);
    QCOMPARE(test::control<QLineEdit>(run.main, "txbFileName_3")->text(), names.front());
    QVERIFY(run.frame->windowTitle().contains("/script.xlsx - Batch 1: 7 files (Rows 2-8)"));
}

} // namespace

class tst_ProgramImports : public QObject {
    Q_OBJECT
private slots:
    // The program started over a script of one line, the three documents in its
    // project folder.
    void init()
    {
        if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER"))
            QSKIP("needs the JACK server that make test starts");
        m_folder = std::make_unique<test::ProgramFolder>();
        QCOMPARE(m_folder->prepare("a", {{"a", "First", ""}}), QString());
        QVERIFY(copyDocuments(m_folder->project));
        m_run = std::make_unique<test::RunningProgram>(m_folder->dir.path());
        QVERIFY(m_run->main);
    }

    void cleanup()
    {
        if (m_run && m_run->frame) {
            QVERIFY(m_run->frame->mnuQuit_Click());
            QCOMPARE(test::programExitCode(), 0);
            delete m_run->frame.data();
        }
        m_run.reset();
        m_folder.reset();
        m_boxes.clear();
    }

    void wordExcelAndPowerPointInOneRun()
    {

        // Word: the second table, its heading row left out.
        import::frmImport *window = openOnScriptTable(m_boxes, "200");
        QVERIFY(window);
        click(window, "cbFirstBatch");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible() && m_run->main->isVisible(), 30000);
        const QStringList names = scriptNames(m_folder->db);
        QCOMPARE(names.size(), 7);
        QCOMPARE(test::control<QLineEdit>(m_run->main, "txbFileName_3")->text(), names.front());
        QVERIFY(m_run->frame->windowTitle().contains("/script.docx - Batch 1: 7 files (Rows 2-8)"));

        // Excel: the sheet chosen in the picker.
        QVERIFY((window = openImport(*m_run->frame, m_folder->project + "/script.xlsx", m_boxes)));
        importScriptSheet(*window, *m_run, m_folder->db);
        if (QTest::currentTestFailed())
            return;

        // PowerPoint: every slide's notes, named by the program.
        QVERIFY((window = openImport(*m_run->frame, m_folder->project + "/slides_notes.pptx", m_boxes)));
        test::control<QRadioButton>(window, "opImport_2")->setChecked(true);
        test::control<QLineEdit>(window, "txbPrefix")->setText("Slide");
        test::control<QLineEdit>(window, "txbStarting")->setText("1");
        test::control<QLineEdit>(window, "txbIncrement")->setText("1");
        test::control<QLineEdit>(window, "txbSuffix")->clear();
        click(window, "cbFirstBatch");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible() && m_run->main->isVisible(), 30000);
        QCOMPARE(scriptNames(m_folder->db), (QStringList{"Slide1", "Slide2", "Slide3"}));
        QCOMPARE(test::control<QLineEdit>(m_run->main, "txbFileName_3")->text(), QString("Slide1"));
        QVERIFY(m_run->frame->windowTitle().contains("/slides_notes.pptx - Batch 1: 3 files (Rows 1-3)"));
        QVERIFY(!m_boxes.contains("Script Cannot Be Read!"));

    }

    // A Word script in batches of two: the first batch, the next one, then the rest left
    // for a new script, which is imported whole.
    void aBatchImportLeftForANewScript()
    {

        import::frmImport *window = openOnScriptTable(m_boxes, "2");
        QVERIFY(window);
        click(window, "cbFirstBatch");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible() && m_run->main->isVisible(), 30000);
        QCOMPARE(scriptNames(m_folder->db).size(), 2);
        QVERIFY(m_run->frame->windowTitle().contains("/script.docx - Batch 1: 2 files (Rows 2-3)"));

        QVERIFY((window = openImport(*m_run->frame, m_folder->project + "/script.docx", m_boxes)));
        QCOMPARE(test::control<QPushButton>(window, "cbNextBatch")->text(), QString("Import Next Batch (2) of 2 files"));
        click(window, "cbNextBatch");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible() && m_run->main->isVisible(), 30000);
        const QStringList names = scriptNames(m_folder->db);
        QCOMPARE(names.size(), 2);
        QCOMPARE(test::control<QLineEdit>(m_run->main, "txbFileName_3")->text(), names.front());
        QVERIFY(m_run->frame->windowTitle().contains("/script.docx - Batch 2: 2 files (Rows 4-5)"));

        // Two batches are left: the user leaves them for another script.
        QVERIFY((window = openImport(*m_run->frame, m_folder->project + "/script.xlsx", m_boxes)));
        QCOMPARE(test::control<QPushButton>(window, "cbNextBatch")->text(), QString("Import Next Batch (3) of 2 files"));
        click(window, "cbNewScript");
        QCOMPARE(m_boxes.last(), QString("Batch Import Not Completed!"));
        QVERIFY(!test::control(window, "cbNextBatch")->isEnabled());
        test::control<QLineEdit>(window, "txbBatchSize")->setText("200");
        importScriptSheet(*window, *m_run, m_folder->db);
        if (QTest::currentTestFailed())
            return;

        // The new script is whole: the next opening offers Import Script.
        QVERIFY((window = openImport(*m_run->frame, m_folder->project + "/script.docx", m_boxes)));
        QVERIFY(test::control(window, "cbFirstBatch")->isVisible());
        QVERIFY(test::control(window, "cbFirstBatch")->isEnabled());
        QVERIFY(!test::control(window, "cbNextBatch")->isEnabled());
        click(window, "cbCancel");
    }

private:
    // The import window on the second table of script.docx in batches of `batchSize`.
    import::frmImport *openOnScriptTable(QStringList &boxes, const QString &batchSize)
    {
        import::frmImport *window = openImport(*m_run->frame, m_folder->project + "/script.docx", boxes);
        if (window) {
            chooseScriptTable(window);
            test::control<QLineEdit>(window, "txbBatchSize")->setText(batchSize);
        }
        return window;
    }

    std::unique_ptr<test::ProgramFolder> m_folder;
    QStringList m_boxes;   // the titles of the import window's boxes, in order
    std::unique_ptr<test::RunningProgram> m_run;
};

QTEST_MAIN(tst_ProgramImports)
#include "tst_program_imports.moc"
