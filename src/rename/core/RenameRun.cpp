/*
 * Renames files inside one folder from a list of old and new names, validating the whole list with
 * checkRenames before renameAll touches the disk. checkRenames replays the renames on a set of the
 * folder's current names, so a collision is caught even when it only arises partway through the
 * list. renameAll renames in list order and keeps pointers to the finished pairs. If a rename
 * still fails, it undoes those pairs in reverse order.
 */
#include "rename/core/RenameRun.h"

#include "rename/core/SafeRename.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace orv::rename {

namespace {

QString inFolder(const QString &folder, const QString &name) { return QDir(folder).filePath(name); }

Error refuse(const QString &why)
{
    return fail(QStringLiteral("Nothing was renamed: %1").arg(why));
}

} // namespace

Status checkRenames(const QString &folder, const std::vector<NamePair> &pairs)
{
    const QDir dir(folder);
    // Hidden files, system files and sub-folders are listed too, so a new name cannot land on any
    // entry the folder already holds.
    const QStringList present = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QSet<QString> taken(present.begin(), present.end());
    for (const NamePair &pair : pairs) {
        // An entry whose names are equal is skipped before any test, so its old name need not
        // exist and its new name need not pass isNewName.
        if (pair.oldName == pair.newName)
            continue;
        if (!isNewName(pair.newName))
            return refuse(QStringLiteral("\"%1\" cannot be a file name.").arg(pair.newName));
        // The bare-name test keeps the old name from reaching outside the folder through a
        // separator or "..". isFile then rejects folders and missing files.
        if (!isBareName(pair.oldName) || !QFileInfo(inFolder(folder, pair.oldName)).isFile())
            return refuse(QStringLiteral("the file \"%1\" is not in %2.").arg(pair.oldName, folder));
        if (taken.contains(pair.newName))
            return refuse(QStringLiteral("\"%1\" would replace a file of that name.").arg(pair.newName));
        // Replaying the renames lets a freed name be reused. With files a and b, the list b→c then
        // a→b passes, because b leaves the set before a claims it. The list a→b alone fails,
        // because b is still taken.
        taken.remove(pair.oldName);
        taken.insert(pair.newName);
    }
    return {};
}

Status renameAll(const QString &folder, const std::vector<NamePair> &pairs)
{
    if (Status checked = checkRenames(folder, pairs); !checked)
        return checked;
    std::vector<const NamePair *> done;
    for (const NamePair &pair : pairs) {
        if (pair.oldName == pair.newName)
            continue;
        Status renamed = renameNoReplace(inFolder(folder, pair.oldName), inFolder(folder, pair.newName));
        if (!renamed) {
            // Undoing newest first frees each name before it is needed again. After b→c and a→b,
            // the undo runs b→a and then c→b. Failures during the undo are ignored.
            for (auto it = done.rbegin(); it != done.rend(); ++it)
                (void)renameNoReplace(inFolder(folder, (*it)->newName), inFolder(folder, (*it)->oldName));
            return refuse(renamed.reason());
        }
        done.push_back(&pair);
    }
    return {};
}

} // namespace orv::rename
