#pragma once
// The recording progress: how many takes the project folder holds against the
// number of script lines, and the first line that has no take yet.

#include <QString>
#include <QStringList>

#include <optional>

namespace orv::take {

struct RecordProgress {
    int count = 0;        // WAV files directly in the project folder
    int value = 0;        // the bar's value: the count, at most the maximum
    QString text;         // "25/175"
    bool overfull = false; // more files than lines: the box turns red
};

int countWavFiles(const QString &projectFolder);
RecordProgress recordProgress(const QString &projectFolder, int lineCount);

// The first file name, in the given (Sort) order, with neither take file present.
std::optional<QString> firstUnrecordedLine(const QString &projectFolder, const QStringList &fileNamesInOrder);

// Texts of the review mode.
QString autoDelayCaption(int tenthsOfSecond);   // "Auto Delay (1.5 sec.)"
QString playTempoCaption(int percent);          // "Play Tempo (+25 %)"
QString progressText(const QString &position, int lineCount); // "12/175", "12.1/175"

} // namespace orv::take
