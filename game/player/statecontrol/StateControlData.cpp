#include "game/player/statecontrol/StateControlData.h"

namespace zyn {

bool StateControlSection::Holds(const void* p, uint32_t count, uint32_t recordSize) const {
  if (count == 0) return true;
  const auto at = reinterpret_cast<uintptr_t>(p);
  const auto first = reinterpret_cast<uintptr_t>(begin);
  if (at < first || at - first > size) return false;
  return static_cast<uint64_t>(count) * recordSize <= size - (at - first);
}

template <class T>
T* StateControlData::Lookup(const Ptr32<T>* table, int32_t index) const {
  if (index < 0 || table == nullptr) return nullptr;
  const Ptr32<T>* slot = table + index;
  if (!section_.Holds(slot, 1, sizeof *slot)) return nullptr;
  T* record = slot->Get();
  return record != nullptr && section_.Holds(record, 1, sizeof *record) ? record : nullptr;
}

StateControlState* StateControlData::State(int32_t index) const {
  return Lookup(definition_->states.Get(), index);
}

StateControlTransition* StateControlData::ConditionTransition(int32_t index) const {
  return Lookup(definition_->conditionTransitions.Get(), index);
}

const StateControlEventTransition* StateControlData::EventTransition(int32_t index) const {
  return Lookup(definition_->eventTransitions.Get(), index);
}

StateControlTransition* StateControlData::Transition(uint32_t index) const {
  return index < definition_->transitionCount ? definition_->transitions.Get() + index : nullptr;
}

int32_t StateControlData::TransitionIndex(const StateControlTransition* t) const {
  const StateControlTransition* first = definition_->transitions.Get();
  if (t == nullptr || first == nullptr || t < first) return -1;
  const auto index = t - first;
  return index < definition_->transitionCount ? static_cast<int32_t>(index) : -1;
}

}  // namespace zyn
