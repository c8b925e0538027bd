/*
 * Builds what the setup page's Save writes: three settings rows, each a row number paired with its
 * column assignments, filled from the page's values. Whole-number fields become text through one
 * helper, and text fields go in as they stand. The initial output volume field is built
 * separately, either from the slider or from a typed level.
 */
#include "recorder/setup/SetupSave.h"

#include "studio/core/Numbers.h"

namespace orv::audio {

namespace {

// Turns every whole number into text, so numbers and text fill the same kind of assignment; it
// never gives nothing.
std::optional<QString> number(int value)
{
    return QString::number(value);
}

} // namespace

std::optional<QString> initialVolumeField(bool asSaved, int sliderValue, const QString &typed)
{
    // Example: slider at 40 stores "0-40", with no range check.
    if (asSaved)
        return QStringLiteral("0-") + QString::number(sliderValue);
    // Typed "25" stores "1-75". Typed "101" or "-3", or text the parser refuses, gives nothing.
    const auto level = studio::plainWholeNumber(typed);
    if (!level || *level < 0 || *level > 100)
        return std::nullopt;
    return QStringLiteral("1-") + QString::number(100 - *level);
}

std::vector<std::pair<int, std::vector<shell::AdminAssignment>>> setupRows(const SetupPageValues &page)
{
    // Each pair is a column number and its value. Row 1 lists column 11 before column 10, and the
    // rows skip some columns (row 1 has no 5, row 2 starts at 3).
    return {
        {1,
         {{3, number(page.cellWidth)},
          {4, page.cellAlignment},
          {6, page.textAlignment},
          {7, number(page.numberCells)},
          {8, number(page.password)},
          {9, number(page.wavEditor)},
          {11, number(page.backUpWavFile)},
          {10, page.wavEditorPath}}},
        {2,
         {{3, page.inputDevice},
          {4, page.inputChannel},
          {5, number(page.frequency)},
          {6, number(page.sampleFormat)},
          {7, number(page.stereo)},
          {8, page.outputDevice},
          {9, page.outputChannel},
          {10, page.initialVolume}}},
        {7,
         {{3, number(page.autoDelay)},
          {4, number(page.comments)},
          {5, number(page.tagFile)},
          {6, number(page.tagByRenaming)},
          {7, number(page.audioClipAuto)},
          {8, number(page.playTempo)},
          {9, number(page.scaling)}}},
    };
}

} // namespace orv::audio
