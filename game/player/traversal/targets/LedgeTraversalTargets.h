#pragma once
// The targets the movement-input frame (entry 104) and the traversal animation target
// (entry 103) steer her by while she holds a ledge: the ledge control of the hang kinds 610,
// 621 and 628 follows her ledge tangent and frames the stick on her side axis; the animation
// target of kind 612 and of entry 103 faces her along the segment under her against its
// normal. The edge control and the approach target steer nothing: no traversal code of this
// game drives them yet.
//
//   zyn::LedgeTraversalTargets targets;   // the default of PlayerTraversalTargetsSlot()
//   targets.StartLedgeControl(ctx);       // Enter; UpdateLedgeControl each frame and at the exit

#include "game/player/services/world/PlayerTraversalTargets.h"

namespace zyn {

class LedgeTraversalTargets final : public PlayerTraversalTargets {
 public:
  /// Her segment facing: begun with entry 407's turn rate, then followed each frame.
  void StartAnimTarget(StateControl* ctx) override;
  void UpdateAnimTarget(StateControl* ctx) override;
  void FinishAnimTarget(StateControl*) override {}
  /// Her movement input along the ledge tangent and the stick framed on her side axis; the
  /// stick frame's turn rate (entry 407, 45 degrees without one) is the one she keeps.
  void StartLedgeControl(StateControl* ctx) override;
  void UpdateLedgeControl(StateControl* ctx) override;
  void EndLedgeControl(StateControl* ctx) override;
  void StartEdgeControl(StateControl*) override {}
  void UpdateEdgeControl(StateControl*) override {}
  void EndEdgeControl(StateControl*) override {}
  void StartApproach(StateControl*, const Vector3&) override {}
  void UpdateApproach(StateControl*) override {}
  void FinishApproach(StateControl*) override {}
};

}  // namespace zyn
