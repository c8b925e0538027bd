// Preloaded into a test (LD_PRELOAD): every flock fails, as on a file system without
// locks (a network mount whose lock manager is missing answers ENOLCK). The test says
// with which error through orv_flock_fails_with(); until then it is ENOLCK.
#define _GNU_SOURCE
#include <errno.h>
#include <stdatomic.h>
#include <sys/file.h>

static atomic_int g_error = ENOLCK;

void orv_flock_fails_with(int error)
{
    atomic_store(&g_error, error);
}

int flock(int fd, int operation)
{
    (void)fd;
    (void)operation;
    errno = atomic_load(&g_error);
    return -1;
}
