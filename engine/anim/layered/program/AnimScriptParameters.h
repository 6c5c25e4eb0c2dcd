#pragma once
// What the game hands a layer's animation programs beside their stack: the animation target
// the engine natives take (a static target's index, kHeldTarget for the target the game holds
// for the layer, -1 for none), a turn angle, a value a program stores, a spare value and the
// traversal flag. One record per layer; the game writes it before or while the programs run,
// the natives read it.

#include <cstdint>

namespace zyn {

class AnimTarget;

struct AnimScriptParameters {
  static constexpr int32_t kNoTarget = -1;
  /// The index a program's cells carry for the held target (past the static target table).
  static constexpr int32_t kHeldTarget = 0x100;

  /// The traversal code's flag byte.
  void SetFlag(uint8_t flag) { traversalFlag = flag; }
  /// The game's target for the layer (null: none). The game owns it and takes it back (null)
  /// before it deletes it.
  void HoldTarget(AnimTarget* held) {
    heldTarget = held;
    target = held != nullptr ? kHeldTarget : kNoTarget;
  }

  int32_t target = kNoTarget;
  AnimTarget* heldTarget = nullptr;  ///< the target kHeldTarget names; not owned
  float turnAngle = 0.0f;   ///< radians
  int32_t storedValue = 0;  ///< written by a program through its native
  int32_t auxValue = 0;
  uint8_t traversalFlag = 0;
};

}  // namespace zyn
