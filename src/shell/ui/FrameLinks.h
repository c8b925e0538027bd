#pragma once
// What the frame window reaches in the other windows. Each window fills in its part
// when it exists; a menu item whose link is empty stays disabled.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace orv::shell {

class ProgramPlace;

// A recording that waits for its save: a save that failed keeps it in memory until
// it is saved or the user drops it.
struct WaitingRecordingLink {
    std::function<bool()> waiting;
    std::function<bool()> save;      // tries again; false when refused (its message was shown)
    std::function<void()> discard;
};

// An edit on the editor page that its line's take does not have yet.
struct UnsavedEditLink {
    std::function<bool()> unsaved;   // the editor page is shown with an unsaved edit
    std::function<void()> save;      // the page's save; a refused one leaves the edit unsaved
};

struct MainWindowLink {
    // Creates frmMain for the program's place and window scale; its whole start-up
    // runs inside. Returns the window.
    std::function<QWidget *(const ProgramPlace &place, double scaleFactor)> create;
    // The main window found no Script line at its start-up.
    std::function<bool()> scriptEmpty;
    // Places and sizes the main window's scaled controls (the rest of Scale_Windows).
    std::function<void(double scaleFactor)> scaleControls;
    std::function<void()> Check_Directory;
    // The empty-script start: Format_Cells and "Empty Script" in every content cell.
    std::function<void()> showEmptyScript;
    std::function<QString()> currentFileName;   // txbFileName(3)
    std::function<QString()> projectFolder;     // the current script's folder
    std::function<int()> autoDelayPosition;     // sdrAutoDelay, tenths of a second
    std::function<int()> playTempoPosition;     // sdrPlayTempo, percent
    std::function<bool()> recorderPageVisible;  // frRecorder
    UnsavedEditLink unsavedEdit;
    WaitingRecordingLink waitingRecording;
    std::function<bool()> Update_Script; // false: the current line could not be written back
    // The takes on disk whose Duration waits for the database (their length marks beside them).
    std::function<QStringList()> durationsWaiting;
    std::function<void()> GoTopScript;
    std::function<void()> GoBottomScript;
    std::function<void(const QString &)> Locate_File;
    std::function<void()> Locate_Original_File;
    std::function<void()> Record_Progress;
    std::function<void()> openSetupPage;        // the Set-up menu step
};

struct OtherWindowsLink {
    std::function<void()> showImport;
    std::function<void()> showBatchProcessor;
    std::function<void()> showCellFormatting;
    std::function<void()> showScript;
    std::function<void()> showRenameWizard;
};

struct FrameLinks {
    MainWindowLink main;
    OtherWindowsLink windows;
};

} // namespace orv::shell
