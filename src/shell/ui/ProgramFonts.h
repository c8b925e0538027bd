#pragma once
// The program's fonts: the windows are laid out for Tahoma / MS Sans Serif 8.25 pt
// and Arial, so those names are mapped to installed fonts with the same widths.

#include <QString>
#include <QStringList>

namespace orv::shell {

// Where Debian's fonts-wine puts its Tahoma, which fontconfig does not search.
inline const QString kTahomaFolder = QStringLiteral("/usr/share/wine/fonts");

// Loads the Tahoma files, maps the designed family names to their metric twins and
// makes Tahoma 8.25 pt the program's font. Needs a QApplication. Returns the
// families that could not be found (each then falls back to the system's choice).
QStringList installProgramFonts(const QString &tahomaFolder = kTahomaFolder);

} // namespace orv::shell
