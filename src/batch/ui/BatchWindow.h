#pragma once
// The program's one batch window, created on first use and kept while the program runs.

namespace orv::shell { class SettingsDb; }

namespace orv::batch {

class frmBatchProcessor;

// The window uses `db` (a handle to the settings file) from its next load on.
frmBatchProcessor &batchWindow(const shell::SettingsDb &db);

} // namespace orv::batch
