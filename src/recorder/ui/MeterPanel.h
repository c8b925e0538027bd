#pragma once
// The recorder's and the player's VU meters with their peak lamps, and where the two
// meter frames sit on each page.

#include <QObject>
#include <QString>

#include <array>

namespace orv::audio {

struct AudioControls;

class PeakLamp;
class PlayerBank;
class Recorder;
class VuMeter;

class MeterPanel : public QObject {
    Q_OBJECT
public:
    MeterPanel(const AudioControls &controls, Recorder &recorder, PlayerBank &players);

    // "Recorder" or "Player" meters, at the "Recorder", "Editor" or "Setup" place.
    void frVUMeter_Show(const QString &vsVUMeter, const QString &vsLocation);
    void resetPeakLamps();
    void clearRecorderMeters();
    void clearPlayerMeters();

    VuMeter *recorderMeter(int channel) const { return m_recorderMeters[channel]; }
    VuMeter *playerMeter(int channel) const { return m_playerMeters[channel]; }
    PeakLamp *recorderLamp(int channel) const { return m_recorderLamps[channel]; }
    PeakLamp *playerLamp(int channel) const { return m_playerLamps[channel]; }

private:
    void build();
    void showLevels(std::array<VuMeter *, 2> &meters, std::array<PeakLamp *, 2> &lamps, int left, int right);

    const AudioControls &ui;
    std::array<VuMeter *, 2> m_recorderMeters{};
    std::array<VuMeter *, 2> m_playerMeters{};
    std::array<PeakLamp *, 2> m_recorderLamps{};
    std::array<PeakLamp *, 2> m_playerLamps{};
};

} // namespace orv::audio
