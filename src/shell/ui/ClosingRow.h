#pragma once
// Keeps a window that scrolls closable: the row of buttons that ends its work (Close,
// OK, Save, Cancel) lies in a strip below the scrolled part instead of scrolling away.

class QWidget;

namespace orv::shell {

// The object name of every strip that holds a closing row.
extern const char *const kClosingRowName;

// For a window whose controls were just moved onto `page`: moves the row of the page's
// lowest closing button into a new strip and returns it (nullptr when there is none).
QWidget *takeClosingRow(QWidget *page);

// For the frame, whose pages (set-up, editor) show one at a time inside its scrolled
// main window `content`: while a page with a closing row is shown, that row lies in
// `strip`; when the page hides, the row goes back to it.
void keepPageRowsIn(QWidget *content, QWidget *strip);

} // namespace orv::shell
