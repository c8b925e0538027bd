#pragma once
// The recorder's off-screen waveform analyzer: its settings, a peak summary of the
// held sound, the shown range and the play-position line. Analysing ends with the
// recorder's WaveAnalysisDone event.

#include "audio/base/Sound.h"

#include <QtGlobal>

#include <functional>
#include <vector>

namespace orv::audio {

struct RecorderAnalyzerSettings {
    bool flags[6] = {false, false, false, false, false, false}; // the six switches the window sets
    int resolutionCode = 103;                                  // 102, 103, 104 or 106
    int value60 = 0;
    float amplitudeZoom = 1.0f;
};

struct PeakSpan {
    float low = 0;
    float high = 0;
};

class RecorderAnalyzer {
public:
    // sound: the held sound when analysing; done: queues the analysis event.
    RecorderAnalyzer(std::function<SoundPtr()> sound, std::function<void()> done);

    RecorderAnalyzerSettings getSettings() const { return m_settings; }
    void setSettings(const RecorderAnalyzerSettings &settings) { m_settings = settings; }
    void setDisplayColour(quint32 rgb) { m_colour = rgb; }
    quint32 displayColour() const { return m_colour; }

    void analyze();
    // Frames summarised by one peak span, chosen by the resolution code.
    int blockFrames() const;
    const std::vector<PeakSpan> &peaks() const { return m_peaks; }

    // end -1 = to the end of the sound.
    void displayRange(qint64 beginMs, qint64 endMs);
    qint64 displayBegin() const { return m_displayBegin; }
    qint64 displayEnd() const { return m_displayEnd; }

    void showPositionLine(bool shown) { m_lineShown = shown; }
    bool positionLineShown() const { return m_lineShown; }
    // A negative position (a latency correction right after the start) shows at 0.
    void setPositionLine(qint64 ms) { m_line = qMax<qint64>(0, ms); }
    qint64 positionLine() const { return m_line; }

private:
    std::function<SoundPtr()> m_sound;
    std::function<void()> m_done;
    RecorderAnalyzerSettings m_settings;
    quint32 m_colour = 0xFFFFFF;
    std::vector<PeakSpan> m_peaks;
    qint64 m_displayBegin = 0;
    qint64 m_displayEnd = 0;
    bool m_lineShown = false;
    qint64 m_line = 0;
};

} // namespace orv::audio
