#pragma once
// The bytes of the object section that hold a controller's definition, and the lookups that
// turn the definition's indices into records. The pointer tables have no counts: an index
// whose table slot or record leaves the section, a null slot and a negative index all name
// a missing record, which the state control skips; so does one that is not aligned for its words.
//
//   zyn::StateControlData data{definition, section};
//   if (zyn::StateControlState* s = data.State(index)) ...

#include <cstdint>

#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn {

/// A span of loaded bytes: the object section the definition lies in.
struct StateControlSection {
  static constexpr uint32_t kWordBytes = 4;

  const uint8_t* begin = nullptr;
  uint32_t size = 0;

  /// True when `count` records of `recordSize` bytes at `p` lie inside the section, aligned
  /// for their words (records hold words of at most 32 bits); an empty list holds anywhere.
  bool Holds(const void* p, uint32_t count, uint32_t recordSize) const {
    if (count == 0) return true;
    const auto at = reinterpret_cast<uintptr_t>(p);
    const uint32_t alignment = recordSize < kWordBytes ? recordSize : kWordBytes;
    if (alignment > 1 && at % alignment != 0) return false;
    const auto first = reinterpret_cast<uintptr_t>(begin);
    if (at < first || at - first > size) return false;
    return static_cast<uint64_t>(count) * recordSize <= size - (at - first);
  }
};

class StateControlData {
 public:
  StateControlData(const StateControlDefinition* definition, StateControlSection section)
      : definition_(definition), section_(section) {}

  const StateControlDefinition* Definition() const { return definition_; }
  const StateControlSection& Section() const { return section_; }

  /// The state with this index, or null when it is missing.
  StateControlState* State(int32_t index) const { return Lookup(definition_->states.Get(), index); }
  /// The transition behind a condition-list or candidate index, or null.
  StateControlTransition* ConditionTransition(int32_t index) const {
    return Lookup(definition_->conditionTransitions.Get(), index);
  }
  /// The event transition with this index, or null.
  const StateControlEventTransition* EventTransition(int32_t index) const {
    return Lookup(definition_->eventTransitions.Get(), index);
  }
  /// Transition record `index` of the definition's array, or null past its count (the load
  /// check saw the array inside the section).
  StateControlTransition* Transition(uint32_t index) const {
    return index < definition_->transitionCount ? definition_->transitions.Get() + index : nullptr;
  }
  /// The name of the state with this index; null when it has none or the name does not end
  /// inside the section.
  const char* StateName(int32_t index) const;
  /// The index of a state in the definition's state table; -1 when the table does not hold it.
  int32_t StateIndex(const StateControlState* state) const;
  /// The index of a record of the definition's array; -1 for one outside it.
  int32_t TransitionIndex(const StateControlTransition* t) const;
  /// Writes the flag mask of each record of the definition's array (the OR of 1 << (n & 31)
  /// over its flag numbers, low 16 bits); true when a mask changed.
  bool WriteTransitionMasks() const;

 private:
  template <class T>
  T* Lookup(const Ptr32<T>* table, int32_t index) const {
    if (index < 0 || table == nullptr) return nullptr;
    const Ptr32<T>* slot = table + index;
    if (!section_.Holds(slot, 1, sizeof *slot)) return nullptr;
    T* record = slot->Get();
    return record != nullptr && section_.Holds(record, 1, sizeof *record) ? record : nullptr;
  }

  const StateControlDefinition* definition_;
  StateControlSection section_;
};

}  // namespace zyn
