/*
 * Counts the WAV files in the project folder for the progress bar and finds the first line, in
 * Sort order, that has no take. It also builds the review mode's caption texts. recordProgress
 * combines countWavFiles with progressText, and firstUnrecordedLine skips names for which
 * takePaths gives no paths.
 */
#include "recorder/core/RecordProgress.h"

#include "take/files/TakePaths.h"

#include <QDir>
#include <QLocale>

namespace orv::take {

int countWavFiles(const QString &projectFolder)
{
    // An empty path counts nothing, rather than listing the current directory the way an empty
    // QDir would.
    if (projectFolder.isEmpty())
        return 0;
    QDir folder(projectFolder);
    folder.setNameFilters({QStringLiteral("*.wav")}); // matched without regard to case
    // Hidden files are counted too; folders are not.
    folder.setFilter(QDir::Files | QDir::Hidden);
    return int(folder.entryList().size());
}

RecordProgress recordProgress(const QString &projectFolder, int lineCount)
{
    RecordProgress progress;
    progress.count = countWavFiles(projectFolder);
    // With 180 files and 175 lines the box is overfull, the bar shows 175, and the text reads
    // "180/175".
    progress.overfull = lineCount < progress.count;
    progress.value = progress.overfull ? lineCount : progress.count;
    progress.text = progressText(QString::number(progress.count), lineCount);
    return progress;
}

std::optional<QString> firstUnrecordedLine(const QString &projectFolder, const QStringList &fileNamesInOrder)
{
    for (const QString &name : fileNamesInOrder) {
        // A name that cannot have a take is not offered as the next line to record.
        auto paths = takePaths(projectFolder, name);
        if (paths && !entryExists(paths->wav) && !entryExists(paths->tag))
            return name;
    }
    return std::nullopt;
}

QString autoDelayCaption(int tenthsOfSecond)
{
    // QLocale formats the seconds, so 15 tenths shows as 1.5 or 1,5 depending on the user's
    // locale.
    return QStringLiteral("Auto Delay (") + QLocale().toString(tenthsOfSecond / 10.0) + QStringLiteral(" sec.)");
}

QString playTempoCaption(int percent)
{
    return QStringLiteral("Play Tempo (+") + QString::number(percent) + QStringLiteral(" %)");
}

QString progressText(const QString &position, int lineCount)
{
    return position + QLatin1Char('/') + QString::number(lineCount);
}

} // namespace orv::take
