#pragma once
// Paints an editor's waveform (one lane per channel) on the analyzer's background
// colour, with the selection, the shown range and the play-position line; a press
// sets the cursor and a drag selects.

#include "audio/controls/WaveformModel.h"

#include <QPointer>
#include <QWidget>

namespace orv::audio {

class WaveformView : public QWidget {
    Q_OBJECT
public:
    explicit WaveformView(WaveformModel &model, QWidget *parent = nullptr);

    // The time under a horizontal pixel position, inside the shown range.
    qint64 msAt(int x) const;
    int xAt(qint64 ms) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Shown {
        qint64 begin, end;
    };
    Shown shown() const;
    void paintChannel(QPainter &painter, int channel, const QRect &lane) const;
    // Min and max of one channel over [from, to) frames, from the cache or the samples.
    bool extent(int channel, int64_t from, int64_t to, const Sound *sound, float &lo, float &hi) const;

    QPointer<WaveformModel> m_model;
    bool m_dragging = false;
    qint64 m_anchor = 0;
    qint64 m_dragEnd = 0;
};

} // namespace orv::audio
