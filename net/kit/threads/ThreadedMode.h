#pragma once
// The kit's threaded-mode switch.
//
//   Corvane::SetThreadedMode(false);   // the game runs the kit on its main thread
//   ...                                // every Corvane::CriticalSection is now inert
//
// The kit is threaded unless told otherwise. The game turns it off once, before the kit
// core is made; nothing turns it back on while kit objects exist.

namespace Corvane {

/// True while the kit may run its own threads and its locks are real.
bool IsThreadedMode();
/// Sets the switch; off makes every kit lock do nothing.
void SetThreadedMode(bool threaded);

}  // namespace Corvane
