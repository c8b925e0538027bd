#pragma once
// The tests' side of the JACK server: is it there, and a loopback from this
// process's outputs to its inputs (the dummy driver's own capture is silent).

#include <string>

#include <sys/types.h>

namespace orv::audio::test {

// The JACK client name this test process uses for its streams: its own, so that
// tests running side by side on one server never wire each other's ports.
std::string testClientName();

bool jackServerAnswers();
// Exits with 77 (the skip code) when no JACK server answers (asked by a client of the
// test's own, not by the audio system); otherwise makes the audio system use
// testClientName() as its JACK name.
void requireJackOrSkip();
// Connects out_k to in_k for every pair of this process's current ports;
// returns how many connections exist afterwards.
int connectLoopback();
// A JACK server of the test's own (dummy driver), which the test may stop and resume
// as a server too busy to answer; ended with the object.
class PrivateJackServer {
public:
    explicit PrivateJackServer(std::string name);
    ~PrivateJackServer();
    PrivateJackServer(const PrivateJackServer &) = delete;
    PrivateJackServer &operator=(const PrivateJackServer &) = delete;

    bool answers() const { return m_answers; }
    const std::string &name() const { return m_name; }
    pid_t pid() const { return m_pid; }

private:
    std::string m_name;
    pid_t m_pid = -1;
    bool m_answers = false;
};

// The list index of the JACK server's own device ("system"), or -1.
template <class NameOf>
int systemDevice(int count, NameOf nameOf)
{
    for (int d = 0; d < count; ++d)
        if (nameOf(d) == "system")
            return d;
    return -1;
}

} // namespace orv::audio::test
