/*
 * Keeps the waveform view's state: settings, colour, peak cache, shown range, selection and play
 * line, all as millisecond positions kept inside the owner's current sound. The sound's length is
 * fetched through the `sound` callback whenever it is needed, never stored, so it always matches
 * the owner's sound. State changes emit changed() so a view can repaint, and setSelection also
 * emits selectionChanged. The owner feeds finished peaks in through setPeaks, which trims the
 * selection and shown range to the sound's length.
 */
#include "audio/controls/WaveformModel.h"

#include <algorithm>

namespace orv::audio {

WaveformModel::WaveformModel(std::function<SoundPtr()> sound, std::function<void()> analyze,
                             QObject *parent)
    : QObject(parent), m_sound(std::move(sound)), m_analyze(std::move(analyze))
{
}

void WaveformModel::setSettings(const WaveformSettings &settings)
{
    m_settings = settings;
    emit changed();
}

void WaveformModel::setDisplayColour(quint32 rgb)
{
    m_colour = rgb;
    emit changed();
}

int64_t WaveformModel::blockFrames() const
{
    // Any code besides 106, 104 and 102 falls to 256 frames per block, the default 103 included.
    switch (m_settings.resolutionCode) {
    case 106: return 16;
    case 104: return 64;
    case 102: return 1024;
    default: return 256;
    }
}

void WaveformModel::setPeaks(PeakCache peaks, int sampleRate)
{
    m_peaks = std::move(peaks);
    m_rate = sampleRate;
    // A new analysis may belong to a shorter sound, so stored positions are trimmed before the
    // view repaints.
    clampToDuration(durationMs());
    emit changed();
}

void WaveformModel::clear()
{
    m_peaks = {};
    m_rate = 0;
    // Everything goes back to zero, so the view shows nothing until new peaks arrive.
    m_displayBegin = m_displayEnd = 0;
    m_selection = {};
    m_line = 0;
    emit changed();
}

qint64 WaveformModel::durationMs() const
{
    const SoundPtr sound = m_sound();
    return sound ? sound->durationMs() : 0;
}

void WaveformModel::setShown(qint64 beginMs, qint64 endMs)
{
    const qint64 duration = durationMs();
    m_displayBegin = std::clamp<qint64>(beginMs, 0, duration);
    // The end is clamped to at least the clamped begin, so a reversed request collapses to an
    // empty range at begin rather than swapping.
    m_displayEnd = std::clamp<qint64>(endMs, m_displayBegin, duration);
    emit changed();
}

void WaveformModel::displayRange(qint64 beginMs, qint64 endMs)
{
    setShown(beginMs, endMs < 0 ? durationMs() : endMs);
}

void WaveformModel::zoomToSelection(int)
{
    // A bare cursor (begin equal to end) does not zoom.
    if (m_selection.available && m_selection.end > m_selection.begin)
        setShown(m_selection.begin, m_selection.end);
}

void WaveformModel::zoomFull() { setShown(0, durationMs()); }

void WaveformModel::zoomIn()
{
    // The span is halved around its centre. For example, 1000..3000 has centre 2000 and becomes
    // 1500..2500. A span under 2 ms cannot shrink further, so nothing changes.
    const qint64 span = m_displayEnd - m_displayBegin;
    if (span < 2)
        return;
    const qint64 centre = m_displayBegin + span / 2;
    setShown(centre - span / 4, centre + span / 4);
}

void WaveformModel::zoomOut()
{
    // The span is doubled around its centre, and an overshoot at 0 is moved to the end. For
    // example, 0..1000 gives centre 500 and -500..1500, shifted to 0..2000. setShown then trims
    // the end to the duration.
    const qint64 span = std::max<qint64>(m_displayEnd - m_displayBegin, 1);
    const qint64 centre = m_displayBegin + span / 2;
    qint64 begin = centre - span, end = centre + span;
    if (begin < 0) {
        end -= begin;
        begin = 0;
    }
    setShown(begin, end);
}

void WaveformModel::setSelection(int available, qint64 beginMs, qint64 endMs)
{
    const qint64 duration = durationMs();
    if (!available) {
        m_selection = {};
    } else {
        // A negative end means the end of the sound. A reversed pair is swapped, and both ends are
        // capped at the duration.
        qint64 end = endMs < 0 ? duration : endMs;
        qint64 begin = std::max<qint64>(beginMs, 0);
        if (end < begin)
            std::swap(begin, end);
        m_selection = {1, std::min(begin, duration), std::min(end, duration)};
    }
    emit changed();
    emit selectionChanged(m_selection.available, m_selection.begin, m_selection.end);
}

void WaveformModel::clampToDuration(qint64 durationMs)
{
    // Only the upper bounds are trimmed and no signal is emitted; setPeaks emits changed() after
    // calling this.
    m_selection.begin = std::min(m_selection.begin, durationMs);
    m_selection.end = std::min(m_selection.end, durationMs);
    m_displayBegin = std::min(m_displayBegin, durationMs);
    m_displayEnd = std::min(m_displayEnd, durationMs);
}

void WaveformModel::showPositionLine(int, bool shown)
{
    m_lineShown = shown;
    emit changed();
}

void WaveformModel::setPositionLine(int, qint64 ms)
{
    // A negative position is drawn at 0.
    m_line = std::max<qint64>(0, ms);
    emit changed();
}

} // namespace orv::audio
