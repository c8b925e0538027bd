// Preloaded into a program under test (LD_PRELOAD): every file it creates through
// open/openat is written to the file named by ORV_CREATED_MODES as
// "<path> <mode in octal>", the mode as the new file has it at once, before the
// program can change it. So a test sees what others could read while it was written.
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

static void note(const char *path, int fd)
{
    const char *log = getenv("ORV_CREATED_MODES");
    struct stat st;
    if (!log || fd < 0 || fstat(fd, &st) != 0)
        return;
    FILE *out = fopen(log, "a");
    if (!out)
        return;
    fprintf(out, "%s %o\n", path, (unsigned)(st.st_mode & 07777));
    fclose(out);
}

// The log exists from the load on, so a test tells a tool that created nothing from one
// that ran without this library.
__attribute__((constructor)) static void loaded(void)
{
    const char *log = getenv("ORV_CREATED_MODES");
    FILE *out = log ? fopen(log, "a") : NULL;
    if (out)
        fclose(out);
}

static int creates(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

// One wrapper per entry point: PARAMS is its parameter list (ending in "int flags, ..."),
// ARGS the call passed on, with the mode read from the variable arguments.
#define ORV_WRAP(name, PARAMS, ARGS)                                                         \
    int name PARAMS                                                                          \
    {                                                                                        \
        static int(*real) PARAMS;                                                            \
        mode_t mode = 0;                                                                     \
        if (creates(flags)) {                                                                \
            va_list args;                                                                    \
            va_start(args, flags);                                                           \
            mode = va_arg(args, mode_t);                                                     \
            va_end(args);                                                                    \
        }                                                                                    \
        if (!real)                                                                           \
            real = (int(*) PARAMS)dlsym(RTLD_NEXT, #name);                                   \
        const int fd = real ARGS;                                                            \
        if (creates(flags))                                                                  \
            note(path, fd);                                                                  \
        return fd;                                                                           \
    }

ORV_WRAP(open, (const char *path, int flags, ...), (path, flags, mode))
ORV_WRAP(open64, (const char *path, int flags, ...), (path, flags, mode))
ORV_WRAP(openat, (int dir, const char *path, int flags, ...), (dir, path, flags, mode))
ORV_WRAP(openat64, (int dir, const char *path, int flags, ...), (dir, path, flags, mode))
