#pragma once
// For a death test's child whose end is under test: a crash or a stall prints the
// stacks of every thread of the child (through gdb, attached from a forked helper)
// into the child's own error output, which the failing expectation shows. Without
// gdb, only the failing thread's frames are printed.

#include <execinfo.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace orv::audio::test {

inline void printStacks(const char *why)
{
    (void)!write(STDERR_FILENO, why, std::strlen(why));
    char pid[24];
    std::snprintf(pid, sizeof pid, "%d", int(getpid()));
    const pid_t helper = fork();
    if (helper == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execlp("gdb", "gdb", "-nx", "-batch", "-p", pid, "-ex", "thread apply all bt", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (helper > 0)
        waitpid(helper, &status, 0);
    if (helper < 0 || !WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        void *frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    }
}

inline void printStacksAndDie(int signal)
{
    printStacks(signal == SIGSEGV ? "\nSIGSEGV in the child:\n" : "\nFatal signal in the child:\n");
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Arms both reports for the rest of the child's life; a child still alive after
// `stall` prints its stacks and ends with status 70.
inline void reportStacksOnCrashOrStall(std::chrono::seconds stall)
{
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0); // the helper may attach to its parent
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
        ::signal(signal, printStacksAndDie);
    std::thread([stall] {
        std::this_thread::sleep_for(stall);
        printStacks("\nThe child is still running:\n");
        _exit(70);
    }).detach();
}

} // namespace orv::audio::test
