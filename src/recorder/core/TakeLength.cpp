/*
 * Reads a take's length from its sound file and stores it as its line's Duration. storeTakeLength
 * finds the line's existing take and hands it to storeSoundLength, which reads the sound, formats
 * its length as time text and stores it; each failing step returns its reason instead.
 */
#include "recorder/core/TakeLength.h"

#include "audio/base/TimeText.h"
#include "audio/codec/SoundFile.h"
#include "take/files/TakePaths.h"

#include <QFile>

namespace orv::take {

Result<QString> storeTakeLength(const QString &projectFolder, const QString &fileName, DurationStore &durations)
{
    auto paths = takePaths(projectFolder, fileName);
    if (!paths)
        return paths.error();
    const std::optional<QString> take = existingTake(*paths);
    if (!take)
        return fail(QStringLiteral("The line \"%1\" has no take in %2.").arg(fileName, projectFolder));
    // The name takePaths settled on is stored, not the raw fileName.
    return storeSoundLength(*take, paths->fileName, durations);
}

Result<QString> storeSoundLength(const QString &soundPath, const QString &fileName, DurationStore &durations)
{
    // encodeName passes the path in the file system's encoding, so non-ASCII names still open.
    const auto sound = audio::readSoundFile(QFile::encodeName(soundPath).toStdString());
    if (!sound)
        return sound.error();
    const QString duration = QString::fromStdString(audio::formatTime(sound->durationMs()));
    if (Status stored = durations.storeDuration(fileName, duration); !stored)
        return stored.error();
    return duration;
}

} // namespace orv::take
