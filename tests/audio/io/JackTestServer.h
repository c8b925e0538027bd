#pragma once
// The tests' side of the JACK server: is it there, and a loopback from this
// process's outputs to its inputs (the dummy driver's own capture is silent).

#include <string>

namespace orv::audio::test {

// The JACK client name this test process uses for its streams.
inline constexpr const char *kTestClient = "orvtest";

bool jackServerAnswers();
// Exits with 77 (the skip code) when no JACK server answers; otherwise makes the
// audio system use kTestClient as its JACK name.
void requireJackOrSkip();
// Connects out_k to in_k for every pair of this process's current ports;
// returns how many connections exist afterwards.
int connectLoopback();

} // namespace orv::audio::test
