#pragma once
// The program's one import window, created on first use and kept while the program
// runs; it reads Word and Excel documents through the office library.

namespace orv::shell { class SettingsDb; }

namespace orv::import {

class frmImport;

// `db` must outlive the window (the program's settings database).
frmImport &importWindow(const shell::SettingsDb &db);

} // namespace orv::import
