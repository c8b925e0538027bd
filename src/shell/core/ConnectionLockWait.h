#pragma once
// The lock wait shared by the settings database's interface and its connections.

namespace orv::shell {

// How long one connection waits for a lock held elsewhere before it reports busy.
inline constexpr int kConnectionLockWaitMs = 2000;

} // namespace orv::shell
