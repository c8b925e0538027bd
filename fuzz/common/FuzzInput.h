#pragma once
// What every fuzz target shares: the readers open paths, so each input is written to a
// file of this process first; and the entry points a target defines.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace orv::fuzz {

// Writes the input to this process's scratch file with the given extension and returns
// its path (in /dev/shm when there is one, so the disk is not worn by millions of writes).
QString writeInput(const std::uint8_t *data, std::size_t size, const char *extension);

// One part of a package made from an input: a fixed text, or (fixed empty) the next
// piece of the input.
struct Part {
    const char *name;
    const char *fixed = nullptr; // null: filled from the input
};

// An input that starts like a ZIP is written as it is. Any other input is split at NUL
// bytes into the parts left open in `parts`, in order, and packed (stored, not
// compressed) with the fixed ones: so mutations reach the XML itself instead of
// breaking a compressed stream or its checksum.
QString writePackage(const std::uint8_t *data, std::size_t size, const char *extension,
                     const std::initializer_list<Part> &parts);

// Prints why an input was refused when ORV_FUZZ_EXPLAIN is set (to check new seeds).
void explain(const QString &reason);

// No office program is ever started from a fuzzed input.
void keepExternalProgramsAway();

} // namespace orv::fuzz

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
