#pragma once
// Everything both halves of the main window show of the current line, published in
// one piece: its name and sort text, its take on disk and tag, the import marks of its
// row, its Duration, the names beside it in the grid and where it lies in the script.

#include <QString>

namespace orv::session {

struct LineState {
    QString fileName;
    QString sortText;
    bool takeExists = false;
    bool tagged = false;
    QString importError;
    QString duration;
    QString previousName;    // the line above, or "<Top of Script>"
    QString nextName;        // the line below, or "<Bottom of Script>"
    bool atBottom = false;   // the line is the script's last

    bool operator==(const LineState &) const = default;
};

} // namespace orv::session
