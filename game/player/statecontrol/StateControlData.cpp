#include "game/player/statecontrol/StateControlData.h"

namespace zyn {

int32_t StateControlData::TransitionIndex(const StateControlTransition* t) const {
  const StateControlTransition* first = definition_->transitions.Get();
  if (t == nullptr || first == nullptr || t < first) return -1;
  const auto index = t - first;
  return index < definition_->transitionCount ? static_cast<int32_t>(index) : -1;
}

}  // namespace zyn
