// orvane-jack-probe: whether a JACK server answers, asked from a process of its own.
// A client opened while the server dies can leave libjack waiting forever inside the
// process that opened it; the program asks through this helper so that such a wait
// ends with the helper, which it kills after a deadline. Exits 0 when the server took a
// client (the one named by JACK_DEFAULT_SERVER, as the program's own client joins),
// 1 when none answered. Never starts a server.

#include <jack/jack.h>

#include <unistd.h>

namespace {

void quiet(const char *) {}

} // namespace

int main()
{
    // Descriptors inherited from the program (its own server connections among them)
    // are not the helper's to hold: the server sees the program's end when it ends.
    static_cast<void>(::close_range(3, ~0U, 0));
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    jack_status_t status{};
    jack_client_t *client = jack_client_open("orvane-probe", JackNoStartServer, &status);
    if (!client)
        return 1;
    jack_client_close(client);
    return 0;
}
