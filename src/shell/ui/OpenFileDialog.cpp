/*
 * Runs Qt's non-native file dialog, restricted to a single existing file.
 */
#include "shell/ui/OpenFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace orv::shell {

QString chooseExistingFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    // A folder that is empty, missing or a file opens the dialog in Qt's default place.
    QFileDialog dialog(parent, title, QFileInfo(folder).isDir() ? folder : QString(), filter);
    dialog.setObjectName(QStringLiteral("cmdlg"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace orv::shell
