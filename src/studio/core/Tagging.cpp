/*
 * Renames a line's take between its plain and tagged paths without ever replacing a file. tagTake
 * and untagTake check the name, build both paths and call renameTake in opposite directions.
 * untagAll runs untagTake over each script line whose tagged take is on disk, then, when asked,
 * clears every tag in the database.
 */
#include "studio/core/Tagging.h"

#include "studio/core/GridModel.h"

#include "base/SafeFiles.h"

#include <QFileInfo>

#include <cerrno>

namespace orv::studio {

namespace {

// An empty Status is success; a refusal carries a reason that quotes the file name.
Status refuseUnusable(const QString &fileName)
{
    if (isUsableFileName(fileName))
        return {};
    return fail(QStringLiteral("The file name \"") + fileName + QStringLiteral("\" cannot name a take."));
}

} // namespace

Status renameTake(const QString &from, const QString &to)
{
    // A missing source counts as success, so untagging a line that has no tagged take is not an
    // error.
    if (!QFileInfo::exists(from))
        return {};
    // The call returns 0 or an errno value; only EEXIST gets its own message, and every other
    // nonzero value gets the generic one.
    const int error = files::renameNoReplace(from, to);
    if (error == EEXIST)
        return fail(QStringLiteral("The take ") + from + QStringLiteral(" cannot be renamed, because ") + to
                         + QStringLiteral(" already exists."));
    if (error != 0)
        return fail(QStringLiteral("The take ") + from + QStringLiteral(" could not be renamed to ") + to + ".");
    return {};
}

Status tagTake(const QString &projectFolder, const QString &fileName)
{
    if (auto usable = refuseUnusable(fileName); !usable)
        return usable;
    return renameTake(takePath(projectFolder, fileName), tagTakePath(projectFolder, fileName));
}

Status untagTake(const QString &projectFolder, const QString &fileName)
{
    if (auto usable = refuseUnusable(fileName); !usable)
        return usable;
    return renameTake(tagTakePath(projectFolder, fileName), takePath(projectFolder, fileName));
}

Result<UntagAllResult> untagAll(const shell::SettingsDb &db, const QString &projectFolder, bool fileNames, bool script)
{
    UntagAllResult result;
    if (fileNames) {
        auto lines = db.readScript();
        // A failed read ends the call before any take is renamed.
        if (!lines)
            return lines.error();
        for (const shell::ScriptLine &line : *lines) {
            // Lines without a tagged take on disk are skipped and not counted, so a file name
            // listed twice is renamed once.
            if (!isUsableFileName(line.fileName) || !QFileInfo::exists(tagTakePath(projectFolder, line.fileName)))
                continue;
            if (auto renamed = untagTake(projectFolder, line.fileName); renamed)
                ++result.renamed;
            else
                result.refused << renamed.reason();
        }
    }
    if (script) {
        // A failed clear returns only the error, and this call's count is dropped while its
        // renames stay.
        if (auto cleared = db.clearAllTags(); !cleared)
            return cleared.error();
    }
    return result;
}

} // namespace orv::studio
