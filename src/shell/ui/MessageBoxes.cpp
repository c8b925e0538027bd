/*
 * Plain message boxes and the fatal-error presenter, whose two callables share one open flag.
 */
#include "MessageBoxes.h"

#include "shell/core/ErrorLog.h"

#include <QApplication>

namespace orv::shell {

void showMessage(QWidget *parent, const QString &text, const QString &title, QMessageBox::Icon icon)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void installFatalBox()
{
    // Shared by both lambdas: true from the moment the box opens until it finishes.
    static bool boxOpen = false;
    setFatalPresenter({
        [](const QString &title, const QString &text) {
            boxOpen = true;
            QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
            QObject::connect(&box, &QMessageBox::finished, [] { boxOpen = false; });
            box.exec();
            boxOpen = false;
        },
        [] {
            // Pumps events until the fatal box has closed, so this wait cannot return while the
            // box is still shown.
            while (boxOpen)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        },
    });
}

} // namespace orv::shell
