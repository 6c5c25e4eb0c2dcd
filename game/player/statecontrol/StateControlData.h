#pragma once
// The bytes of the object section that hold a controller's definition, and the lookups that
// turn the definition's indices into records. The pointer tables have no counts: an index
// whose table slot or record leaves the section, a null slot and a negative index all name
// a missing record, which the state control skips.
//
//   zyn::StateControlData data{definition, section};
//   if (zyn::StateControlState* s = data.State(index)) ...

#include <cstdint>

#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn {

/// A span of loaded bytes: the object section the definition lies in.
struct StateControlSection {
  const uint8_t* begin = nullptr;
  uint32_t size = 0;

  /// True when `count` records of `recordSize` bytes at `p` lie inside the section
  /// (an empty list holds anywhere).
  bool Holds(const void* p, uint32_t count, uint32_t recordSize) const;
};

class StateControlData {
 public:
  StateControlData(const StateControlDefinition* definition, StateControlSection section)
      : definition_(definition), section_(section) {}

  const StateControlDefinition* Definition() const { return definition_; }
  const StateControlSection& Section() const { return section_; }

  /// The state with this index, or null when it is missing.
  StateControlState* State(int32_t index) const;
  /// The transition behind a condition-list or candidate index, or null.
  StateControlTransition* ConditionTransition(int32_t index) const;
  /// The event transition with this index, or null.
  const StateControlEventTransition* EventTransition(int32_t index) const;
  /// Transition record `index` of the definition's array, or null past its count.
  StateControlTransition* Transition(uint32_t index) const;
  /// The index of a record of the definition's array; -1 for one outside it.
  int32_t TransitionIndex(const StateControlTransition* t) const;

 private:
  template <class T>
  T* Lookup(const Ptr32<T>* table, int32_t index) const;

  const StateControlDefinition* definition_;
  StateControlSection section_;
};

}  // namespace zyn
