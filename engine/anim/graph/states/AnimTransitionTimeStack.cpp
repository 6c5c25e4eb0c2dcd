/*
 * Keeps a bounded last-in, first-out list of blend durations, so each Push must be matched by one
 * Pop before control returns to the enclosing graph.
 */
#include "engine/anim/graph/states/AnimTransitionTimeStack.h"

#include "engine/core/FatalError.h"

namespace zyn {

void AnimTransitionTimeStack::Push(float duration) {
  if (count_ == kCapacity) {
    FatalError("AnimTransitionTimeStack: more than %u blending state graphs nested in one instance", kCapacity);
  }
  entries_[count_++] = duration;
}

// Popping an empty stack does nothing, which keeps the unsigned count from wrapping.
void AnimTransitionTimeStack::Pop() {
  if (count_ != 0) --count_;
}

bool AnimTransitionTimeStack::Top(float* duration) const {
  if (count_ == 0) return false;
  *duration = entries_[count_ - 1];
  return true;
}

}  // namespace zyn
