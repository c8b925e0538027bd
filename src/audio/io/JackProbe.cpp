#include "audio/io/JackProbe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/pidfd.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace orv::audio::io {

namespace {

QString missing(const std::string &program, int error)
{
    return QStringLiteral("The program's JACK helper \"%1\" cannot be run (%2): install the program again.")
        .arg(QString::fromStdString(program), QString::fromUtf8(std::strerror(error)));
}

// Waits for the child's end until the deadline; false when it has not ended by then.
bool endsWithin(pid_t child, std::chrono::milliseconds deadline, int &status)
{
    const int handle = ::pidfd_open(child, 0);
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (const pid_t done = ::waitpid(child, &status, WNOHANG); done == child || (done < 0 && errno != EINTR)) {
            if (handle >= 0)
                ::close(handle);
            return done == child;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        // Without a pidfd (an older kernel) the wait looks again every few milliseconds.
        pollfd ended{handle, POLLIN, 0};
        if (handle >= 0)
            ::poll(&ended, 1, int(left.count()));
        else
            ::usleep(2000);
    }
    if (handle >= 0)
        ::close(handle);
    return false;
}

} // namespace

JackProbe::JackProbe(std::string program, std::chrono::milliseconds deadline)
    : m_program(std::move(program)), m_deadline(deadline)
{
}

JackProbe JackProbe::besideProgram()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return JackProbe((self.parent_path() / kProgramName).string());
}

Result<JackAnswer> JackProbe::ask() const
{
    if (::access(m_program.c_str(), X_OK) != 0)
        return fail(missing(m_program, errno));
    // Its output goes nowhere: libjack's chatter is none of the user's business.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char *argv[] = {const_cast<char *>(m_program.c_str()), nullptr};
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, m_program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return fail(missing(m_program, spawned));
    int status = 0;
    if (!endsWithin(child, m_deadline, status)) {
        // A helper stuck in libjack: the server is not answering, and the helper goes.
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return JackAnswer::Silent;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? JackAnswer::Answers : JackAnswer::Silent;
}

} // namespace orv::audio::io
