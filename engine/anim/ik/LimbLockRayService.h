#pragma once
// The world ray a limb lock probes with: the game's collision world by default, a scripted
// fake in tests.
//
//   zyn::RayHit hit;
//   if (zyn::GetLimbLockRays().Cast(from, to, owner, &hit)) ... hit.point, hit.normal

#include "engine/collision/rays/RayHit.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// Flags of a limb lock's probe.
inline constexpr uint32_t kLimbLockRayFlags = 0x2418C7;

class LimbLockRayService {
 public:
  virtual ~LimbLockRayService() = default;
  /// Casts from `from` to `to` past `ignore`; true with the nearest hit.
  virtual bool Cast(const Vector3& from, const Vector3& to, Instance* ignore, RayHit* hit) = 0;
};

/// Casts through the game's collision world.
class CollisionWorldLimbLockRays final : public LimbLockRayService {
 public:
  bool Cast(const Vector3& from, const Vector3& to, Instance* ignore, RayHit* hit) override;
};

ServiceSlot<LimbLockRayService>& LimbLockRaySlot();
inline LimbLockRayService& GetLimbLockRays() { return LimbLockRaySlot().Get(); }

}  // namespace zyn
