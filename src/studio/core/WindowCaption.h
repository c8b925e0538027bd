#pragma once
// The main window's caption: the page's mode, then the script's folder and file and
// the batch label; the setup page shows its own caption alone.

#include "session/core/OperatingMode.h"
#include "session/core/Page.h"

#include <QString>

namespace orv::studio {

enum class CaptionMode { Recording, AutoRecording, Reviewing, Editing, Setup };

// What the caption says of the page on top and the operating mode.
CaptionMode captionMode(session::Page page, session::OperatingMode mode);

QString mainWindowCaption(CaptionMode mode, const QString &projectFolder, const QString &scriptName,
                          const QString &batchLabel);

} // namespace orv::studio
