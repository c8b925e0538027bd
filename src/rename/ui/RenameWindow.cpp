#include "rename/ui/RenameWindow.h"

#include "rename/ui/frmRenameWiz.h"

namespace orv::rename {

frmRenameWiz &renameWindow()
{
    static frmRenameWiz *window = new frmRenameWiz; // lives until the program ends
    return *window;
}

} // namespace orv::rename
