#include "audio/io/OrphanedJackPorts.h"

#include <jack/jack.h>
#include <portaudio.h>

#include <atomic>
#include <dlfcn.h>

namespace orv::audio::io {

namespace {

std::atomic<bool> g_orphaned{false};

using Unregister = int (*)(jack_client_t *, jack_port_t *);

Unregister libjackUnregister()
{
    static const auto real = reinterpret_cast<Unregister>(::dlsym(RTLD_NEXT, "jack_port_unregister"));
    return real;
}

// Whether `caller` lies in the library that holds PortAudio's own functions.
bool inPortAudio(void *caller)
{
    Dl_info portAudio{}, callerInfo{};
    return ::dladdr(reinterpret_cast<void *>(&Pa_OpenStream), &portAudio) != 0 && ::dladdr(caller, &callerInfo) != 0
           && portAudio.dli_fbase == callerInfo.dli_fbase;
}

} // namespace

bool jackPortsOrphaned()
{
    return g_orphaned.load();
}

void clearJackPortsOrphaned()
{
    g_orphaned.store(false);
}

} // namespace orv::audio::io

// Every caller but PortAudio gets libjack's answer as it is.
extern "C" int jack_port_unregister(jack_client_t *client, jack_port_t *port)
{
    const auto real = orv::audio::io::libjackUnregister();
    const int result = real ? real(client, port) : -1;
    if (result == 0 || !orv::audio::io::inPortAudio(__builtin_return_address(0)))
        return result;
    orv::audio::io::g_orphaned.store(true);
    return 0;
}
