#pragma once
// The program's application object. For start-up measurements, the environment variable
// ORV_STARTUP_PROBE set to "paint" or "ready" makes it print the monotonic clock in
// nanoseconds when its first window has painted ("painted N") and when its start-up has
// finished and the event loop waits for the user ("ready N"), and end the process right
// after the one asked for. Without the variable it is a plain QApplication.

#include <QApplication>

namespace orv::app {

class Application : public QApplication {
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The start-up's last step is done: "ready" is told once the event loop next waits.
    static void startupFinished();

private:
    enum class Probe { Off, Paint, Ready };
    void stamp(const char *what);

    Probe m_probe = Probe::Off;
    int m_depth = 0;
    bool m_paintSeen = false;
    bool m_painted = false;
};

} // namespace orv::app
