#pragma once
// Error.log beside the program and the one fatal-error path: log the failure,
// tell the user, end the program.

#include <QString>

#include <functional>

namespace orv::shell {

// Appends one line to <program folder>/Error.log: "HH:MM <text>", or the text alone
// when it is blank. Opens and closes the file for every line. Returns false when the
// log cannot be written (the caller carries on regardless).
bool Write_Log(const QString &text);

class ProgramPlace;

// Where Error.log lives (tests point it at a scratch folder).
void setLogFolder(const QString &folder);
QString logFolder();
// Set once at start-up: the log in the program's folder, and the build and support
// address a fatal report names.
void setUpLog(const ProgramPlace &place);

// "<label><description>, Line <n>", e.g. "frmMain.Form_Load: disk full, Line 12".
QString fatalMessage(const QString &label, const QString &description, int line);

// Shows the fatal box; the UI installs one that shows a critical message box.
// Without one the text goes to standard error.
struct FatalPresenter {
    std::function<void(const QString &title, const QString &text)> show;  // returns once dismissed
    std::function<void()> waitUntilDismissed; // for a second report raised while the box is up
};
void setFatalPresenter(FatalPresenter presenter);

// Writes the five log lines, shows the box and ends the process at once: no window
// closes, nothing is saved. A second report while the first box is up adds nothing.
[[noreturn]] void Report_Fatal_Error(const QString &message);

} // namespace orv::shell

// Reports a failure under the caller's label with the line it happened on.
#define ORV_FATAL(label, description) \
    ::orv::shell::Report_Fatal_Error(::orv::shell::fatalMessage((label), (description), __LINE__))
