#pragma once
// The editor's waveform analyzer: its settings, the peak cache of the analysed sound,
// the selection, the shown range and the play-position line. A WaveformView paints it;
// the owning editor runs the analysis and raises the events.

#include "audio/base/Sound.h"
#include "audio/dsp/Levels.h"

#include <QObject>

#include <functional>

namespace orv::audio {

struct WaveformSettings {
    bool flags[6] = {false, false, false, false, false, false}; // the window's six switches
    int resolutionCode = 103;                                  // 102, 103, 104 or 106
    int value60 = 3;
    float amplitudeZoom = 1.0f;
};

struct WaveformSelection {
    int available = 0; // 1 when a cursor (begin = end) or a selection exists
    qint64 begin = 0;
    qint64 end = 0;
};

class WaveformModel : public QObject {
    Q_OBJECT
public:
    // `sound` gives the owner's current sound (for drawing close up); `analyze` starts
    // the owner's analysis.
    WaveformModel(std::function<SoundPtr()> sound, std::function<void()> analyze,
                  QObject *parent = nullptr);

    WaveformSettings getSettings() const { return m_settings; }
    void setSettings(const WaveformSettings &settings);
    void setDisplayColour(quint32 rgb);
    quint32 displayColour() const { return m_colour; }
    // Frames summarised by one cache block, chosen by the resolution code.
    int64_t blockFrames() const;

    void analyze() { m_analyze(); }
    void setPeaks(PeakCache peaks, int sampleRate);
    void clear();
    const PeakCache &peaks() const { return m_peaks; }
    int sampleRate() const { return m_rate; } // of the analysed sound
    qint64 durationMs() const; // of the owner's current sound
    SoundPtr sound() const { return m_sound(); }

    // end -1 = to the end of the sound.
    void displayRange(qint64 beginMs, qint64 endMs);
    qint64 displayBegin() const { return m_displayBegin; }
    qint64 displayEnd() const { return m_displayEnd; }
    void zoomToSelection(int = 1);
    void zoomFull();
    void zoomIn();
    void zoomOut();

    WaveformSelection getSelection() const { return m_selection; }
    // (0, 0, 0) clears; (1, 0, -1) selects all. Reported by selectionChanged, as a
    // selection made with the mouse is.
    void setSelection(int available, qint64 beginMs, qint64 endMs);
    // Keeps the selection inside a sound that has become shorter.
    void clampToDuration(qint64 durationMs);

    void showPositionLine(int, bool shown);
    bool positionLineShown() const { return m_lineShown; }
    // A negative position (a latency correction right after the start) shows at 0.
    void setPositionLine(int, qint64 ms);
    qint64 positionLine() const { return m_line; }

signals:
    void changed();
    void selectionChanged(int available, qint64 beginMs, qint64 endMs);

private:
    void setShown(qint64 beginMs, qint64 endMs);

    std::function<SoundPtr()> m_sound;
    std::function<void()> m_analyze;
    WaveformSettings m_settings;
    quint32 m_colour = 0xFFFFFF;
    PeakCache m_peaks;
    int m_rate = 0;
    qint64 m_displayBegin = 0;
    qint64 m_displayEnd = 0;
    WaveformSelection m_selection;
    bool m_lineShown = false;
    qint64 m_line = 0;
};

} // namespace orv::audio
