#pragma once
// The mode a file gets when created plainly: 0666 less the user's umask. Files made
// through mkstemp or a temporary-file class start owner-only; giving them this mode
// before they take their final name keeps what the program writes in line with what
// the user's other programs write.

namespace orv::files {

unsigned newFileMode();

} // namespace orv::files
