#pragma once
// One channel's level meter: a bar that rises from the bottom in proportion to the
// level within the meter's range (0..32767 unless set otherwise).

#include <QColor>
#include <QWidget>

namespace orv::audio {

// The meter settings the window reads and writes back as a whole.
struct VuMeterSettings {
    int mode = 0;
    bool showPeak = false;
    QColor background; // invalid = the palette's window colour
};

class VuMeter : public QWidget {
    Q_OBJECT
public:
    explicit VuMeter(QWidget *parent = nullptr);

    void setMeterRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // Levels outside the range are shown at its ends; 0 clears the bar.
    void setMeterValue(int level);
    int value() const { return m_value; }
    void setMeterColour(const QColor &colour);
    QColor meterColour() const { return m_colour; }
    VuMeterSettings getMeterSettings() const { return m_settings; }
    void setMeterSettings(const VuMeterSettings &settings);

    // Height in pixels of the bar for the current level.
    int barHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_minimum = 0;
    int m_maximum = 32767;
    int m_value = 0;
    QColor m_colour{QStringLiteral("#D8BFD8")};
    VuMeterSettings m_settings;
};

} // namespace orv::audio
