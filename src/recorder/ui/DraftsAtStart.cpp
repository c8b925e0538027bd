/*
 * Runs the draft recovery at start for the project folder stored in settings row 3, and holds what
 * it found until the window can show it. tell passes the findings on once. tellRecoveredDrafts
 * then shows up to two information boxes: the recovery box, and the box about a folder without
 * file locks.
 */
#include "recorder/ui/DraftsAtStart.h"

#include "base/FileLock.h"
#include "recorder/core/ScriptDurations.h"
#include "shell/ui/MessageBoxes.h"
#include "studio/core/SetupRows.h"

#include <QFileInfo>

#include <utility>

namespace orv::audio {

void DraftsAtStart::recover(const shell::SettingsDb &db)
{
    auto row = db.readAdmin(3);
    // An unreadable row and an unreadable script both end as an error, and recovery is skipped
    // without a message.
    auto script = row ? studio::readCurrentScript(*row) : Result<studio::CurrentScript>(row.error());
    if (!script || !QFileInfo(script->projectFolder).isDir())
        return;
    take::ScriptDurations durations(db);
    // The durations read from the same settings are handed to the recovery.
    m_found = take::recoverDraftsOnce(script->projectFolder, &durations);
}

void DraftsAtStart::tell(QWidget *parent)
{
    // std::exchange leaves m_found default-built, so a second tell passes empty findings.
    tellRecoveredDrafts(parent, std::exchange(m_found, {}));
}

void tellRecoveredDrafts(QWidget *parent, const take::DraftRecovery &found)
{
    if (found.worthTelling())
        shell::showMessage(parent, found.message(), found.title(), QMessageBox::Information);
    // This box does not depend on the findings: it shows whenever a folder without locks is given
    // back, even with nothing recovered.
    if (const auto lockless = files::folderWithoutLocksToTell())
        shell::showMessage(parent,
                           QStringLiteral("The file system of the folder %1 has no file locks (%2).\n\nTakes are "
                                          "recorded and saved there as in any folder, but Orvane cannot notice "
                                          "another program working in the same folder: use one program at a time "
                                          "on it.")
                               .arg(lockless->folder, lockless->reason),
                           QStringLiteral("No File Locks"), QMessageBox::Information);
}

} // namespace orv::audio
