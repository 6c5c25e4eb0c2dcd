/*
 * Finds the index or name of a state, the index of a transition, and fills in the transitions'
 * flag masks. The state searches stop at the section's end, while the mask pass reads flag lists
 * unchecked, so their bounds must be checked before it runs.
 */
#include "game/player/statecontrol/StateControlData.h"

namespace zyn {

// The table has no count: its slots run until one leaves the section.
int32_t StateControlData::StateIndex(const StateControlState* state) const {
  const Ptr32<StateControlState>* table = definition_->states.Get();
  if (state == nullptr || table == nullptr) return -1;
  // The slot is checked before State reads it. A missing record gives null, which never equals the
  // state here, so the search goes on past gaps.
  for (int32_t i = 0; section_.Holds(table + i, 1, sizeof *table); ++i) {
    if (State(i) == state) return i;
  }
  return -1;
}

const char* StateControlData::StateName(int32_t index) const {
  const char* name = Lookup(definition_->stateNames.Get(), index);
  if (name == nullptr) return nullptr;
  const auto end = reinterpret_cast<const char*>(section_.begin) + section_.size;
  for (const char* c = name; c < end; ++c) {
    if (*c == '\0') return name;
  }
  return nullptr;
}

int32_t StateControlData::TransitionIndex(const StateControlTransition* t) const {
  const StateControlTransition* first = definition_->transitions.Get();
  if (t == nullptr || first == nullptr || t < first) return -1;
  const auto index = t - first;
  return index < definition_->transitionCount ? static_cast<int32_t>(index) : -1;
}

bool StateControlData::WriteTransitionMasks() const {
  bool changed = false;
  for (uint32_t i = 0; i < definition_->transitionCount; ++i) {
    StateControlTransition* t = Transition(i);
    uint32_t mask = 0;
    // Flags 1 and 35 set bits 1 and 3, giving 0x000A; flag 20 sets a bit that the 16-bit store
    // drops.
    for (uint32_t f = 0; f < t->flagCount; ++f) mask |= 1u << (t->flags.Get()[f] & 31);
    changed = changed || t->mask != static_cast<uint16_t>(mask);
    t->mask = static_cast<uint16_t>(mask);
  }
  return changed;
}

}  // namespace zyn
