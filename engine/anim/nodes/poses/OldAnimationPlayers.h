#pragma once
// How the "OldAnimationSystem" node reaches an instance's layered keyframe player, which lives
// in a library above the graph nodes: that library installs its players here. Until it does,
// no instance has one and the node adds nothing to the pose.
//
//   zyn::ScopedService<zyn::OldAnimationPlayers> use(zyn::OldAnimationPlayersSlot(), fake);

#include <cstdint>

#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class OldAnimationPlayers {
 public:
  virtual ~OldAnimationPlayers() = default;
  /// Gives the owner a layered player when it has none; false when it cannot have one.
  virtual bool Attach(Instance* owner) = 0;
  /// The owner's player updates by `frameTime` (30 Hz frames), then each layer's program steps.
  virtual void Advance(Instance* owner, float frameTime) = 0;
  /// Every layer evaluates; the first `boneCount` local transforms go to `bones`, and layer 0's
  /// first channel's root motion since the last call to `translation` (scaled by the player's
  /// root-motion scale) and `rotation` (a rotation vector), its accumulators reset. False (nothing
  /// written) when the owner has no player.
  virtual bool Evaluate(Instance* owner, AnimBoneTransform* bones, uint32_t boneCount, Vector4* translation,
                        Vector4* rotation) = 0;
};

ServiceSlot<OldAnimationPlayers>& OldAnimationPlayersSlot();
inline OldAnimationPlayers& GetOldAnimationPlayers() { return OldAnimationPlayersSlot().Get(); }

}  // namespace zyn
