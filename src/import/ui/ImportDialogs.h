#pragma once
// The file choice and the message boxes of the import window, replaceable so the
// window can be driven without a person in front of it.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace orv::import {

struct ImportDialogs {
    // The chosen file's full path, or an empty text when the user cancelled; the
    // dialog opens in `folder` (the project folder).
    std::function<QString(QWidget *parent, const QString &title, const QString &folder, const QString &filter)>
        chooseFile;
    // Shows a message and returns the button pressed.
    std::function<QMessageBox::StandardButton(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                              const QString &text, QMessageBox::StandardButtons buttons)>
        message;
};

// The program's open-file dialog and plain QMessageBoxes.
ImportDialogs standardImportDialogs();

} // namespace orv::import
