#pragma once
// The studio's two windows beside the main window: one instance each, created on
// first use and created again after it was closed.

#include "shell/core/SettingsDb.h"
#include "studio/ui/frmCellFormatting.h"
#include "studio/ui/frmScript.h"

namespace orv::studio {

class frmMain;

// The viewer of the current script (`line`), loaded from the Script table when it is
// created; not shown.
frmScript &scriptWindow(frmMain &main, const shell::SettingsDb &db, const session::LineSession &line);
// Shows the viewer in front with the focus on its Active button (the menu step).
frmScript &showScriptWindow(frmMain &main, const shell::SettingsDb &db, const session::LineSession &line);
// Shows the viewer with the import-errors list: the end of an import with corrections.
frmScript &showScriptImportErrors(frmMain &main, const shell::SettingsDb &db, const session::LineSession &line);

// The cell-formatting window; `setupSave` is the main window's setup save, run by Apply.
frmCellFormatting &cellFormattingWindow(frmMain &main, const frmCellFormatting::SetupSave &setupSave);
frmCellFormatting &showCellFormattingWindow(frmMain &main, const frmCellFormatting::SetupSave &setupSave);

} // namespace orv::studio
