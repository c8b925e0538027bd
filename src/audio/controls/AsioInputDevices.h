#pragma once
// The recorder's JACK inputs as a group: which one is started, and the control
// program that stands in for a driver's control panel. Every call takes the index
// of the device in the recorder's input list.

#include "audio/controls/ControlStatus.h"
#include "audio/io/DeviceList.h"

#include <QString>

namespace orv::audio {

class AsioInputDevices {
public:
    explicit AsioInputDevices(const io::DeviceList &inputs) : m_inputs(inputs) {}

    int getCount() const { return m_inputs.jackCount(); }
    bool isStarted(int device) const { return device >= 0 && device == m_started; }
    // Checks that the device is a JACK device whose server answers; at most one is started.
    int startDevice(int device);
    int stopDevice(int device);
    void stopAll() { m_started = -1; }

    // Starts the configured JACK control program detached and returns at once.
    int showControlPanel(int device);
    // Empty: the first of the known JACK control programs found on the PATH.
    void setControlPanelProgram(const QString &program) { m_panelProgram = program; }
    QString controlPanelProgram() const;

    int getLastError() const { return m_error.code(); }
    QString lastError() const { return m_error.reason(); }

private:
    ControlStatus checkJackDevice(int device);
    ControlStatus startControlProgram(int device);

    const io::DeviceList &m_inputs;
    int m_started = -1;
    QString m_panelProgram;
    io::LastError m_error;
};

} // namespace orv::audio
