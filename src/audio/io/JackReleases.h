#pragma once
// PortAudio checks that every JACK port and client it gives back was given back, and
// ends the whole process when one was not. Once the server has gone none can be: a
// server that dies while PortAudio joins it, or while a stream opens (after its ports
// were made) or closes, would take the program with it, from inside Pa_Initialize,
// Pa_OpenStream or Pa_CloseStream. So the program stands between PortAudio and
// libjack's jack_port_unregister and jack_client_close: what PortAudio gives back and
// the server no longer takes is told as given back (the server dropped it with the
// client; libjack lets go of a closed client whatever the server says), and PortAudio's
// call fails as a value. A port or a client refused so marks PortAudio's client as
// orphaned, to be left as it is and started anew at the next Record or Play. Every other caller gets
// libjack's answer as it is.

namespace orv::audio::io {

// Whether PortAudio's JACK client has been refused a port's or its own return since the last clear.
bool jackPortsOrphaned();
void clearJackPortsOrphaned();

} // namespace orv::audio::io
