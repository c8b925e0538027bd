#pragma once
// Whether a JACK server answers, asked by the helper program orvane-jack-probe (it lies
// beside the running executable) rather than by a client of this process: libjack can
// wait forever inside the process whose client opened as the server died, and a helper
// that does not answer within the deadline is killed and counts as a server that does not.

#include "base/Result.h"

#include <chrono>
#include <string>

namespace orv::audio::io {

enum class JackAnswer { Answers, Silent };

class JackProbe {
public:
    static constexpr std::chrono::milliseconds kDeadline{3000};
    static constexpr const char *kProgramName = "orvane-jack-probe";

    explicit JackProbe(std::string program, std::chrono::milliseconds deadline = kDeadline);
    // The helper beside the running executable.
    static JackProbe besideProgram();

    // Runs the helper once and waits for its answer; a failure when it cannot be run.
    Result<JackAnswer> ask() const;
    const std::string &program() const { return m_program; }

private:
    std::string m_program;
    std::chrono::milliseconds m_deadline;
};

} // namespace orv::audio::io
