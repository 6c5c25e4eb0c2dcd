#pragma once
// A replicated weapon, over the generated NetWeaponComponent: the shots and selections its
// calls carry. The weapon code joins it with the game's weapon; until then each handler
// keeps what its last call carried.

#include <array>
#include <cstdint>
#include <vector>

#include "game/net/generated/NetComponent_DO.h"
#include "game/net/objects/NetVector3.h"

namespace zyn {

class NetWeaponComponent : public Corvane::_DO_NetWeaponComponent {
 public:
  using Point = std::array<float, 3>;
  /// The last shot with explicit hits: entry i of each list describes hit i.
  struct Hits {
    std::vector<int32_t> instances;
    std::vector<int8_t> primitives;
    std::vector<int8_t> primitiveIndices;
    std::vector<Point> offsets;
    std::vector<int8_t> hitsOnInstance;
  };
  /// The last shot or rope attachment.
  struct Shot {
    const char* method = nullptr;
    Point origin;
    Point target;
    int32_t first = 0;
    int32_t second = 0;
    int8_t section = 0;
    float jitter = 0.0f;
  };

  using Corvane::_DO_NetWeaponComponent::RMC_Fire;
  using Corvane::_DO_NetWeaponComponent::RMC_FireWithHit;
  using Corvane::_DO_NetWeaponComponent::RMC_NpcFire;
  using Corvane::_DO_NetWeaponComponent::RMC_RopeAttached;
  using Corvane::_DO_NetWeaponComponent::RMC_SelectLoadout;
  using Corvane::_DO_NetWeaponComponent::RMC_SetAmmoType;

  void RMC_Fire(const NetVector3& vTargetPos);
  void RMC_FireWithHit(const Corvane::MemberVector<int32_t>& iHitInstance, const Corvane::MemberVector<int8_t>& iHitPrimID,
                       const Corvane::MemberVector<int8_t>& iHitPrimCDXIndex,
                       const Corvane::MemberVector<Corvane::DDLClassMetaType<NetVector3>>& vOnPrimOffset,
                       const Corvane::MemberVector<int8_t>& iNumHitsOnInstance);
  void RMC_NpcFire(const NetVector3& vOriginPos, const NetVector3& vTargetPos, int32_t iTargetInstance,
                   int32_t iAimFilterSeed, float fJitter);
  void RMC_RopeAttached(int32_t iProjectileID, int8_t iProjectileSection, int32_t iHitHandle, const NetVector3& vPosition);
  void RMC_SelectLoadout(int32_t iLoadout) { selectedLoadout_ = iLoadout; }
  void RMC_SetAmmoType(int32_t iAmmoType) { selectedAmmoType_ = iAmmoType; }

  const Shot& GetLastShot() const { return lastShot_; }
  const Hits& GetLastHits() const { return lastHits_; }
  int32_t GetSelectedLoadout() const { return selectedLoadout_; }
  int32_t GetSelectedAmmoType() const { return selectedAmmoType_; }

 private:
  Shot lastShot_;
  Hits lastHits_;
  int32_t selectedLoadout_ = -1;
  int32_t selectedAmmoType_ = -1;
};

}  // namespace zyn
