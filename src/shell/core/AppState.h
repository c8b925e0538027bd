#pragma once
// The process-wide state every window shares: settings file paths, the scale, the
// current script, the current take's file and the flags that pass between windows.

#include <QString>

namespace orv::shell {

struct AppState {
    // Set at start-up.
    QString stgBuild;              // "Build 415"
    QString programFolder;         // folder of the executable, no trailing "/"
    QString databasePath;          // <program folder>/Orvane.mdb
    double vScaleFactor = 1.0;     // Setup_Recorder F9 / 100
    QString supportAddress = QStringLiteral("support@orvane.example");

    // The current script (Current_Script row).
    QString stgProjectFolder;
    QString stgScriptName;
    QString stgBatchLabel;
    QString stgResumeFileName;

    // The current take, as other windows see it; the take side keeps it up to date.
    QString stgWAVFile;            // <project folder>/<FileName>.wav; empty when the name cannot have a take
    bool blOutsideEditor = false;  // the take was handed to an outside editor; its length is read again

    // Flags passed between windows.
    bool blEmptyScript = false;   // the main window found no Script line at start-up
    int nScalingAtSetup = 0;       // the scale slider when the setup page opened; 0 until it opens
    bool blApplyBPToEditor = false;
};

// The one instance, created on first use.
AppState &appState();

} // namespace orv::shell
