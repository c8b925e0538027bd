#pragma once
// The program's own files (its settings database, settings file, log and executable)
// are never renamed: lists of the program's folder leave them out and say so.

#include <QString>
#include <QStringList>

namespace orv::rename {

// `names` of files in `folder` without the program's own files when `folder` is the
// program's folder (`programFolder`, empty when not known); those left out go to
// `leftOut`. Other folders keep every name.
QStringList withoutOwnFiles(const QString &programFolder, const QString &folder, const QStringList &names,
                            QStringList *leftOut);

// What to tell the user about the files left out; empty when there are none.
QString ownFilesLeftOutMessage(const QStringList &leftOut);

} // namespace orv::rename
