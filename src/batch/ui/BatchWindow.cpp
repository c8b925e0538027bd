#include "batch/ui/BatchWindow.h"

#include "batch/ui/frmBatchProcessor.h"

namespace orv::batch {

frmBatchProcessor &batchWindow(const shell::SettingsDb &db)
{
    // Never released: the window object lives until the program ends; Close only unloads it.
    static frmBatchProcessor *window = new frmBatchProcessor(db);
    // A window not loaded takes the database it is asked for with (a new program's, in a test).
    if (!window->isLoaded())
        window->setDatabase(db);
    return *window;
}

} // namespace orv::batch
