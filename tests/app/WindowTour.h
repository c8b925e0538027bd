#pragma once
// Walks the running program through every window, page and layout a user can reach,
// handing each view to a check: the window tests look at the same views.

#include <QString>

#include <functional>

class QTemporaryDir;
class QWidget;

namespace orv::shell {
class frmFrame;
}

namespace orv::test {

// A program folder with a project of three lines whose current line has a take, so
// that the editor opens. Returns what failed, or an empty text.
QString makeTourProgramFolder(const QTemporaryDir &dir);

using ViewCheck = std::function<void(const QWidget *window, const QString &view)>;

// Shows each view in turn (main window layouts, setup and editor pages, import window
// for each kind, batch, script viewer, cell formatting, about, rename as opened and
// flipped, the worksheet picker) and calls `check` while it is shown.
void tourEveryWindow(shell::frmFrame &frame, const ViewCheck &check);

// Starts the whole program on a tour folder, walks it with `check` and ends it.
// Returns what kept the walk from running, or an empty text.
QString tourTheProgram(const ViewCheck &check);

} // namespace orv::test
