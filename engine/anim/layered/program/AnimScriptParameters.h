#pragma once
// What the game hands a layer's animation programs beside their stack: the animation target
// the engine natives take (a static target's index, -1 for none), a turn angle, a value a
// program stores, a spare value and the traversal flag. One record per layer; the game writes
// it before or while the programs run, the natives read it.

#include <cstdint>

namespace zyn {

struct AnimScriptParameters {
  static constexpr int32_t kNoTarget = -1;

  /// The traversal code's flag byte.
  void SetFlag(uint8_t flag) { traversalFlag = flag; }

  int32_t target = kNoTarget;
  float turnAngle = 0.0f;   ///< radians
  int32_t storedValue = 0;  ///< written by a program through its native
  int32_t auxValue = 0;
  uint8_t traversalFlag = 0;
};

}  // namespace zyn
