/*
 * Copies the analyser's settings, changes only the resolution code, writes the settings back, and
 * then starts the analysis.
 */
#include "recorder/controls/WaveformAnalysis.h"

#include "audio/controls/WaveformModel.h"
#include "recorder/core/RecordingFormat.h"

namespace orv::audio {

void analyseWaveform(WaveformModel &analyzer, qint64 durationMs)
{
    WaveformSettings settings = analyzer.getSettings();
    settings.resolutionCode = take::analyzerResolution(durationMs);
    analyzer.setSettings(settings);
    analyzer.analyze();
}

} // namespace orv::audio
