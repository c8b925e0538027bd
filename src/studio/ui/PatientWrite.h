#pragma once
// Writing to a settings database that another program holds locked: the attempt is
// repeated for a while under a busy cursor before the user is told. Between attempts
// the event loop turns (paint and timers; the user's input waits), and each attempt
// waits only a moment inside the database, so the window never freezes for the wait.

#include "shell/core/SettingsDb.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

namespace orv::studio {

// The whole wait: as long as ten seconds of repeated attempts, each of which used to
// wait two more inside the database.
inline constexpr qint64 kPatientWaitMs = 10000 + shell::kConnectionLockWaitMs;
// One step: an attempt waits this long inside the database, then the loop turns as long.
inline constexpr int kPatientStepMs = 100;

// Runs `attempt` (which must be safe to repeat) until it succeeds, fails for another
// reason, or the database has stayed locked for the whole wait.
template <class Attempt>
auto patiently(const Attempt &attempt) -> decltype(attempt())
{
    const shell::LockWaitOnThisThread stepWait(kPatientStepMs);
    auto result = attempt();
    if (result || !shell::isBusy(result.error()))
        return result;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer waited;
    waited.start();
    while (!result && shell::isBusy(result.error()) && waited.elapsed() < kPatientWaitMs) {
        QEventLoop turning;
        QTimer::singleShot(kPatientStepMs, &turning, &QEventLoop::quit);
        turning.exec(QEventLoop::ExcludeUserInputEvents);
        result = attempt();
    }
    QGuiApplication::restoreOverrideCursor();
    return result;
}

} // namespace orv::studio
