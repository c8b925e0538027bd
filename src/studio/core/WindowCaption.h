#pragma once
// The main window's caption: the page's mode, then the script's folder and file and
// the batch label; the setup page shows its own caption alone.

#include <QString>

namespace orv::studio {

enum class CaptionMode { Recording, AutoRecording, Reviewing, Editing, Setup };

QString mainWindowCaption(CaptionMode mode, const QString &projectFolder, const QString &scriptName,
                          const QString &batchLabel);

} // namespace orv::studio
