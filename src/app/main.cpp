// Orvane: records a spoken script line by line.

#include "Program.h"
#include "StartupProbe.h"

#include "shell/ui/Splash.h"
#include "shell/ui/Startup.h"

int main(int argc, char **argv)
{
    // The sound devices are listed while Qt starts and the windows are built; the user
    // sees the splash at once, and the main window shows before the device lists are filled.
    orv::app::listSoundDevicesEarly();
    orv::app::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    orv::shell::showStartupSplash();
    orv::app::Program program;
    program.listDevicesAfterShowing();
    orv::app::Application::startupFinished();
    return orv::shell::Main(program.frameLinks());
}
