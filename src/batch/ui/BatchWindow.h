#pragma once
// The program's one batch window, created on first use and kept while the program runs.

namespace orv::shell { class SettingsDb; }

namespace orv::batch {

class frmBatchProcessor;

// `db` must outlive the window (the program's settings database).
frmBatchProcessor &batchWindow(const shell::SettingsDb &db);

} // namespace orv::batch
