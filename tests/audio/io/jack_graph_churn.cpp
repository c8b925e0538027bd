// Another JACK client for the audio tests, in a process of its own: it keeps the JACK
// graph changing without pause, connecting and disconnecting its own ports with the
// server's ports and with the input ports of the client under test, so that every
// client gets the notifications and latency callbacks each change brings.
//   jack_graph_churn <client under test>
// Reads lines from its input and answers each with one line: "ports" with the names of
// the client's ports, sorted and separated by spaces; "changes" with the number of
// changes made so far. At the end of its input it ends.

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> portsOf(jack_client_t *client, const std::string &owner, unsigned long flags)
{
    std::vector<std::string> names;
    const std::string pattern = "^" + owner + ":";
    if (const char **found = jack_get_ports(client, pattern.c_str(), nullptr, flags)) {
        for (const char **name = found; *name; ++name)
            names.emplace_back(*name);
        jack_free(found);
    }
    std::sort(names.begin(), names.end());
    return names;
}

jack_port_t *outPort = nullptr;

int silence(jack_nframes_t frames, void *)
{
    auto *buffer = static_cast<jack_default_audio_sample_t *>(jack_port_get_buffer(outPort, frames));
    std::fill(buffer, buffer + frames, 0.0f);
    return 0;
}

// One round: every pair connected, then disconnected again; returns the changes made.
long churnOnce(jack_client_t *client, const std::string &watched)
{
    const std::string self = jack_get_client_name(client);
    std::vector<std::pair<std::string, std::string>> pairs{{"system:capture_1", self + ":in"},
                                                           {self + ":out", "system:playback_1"}};
    for (const std::string &input : portsOf(client, watched, JackPortIsInput))
        pairs.emplace_back(self + ":out", input);
    long changes = 0;
    for (const auto &[from, to] : pairs)
        changes += jack_connect(client, from.c_str(), to.c_str()) == 0;
    for (const auto &[from, to] : pairs)
        changes += jack_disconnect(client, from.c_str(), to.c_str()) == 0;
    return changes;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: jack_graph_churn <client under test>\n");
        return 2;
    }
    const std::string watched = argv[1];
    jack_status_t status{};
    const std::string name = "orvtest-churn-" + std::to_string(::getpid());
    jack_client_t *client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (!client) {
        std::fprintf(stderr, "jack_graph_churn: no JACK server answers\n");
        return 1;
    }
    jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    outPort = jack_port_register(client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client, silence, nullptr);
    if (!outPort || jack_activate(client) != 0) {
        std::fprintf(stderr, "jack_graph_churn: the client cannot start\n");
        return 1;
    }

    std::atomic<bool> going{true};
    std::atomic<long> changes{0};
    std::thread churn([&] {
        while (going.load())
            changes += churnOnce(client, watched);
    });
    for (std::string line; std::getline(std::cin, line);) {
        std::string answer;
        if (line == "changes")
            answer = std::to_string(changes.load());
        else if (line == "ports")
            for (const std::string &port : portsOf(client, watched, 0))
                answer += (answer.empty() ? "" : " ") + port;
        std::cout << answer << std::endl;
    }
    going.store(false);
    churn.join();
    jack_client_close(client);
    return 0;
}
