/*
 * Starts and stops the recorder's JACK inputs and opens a JACK control program in place of a
 * driver's control panel. The public calls pass a check that returns a ControlStatus to report
 * together with m_error, which getLastError and lastError read back.
 */
#include "audio/controls/AsioInputDevices.h"

#include <QProcess>
#include <QStandardPaths>

namespace orv::audio {

using io::ErrorCode;

int AsioInputDevices::startDevice(int device) { return report(m_error, checkJackDevice(device)); }

ControlStatus AsioInputDevices::checkJackDevice(int device)
{
    if (!m_inputs.isJack(device))
        return failWith(ErrorCode::NoSuchDevice, "The chosen entry is not a JACK input.");
    if (!io::AudioSystem::instance().jackServerAnswers())
        return failWith(ErrorCode::DeviceLost, io::serverGoneReason());
    // The device is kept and marked started only once its server answers; m_started holds one
    // index, so a later start replaces the earlier one.
    io::AudioSystem::instance().keepDeviceSoon(*m_inputs.at(device), io::Direction::Input);
    m_started = device;
    return {};
}

int AsioInputDevices::stopDevice(int device)
{
    // Stopping an entry that is not the started one changes nothing; the call returns 0 either
    // way.
    if (isStarted(device))
        m_started = -1;
    return 0;
}

QString AsioInputDevices::controlPanelProgram() const
{
    if (!m_panelProgram.isEmpty())
        return m_panelProgram;
    // Without a configured program, the first of these found on the PATH is used, searched again
    // on every call.
    for (const char *known : {"qjackctl", "cadence", "patchage"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(known)).isEmpty())
            return QString::fromLatin1(known);
    return {};
}

int AsioInputDevices::showControlPanel(int device) { return report(m_error, startControlProgram(device)); }

ControlStatus AsioInputDevices::startControlProgram(int device)
{
    if (!m_inputs.isJack(device))
        return failWith(ErrorCode::NoSuchDevice, "The chosen entry is not a JACK input.");
    const QString program = controlPanelProgram();
    if (program.isEmpty())
        return failWith(ErrorCode::NoControlPanel, "The JACK driver has no control panel: no JACK control program is installed.");
    // Started by name with no arguments, never through a shell.
    if (!QProcess::startDetached(program, {}))
        return failWith(ErrorCode::NoControlPanel, QStringLiteral("The JACK control program %1 could not be started.").arg(program));
    return {};
}

} // namespace orv::audio
