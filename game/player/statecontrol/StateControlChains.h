#pragma once
// Walks shared by the state control: a state with its ancestors (root first) and the chain of
// leaders. Each walk is bounded, so a definition that slipped past the load check still
// cannot loop.

#include <cstdint>

#include "game/player/statecontrol/StateControlData.h"
#include "game/player/statecontrol/StateControlDefinitionCheck.h"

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
