#pragma once
// What the simple camera's auto-turn asks of the player: the target it turns to put the
// pivot between, given only while the owner is the player character holding an item of slot
// type 3 or carrying a portable, and the target still resolves. The player installs the real
// one; the least one has no target, so auto-turn never starts.
//
//   zyn::Vector3 target;
//   if (zyn::CameraAutoTurnTargetsSlot().Get().FindTarget(owner, &target)) ...

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class CameraAutoTurnTargets {
 public:
  virtual ~CameraAutoTurnTargets() = default;
  /// The target's position into *out and true when the owner may auto-turn towards one.
  virtual bool FindTarget(const Instance& owner, Vector3* out) = 0;
};
ServiceSlot<CameraAutoTurnTargets>& CameraAutoTurnTargetsSlot();

}  // namespace zyn
