#pragma once
// The message for a take that could not be loaded: the path, then the reader's reason
// on a line of its own, so the user learns what is wrong with the file.

#include <QString>

namespace orv::audio {

inline const QString kNoSuchFile = QStringLiteral("The file does not exist.");

inline QString cannotLoadFile(const QString &path, const QString &reason)
{
    QString text = QStringLiteral("Cannot load file ") + path;
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

} // namespace orv::audio
