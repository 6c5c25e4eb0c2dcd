#pragma once
// The blend durations of the state graphs blending right now, innermost on top: a state
// graph pushes its transition's duration around Advance and Evaluate while it blends, and
// "InterpTime" reads the top. One stack per animated component, so hosted graphs (which
// run in the same instance) see their host's entries and no instance sees another's.
//
//   stack->Push(duration);  node->Evaluate(ctx, record);  stack->Pop();

#include <cstdint>

namespace zyn {

class AnimTransitionTimeStack {
 public:
  /// Blending state graphs that may be nested in one instance.
  static constexpr uint32_t kCapacity = 100;

  /// Pushes a blend duration (frames); more than kCapacity nested is a fatal error.
  void Push(float duration);
  /// Pops the top entry (the caller's own push).
  void Pop();
  /// The top entry: false when nothing is blending.
  bool Top(float* duration) const;
  uint32_t Count() const { return count_; }

 private:
  float entries_[kCapacity] = {};
  uint32_t count_ = 0;
};

}  // namespace zyn
