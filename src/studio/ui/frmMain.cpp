// frmMain's start-up and its moves through the script.
#include "studio/ui/frmMain.h"

#include "shell/core/ErrorLog.h"
#include "studio/ui/AudioSide.h"
#include "widgets/OptionGroups.h"
#include "widgets/Pixels.h"
#include "studio/ui/PatientWrite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

namespace orv::studio {

using namespace widgets;

namespace {

// The refusal message of the main window: its text stays for the next write.
QString refusalText(const QString &databasePath, const Error &error)
{
    return shell::databaseRefusalText(databasePath, error,
                                      shell::isBusy(error)
                                          ? QStringLiteral("The text of the current line stays in the window; try again in a moment.")
                                          : QStringLiteral("The text of the current line and a recording that waits for its "
                                                           "save stay in the window until the database takes them."));
}

} // namespace

frmMain::frmMain(const shell::SettingsDb &db, session::LineSession &line, AudioSide &audio, double scaleFactor,
                 QWidget *parent)
    : QWidget(parent), m_db(db), m_line(line), m_audio(audio), m_scaleFactor(scaleFactor),
      m_cursor(db, line)
{
    setObjectName(QStringLiteral("frmMain"));
    buildRecorderPage();
    buildSetupPage();
    buildEditorPage();
    buildHiddenHolders();
    wireHandlers();
    observeLineSession();
    Scale_Main_Controls();
}

frmMain::~frmMain()
{
    // The audio half lets go of the controls while they are still this window's.
    Form_Unload();
}

void frmMain::observeLineSession()
{
    // The pages on show, the review layout and the caption follow the line session.
    for (session::Page page : {session::Page::Recorder, session::Page::Setup, session::Page::Editor})
        showPageFrame(page, m_line.pageOnShow(page));
    connect(&m_line, &session::LineSession::pageOnShowChanged, this, &frmMain::showPageFrame);
    connect(&m_line, &session::LineSession::modeChanged, this,
            [this](session::OperatingMode mode) { showReviewLayout(mode == session::OperatingMode::Review); });
    connect(&m_line, &session::LineSession::pageChanged, this, [this] { showCaption(); });
    connect(&m_line, &session::LineSession::modeChanged, this, [this] { showCaption(); });
    // The current cell shows the published line (the cursor publishes it anew when
    // another window chooses a script or moves its folder).
    connect(&m_line, &session::LineSession::lineChanged, this, &frmMain::showLine);
}

void frmMain::wireHandlers()
{
    // The moves the audio half asks for through the line session.
    connect(&m_line, &session::LineSession::nextRequested, this, [this] { cbNext_Click(); });
    connect(&m_line, &session::LineSession::previousRequested, this, [this] { cbPrevious_Click(); });
    connect(&m_line, &session::LineSession::goToRequested, this, [this](const QString &fileName) {
        QString name = fileName;
        Populate_Cells(name);
    });
    connect(cbNext, &QPushButton::clicked, this, [this] { cbNext_Click(); });
    connect(cbPrevious, &QPushButton::clicked, this, [this] { cbPrevious_Click(); });
    connect(cbOpenComments, &QPushButton::clicked, this, [this] { cbOpenComments_Click(); });
    connect(cbSingleCell, &QPushButton::clicked, this, [this] { cbSingleCell_Click(); });
    connect(cbBrowse, &QPushButton::clicked, this, [this] { cbBrowse_Click(); });
    leaveMenuKeysToMenus();
    wireAlternatesAndTagging();
}

void frmMain::leaveMenuKeysToMenus()
{
    // The page's small text boxes leave the menu keys to the menus too.
    for (QLineEdit *box : frRecorder->findChildren<QLineEdit *>())
        box->installEventFilter(this);
}

void frmMain::message(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    if (m_presentMessage) {
        m_presentMessage(icon, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, this);
    box.exec();
}

void frmMain::showCaption()
{
    setWindowTitle(mainWindowCaption(captionMode(m_line.page(), m_line.mode()), m_line.projectFolder(),
                                     m_line.scriptName(), m_line.batchLabel()));
}

void frmMain::Form_Load(DeviceListing listing)
{
    m_devicesListed = listing == DeviceListing::Wait;
    std::function<void(int)> listed;
    if (!m_devicesListed)
        listed = [this](int devicesFound) { devicesListed(devicesFound); };
    m_audio.initialise(*this, scriptControls(), *this, std::move(listed));
    leaveMenuKeysToMenus();   // the audio half's own boxes too
    Load_Setup_Data();

    auto resume = m_cursor.resumePoint(m_resumeFileName);
    if (!resume)
        ORV_FATAL("frmMain.Form_Load: ", resume.reason());
    if (!*resume) {
        m_scriptEmpty = true;
        return;
    }
    m_resumeFileName = (*resume)->fileName;

    Format_Cells();
    Populate_Cells(m_resumeFileName);
    cbSingleCell->setEnabled(!optNumberCells[4]->isChecked());
    m_audio.startScript();
    txbNumberCellsHold->clear();
    Comments();

    m_scriptLoaded = true;
    if (m_devicesListed)
        showDeviceState();
    showCaption();
}

void frmMain::devicesListed(int devicesFound)
{
    nDevicesMatched = devicesFound;
    leaveMenuKeysToMenus();   // the boxes the audio half made with the lists
    m_devicesListed = true;
    if (m_scriptLoaded)
        showDeviceState();
}

void frmMain::showDeviceState()
{
    const bool needed = nDevicesMatched < kAllDevicesMatched;
    if (needed) {
        frAudioSetupNeeded->move(frAudioSetupNeeded->x(), Twips_To_Pixels(2160, true));
        frAudioSetupNeeded->show();
        frAudioSetupNeeded->raise();
    }
    m_audio.showDeviceState(needed);
}

void frmMain::Form_Unload()
{
    m_audio.shutDown();
}

CellTexts frmMain::cellTexts() const
{
    return CellTexts{txbContent[kCurrentCell]->storedText(), txbComments[kCurrentCell]->storedText()};
}

bool frmMain::Update_Script()
{
    const CellTexts texts = cellTexts();
    if (auto written = patiently([&] { return m_cursor.writeBack(texts); }); !written) {
        // A refused write loses nothing: the text stays in the window for the next write.
        message(QMessageBox::Warning, QStringLiteral("Orvane"), refusalText(m_db.path(), written.error()));
        return false;
    }
    return true;
}

void frmMain::saveTakeIfPending()
{
    // The take's save waits for a lock as it always does, not in the move's short steps.
    const shell::LockWaitOnThisThread normalWait(shell::kConnectionLockWaitMs);
    m_audio.savePendingTake();
}

void frmMain::showMove(const Result<Move> &move, const char *)
{
    // A refused move (a lock held elsewhere, a read-only, full or damaged database)
    // stays on the line, its text untouched, and says why; the program goes on.
    if (!move) {
        message(QMessageBox::Warning, QStringLiteral("Orvane"), refusalText(m_db.path(), move.error()));
        return;
    }
    if (move->kind == MoveKind::NotFound)
        message(QMessageBox::NoIcon, QStringLiteral("Orvane"), QStringLiteral("Requested file cannot be found"));
    if (move->kind == MoveKind::Moved)
        showGrid(*move->fill);
}

void frmMain::Locate_File(QString &vsFileName)
{
    // Chosen in the script viewer or from an alternate while the editor page is shown.
    if (!m_audio.leaveEditor(QStringLiteral("Do you want to Save before loading the next file?")))
        return;
    const CellTexts texts = cellTexts();
    showMove(patiently([&] { return m_cursor.locate(texts, vsFileName, [this] { saveTakeIfPending(); }); }),
             "frmMain.Locate_File: ");
}

void frmMain::GoTopScript()
{
    const CellTexts texts = cellTexts();
    showMove(patiently([&] { return m_cursor.goTop(texts, [this] { saveTakeIfPending(); }); }),
             "frmMain.GoTopScript: ");
}

void frmMain::GoBottomScript()
{
    const CellTexts texts = cellTexts();
    showMove(patiently([&] { return m_cursor.goBottom(texts, [this] { saveTakeIfPending(); }); }),
             "frmMain.GoBottomScript: ");
}

void frmMain::step(Direction direction, const char *label)
{
    // A take handed to an outside editor has its length read again before the line is left.
    m_audio.rereadOutsideEdit();
    leaveSingleCellView();
    const CellTexts texts = cellTexts();
    auto move = patiently([&] { return m_cursor.step(texts, direction); });
    showMove(move, label);
    if (move && move->kind == MoveKind::Moved)
        Comments();
}

void frmMain::cbNext_Click()
{
    step(Direction::Next, "frmMain.cbNext_Click: ");
}

void frmMain::cbPrevious_Click()
{
    step(Direction::Previous, "frmMain.cbPrevious_Click: ");
}

void frmMain::txbFileName_Change(int index)
{
    // The current line's takes may lie elsewhere now (a rename run): its take and tag anew.
    if (index == kCurrentCell)
        m_cursor.takesChanged();
}

void frmMain::takesChangedOnDisk()
{
    // Another window moved or renamed takes: the current line is written back and
    // shown again, so its flags, buttons and take paths follow the files.
    Update_Script();
    QString current = m_line.fileName();
    Populate_Cells(current);
    m_audio.showRecordProgress();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && RichCell::isMenuShortcut(static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    // While the mouse is held on the current file name its whole text shows over the meters.
    if (watched == txbFileName[kCurrentCell]) {
        if (event->type() == QEvent::MouseButtonPress) {
            txbFileNameExtended->setText(m_line.fileName());
            txbFileNameExtended->show();
            txbFileNameExtended->raise();
            m_audio.coverMeters(true);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            txbFileNameExtended->hide();
            m_audio.coverMeters(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::Check_Directory()
{
    const QString folder = m_line.projectFolder();
    if (QFileInfo(folder).isDir())
        return;
    message(QMessageBox::Critical, QStringLiteral("Project Directory Cannot Be Found!"),
            QStringLiteral("The current project directory (") + folder
                + QStringLiteral(") has been moved, renamed, or deleted.\n")
                + QStringLiteral("You need to import a script in order to set a new project directory."));
    if (m_openImportWindow)
        m_openImportWindow();
}

void frmMain::Fill_Empty_Script()
{
    const QString empty = QStringLiteral("Empty Script");
    Format_Cells();
    for (int cell = 0; cell < kCellCount; ++cell)
        txbContent[cell]->setPlainText(empty);
    m_cursor.showEmptyScript();
}

} // namespace orv::studio
