#pragma once
// The vertical pole's animation target for a hop onto a pole from the ground: the hop's root
// motion is carried into the pole's attach frame, its predicted end is pulled onto the pole's
// first segment (which becomes her attach parameter, kept below the far end) and the
// animation is aligned to end there, turned with the frame. Attach kind 605's set-up makes
// her target the candidate and gives her this target.
//
//   zyn::SetUpVerticalPoleGroundAttach(ctx, false);   // entry 25 PreEnter, attach kind 605
//   ... the layer's script fills choice 0 and applies it: target->Apply(layer);

#include "engine/anim/layered/AnimTarget.h"

namespace zyn {

class StateControl;

class VPoleAttachGroundAnimTarget final : public AnimTarget {
 public:
  /// `stateControl` (not owned) keeps the attach frame; it outlives the target.
  explicit VPoleAttachGroundAnimTarget(StateControl* stateControl) : stateControl_(stateControl) {}
  /// Aligns choice 0's first request (as authored; only its x mirrored with the layer) onto her
  /// target pole and plays choice 0 as it stands. Nothing without a player, a request, the
  /// controller or a target markup with a segment.
  void Apply(AnimLayer& layer) override;
  StateControl* Controller() const { return stateControl_; }

 private:
  StateControl* stateControl_;
};

/// Her attach parameter when the hop would end at or past the pole's far end.
inline constexpr float kPoleEndParameter = 0.9999989867f;

/// Attach kind 605: her candidate becomes her target (zero offset) and she is given a new pole
/// target holding the controller.
void SetUpVerticalPoleGroundAttach(StateControl* ctx, bool modeFrom133);

}  // namespace zyn
