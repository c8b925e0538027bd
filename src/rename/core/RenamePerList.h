#pragma once
// Renaming the files named in a workbook: the first sheet holds old names in column A
// and new names in column B from row 1, up to the first row with an empty column A.
// The files lie in the workbook's own folder; each is moved into its "Original_Files"
// folder and copied back under its new name.

#include "rename/core/RenameRun.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orv::office { class Worksheet; }

namespace orv::rename {

inline const QString kOriginalFilesFolder = QStringLiteral("Original_Files");
inline const QString kOriginalFilesRefusal = QStringLiteral(
    "The Project folder cannot contain an 'Original_Files' folder. Rename or move outside of the Project folder before proceeding.");
inline const QString kRenamingCompleted = QStringLiteral("Renaming completed.");

// The rows of the list; an empty column B keeps the old name. Fails when the list is
// longer than one list may be.
Result<std::vector<NamePair>> readRenameList(const office::Worksheet &sheet);

struct PerListOutcome {
    bool completed = false;
    QString message;        // what to tell the user; empty when the step ends without a word
    QStringList newNames;   // the names the files now have, in list order
    QString projectFolder;  // the workbook's folder once the workbook is open; empty before
};

// The whole step for the workbook at `workbookPath`. Once the workbook is open its
// folder is returned as the program's project folder for the rest of the run (not saved).
// Every row is checked before anything is moved; a failure on the way puts every
// file back where it was. In the program's folder (`programFolder`) its own files are
// left out.
PerListOutcome renamePerList(const QString &workbookPath, const QString &programFolder);

} // namespace orv::rename
