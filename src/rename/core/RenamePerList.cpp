#include "rename/core/RenamePerList.h"

#include "import/office/Office.h"
#include "rename/core/OwnFiles.h"
#include "rename/core/RenameRules.h"
#include "rename/core/SafeRename.h"

#include "base/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace orv::rename {

namespace {

PerListOutcome endSilently() { return {}; }
PerListOutcome endWith(const QString &message) { return {false, message, {}, {}}; }

// The checks that keep the step from leaving anything half done or replacing a file
// that is not on the list.
Status checkList(const QDir &folder, const std::vector<NamePair> &pairs)
{
    QSet<QString> oldNames, newNames;
    for (const NamePair &pair : pairs)
        oldNames.insert(pair.oldName);
    for (size_t row = 0; row < pairs.size(); ++row) {
        const NamePair &pair = pairs[row];
        const QString where = QStringLiteral("Row %1 of the list: ").arg(row + 1);
        // A row that keeps its file's name gives no new one.
        if (!isBareName(pair.oldName) || (pair.newName != pair.oldName && !isNewName(pair.newName)))
            return fail(where + QStringLiteral("\"%1\" cannot be a file name.")
                                    .arg(isBareName(pair.oldName) ? pair.newName : pair.oldName));
        if (!QFileInfo(folder.filePath(pair.oldName)).isFile())
            return fail(where + QStringLiteral("there is no file \"%1\" in %2.")
                                    .arg(pair.oldName, folder.path()));
        if (newNames.contains(pair.newName))
            return fail(where + QStringLiteral("another row already gives the name \"%1\".").arg(pair.newName));
        if (!oldNames.contains(pair.newName) && QFileInfo::exists(folder.filePath(pair.newName)))
            return fail(where + QStringLiteral("\"%1\" would replace a file that is not on the list.")
                                    .arg(pair.newName));
        newNames.insert(pair.newName);
    }
    if (oldNames.size() != qsizetype(pairs.size()))
        return fail(QStringLiteral("The list names one file in more than one row."));
    return {};
}

// Puts the folder back as it was: copies made removed, originals moved back.
void undo(const QDir &folder, const QDir &originals, const std::vector<NamePair> &pairs, size_t moved, size_t copied)
{
    for (size_t i = 0; i < copied; ++i)
        QFile::remove(folder.filePath(pairs[i].newName));
    for (size_t i = 0; i < moved; ++i)
        (void)renameNoReplace(originals.filePath(pairs[i].oldName), folder.filePath(pairs[i].oldName));
    QDir(folder).rmdir(kOriginalFilesFolder);
}

PerListOutcome moveAndCopyBack(const QDir &folder, const std::vector<NamePair> &pairs)
{
    if (Status checked = checkList(folder, pairs); !checked)
        return endWith(QStringLiteral("Nothing was renamed. ") + checked.reason());
    if (!folder.mkdir(kOriginalFilesFolder))
        return endWith(QStringLiteral("Nothing was renamed: the folder %1 could not be created.")
                           .arg(folder.filePath(kOriginalFilesFolder)));
    const QDir originals(folder.filePath(kOriginalFilesFolder));
    // Every file is moved away before the first copy, so a new name that is another
    // row's old name finds its place free.
    for (size_t i = 0; i < pairs.size(); ++i) {
        Status moved = renameNoReplace(folder.filePath(pairs[i].oldName), originals.filePath(pairs[i].oldName));
        if (!moved) {
            undo(folder, originals, pairs, i, 0);
            return endWith(QStringLiteral("Nothing was renamed: ") + moved.reason());
        }
    }
    PerListOutcome outcome{true, kRenamingCompleted, {}, {}};
    for (size_t i = 0; i < pairs.size(); ++i) {
        const QString target = folder.filePath(pairs[i].newName);
        // The copy keeps the original's last-write time, as the takes' dates matter.
        if (!files::copyWithoutReplacing(originals.filePath(pairs[i].oldName), target, files::LastWriteTime::Original,
                                         files::LinkAtSource::Followed)) {
            undo(folder, originals, pairs, pairs.size(), i);
            return endWith(QStringLiteral("Nothing was renamed: \"%1\" could not be written.").arg(target));
        }
        outcome.newNames << pairs[i].newName;
    }
    return outcome;
}

} // namespace

Result<std::vector<NamePair>> readRenameList(const office::Worksheet &sheet)
{
    std::vector<NamePair> pairs;
    for (int row = 1; !sheet.isEmpty(row, 1); ++row) {
        if (row > kMaxPairs)
            return fail(QStringLiteral("The list has more than %1 rows.").arg(kMaxPairs));
        const QString oldName = sheet.valueText(row, 1);
        const QString newName = sheet.isEmpty(row, 2) ? oldName : sheet.valueText(row, 2);
        pairs.push_back({oldName, newName});
    }
    return pairs;
}

namespace {

// The step once the workbook is open: the list checked and carried out in `folder`.
PerListOutcome renameListed(const QDir &folder, const office::Worksheet &sheet, const QString &programFolder)
{
    if (QFileInfo::exists(folder.filePath(kOriginalFilesFolder)))
        return endWith(kOriginalFilesRefusal);
    Result<std::vector<NamePair>> pairs = readRenameList(sheet);
    if (!pairs)
        return endSilently();
    // Rows that would rename one of the program's own files, or give its name, are left out.
    QStringList leftOut;
    std::vector<NamePair> kept;
    for (const NamePair &pair : *pairs) {
        QStringList own;
        withoutOwnFiles(programFolder, folder.path(), {pair.oldName, pair.newName}, &own);
        if (own.isEmpty())
            kept.push_back(pair);
        else
            leftOut << own; // the own file the row names, old or new
    }
    PerListOutcome outcome = moveAndCopyBack(folder, kept);
    if (!leftOut.isEmpty())
        outcome.message = ownFilesLeftOutMessage(leftOut) + QLatin1Char('\n') + outcome.message;
    return outcome;
}

} // namespace

PerListOutcome renamePerList(const QString &workbookPath, const QString &programFolder)
{
    if (workbookPath.isEmpty())
        return endSilently();
    Result<office::Workbook> workbook = office::Workbook::open(workbookPath);
    if (!workbook)
        return endSilently();
    Result<office::Worksheet> sheet = workbook->sheetAt(0);
    if (!sheet)
        return endSilently();
    const QDir folder(QFileInfo(workbookPath).absolutePath());
    PerListOutcome outcome = renameListed(folder, *sheet, programFolder);
    outcome.projectFolder = folder.path();
    return outcome;
}

} // namespace orv::rename
