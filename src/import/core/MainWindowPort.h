#pragma once
// What the import window asks of the main recording window. The main window
// implements it; until one is attached the import window works on its own.

#include <QRect>
#include <QString>

namespace orv::import {

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // The import window hides the main window while it is open and centres itself on it.
    virtual void hideForImport() = 0;
    virtual void showAfterImport() = 0;
    virtual QRect geometry() const = 0;

    // A new batch replaced the script (and the project folder, script name and batch
    // label the line session holds): the main window shows it from its first line.
    virtual void scriptReplaced() = 0;

    // The script viewer listing only the lines with import marks; false when there is
    // no viewer, and the completion message then lists the corrected lines itself.
    virtual bool hasScriptViewer() const = 0;
    virtual void showImportErrors() = 0;
};

} // namespace orv::import
