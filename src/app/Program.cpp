/*
 * Program owns the session, the settings database, the recorder page and the main window, and
 * hands the frame a set of closures through frameLinks. The frame's start-up calls main.create,
 * which runs createMainWindow and builds everything that needs the database path. The import,
 * batch and rename windows are each made on first use and then reused. Before it opens, import
 * asks the session whether the line may be left and then has the user settle a waiting recording;
 * batch only settles the recording. Most closures dereference m_main, m_audio or m_db, which are
 * set only in createMainWindow; the waiting and unsaved tests check m_audio first.
 */
#include "Program.h"

#include "ImportPort.h"

#include "recorder/ui/DraftsAtStart.h"
#include "recorder/core/TakeDrafts.h"
#include "audio/io/AudioSystem.h"
#include "recorder/ui/RecorderPage.h"
#include "batch/ui/frmBatchProcessor.h"
#include "import/documents/OfficeScriptDocuments.h"
#include "import/ui/frmImport.h"
#include "rename/ui/frmRenameWiz.h"
#include "session/core/LineSession.h"
#include "shell/core/ProgramPlace.h"
#include "shell/core/SettingsDb.h"
#include "shell/ui/FrameQuestions.h"
#include "studio/ui/StudioWindows.h"
#include "studio/ui/frmMain.h"

#include <QLineEdit>
#include <QSlider>

namespace orv::app {

// Posts the initialization to the audio system's own thread and returns at once; the result of
// ensureInitialized is dropped, so the post only starts the work.
void listSoundDevicesEarly()
{
    audio::io::AudioSystem &sound = audio::io::AudioSystem::instance();
    sound.thread().post([&sound] { (void)sound.ensureInitialized(); });
}

// Only the session and the draft recovery exist from construction; the database, recorder page and
// main window wait for createMainWindow.
Program::Program()
    : m_line(std::make_unique<session::LineSession>()), m_drafts(std::make_unique<audio::DraftsAtStart>())
{
}
Program::~Program() = default;

// Order matters here: the database comes first because the recorder page and main window take it,
// the recorder page comes before frmMain because frmMain takes *m_audio, and the port comes after
// both.
QWidget *Program::createMainWindow(const shell::ProgramPlace &place, double scaleFactor)
{
    // The database path is known once the start-up has found the file.
    m_db = std::make_unique<shell::SettingsDb>(place.databasePath());
    m_programFolder = place.programFolder();
    m_audio = std::make_unique<audio::RecorderPage>(*m_db, *m_line, scaleFactor);
    // When the batch window is refused, noResult is called here, so the editor is not left waiting
    // for a result that will never come.
    m_audio->showBatchProcessor = [this](const QString &takePath, std::function<void()> noResult) {
        if (batch::frmBatchProcessor *window = openBatchProcessor())
            window->showForEditor({takePath, std::move(noResult)});
        else if (noResult)
            noResult();   // refused before it opened: no result will come back to the editor
    };
    m_main = new studio::frmMain(*m_db, *m_line, *m_audio, scaleFactor);
    m_main->setObjectName(QStringLiteral("frmMain"));
    m_importPort = std::make_unique<ImportPort>(*m_main, *m_audio, [this] { studio::showScriptImportErrors(*m_main, *m_db, *m_line); });
    m_main->setImportWindowOpener([this] { showImport(); });
    m_drafts->recover(*m_db); // before the first line shows its take
    // Later is chosen only when listDevicesAfterShowing ran before this; otherwise the main window
    // waits for the listing.
    m_main->Form_Load(m_devicesLater ? studio::frmMain::DeviceListing::Later : studio::frmMain::DeviceListing::Wait);
    return m_main;
}

shell::WaitingRecordingLink Program::waitingRecording()
{
    shell::WaitingRecordingLink link;
    // Only this test checks m_audio, so it answers false before createMainWindow; save and discard
    // dereference it unchecked.
    link.waiting = [this] { return m_audio && m_audio->waitingRecording(); };
    link.save = [this] { return m_audio->saveWaitingRecording(); };
    link.discard = [this] { m_audio->discardPendingTake(); };
    return link;
}

shell::UnsavedEditLink Program::unsavedEdit()
{
    shell::UnsavedEditLink link;
    link.unsaved = [this] { return m_audio && m_audio->hasUnsavedEdit(); };
    link.save = [this] { m_audio->cbEditorSave_Click(); };
    return link;
}

// The || short-circuits: if the session refuses to leave the line, the waiting recording is never
// raised.
void Program::showImport()
{
    // Another script makes an unsaved edit and a waiting recording no line's take: the
    // user says first.
    if (!m_line->mayLeaveLine(shell::leaving::importing())
        || !shell::settleWaitingRecording(m_main, waitingRecording(), shell::leaving::importing()))
        return;
    // The documents are made just before the import window because frmImport keeps a reference to
    // them; both live until the program ends.
    if (!m_import) {
        m_documents = std::make_unique<import::OfficeScriptDocuments>();
        m_import = std::make_unique<import::frmImport>(*m_db, *m_documents, *m_line);
    }
    import::frmImport &window = *m_import;
    // The port is set again on every show, not only at creation.
    window.setMainWindow(m_importPort.get());
    window.showImport();
}

void Program::showBatchProcessor()
{
    if (batch::frmBatchProcessor *window = openBatchProcessor())
        window->showWindow();
}

// Every call re-sets the main window, editor and on-closed callback, each replacing the one
// before.
batch::frmBatchProcessor *Program::openBatchProcessor()
{
    // The batch window works on the takes on disk: a waiting recording is settled first.
    if (!shell::settleWaitingRecording(m_main, waitingRecording(), shell::leaving::openingBatch()))
        return nullptr;
    if (!m_batch)
        m_batch = std::make_unique<batch::frmBatchProcessor>(*m_db, *m_line);
    batch::frmBatchProcessor &window = *m_batch;
    window.setMainWindow(m_main);
    window.setMainEditor(&m_audio->editor());
    // The refresh happens only while the recorder page is on show; otherwise the batch window's
    // close changes nothing here.
    window.setOnClosed([this] {
        // A run moves the originals to Raw_Files: the recorder page shows the takes anew,
        // as after the rename window. The editor page keeps its handed-back sound.
        if (m_line->pageOnShow(session::Page::Recorder))
            m_main->takesChangedOnDisk();
    });
    return &window;
}

void Program::showRenameWizard()
{
    // The program folder is read once, when the wizard is first made.
    if (!m_rename)
        m_rename = std::make_unique<rename::frmRenameWiz>(*m_line, m_programFolder);
    rename::frmRenameWiz &window = *m_rename;
    window.setShowMainWindow([this] {
        // A rename per list may have moved the project folder: the take paths follow it.
        m_main->txbFileName_Change(3);
        m_main->show();
    });
    window.setMainWindowSize([this] { return m_main->size(); });
    window.show();
    window.raise();
    window.activateWindow();
}

// Every closure captures this, so the links are valid only while this Program lives; in orvane_run
// it outlives shell::Main.
shell::FrameLinks Program::frameLinks()
{
    shell::FrameLinks links;
    shell::MainWindowLink &main = links.main;
    main.create = [this](const shell::ProgramPlace &place, double scaleFactor) {
        return createMainWindow(place, scaleFactor);
    };
    main.scriptEmpty = [this] { return m_main->scriptEmpty(); };
    main.scaleControls = [this](double) {
        m_main->Scale_Main_Controls();
        m_audio->placeControls();
    };
    main.Check_Directory = [this] {
        m_main->Check_Directory();
        m_drafts->tell(m_main);
    };
    main.showEmptyScript = [this] { m_main->Fill_Empty_Script(); };
    main.currentFileName = [this] { return m_line->fileName(); };
    main.projectFolder = [this] { return m_line->projectFolder(); };
    main.autoDelayPosition = [this] { return m_audio->autoDelayPosition(); };
    main.playTempoPosition = [this] { return m_audio->playTempoPosition(); };
    main.recorderPageVisible = [this] { return m_line->pageOnShow(session::Page::Recorder); };
    main.unsavedEdit = unsavedEdit();
    main.waitingRecording = waitingRecording();
    main.Update_Script = [this] { return m_main->Update_Script(); };
    // This closure captures nothing and asks the take module directly.
    main.durationsWaiting = [] { return take::takesWithDurationWaiting(); };
    main.GoTopScript = [this] { m_main->GoTopScript(); };
    main.GoBottomScript = [this] { m_main->GoBottomScript(); };
    // Locate_File is given a local copy, not the caller's const string.
    main.Locate_File = [this](const QString &name) {
        QString fileName = name;
        m_main->Locate_File(fileName);
    };
    main.Record_Progress = [this] { m_audio->Record_Progress(); };
    main.openSetupPage = [this] { m_audio->mnuSetup(); };
    links.windows.showImport = [this] { showImport(); };
    links.windows.showRenameWizard = [this] { showRenameWizard(); };
    links.windows.showBatchProcessor = [this] { showBatchProcessor(); };
    links.windows.showScript = [this] { studio::showScriptWindow(*m_main, *m_db, *m_line); };
    links.windows.showCellFormatting = [this] {
        studio::showCellFormattingWindow(*m_main, [this] { m_audio->cbSaveSetupData_Click(); });
    };
    main.Locate_Original_File = [this] { m_main->Locate_Original_File(); };
    return links;
}

} // namespace orv::app
