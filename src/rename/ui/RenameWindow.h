#pragma once
// The program's one rename window, created on first use. Showing it loads it afresh;
// Close (or closing it any other way) unloads it and shows the main window again
// through the function given to setShowMainWindow.

namespace orv::rename {

class frmRenameWiz;

frmRenameWiz &renameWindow();

} // namespace orv::rename
