#include "import/ui/ImportDialogs.h"

#include <QFileDialog>

namespace orv::import {

ImportDialogs standardImportDialogs()
{
    ImportDialogs dialogs;
    dialogs.chooseFile = [](QWidget *parent, const QString &title, const QString &filter) {
        QFileDialog dialog(parent, title, QString(), filter);
        dialog.setObjectName(QStringLiteral("cmdlg"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    dialogs.message = [](QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                         QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, title, text, buttons, parent);
        return QMessageBox::StandardButton(box.exec());
    };
    return dialogs;
}

} // namespace orv::import
