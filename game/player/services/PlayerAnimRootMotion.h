#pragma once
// The root motion of an animation of her animation table (by index), as the attach set-ups
// align an animation's end on a spot before it plays. The least read answers no motion: the
// identity rotation and a zero translation, so the end pose is placed as it stands.
//
//   zyn::Quaternion q;  zyn::Vector3 t;
//   zyn::GetPlayerAnimRootMotion().RootMotion(*hero, animation, &q, &t);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerAnimRootMotion {
 public:
  virtual ~PlayerAnimRootMotion() = default;
  /// The whole root rotation and translation of animation `index`; false (identity, zero) for
  /// an index her table does not hold.
  virtual bool RootMotion(Instance& player, int32_t index, Quaternion* rotation, Vector3* translation) = 0;
};

class LeastPlayerAnimRootMotion final : public PlayerAnimRootMotion {
 public:
  bool RootMotion(Instance&, int32_t, Quaternion* rotation, Vector3* translation) override {
    *rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    *translation = {};
    return false;
  }
};

ServiceSlot<PlayerAnimRootMotion>& PlayerAnimRootMotionSlot();
/// The read in force; never null.
inline PlayerAnimRootMotion& GetPlayerAnimRootMotion() { return PlayerAnimRootMotionSlot().Get(); }

}  // namespace zyn
