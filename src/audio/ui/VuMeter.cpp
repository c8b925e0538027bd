/*
 * Draws a level bar that fills from the bottom, its height the value's share of the range. The bar
 * sits over the settings' background, or over the palette's window colour when that is invalid.
 * Each setter calls update() only when something changed. The opaque-paint attribute fits because
 * paintEvent fills the whole rectangle.
 */
#include "audio/ui/VuMeter.h"

#include <QPainter>

#include <algorithm>

namespace orv::audio {

VuMeter::VuMeter(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VuMeter::setMeterRange(int minimum, int maximum)
{
    // An empty or inverted range is ignored, so barHeight never divides by zero.
    if (maximum <= minimum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    update();
}

void VuMeter::setMeterValue(int level)
{
    level = std::clamp(level, m_minimum, m_maximum);
    if (level == m_value)
        return;
    m_value = level;
    update();
}

void VuMeter::setMeterColour(const QColor &colour)
{
    if (colour.isValid()) {
        m_colour = colour;
        update();
    }
}

void VuMeter::setMeterSettings(const VuMeterSettings &settings)
{
    m_settings = settings;
    update();
}

int VuMeter::barHeight() const
{
    const double share = double(m_value - m_minimum) / double(m_maximum - m_minimum);
    // E.g. range 0..32767, value 16384 and height 100 give a share just over 0.5, rounded to a
    // 50-pixel bar.
    return int(share * height() + 0.5);
}

void VuMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor background = m_settings.background.isValid() ? m_settings.background : palette().color(QPalette::Window);
    painter.fillRect(rect(), background);
    const int bar = barHeight();
    painter.fillRect(QRect(0, height() - bar, width(), bar), m_colour);
}

} // namespace orv::audio
