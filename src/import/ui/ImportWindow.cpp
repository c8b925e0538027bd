#include "import/ui/ImportWindow.h"

#include "import/documents/OfficeScriptDocuments.h"
#include "import/ui/frmImport.h"

namespace orv::import {

frmImport &importWindow(const shell::SettingsDb &db)
{
    // Never released: the window keeps its state between openings until the program ends.
    static OfficeScriptDocuments *documents = new OfficeScriptDocuments;
    static frmImport *window = new frmImport(db, *documents);
    return *window;
}

} // namespace orv::import
