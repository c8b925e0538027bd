// Preloaded into a child process a test starts (LD_PRELOAD): once the child calls
// orv_slow_syncs(ms), every fsync and fdatasync takes that many milliseconds longer, as
// on a slow disk (a USB stick, a network share), so a kill can land while a file is
// being flushed.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <time.h>
#include <unistd.h>

static atomic_long g_wait;

void orv_slow_syncs(long ms)
{
    atomic_store(&g_wait, ms);
}

static void linger(void)
{
    const long wait = atomic_load(&g_wait);
    const struct timespec time = {wait / 1000, (wait % 1000) * 1000000L};
    if (wait > 0)
        nanosleep(&time, NULL);
}

#define ORV_REAL(name) static __typeof__(&name) real; if (!real) real = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

int fsync(int fd)
{
    ORV_REAL(fsync);
    linger();
    return real(fd);
}

int fdatasync(int fd)
{
    ORV_REAL(fdatasync);
    linger();
    return real(fd);
}
