#pragma once
// For GoogleTest programs that run against the JACK server: the whole program is
// skipped when none answers, and the audio system takes this process's own name.

#include "JackTestServer.h"

#include <gtest/gtest.h>

namespace orv::audio::test {

class JackEnvironment : public testing::Environment {
public:
    void SetUp() override { requireJackOrSkip(); }
};

// Included by one file of a test program.
inline const auto *const jackEnvironment = testing::AddGlobalTestEnvironment(new JackEnvironment);

} // namespace orv::audio::test
