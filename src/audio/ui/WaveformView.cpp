/*
 * Draws a model's per-channel minimum/maximum envelope one pixel column at a time over a time
 * range, with the selection, the shown range and a position line, and turns left-button drags into
 * a selection on the model. msAt and xAt map between pixels and milliseconds over shown(), which
 * each paint and mouse step reads afresh. extent supplies each column's range from the peak cache
 * or, for spans under one cache block, straight from the samples. A drag lives only in this widget
 * until release, when it is written to the model, whose changed signal repaints the view.
 */
#include "audio/ui/WaveformView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orv::audio {

namespace {

// The analyzer stores colours as 0x00BBGGRR.
QColor fromColorRef(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

const QColor kWaveColour(0, 90, 160);
const QColor kSelectionColour(0, 120, 215, 70);
const QColor kLineColour(220, 0, 0);

} // namespace

WaveformView::WaveformView(WaveformModel &model, QWidget *parent) : QWidget(parent), m_model(&model)
{
    setMinimumSize(100, 60);
    // qOverload<> picks update()'s no-argument overload so the model's changed signal can drive a
    // whole repaint.
    connect(&model, &WaveformModel::changed, this, qOverload<>(&QWidget::update));
}

WaveformView::Shown WaveformView::shown() const
{
    if (!m_model)
        return {0, 0};
    // An empty or inverted display range means none is set, and the whole sound is shown from 0 to
    // its duration.
    if (m_model->displayEnd() > m_model->displayBegin())
        return {m_model->displayBegin(), m_model->displayEnd()};
    return {0, m_model->durationMs()};
}

qint64 WaveformView::msAt(int x) const
{
    const Shown s = shown();
    const int w = std::max(width(), 1);
    // Linear map with truncation: with 1000..3000 ms shown on 200 px, x = 50 gives 1000 + 2000 *
    // 50 / 200 = 1500. x is clamped to [0, width], and a zero width counts as 1 so there is no
    // division by zero.
    return s.begin + (s.end - s.begin) * std::clamp(x, 0, w) / w;
}

int WaveformView::xAt(qint64 ms) const
{
    const Shown s = shown();
    if (s.end <= s.begin)
        return 0;
    // Not clamped: times outside the shown range give x outside the widget.
    return int((ms - s.begin) * width() / (s.end - s.begin));
}

bool WaveformView::extent(int channel, int64_t from, int64_t to, const Sound *sound, float &lo,
                          float &hi) const
{
    const PeakCache &peaks = m_model->peaks();
    to = std::min(to, peaks.frames);
    // Fails when the range is empty after clipping to the cache's frames, or when the channel does
    // not exist.
    if (from >= to || channel >= peaks.channels)
        return false;
    const int ch = peaks.channels;
    // Spans shorter than one cache block are read from the interleaved samples, but only when the
    // sound has the cache's channel count and holds every frame asked for.
    if (to - from < peaks.framesPerBlock && sound && sound->channels == ch && to <= sound->frames()) {
        lo = hi = sound->samples[size_t(from * ch + channel)];
        for (int64_t f = from; f < to; ++f) {
            const float v = sound->samples[size_t(f * ch + channel)];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return true;
    }
    const int64_t first = from / peaks.framesPerBlock;
    // Otherwise every block touching [from, to) is merged: with 256 frames per block, frames
    // 300..899 use blocks 1 to 3, and the last block is capped at the cache's end.
    const int64_t last = std::min((to - 1) / peaks.framesPerBlock, peaks.blocks() - 1);
    lo = peaks.minima[size_t(first * ch + channel)];
    hi = peaks.maxima[size_t(first * ch + channel)];
    for (int64_t b = first + 1; b <= last; ++b) {
        lo = std::min(lo, peaks.minima[size_t(b * ch + channel)]);
        hi = std::max(hi, peaks.maxima[size_t(b * ch + channel)]);
    }
    return true;
}

void WaveformView::paintChannel(QPainter &painter, int channel, const QRect &lane) const
{
    const SoundPtr sound = m_model->sound();
    const int rate = m_model->sampleRate();
    const float zoom = m_model->getSettings().amplitudeZoom;
    const int middle = lane.center().y();
    const float half = float(lane.height()) / 2.0f;
    painter.setPen(kWaveColour);
    for (int x = 0; x < lane.width(); ++x) {
        const int64_t from = msAt(x) * rate / 1000;
        // Each column covers at least one frame, so columns still draw when zoomed in below one
        // frame per pixel.
        const int64_t to = std::max<int64_t>(msAt(x + 1) * rate / 1000, from + 1);
        float lo = 0, hi = 0;
        if (!extent(channel, from, to, sound.get(), lo, hi))
            continue;
        // Screen y grows downward, so the maximum gives the top. Values are zoomed, then clamped
        // to ±1, so the line stays inside its lane.
        const int top = middle - int(std::clamp(hi * zoom, -1.0f, 1.0f) * half);
        const int bottom = middle - int(std::clamp(lo * zoom, -1.0f, 1.0f) * half);
        painter.drawLine(lane.left() + x, top, lane.left() + x, bottom);
    }
}

void WaveformView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_model)
        return;
    painter.fillRect(rect(), fromColorRef(m_model->displayColour()));

    const WaveformSelection sel = m_model->getSelection();
    const qint64 selBegin = m_dragging ? std::min(m_anchor, m_dragEnd) : sel.begin;
    const qint64 selEnd = m_dragging ? std::max(m_anchor, m_dragEnd) : sel.end;
    // During a drag the live anchor-to-pointer span is shown; otherwise the model's selection, if
    // it has one. A zero-width span is drawn as a one-pixel black cursor.
    if (m_dragging || sel.available) {
        const int left = xAt(selBegin), right = xAt(selEnd);
        if (right > left)
            painter.fillRect(QRect(left, 0, right - left, height()), kSelectionColour);
        else
            painter.fillRect(QRect(left, 0, 1, height()), Qt::black);
    }

    // Kept at least 1 only for the divisions below; with no channels the loop draws no lane.
    const int channels = std::max(m_model->peaks().channels, 1);
    for (int c = 0; c < m_model->peaks().channels; ++c)
        paintChannel(painter, c, QRect(0, height() * c / channels, width(), height() / channels));

    // Drawn after the lanes so the line stays on top of the waveform.
    if (m_model->positionLineShown()) {
        painter.setPen(kLineColour);
        const int x = xAt(m_model->positionLine());
        painter.drawLine(x, 0, x, height());
    }
}

void WaveformView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_model)
        return;
    m_dragging = true;
    // Anchor and end start equal, so a click without movement leaves a zero-length selection,
    // drawn as the cursor.
    m_anchor = m_dragEnd = msAt(int(event->position().x()));
    update();
}

void WaveformView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_dragEnd = msAt(int(event->position().x()));
    update();
}

void WaveformView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_dragEnd = msAt(int(event->position().x()));
    if (m_model)
        m_model->setSelection(1, std::min(m_anchor, m_dragEnd), std::max(m_anchor, m_dragEnd));
}

} // namespace orv::audio
