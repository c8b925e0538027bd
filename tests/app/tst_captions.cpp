// Every caption of every window, page and layout reads whole in the program's fonts:
// no button, box, label, frame title or list header is narrower than its text.

#include "CaptionFit.h"

#include "app/Program.h"
#include "audio/codec/SoundFile.h"
#include "shell/core/ProgramSettings.h"
#include "shell/ui/Frame.h"
#include "shell/ui/Startup.h"
#include "import/ui/frmSelectImportSheet.h"
#include "studio/ui/frmMain.h"

#include "Controls.h"
#include "ModalAnswerer.h"
#include "OffscreenScreen.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace orv;

namespace {

void ignoreExit(int) {}

QWidget *shownWindow(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == name && top->isVisible())
            return top;
    qFatal("window %s is not shown", qPrintable(name));
}

// A project of three lines whose current line has a take, so that the editor opens.
QString makeProgramFolder(const QTemporaryDir &dir)
{
    const QString project = dir.filePath("project");
    if (!QDir().mkpath(project))
        return "no project folder";
    if (QString failed = test::makeSettingsDb(dir.filePath("Orvane.mdb")); !failed.isEmpty())
        return failed;
    const audio::Sound take{48000, 1, std::vector<float>(48000, 0.25f)};
    if (!audio::writeWavFile((project + "/b.wav").toStdString(), take, audio::WavSpec{}).ok())
        return "no take";
    return test::execSql(dir.filePath("Orvane.mdb"),
                         QString("UPDATE Admin SET F3 = '%1', F4 = 'script.docx', F5 = 'b', F6 = 'Batch 1: 3 files (Rows 1-3)' "
                                 "WHERE F1 = 3;"
                                 "INSERT INTO Script VALUES (1, 'a', 'First', '', '', '', '');"
                                 "INSERT INTO Script VALUES (2, 'b', 'Second', '', '', '', '');"
                                 "INSERT INTO Script VALUES (3, 'c', 'Third', '', '', '', '');")
                             .arg(project));
}

} // namespace

class tst_Captions : public QObject {
    Q_OBJECT

    QStringList m_clipped;

    void check(const QWidget *window, const QString &view)
    {
        QApplication::processEvents();
        for (const QString &line : test::clippedCaptions(window))
            m_clipped << view + ": " + line;
    }

    void click(const QWidget *window, const char *name)
    {
        test::control<QAbstractButton>(window, QString::fromLatin1(name))->click();
        QApplication::processEvents();
    }

    void checkMenuWindow(shell::frmFrame &frame, const char *item, const char *name)
    {
        frame.menuItem(item)->trigger();
        QWidget *window = shownWindow(QString::fromLatin1(name));
        check(window, QString::fromLatin1(name));
        window->close();
    }

private slots:
    void everyWindowPageAndLayoutShowsItsCaptionsWhole()
    {
        if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER"))
            QSKIP("needs the JACK server that make test starts");
        shell::setProgramTerminator(ignoreExit);
        QTemporaryDir dir;
        QCOMPARE(makeProgramFolder(dir), QString());
        test::ModalAnswerer answerer;
        app::Program program;
        shell::frmFrame *frame = shell::startProgram(program.frameLinks(), dir.path());
        QVERIFY(frame);
        auto *main = frame->findChild<studio::frmMain *>("frmMain");
        QVERIFY(main);
        QCOMPARE(QFontInfo(QApplication::font()).family(), QString("Tahoma"));

        check(frame, "recording");
        click(main, "opRecordReview_1");
        check(frame, "review");
        click(main, "opRecordReview_0");
        click(main, "cbOpenComments");
        check(frame, "comments open");
        click(main, "cbOpenComments");
        click(main, "cbSingleCell");
        check(frame, "single cell");
        click(main, "cbSingleCell");

        frame->menuItem("mnuSetup")->trigger();
        check(frame, "setup page");
        click(main, "cbCancelSetupData");

        main->opWAVEditor[0]->setChecked(true);
        click(main, "cbEdit");
        QVERIFY(!main->frEditor->isHidden());
        check(frame, "editor page");
        click(main, "cbEditorClose");

        frame->menuItem("mnuImport")->trigger();
        QWidget *import = shownWindow("frmImport");
        for (int type = 0; type < 3; ++type) {
            click(import, qPrintable(QString("opImport_%1").arg(type)));
            check(import, QString("import type %1").arg(type));
        }
        import->close();

        checkMenuWindow(*frame, "mnuBatchProcessor", "frmBatchProcessor");
        checkMenuWindow(*frame, "mnuScript", "frmScript");
        checkMenuWindow(*frame, "mnuCellFormatting", "frmCellFormatting");
        checkMenuWindow(*frame, "mnuAbout", "frmAbout");

        frame->menuItem("mnuRenameWizard")->trigger();
        QWidget *rename = shownWindow("frmRenameWiz");
        check(rename, "rename");
        click(rename, "cbFlip");
        check(rename, "rename flipped");
        rename->close();

        import::frmSelectImportSheet sheets;
        sheets.showSheets({"Sheet1", "Sheet2"});
        check(&sheets, "worksheet picker");
        sheets.close();

        for (const QString &line : std::as_const(m_clipped))
            qWarning().noquote() << line;
        QVERIFY2(m_clipped.isEmpty(), qPrintable(QString("%1 captions clipped").arg(m_clipped.size())));
        delete frame;
    }
};

// A screen large enough for every window whole, so that none of them scrolls.
int main(int argc, char **argv)
{
    const auto screen = test::useOffscreenScreen(1600, 1200);
    QApplication app(argc, argv);
    tst_Captions test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_captions.moc"
