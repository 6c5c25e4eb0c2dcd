#pragma once
// Process-wide tallies of what the state controls did, for the run's summary: controls
// started, updates run, states entered by transitions and events offered, the traversal
// target searches their activities ran with the contacts those chose, the targets they
// applied and their reads of markups' own traversal data, and the take-offs, targeted jumps and landings her activities made with the highest
// peak a landing came down from. Main thread only.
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
  uint32_t traversalChosen = 0;    ///< of them, those whose first selection chose a contact
  uint32_t traversalTargets = 0;   ///< of them, those that applied a target
  uint32_t markupTraversalReads = 0;  ///< searches' reads answered by a markup's own traversal data
  uint32_t takeOffs = 0;           ///< jumps launched by their jump tuning
  uint32_t jumpsTaken = 0;         ///< jumps launched toward her jump target
  uint32_t landings = 0;           ///< landings after a fall (their fall damage weighed)
  float highestPeak = 0.0f;        ///< the greatest height of a fall's peak above its landing
};

class StateControl;
struct StateControlState;

/// Told of every state a control enters (its default state at its start included); null:
/// nobody listens.
using StateEnteredListener = void (*)(const StateControl& control, const StateControlState* state);
/// Puts a listener in force (null: none); answers the previous one.
StateEnteredListener SetStateEnteredListener(StateEnteredListener listener);
/// Tells the listener in force that the control entered the state.
void NoteStateEntered(const StateControl& control, const StateControlState* state);

/// The tallies (writable: the state control counts into them; tests reset them).
StateControlRunCounters& GetStateControlRunCounters();
/// Logs the tallies: the state controls' line, the traversal target search's, the jumps'.
void LogStateControlSummary();

}  // namespace zyn
