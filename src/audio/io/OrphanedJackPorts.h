#pragma once
// PortAudio checks that every JACK port it gives back was given back, and ends the whole
// process when one was not. Once its server has gone none can be: a server that dies
// while a stream opens (after its ports were made) or closes would take the program
// with it, from inside Pa_OpenStream or Pa_CloseStream. So the program stands between
// PortAudio and libjack's jack_port_unregister: a port of PortAudio's that the server
// no longer takes is told as given back (the server dropped it with the client), the
// call fails as a value (the stream is not opened), and PortAudio's client is known to
// be orphaned, to be left as it is and started anew at the next Record or Play.

namespace orv::audio::io {

// Whether PortAudio's JACK client has been refused a port's return since the last clear.
bool jackPortsOrphaned();
void clearJackPortsOrphaned();

} // namespace orv::audio::io
