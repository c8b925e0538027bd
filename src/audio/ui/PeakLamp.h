#pragma once
// A channel's clip lamp: lit red by a level above 32760, and off again only
// by a reset (any lamp's click resets them all, which the window wires).

#include <QWidget>

namespace orv::audio {

constexpr int kPeakLampThreshold = 32760;

class PeakLamp : public QWidget {
    Q_OBJECT
public:
    explicit PeakLamp(QWidget *parent = nullptr);

    // Lights the lamp when the level is above the threshold; lower levels leave it.
    void showLevel(int level);
    void reset();
    bool isLit() const { return m_lit; }
    QColor currentColour() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_lit = false;
};

} // namespace orv::audio
