#pragma once
// The kit-wide settings that decide how the kit runs, set before its core is built.
//
//   Corvane::SetSchedulerThreadEnabled(false);   // the owner dispatches the scheduler
//   Corvane::SetThreadSafetyEnabled(false);      // and the kit's locks are skipped
//   Corvane::SetConnectionMode(0);

#include <cstdint>

namespace Corvane {

/// Whether the core starts a scheduler worker thread (true by default).
bool IsSchedulerThreadEnabled();
void SetSchedulerThreadEnabled(bool enabled);
/// Whether the kit's critical sections are used (true by default); a scheduler thread
/// turns it on when the core is built.
bool IsThreadSafetyEnabled();
void SetThreadSafetyEnabled(bool enabled);
/// The stations' connection modes: each connects to each directly; all through the session
/// master as relay; both ways.
constexpr uint32_t kConnectionModeDirect = 0;
constexpr uint32_t kConnectionModeRouted = 1;
constexpr uint32_t kConnectionModeBoth = 2;
/// A mode of 0, 1 or 2 for the stations' connections.
uint32_t GetConnectionMode();
/// Sets the mode and whether it is not 0.
void SetConnectionMode(uint32_t mode);
bool IsConnectionModeNonZero();
/// The milliseconds every station connect and join connect is given (30000 by default).
uint32_t GetConnectionTimeout();
void SetConnectionTimeout(uint32_t ms);
/// The milliseconds each step of the kit's teardown may take before the store counts as
/// corrupted (30000 by default; 0: no limit).
uint32_t GetTerminationTimeout();
void SetTerminationTimeout(uint32_t ms);
/// The milliseconds a welcomed station waits for its side of the join to complete while
/// the host stays connected (60000 by default).
uint32_t GetJoinCompletionTimeout();
void SetJoinCompletionTimeout(uint32_t ms);
/// Whether the kit links the duplication spaces' declarations and makes their extension
/// (false by default; the game leaves it off).
bool IsDuplicationSpacesEnabled();
void SetDuplicationSpacesEnabled(bool enabled);

}  // namespace Corvane
