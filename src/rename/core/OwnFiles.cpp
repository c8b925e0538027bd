/*
 * Keeps the program's own files out of rename lists when the listed folder is the program's
 * folder, and words the notice about those left out.
 */
#include "rename/core/OwnFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace orv::rename {

namespace {

bool isProgramFolder(const QString &program, const QString &folder)
{
    if (program.isEmpty())
        return false;
    // Canonical paths let a link or a relative spelling of the same folder match; a folder that
    // does not exist gives an empty path and never matches.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(program).canonicalFilePath();
}

QStringList ownFileNames()
{
    QStringList names{QStringLiteral("Orvane.mdb"), QStringLiteral("Orvane.ini"), QStringLiteral("Error.log")};
    // The running executable's own file name joins the fixed names; an empty one is skipped.
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!executable.isEmpty())
        names << executable;
    return names;
}

} // namespace

QStringList withoutOwnFiles(const QString &programFolder, const QString &folder, const QStringList &names,
                            QStringList *leftOut)
{
    // Outside the program's folder the list comes back unchanged and `leftOut` is not touched.
    if (!isProgramFolder(programFolder, folder))
        return names;
    const QStringList own = ownFileNames();
    QStringList kept;
    for (const QString &name : names) {
        // Compared as the file system does, so "orvane.mdb" names no other file here.
        if (own.contains(name))
            *leftOut << name;
        else
            kept << name;
    }
    return kept;
}

QString ownFilesLeftOutMessage(const QStringList &leftOut)
{
    if (leftOut.isEmpty())
        return {};
    // The wording follows the count: one name reads "is … own file and is left out … renaming it",
    // two or more read "are … files and are … them".
    return QStringLiteral("%1 %2 Orvane's own %3 and %4 left out: renaming %5 would stop Orvane from starting.")
        .arg(leftOut.join(QStringLiteral(", ")), leftOut.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
             leftOut.size() == 1 ? QStringLiteral("file") : QStringLiteral("files"),
             leftOut.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
             leftOut.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

} // namespace orv::rename
