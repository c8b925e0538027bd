#pragma once
// Writing to a settings database that another program holds locked: the attempt is
// repeated for a while under a busy cursor before the user is told. Each attempt waits
// inside the database as well, so the whole wait is about kPatientWaitMs plus that.

#include "shell/core/SettingsDb.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

namespace orv::studio {

inline constexpr qint64 kPatientWaitMs = 10000;

// Runs `attempt` (which must be safe to repeat) until it succeeds, fails for another
// reason, or the database has stayed locked for the whole wait.
template <class Attempt>
auto patiently(const Attempt &attempt) -> decltype(attempt())
{
    auto result = attempt();
    if (result || !shell::isBusy(result.error()))
        return result;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer waited;
    waited.start();
    while (!result && shell::isBusy(result.error()) && waited.elapsed() < kPatientWaitMs) {
        QThread::msleep(100); // a lock refused at once must not spin
        result = attempt();
    }
    QGuiApplication::restoreOverrideCursor();
    return result;
}

} // namespace orv::studio
