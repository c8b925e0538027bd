#pragma once
// How long a test waits for an event it needs (a device started, a save done, a box
// shown, a length reached). Generous, as a loaded machine can be slow: a wait ends as
// soon as the event comes, so only a failing test ever waits this long.

namespace orv::test {

constexpr int kEventDeadlineMs = 30000;

} // namespace orv::test
