// Preloaded into an exit test's child (LD_PRELOAD): counts the calls that ask the sound
// server something of a stream or a client (stop, close, leave), made through PortAudio
// or libjack. orv_server_requests_seen() tells how many were entered so far; once
// orv_server_requests_record_to(path) is called, each later one is also appended to that
// file as its function's name, one a line, before it is made.
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static char g_log[PATH_MAX];
static int g_seen;

void orv_server_requests_record_to(const char *path)
{
    snprintf(g_log, sizeof g_log, "%s", path ? path : "");
}

int orv_server_requests_seen(void)
{
    return __atomic_load_n(&g_seen, __ATOMIC_SEQ_CST);
}

static void note(const char *call)
{
    __atomic_add_fetch(&g_seen, 1, __ATOMIC_SEQ_CST);
    if (!g_log[0])
        return;
    const int out = open(g_log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    char line[64];
    snprintf(line, sizeof line, "%s\n", call);
    (void)!write(out, line, strlen(line));
    close(out);
}

// One wrapper per call: PARAMS its parameter list, ARGS the call passed on.
#define ORV_REQUEST(name, PARAMS, ARGS)                                        \
    int name PARAMS                                                            \
    {                                                                          \
        static int(*real) PARAMS;                                              \
        if (!real)                                                             \
            real = (int(*) PARAMS)dlsym(RTLD_NEXT, #name);                     \
        note(#name);                                                           \
        return real ARGS;                                                      \
    }

ORV_REQUEST(Pa_StopStream, (void *stream), (stream))
ORV_REQUEST(Pa_AbortStream, (void *stream), (stream))
ORV_REQUEST(Pa_CloseStream, (void *stream), (stream))
ORV_REQUEST(Pa_Terminate, (void), ())
ORV_REQUEST(jack_deactivate, (void *client), (client))
ORV_REQUEST(jack_client_close, (void *client), (client))
ORV_REQUEST(jack_port_unregister, (void *client, void *port), (client, port))
ORV_REQUEST(jack_port_disconnect, (void *client, void *port), (client, port))
ORV_REQUEST(jack_disconnect, (void *client, const char *from, const char *to), (client, from, to))
