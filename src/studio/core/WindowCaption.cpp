#include "studio/core/WindowCaption.h"

namespace orv::studio {

namespace {

QString modeText(CaptionMode mode)
{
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

QString mainWindowCaption(CaptionMode mode, const QString &projectFolder, const QString &scriptName,
                          const QString &batchLabel)
{
    if (mode == CaptionMode::Setup)
        return QStringLiteral("Setup Window");
    return modeText(mode) + projectFolder + QLatin1Char('/') + scriptName + QStringLiteral(" - ") + batchLabel;
}

} // namespace orv::studio
