/*
 * Wraps libjack's jack_port_unregister and jack_client_close. Each wrapper calls the next
 * definition of its name, normally libjack's. When that call fails and the caller's code lies in
 * PortAudio's library, the wrapper reports success instead and sets a process-wide atomic flag,
 * which jackPortsOrphaned reads and clearJackPortsOrphaned resets.
 */
#include "audio/io/JackReleases.h"

#include <jack/jack.h>
#include <portaudio.h>

#include <atomic>
#include <dlfcn.h>

namespace orv::audio::io {

namespace {

std::atomic<bool> g_orphaned{false};

// libjack's own function of that name.
template <class Function>
Function libjack(const char *name)
{
    // RTLD_NEXT searches the objects loaded after this one, so it skips these wrappers and finds
    // the next definition; a null result leaves a wrapper with no real function.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Whether `caller` lies in the library that holds PortAudio's own functions.
bool inPortAudio(void *caller)
{
    Dl_info portAudio{}, callerInfo{};
    // If either dladdr fails the answer is false, so a caller that cannot be placed gets libjack's
    // answer unchanged.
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

extern "C" int jack_port_unregister(jack_client_t *client, jack_port_t *port)
{
    using Unregister = int (*)(jack_client_t *, jack_port_t *);
    // Looked up once, at the first call.
    static const auto real = orv::audio::io::libjack<Unregister>("jack_port_unregister");
    const int result = real ? real(client, port) : -1;
    if (result == 0 || !real || !orv::audio::io::inPortAudio(__builtin_return_address(0)))
        return result;
    orv::audio::io::g_orphaned.store(true);
    return 0;
}

extern "C" int jack_client_close(jack_client_t *client)
{
    using Close = int (*)(jack_client_t *);
    static const auto real = orv::audio::io::libjack<Close>("jack_client_close");
    const int result = real ? real(client) : -1;
    if (result == 0 || !real || !orv::audio::io::inPortAudio(__builtin_return_address(0)))
        return result;
    orv::audio::io::g_orphaned.store(true);
    return 0;
}
