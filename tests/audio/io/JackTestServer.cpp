#include "JackTestServer.h"

#include "EventDeadline.h"

#include "audio/io/AudioSystem.h"

#include <jack/jack.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

extern char **environ;

namespace orv::audio::test {

namespace {

std::vector<std::string> ports(jack_client_t *client, const std::string &pattern, unsigned long flags)
{
    std::vector<std::string> names;
    if (const char **found = jack_get_ports(client, pattern.c_str(), nullptr, flags)) {
        for (const char **name = found; *name; ++name)
            names.emplace_back(*name);
        jack_free(found);
    }
    // out_2 before out_10: PortAudio numbers the ports of each new stream on.
    const auto number = [](const std::string &name) { return std::stol(name.substr(name.rfind('_') + 1)); };
    std::sort(names.begin(), names.end(), [&](const auto &a, const auto &b) { return number(a) < number(b); });
    return names;
}

// Whether the server takes a client of this process, asked without the audio system, so
// that a fault in the audio system's own asking fails the tests instead of skipping them.
bool serverTakesAClient()
{
    jack_status_t status{};
    jack_client_t *client = jack_client_open("orvtest-present", JackNoStartServer, &status);
    if (!client)
        return false;
    jack_client_close(client);
    return true;
}

} // namespace

std::string testClientName()
{
    static const std::string name = "orvtest" + std::to_string(::getpid());
    return name;
}

bool jackServerAnswers() { return io::AudioSystem::instance().jackServerAnswers(); }

void requireJackOrSkip()
{
    // A server still letting the clients of the test before go can refuse a new one for a
    // moment: only one that stays silent for 5 s counts as missing.
    for (int attempt = 1; !serverTakesAClient(); ++attempt) {
        if (attempt == 50) {
            std::fprintf(stderr, "No JACK server answers: skipped.\n");
            std::exit(77);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    io::AudioSystem::instance().setJackClientName(testClientName());
}

int connectLoopback()
{
    jack_status_t status{};
    jack_client_t *client = jack_client_open("orvtest-wiring", JackNoStartServer, &status);
    if (!client)
        return 0;
    const std::string prefix = "^" + testClientName() + ":";
    const auto outs = ports(client, prefix + "out_", JackPortIsOutput);
    const auto ins = ports(client, prefix + "in_", JackPortIsInput);
    int connected = 0;
    for (size_t i = 0; i < std::min(outs.size(), ins.size()); ++i) {
        const int result = jack_connect(client, outs[i].c_str(), ins[i].c_str());
        connected += result == 0 || result == EEXIST;
    }
    jack_client_close(client);
    return connected;
}

PrivateJackServer::PrivateJackServer(std::string name) : m_name(std::move(name))
{
    // JACK keeps a machine-wide table of a few servers, which other runs on a shared
    // machine may fill for a while: a server that ends before it answers ("Too many
    // servers already active") is started again, until the tests' deadline for an event.
    const char *argv[] = {"jackd", "--no-realtime", "-n", m_name.c_str(), "-d", "dummy", "-r", "48000", "-p", "1024", nullptr};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(orv::test::kEventDeadlineMs);
    while (!m_answers && std::chrono::steady_clock::now() < deadline) {
        if (m_pid <= 0 && posix_spawnp(&m_pid, "jackd", nullptr, nullptr, const_cast<char **>(argv), environ) != 0) {
            m_pid = -1;
            return;
        }
        jack_status_t status{};
        int ended = 0;
        if (jack_client_t *probe = jack_client_open("orvtest-probe", JackOptions(JackNoStartServer | JackServerName),
                                                    &status, m_name.c_str())) {
            jack_client_close(probe);
            m_answers = true;
        } else {
            if (::waitpid(m_pid, &ended, WNOHANG) == m_pid)
                m_pid = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

PrivateJackServer::~PrivateJackServer()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGCONT);
    ::kill(m_pid, SIGTERM);
    int status = 0;
    for (int wait = 0; wait < 100 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (::waitpid(m_pid, &status, WNOHANG) == 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
}

} // namespace orv::audio::test
