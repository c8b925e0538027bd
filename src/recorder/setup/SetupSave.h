#pragma once
// What the setup page's Save writes: the three settings rows built from the page's
// values, and the rule of the initial output volume. No widgets.

#include "shell/core/SettingsDb.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace orv::audio {

struct SetupPageValues {
    // Setup_Cells (row 1)
    int cellWidth = 0;
    QString cellAlignment;
    QString textAlignment;
    int numberCells = 0;
    int password = 0;         // the "Required" box: 0, 1 ticked, 2 greyed
    int wavEditor = 0;
    int backUpWavFile = 0;
    QString wavEditorPath;
    // Setup_Audio (row 2)
    QString inputDevice;
    QString inputChannel;
    int frequency = 0;
    int sampleFormat = 0;
    int stereo = 0;
    QString outputDevice;
    QString outputChannel;
    QString initialVolume;    // "0-40" or "1-75"
    // Setup_Recorder (row 7)
    int autoDelay = 0;
    int comments = 0;
    int tagFile = 0;
    int tagByRenaming = 0;
    int audioClipAuto = 0;
    int playTempo = 0;
    int scaling = 100;
};

// "As Saved" keeps the slider's value ("0-<slider>"); "Equal to" takes a whole number
// 0..100 from the box and stores "1-<100 - number>". Nothing when the box is refused.
std::optional<QString> initialVolumeField(bool asSaved, int sliderValue, const QString &typed);

// Rows 1, 2 and 7 with their columns, for one write.
std::vector<std::pair<int, std::vector<shell::AdminAssignment>>> setupRows(const SetupPageValues &page);

} // namespace orv::audio
