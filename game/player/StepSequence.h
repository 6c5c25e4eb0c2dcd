#pragma once
// A timed sequence of steps that a player's record walks: each step carries its data and a
// duration; a step of duration 0 is passed over when the sequence starts.
//
//   zyn::StepSequence sequence;
//   sequence.Set(steps, count);
//   sequence.Start();
//   each frame: sequence.elapsed += dt;  if (sequence.IsStepDone()) ...

#include <cstdint>

namespace zyn {

struct StepSequenceEntry {
  const void* data = nullptr;
  float duration = 0.0f;
};

struct StepSequence {
  /// The sequence of `count` steps (null: none); not started.
  void Set(const StepSequenceEntry* entries, uint32_t entryCount) {
    steps = entries;
    count = entries != nullptr ? entryCount : 0;
  }
  /// Back to the first step with nothing elapsed, passing over steps of duration 0.
  void Start();
  /// The current step has run its duration; true when no step is current.
  bool IsStepDone() const;
  /// The step after the current one becomes current (null data and duration 0 past the last).
  void Advance();

  const StepSequenceEntry* steps = nullptr;
  uint32_t count = 0;
  uint32_t index = 0;
  float elapsed = 0.0f;
  const void* data = nullptr;  ///< the current step's
  float duration = 0.0f;       ///< the current step's
};

}  // namespace zyn
