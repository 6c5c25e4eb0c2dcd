#pragma once
// The kit's threaded-mode switch.
//
//   Corvane::SetThreadedMode(false);   // the game runs the kit on its main thread
//   ...                                // every Corvane::CriticalSection is now inert
//
// The kit is threaded unless told otherwise. The game turns it off once, before the kit
// core is made; nothing turns it back on while kit objects exist.

#include <atomic>

namespace Corvane {

namespace threaded_mode {
// Read by every lock operation, inline so that an inert lock costs a load: relaxed is
// enough, the switch is set before any kit thread or lock user exists.
inline std::atomic<bool> gThreaded{true};
}  // namespace threaded_mode

/// True while the kit may run its own threads and its locks are real.
inline bool IsThreadedMode() { return threaded_mode::gThreaded.load(std::memory_order_relaxed); }
/// Sets the switch; off makes every kit lock do nothing.
void SetThreadedMode(bool threaded);

}  // namespace Corvane
