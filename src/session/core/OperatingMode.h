#pragma once
// How the recorder page works a line: recording it, recording one line after another
// on their own, or playing the takes back one after another.

namespace orv::session {

enum class OperatingMode { Record, Automatic, Review };

} // namespace orv::session
