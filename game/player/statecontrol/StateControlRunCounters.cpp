/*
 * Holds one set of tallies and one listener slot for the whole process, with no locking. Other
 * code counts straight into the reference GetStateControlRunCounters returns; the summary prints
 * what has accumulated and resets nothing.
 */
#include "game/player/statecontrol/StateControlRunCounters.h"

#include "engine/core/log/Log.h"

namespace zyn {

StateControlRunCounters& GetStateControlRunCounters() {
  static StateControlRunCounters counters;  // main thread only
  return counters;
}

namespace {
StateEnteredListener g_stateEnteredListener = nullptr;  // main thread only
}  // namespace

// The previous listener is returned so that a caller can put it back when it is done. There is one
// slot: a second listener replaces the first instead of joining it.
StateEnteredListener SetStateEnteredListener(StateEnteredListener listener) {
  const StateEnteredListener previous = g_stateEnteredListener;
  g_stateEnteredListener = listener;
  return previous;
}

void NoteStateEntered(const StateControl& control, const StateControlState* state) {
  if (g_stateEnteredListener != nullptr) g_stateEnteredListener(control, state);
}

void LogStateControlSummary() {
  const StateControlRunCounters& c = GetStateControlRunCounters();
  Log("State controls: %u started, %u updates, %u states entered, %u events offered", c.started, c.updates,
      c.statesEntered, c.eventsOffered);
  Log("Traversal target search: %u searches, %u chose a contact, %u targets applied, %u reads of a markup's own "
      "traversal data",
      c.traversalSearches, c.traversalChosen, c.traversalTargets, c.markupTraversalReads);
  Log("Jumps: %u taken off, %u launched toward her jump target, %u landings, from a peak at most %.1f above them",
      c.takeOffs, c.jumpsTaken, c.landings, c.highestPeak);
}

}  // namespace zyn
