#include "audio/ui/PeakLamp.h"

#include <QMouseEvent>
#include <QPainter>

namespace orv::audio {

PeakLamp::PeakLamp(QWidget *parent) : QWidget(parent) {}

void PeakLamp::showLevel(int level)
{
    if (level > kPeakLampThreshold && !m_lit) {
        m_lit = true;
        update();
    }
}

void PeakLamp::reset()
{
    if (m_lit) {
        m_lit = false;
        update();
    }
}

QColor PeakLamp::currentColour() const
{
    // Off shows the window's own colour, standing in for the desktop system colour.
    return m_lit ? QColor(Qt::red) : palette().color(QPalette::Window);
}

void PeakLamp::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), currentColour());
}

void PeakLamp::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit clicked();
}

} // namespace orv::audio
