/*
 * Fills ImportDialogs with the shell's existing-file chooser and a modal QMessageBox whose exec
 * result is returned as the pressed button; setDialogs can replace either.
 */
#include "import/ui/ImportDialogs.h"

#include "shell/ui/OpenFileDialog.h"

namespace orv::import {

ImportDialogs standardImportDialogs()
{
    ImportDialogs dialogs;
    dialogs.chooseFile = shell::chooseExistingFile;
    dialogs.message = [](QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                         QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, title, text, buttons, parent);
        return QMessageBox::StandardButton(box.exec());
    };
    return dialogs;
}

} // namespace orv::import
