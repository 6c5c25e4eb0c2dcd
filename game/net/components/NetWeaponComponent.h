#pragma once
// A replicated weapon, over the generated NetWeaponComponent: the selected loadout and
// ammunition type, the heat level the master mirrors, and the shots (at a point, an NPC's at a
// target, with recorded hits) and rope attachments forwarded to every station. A duplica
// links itself to its weapon on its first pre-update.
//
//   twin->PublishAmmo(*weapon);              // the host, before publishing
//   twin->SelectLoadout(1);                  // the master's dataset, then every station
//   twin->SendFire(target);                  // the shot replayed on the other stations
//
// Main thread only.

#include <cstdint>

#include "game/net/generated/NetComponent_DO.h"
#include "game/net/objects/NetVector3.h"

namespace zyn {

class WeaponComponent;
struct NetFireRecord;

class NetWeaponComponent : public Corvane::_DO_NetWeaponComponent {
 public:
  /// A rope attachment waiting for the next frame's processing.
  struct PendingRope {
    bool pending = false;
    int32_t projectileId = -1;
    int8_t partIndex = -1;
    uint32_t target = 0;
    NetVector3 position{};
  };

  using Corvane::_DO_NetWeaponComponent::RMC_Fire;
  using Corvane::_DO_NetWeaponComponent::RMC_FireWithHit;
  using Corvane::_DO_NetWeaponComponent::RMC_NpcFire;
  using Corvane::_DO_NetWeaponComponent::RMC_RopeAttached;
  using Corvane::_DO_NetWeaponComponent::RMC_SelectLoadout;
  using Corvane::_DO_NetWeaponComponent::RMC_SetAmmoType;

  /// The weapon's selected loadout and ammunition type into the dataset, marked.
  void PublishAmmo(int32_t loadout, int32_t ammoType);
  /// On the master the dataset, then every station is told.
  void SelectLoadout(int32_t index);
  void SetAmmoType(int32_t type);
  /// On the master only: elsewhere the weapon keeps its local heat.
  void SetHeatLevel(float level);
  /// The dataset's loadout and type to the weapon.
  void ApplyAmmo();

  // The shots of this station, sent one way to every station.
  void SendFire(const NetVector3& target);
  void SendNpcFire(const NetVector3& origin, const NetVector3& target, uint32_t targetHandle, int32_t seed, float value);
  void SendFireWithHits(const NetFireRecord& record);
  /// Where the weapon's rope arrow stuck: its object id, its part index (255: no part), the
  /// target's replicated handle and the point; nothing for a target without one.
  void SendRopeAttached(int32_t projectileId, uint8_t partIndex, uint32_t targetHandle, const NetVector3& position);

  /// The owner's weapon component, or null.
  WeaponComponent* FindWeapon() const;
  const PendingRope& GetPendingRope() const { return pendingRope_; }
  bool IsBound() const { return bound_ != 0; }

  void OnSetUp() override;
  /// Duplica: links the weapon on the first call, then the rope attachment.
  void PreUpdate() override;
  /// Master: the rope attachment.
  void PostUpdate() override;
  void DebugDumpDataSets() override;

  void RMC_Fire(const NetVector3& vTargetPos);
  /// The received hits are read to the shortest list, at most three resolvable ones.
  void RMC_FireWithHit(const Corvane::MemberVector<int32_t>& iHitInstance, const Corvane::MemberVector<int8_t>& iHitPrimID,
                       const Corvane::MemberVector<int8_t>& iHitPrimCDXIndex,
                       const Corvane::MemberVector<Corvane::DDLClassMetaType<NetVector3>>& vOnPrimOffset,
                       const Corvane::MemberVector<int8_t>& iNumHitsOnInstance);
  void RMC_NpcFire(const NetVector3& vOriginPos, const NetVector3& vTargetPos, int32_t iTargetInstance,
                   int32_t iAimFilterSeed, float fJitter);
  /// Kept as the pending rope attachment.
  void RMC_RopeAttached(int32_t iProjectileID, int8_t iProjectileSection, int32_t iHitHandle, const NetVector3& vPosition);
  void RMC_SelectLoadout(int32_t iLoadout);
  void RMC_SetAmmoType(int32_t iAmmoType);

 private:
  /// The pending rope attachment's target is resolved, then the attachment is dropped.
  void ProcessRopeAttached();

  PendingRope pendingRope_;
  uint8_t bound_ = 0;
};

}  // namespace zyn
