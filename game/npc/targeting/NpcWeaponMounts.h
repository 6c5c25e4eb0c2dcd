#pragma once
// What an NPC reads of a weapon mount it may fire from: the mount whose frame it fires
// through (a mount may hand that to its parent mount) and the yaw limit its settings give.
// The least answer: every mount fires through itself and turns freely.
//
//   zyn::Instance* through = GetNpcWeaponMounts().FiringMount(mount);
//   if (GetNpcWeaponMounts().YawLimitDegrees(*through) < kNpcFreeMountYaw) ...

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

/// A yaw limit of this many degrees or more leaves the mount free to turn.
inline constexpr float kNpcFreeMountYaw = 179.0f;

class NpcWeaponMounts {
 public:
  virtual ~NpcWeaponMounts() = default;
  /// The mount whose frame the shot leaves through: its parent mount when its flag says so.
  virtual zyn::Instance& FiringMount(zyn::Instance& mount) = 0;
  /// The largest yaw, in degrees, between the mount's forward and its target.
  virtual float YawLimitDegrees(zyn::Instance& mount) = 0;
};

class LeastNpcWeaponMounts final : public NpcWeaponMounts {
 public:
  zyn::Instance& FiringMount(zyn::Instance& mount) override { return mount; }
  float YawLimitDegrees(zyn::Instance&) override { return 180.0f; }
};

zyn::ServiceSlot<NpcWeaponMounts>& NpcWeaponMountsSlot();
inline NpcWeaponMounts& GetNpcWeaponMounts() { return NpcWeaponMountsSlot().Get(); }
