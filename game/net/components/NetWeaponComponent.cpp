#include "game/net/components/NetWeaponComponent.h"

namespace zyn {

namespace {

NetWeaponComponent::Point PointOf(const NetVector3& vector) { return {vector.m_x, vector.m_y, vector.m_z}; }

template <typename T>
std::vector<T> Copied(const Corvane::MemberVector<T>& values) {
  return values.Elements();
}

}  // namespace

void NetWeaponComponent::RMC_Fire(const NetVector3& vTargetPos) {
  lastShot_ = Shot();
  lastShot_.method = "RMC_Fire";
  lastShot_.target = PointOf(vTargetPos);
}

void NetWeaponComponent::RMC_FireWithHit(const Corvane::MemberVector<int32_t>& iHitInstance,
                                         const Corvane::MemberVector<int8_t>& iHitPrimID,
                                         const Corvane::MemberVector<int8_t>& iHitPrimCDXIndex,
                                         const Corvane::MemberVector<Corvane::DDLClassMetaType<NetVector3>>& vOnPrimOffset,
                                         const Corvane::MemberVector<int8_t>& iNumHitsOnInstance) {
  lastShot_ = Shot();
  lastShot_.method = "RMC_FireWithHit";
  lastHits_.instances = Copied(iHitInstance);
  lastHits_.primitives = Copied(iHitPrimID);
  lastHits_.primitiveIndices = Copied(iHitPrimCDXIndex);
  lastHits_.offsets.clear();
  for (const auto& offset : vOnPrimOffset.Elements()) lastHits_.offsets.push_back(PointOf(offset.value));
  lastHits_.hitsOnInstance = Copied(iNumHitsOnInstance);
}

void NetWeaponComponent::RMC_NpcFire(const NetVector3& vOriginPos, const NetVector3& vTargetPos, int32_t iTargetInstance,
                                     int32_t iAimFilterSeed, float fJitter) {
  lastShot_ = Shot();
  lastShot_.method = "RMC_NpcFire";
  lastShot_.origin = PointOf(vOriginPos);
  lastShot_.target = PointOf(vTargetPos);
  lastShot_.first = iTargetInstance;
  lastShot_.second = iAimFilterSeed;
  lastShot_.jitter = fJitter;
}

void NetWeaponComponent::RMC_RopeAttached(int32_t iProjectileID, int8_t iProjectileSection, int32_t iHitHandle,
                                          const NetVector3& vPosition) {
  lastShot_ = Shot();
  lastShot_.method = "RMC_RopeAttached";
  lastShot_.first = iProjectileID;
  lastShot_.section = iProjectileSection;
  lastShot_.second = iHitHandle;
  lastShot_.target = PointOf(vPosition);
}

}  // namespace zyn
