#pragma once
// The open-file dialog of the windows that pick a file (a script, an audio file, a
// rename list): Qt's own dialog, named "cmdlg", for one existing file, opening in the
// folder the user works in.

#include <QString>

class QWidget;

namespace orv::shell {

// The chosen file's full path, or an empty text when the user cancelled. The dialog
// opens in `folder` when it is one, else where Qt opens it by default.
QString chooseExistingFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter);

} // namespace orv::shell
