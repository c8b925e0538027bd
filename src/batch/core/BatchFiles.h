#pragma once
// The files of a batch run: which files of the folder take part and in which order,
// their move into "Raw_Files" and back, and where each result is written. Nothing is
// ever replaced: a name that is taken gets a number ("take_2.wav").

#include "base/Result.h"
#include "base/SafeFiles.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orv::batch {

inline const QString kRawFolderName = QStringLiteral("Raw_Files");
inline const QString kTempPrefix = QStringLiteral("ZZ_TEMP_");

// Plain, visible files of `folder` whose name ends in "." + `extension` (any case,
// compared literally), sorted by name.
QStringList listAudioFiles(const QString &folder, const QString &extension);

QString rawFolderOf(const QString &projectFolder);

// Whether the project folder's Raw_Files holds anything: the originals of an earlier
// run, which a new run must not mix with its own. A missing or empty Raw_Files can be
// used; anything else under that name (a file, a folder with entries) cannot.
bool rawFolderHoldsFiles(const QString &projectFolder);

using files::freeName;
using files::moveWithoutReplacing;

// One file of a run: its name in the project folder and its name in Raw_Files.
struct RunFile {
    QString name;
    QString rawName;
};

// Moves every named file of `folder` into `rawFolder`. On a failure the files moved so
// far go back and the reason is returned.
Result<std::vector<RunFile>> moveIntoRawFolder(const QString &folder, const QStringList &names,
                                               const QString &rawFolder);

// The name a file keeps in Raw_Files while it is processed (free, so nothing is replaced).
QString tempNameFor(const QString &rawFolder, const QString &rawName);

// Where a file's result goes: `folder`/<name less its last 4 characters><extension>,
// numbered when that name is taken. A name of 4 characters or fewer has no output name.
Result<QString> outputPathFor(const QString &folder, const QString &name, const QString &extension);

} // namespace orv::batch
