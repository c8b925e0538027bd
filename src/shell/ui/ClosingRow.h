#pragma once
// Keeps a window that scrolls closable: the row of buttons that ends its work (Close,
// OK, Save, Cancel) lies in a strip below the scrolled part instead of scrolling away.
// A window's main action (Import Script, Process, a rename's Preview and Rename) lies
// in that strip too, beside the closing button.

class QWidget;

namespace orv::shell {

// The object name of every strip that holds a closing row.
extern const char *const kClosingRowName;

// Marks `button` as (part of) the action its window exists for.
void markMainAction(QWidget *button);

// For a window whose controls were just moved onto `page`: moves the row of the page's
// lowest closing button into a new strip and returns it (nullptr when there is none).
// With main actions marked, the strip holds them and that closing button alone.
QWidget *takeClosingRow(QWidget *page);

// For a window shown again that may have built its controls anew on `page`: the
// controls of its strip go back where they came from (those whose place is gone with
// them), and the strip takes the row of the controls the page holds now. A strip laid
// out by a layout keeps what it holds.
void retakeClosingRow(QWidget *window, QWidget *page);

// For the frame, whose pages (set-up, editor) show one at a time inside its scrolled
// main window `content`: while a page with a closing row is shown, that row lies in
// `strip`; when the page hides, the row goes back to it.
void keepPageRowsIn(QWidget *content, QWidget *strip);

} // namespace orv::shell
