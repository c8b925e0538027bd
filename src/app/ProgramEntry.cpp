// The program module's two entry points, called by the executable that loads it.

#include "Program.h"

#include "shell/ui/Startup.h"

// Before the application object exists: starts listing the sound devices.
extern "C" void orvane_list_sound_devices_early()
{
    orv::app::listSoundDevicesEarly();
}

// With the application object and the splash shown: the start-up and the event loop.
extern "C" int orvane_run()
{
    orv::app::Program program;
    program.listDevicesAfterShowing();
    return orv::shell::Main(program.frameLinks());
}
