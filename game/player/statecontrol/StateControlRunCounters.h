#pragma once
// Process-wide tallies of what the state controls did, for the run's summary: controls
// started, updates run, states entered by transitions and events offered, and the traversal
// target searches their activities ran with the targets those applied. Main thread only.
//
//   const zyn::StateControlRunCounters& c = zyn::GetStateControlRunCounters();
//   Log("%u transitions", c.statesEntered);

#include <cstdint>

namespace zyn {

struct StateControlRunCounters {
  uint32_t started = 0;        ///< Start calls
  uint32_t updates = 0;        ///< Update calls of live controls
  uint32_t statesEntered = 0;  ///< states entered through a transition
  uint32_t eventsOffered = 0;  ///< SendEvent calls of live controls
  uint32_t traversalSearches = 0;  ///< markup link refreshes that searched with a request
  uint32_t traversalTargets = 0;   ///< of them, those that applied a target
};

/// The tallies (writable: the state control counts into them; tests reset them).
StateControlRunCounters& GetStateControlRunCounters();
/// Logs the tallies: the state controls' line, then the traversal target search's.
void LogStateControlSummary();

}  // namespace zyn
