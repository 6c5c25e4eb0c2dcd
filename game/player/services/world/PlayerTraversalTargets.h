#pragma once
// The targets a state control steers her by while a traversal move plays, as the facing and
// movement-input activities start, update and end them: the traversal animation target and
// its ledge control, the edge control, and the approach target that faces a markup point.
// The ledge's targets (LedgeTraversalTargets) are the default.
//
//   zyn::PlayerTraversalTargets& targets = zyn::GetPlayerTraversalTargets();
//   targets.StartAnimTarget(ctx);   // Enter; UpdateAnimTarget each frame; FinishAnimTarget at the exit

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class StateControl;

class PlayerTraversalTargets {
 public:
  virtual ~PlayerTraversalTargets() = default;
  /// The state control's traversal animation target.
  virtual void StartAnimTarget(StateControl* ctx) = 0;
  virtual void UpdateAnimTarget(StateControl* ctx) = 0;
  virtual void FinishAnimTarget(StateControl* ctx) = 0;
  /// The animation target's ledge control.
  virtual void StartLedgeControl(StateControl* ctx) = 0;
  virtual void UpdateLedgeControl(StateControl* ctx) = 0;
  virtual void EndLedgeControl(StateControl* ctx) = 0;
  /// The traversal code's edge control.
  virtual void StartEdgeControl(StateControl* ctx) = 0;
  virtual void UpdateEdgeControl(StateControl* ctx) = 0;
  virtual void EndEdgeControl(StateControl* ctx) = 0;
  /// The state control's approach target, facing a world point.
  virtual void StartApproach(StateControl* ctx, const Vector3& point) = 0;
  virtual void UpdateApproach(StateControl* ctx) = 0;
  virtual void FinishApproach(StateControl* ctx) = 0;
};

ServiceSlot<PlayerTraversalTargets>& PlayerTraversalTargetsSlot();
inline PlayerTraversalTargets& GetPlayerTraversalTargets() { return PlayerTraversalTargetsSlot().Get(); }

}  // namespace zyn
