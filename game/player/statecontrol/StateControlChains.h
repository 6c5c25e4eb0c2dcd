#pragma once
// Walks shared by the state control's passes: a state with its ancestors (root first), the
// entry ids they list, and the chain of leaders. Each walk is bounded, so a definition that
// slipped past the load check still cannot loop.

#include <cstdint>

#include "game/player/statecontrol/StateControlData.h"
#include "game/player/statecontrol/StateControlDefinitionCheck.h"
#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

/// A state and its ancestors, root first (states[count - 1] is the state itself).
struct StateChain {
  StateChain(const StateControlData& data, const StateControlState* state) {
    const StateControlState* reversed[kMaxStateDepth];
    for (const StateControlState* s = state; s != nullptr && count < kMaxStateDepth; s = data.State(s->parent)) {
      reversed[count++] = s;
    }
    for (uint32_t i = 0; i < count; ++i) states[i] = reversed[count - 1 - i];
  }
  const StateControlState* states[kMaxStateDepth];
  uint32_t count = 0;
};

/// True when a state of the chain lists the entry id.
inline bool ChainHasEntry(const StateChain& chain, int16_t id) {
  for (uint32_t n = 0; n < chain.count; ++n) {
    const StateControlState* s = chain.states[n];
    const int16_t* ids = s->entries.Get();
    for (uint32_t i = 0; i < s->entryCount; ++i) {
      if (ids[i] == id) return true;
    }
  }
  return false;
}

/// Calls visit(id) for every entry id of the state's chain, ancestors first, ids outside
/// the table skipped; stops (false) when visit returns false.
template <class Visit>
bool ForEachEntry(const StateControlData& data, const StateControlState* state, Visit visit) {
  const StateChain chain(data, state);
  for (uint32_t n = 0; n < chain.count; ++n) {
    const StateControlState* s = chain.states[n];
    for (uint32_t i = 0; i < s->entryCount; ++i) {
      const int16_t id = s->entries.Get()[i];
      if (id < 0 || id >= kStateControlEntryCount) continue;
      if (!visit(id)) return false;
    }
  }
  return true;
}

/// Most controllers a leader or follower chain holds (the player has four).
inline constexpr uint32_t kMaxLinkedControls = 8;

/// Calls visit(c) for c and each leader up the chain until visit returns true; that result.
template <class Control, class Visit>
bool ForLeaders(Control* c, Visit visit) {
  for (uint32_t n = 0; c != nullptr && n < kMaxLinkedControls; c = c->leader, ++n) {
    if (visit(c)) return true;
  }
  return false;
}

}  // namespace zyn
