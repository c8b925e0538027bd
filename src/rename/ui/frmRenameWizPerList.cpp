// Renaming the files a workbook lists.
#include "rename/ui/frmRenameWiz.h"

#include "rename/core/RenamePerList.h"
#include "session/core/LineSession.h"

#include <QListWidget>

namespace orv::rename {

void frmRenameWiz::cbRenamePerList_Click()
{
    cbRemoveAll_Click();
    // The selected list no longer holds what a pending preview showed.
    setRenameIdle(true);
    const PerListOutcome outcome = renamePerList(m_chooseAttachment(this), m_programFolder);
    if (!outcome.projectFolder.isEmpty())
        m_line.moveProjectFolder(outcome.projectFolder);
    for (const QString &name : outcome.newNames)
        addSorted(lbxSelectedFiles, name);
    // The listed files may have moved into Original_Files and come back by new names.
    if (!outcome.projectFolder.isEmpty())
        rereadLists(outcome.projectFolder);
    repaint();
    if (!outcome.message.isEmpty())
        message(outcome.message);
}

} // namespace orv::rename
