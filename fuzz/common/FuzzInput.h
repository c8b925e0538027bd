#pragma once
// What every fuzz target shares: the readers open paths, so each input is written to a
// file of this process first; and the entry points a target defines.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace orv::fuzz {

// Writes the input to this process's scratch file with the given extension and returns
// its path (in /dev/shm when there is one, so the disk is not worn by millions of writes).
QString writeInput(const std::uint8_t *data, std::size_t size, const char *extension);

// No office program is ever started from a fuzzed input.
void keepExternalProgramsAway();

} // namespace orv::fuzz

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
