#pragma once
// What the gameplay components ask of an instance's layered animation player, which lives in
// a library they do not link: the mirror of its first layer, and its release when the
// instance goes. The least side has no players.
//
//   zyn::GetAnimNeighbour().SetLayerMirror(*crate, true);
//   zyn::GetAnimNeighbour().ReleaseAnimation(*crate);        // removal

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class AnimNeighbour {
 public:
  virtual ~AnimNeighbour() = default;
  /// Asks for the first layer of the instance's layered player (when it has one) to be
  /// mirrored or not.
  virtual void SetLayerMirror(Instance& instance, bool mirrored) = 0;
  /// Frees the instance's layered player with its layers (nothing without one).
  virtual void ReleaseAnimation(Instance& instance) = 0;
};

class LeastAnimNeighbour final : public AnimNeighbour {
 public:
  void SetLayerMirror(Instance&, bool) override {}
  void ReleaseAnimation(Instance&) override {}
};

ServiceSlot<AnimNeighbour>& AnimNeighbourSlot();
inline AnimNeighbour& GetAnimNeighbour() { return AnimNeighbourSlot().Get(); }

}  // namespace zyn
