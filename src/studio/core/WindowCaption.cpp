/*
 * Turns the page on top and the operating mode into a caption mode, and builds the main window's
 * caption text from that mode.
 */
#include "studio/core/WindowCaption.h"

namespace orv::studio {

namespace {

QString modeText(CaptionMode mode)
{
    // Setup has no prefix here because mainWindowCaption returns its own text for it before
    // calling this.
    switch (mode) {
    case CaptionMode::Recording:
        return QStringLiteral("Recording Mode - Script: ");
    case CaptionMode::AutoRecording:
        return QStringLiteral("Auto Recording Mode - Script: ");
    case CaptionMode::Reviewing:
        return QStringLiteral("Reviewing Mode - Script: ");
    case CaptionMode::Editing:
        return QStringLiteral("Editing Mode - Script: ");
    case CaptionMode::Setup:
        break;
    }
    return {};
}

} // namespace

CaptionMode captionMode(session::Page page, session::OperatingMode mode)
{
    // The Setup and Editor pages decide alone. Only the recorder page looks at the operating mode,
    // and Record or any other value gives Recording.
    switch (page) {
    case session::Page::Setup:
        return CaptionMode::Setup;
    case session::Page::Editor:
        return CaptionMode::Editing;
    case session::Page::Recorder:
        break;
    }
    switch (mode) {
    case session::OperatingMode::Automatic:
        return CaptionMode::AutoRecording;
    case session::OperatingMode::Review:
        return CaptionMode::Reviewing;
    case session::OperatingMode::Record:
        break;
    }
    return CaptionMode::Recording;
}

QString mainWindowCaption(CaptionMode mode, const QString &projectFolder, const QString &scriptName,
                          const QString &batchLabel)
{
    if (mode == CaptionMode::Setup)
        return QStringLiteral("Setup Window");
    // For example, Reviewing with "Proj", "lines" and "B1" gives "Reviewing Mode - Script:
    // Proj/lines - B1".
    return modeText(mode) + projectFolder + QLatin1Char('/') + scriptName + QStringLiteral(" - ") + batchLabel;
}

} // namespace orv::studio
