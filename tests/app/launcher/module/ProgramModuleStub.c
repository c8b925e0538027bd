// A stand-in program module: this version's two entry points, or (with
// ORV_OTHER_VERSION) an entry point of another version only.
#include <stdio.h>

#ifndef ORV_OTHER_VERSION
void orvane_list_sound_devices_early(void)
{
    puts("devices listed");
    fflush(stdout);
}

int orvane_run(void)
{
    puts("running");
    return 7;
}
#else
int orvane_start(void)
{
    return 0;
}
#endif
