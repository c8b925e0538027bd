// Preloaded into a test (LD_PRELOAD): once the test calls orv_file_syncs_record_to(path),
// every fsync, fdatasync, rename and hard link of the process (and of the children it
// forks) is appended to that file as one line, in the order they were made:
//   "fsync <path>", "fdatasync <path>", "rename <from> -> <to>", "link <from> -> <to>"
// So a test sees whether a file's data reached the disk before its new name, and a
// folder's list after it.
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static char g_log[PATH_MAX];

void orv_file_syncs_record_to(const char *path)
{
    snprintf(g_log, sizeof g_log, "%s", path ? path : "");
}

static void note(const char *line)
{
    if (!g_log[0])
        return;
    const int out = open(g_log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    (void)!write(out, line, strlen(line));
    close(out);
}

// The path a descriptor is open on, or its number.
static void pathOf(int fd, char *path, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, size - 1);
    if (length < 0)
        snprintf(path, size, "<fd %d>", fd);
    else
        path[length] = '\0';
}

// A name relative to `dir` (AT_FDCWD or a folder's descriptor) as a whole path.
static void pathAt(int dir, const char *name, char *path, size_t size)
{
    if (name[0] == '/') {
        snprintf(path, size, "%s", name);
        return;
    }
    char folder[PATH_MAX];
    if (dir == AT_FDCWD) {
        if (!getcwd(folder, sizeof folder))
            snprintf(folder, sizeof folder, ".");
    } else {
        pathOf(dir, folder, sizeof folder);
    }
    if (snprintf(path, size, "%s/%s", folder, name) >= (int)size)
        snprintf(path, size, "<too long>");
}

static void noteSync(const char *call, int fd)
{
    if (!g_log[0])
        return;
    char path[PATH_MAX], line[PATH_MAX + 32];
    pathOf(fd, path, sizeof path);
    snprintf(line, sizeof line, "%s %s\n", call, path);
    note(line);
}

static void noteMove(const char *call, int fromDir, const char *from, int toDir, const char *to)
{
    if (!g_log[0] || !from || !to)
        return;
    char source[PATH_MAX], target[PATH_MAX], line[2 * PATH_MAX + 32];
    pathAt(fromDir, from, source, sizeof source);
    pathAt(toDir, to, target, sizeof target);
    snprintf(line, sizeof line, "%s %s -> %s\n", call, source, target);
    note(line);
}

#define ORV_REAL(name) static __typeof__(&name) real; if (!real) real = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

// The call is noted before it is made: a test asks for the order the program asked in.
int fsync(int fd)
{
    ORV_REAL(fsync);
    noteSync("fsync", fd);
    return real(fd);
}

int fdatasync(int fd)
{
    ORV_REAL(fdatasync);
    noteSync("fdatasync", fd);
    return real(fd);
}

int rename(const char *from, const char *to)
{
    ORV_REAL(rename);
    noteMove("rename", AT_FDCWD, from, AT_FDCWD, to);
    return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    ORV_REAL(renameat);
    noteMove("rename", fromDir, from, toDir, to);
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    ORV_REAL(renameat2);
    noteMove("rename", fromDir, from, toDir, to);
    return real(fromDir, from, toDir, to, flags);
}

int link(const char *from, const char *to)
{
    ORV_REAL(link);
    noteMove("link", AT_FDCWD, from, AT_FDCWD, to);
    return real(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    ORV_REAL(linkat);
    noteMove("link", fromDir, from, toDir, to);
    return real(fromDir, from, toDir, to, flags);
}
