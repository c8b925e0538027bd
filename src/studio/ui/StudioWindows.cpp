#include "studio/ui/StudioWindows.h"

#include "studio/ui/frmMain.h"

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace orv::studio {

namespace {

QPointer<frmScript> &openViewer()
{
    static QPointer<frmScript> viewer;
    return viewer;
}

QPointer<frmCellFormatting> &openCellFormatting()
{
    static QPointer<frmCellFormatting> window;
    return window;
}

void bringToFront(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

frmScript &scriptWindow(frmMain &main, const shell::SettingsDb &db, const session::LineSession &line)
{
    QPointer<frmScript> &viewer = openViewer();
    // A closed viewer is deleted a moment later; the next use makes a fresh one.
    if (!viewer || viewer->isClosing() || viewer->parent() != &main) {
        viewer = new frmScript(db, line, main, &main);
        viewer->setReopen([&main, &db, &line] { showScriptWindow(main, db, line); });
    } else if (!viewer->showsCurrentScript()) {
        // Left open while an import replaced the script: its list is of lines gone.
        viewer->Form_Load();
    }
    return *viewer;
}

frmScript &showScriptWindow(frmMain &main, const shell::SettingsDb &db, const session::LineSession &line)
{
    frmScript &viewer = scriptWindow(main, db, line);
    bringToFront(viewer);
    viewer.cbActive->setFocus();
    return viewer;
}

frmScript &showScriptImportErrors(frmMain &main, const shell::SettingsDb &db, const session::LineSession &line)
{
    frmScript &viewer = scriptWindow(main, db, line);
    bringToFront(viewer);
    QRadioButton *importErrors = viewer.OpSearchField[frmScript::ImportErrorsField];
    // Choosing the option runs its step; chosen already, the step is run here.
    if (importErrors->isChecked())
        viewer.OpSearchField_Click(frmScript::ImportErrorsField);
    else
        importErrors->setChecked(true);
    return viewer;
}

frmCellFormatting &cellFormattingWindow(frmMain &main, const frmCellFormatting::SetupSave &setupSave)
{
    QPointer<frmCellFormatting> &window = openCellFormatting();
    if (!window || window->isClosing() || window->parent() != &main)
        window = new frmCellFormatting(main, &main);
    window->setSetupSave(setupSave);
    return *window;
}

frmCellFormatting &showCellFormattingWindow(frmMain &main, const frmCellFormatting::SetupSave &setupSave)
{
    frmCellFormatting &window = cellFormattingWindow(main, setupSave);
    bringToFront(window);
    return window;
}

} // namespace orv::studio
