/*
 * Reads the probe mode once at construction. notify wraps each event dispatch until the first
 * paint is done, counting nesting depth so that "painted" is stamped when the outermost dispatch
 * that held a paint returns. startupFinished hooks the dispatcher so that "ready" is stamped the
 * first time the loop is about to block after painting.
 */
#include "Application.h"

#include <QAbstractEventDispatcher>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace orv::app {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    const QByteArray probe = qgetenv("ORV_STARTUP_PROBE");
    if (probe == "paint")
        m_probe = Probe::Paint;
    else if (probe == "ready")
        m_probe = Probe::Ready;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // After the paint stamp, every event goes straight through.
    if (m_probe == Probe::Off || m_painted)
        return QApplication::notify(receiver, event);
    if (event->type() == QEvent::Paint)
        m_paintSeen = true;
    ++m_depth;
    const bool handled = QApplication::notify(receiver, event);
    --m_depth;
    // The outermost event in which a widget painted has returned: the window is on screen.
    if (m_depth == 0 && m_paintSeen) {
        m_painted = true;
        stamp("painted");
        // _Exit ends the process without running destructors or atexit handlers.
        if (m_probe == Probe::Paint)
            std::_Exit(0);
    }
    return handled;
}

void Application::startupFinished()
{
    auto *app = static_cast<Application *>(QCoreApplication::instance());
    if (!app || app->m_probe != Probe::Ready)
        return;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, app, [app] {
        // Waits before the first paint are ignored, so "ready" always follows "painted".
        if (!app->m_painted)
            return;
        app->stamp("ready");
        std::_Exit(0);
    });
}

void Application::stamp(const char *what)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The value is seconds times 1e9 plus nanoseconds: 3 s and 250 ns print as 3000000250.
    std::printf("%s %lld\n", what, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

} // namespace orv::app
