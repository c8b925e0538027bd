// Orvane: records a spoken script line by line.

#include "Program.h"
#include "StartupProbe.h"

#include "shell/ui/Splash.h"
#include "shell/ui/Startup.h"

int main(int argc, char **argv)
{
    orv::app::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    // The user sees the program at once; the sound devices are listed while the windows
    // are built behind the splash.
    orv::shell::showStartupSplash();
    orv::app::listSoundDevicesEarly();
    orv::app::Program program;
    orv::app::Application::startupFinished();
    return orv::shell::Main(program.frameLinks());
}
