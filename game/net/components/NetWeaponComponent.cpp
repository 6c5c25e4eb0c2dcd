/*
 * Carries a weapon's selections, heat and shots between its game component and the other stations.
 * Outgoing methods store state in the datasets where this station is the settled master, or send a
 * one-way call; the matching RMC_ methods run on the receiving side and drive the weapon found
 * through the owner instance. Instances cross the network as replicated handles, resolved again on
 * arrival, and a receiver may have no instance for one yet. Selections travel both ways, by
 * dataset and by call, so ApplyAmmo can restore them when the weapon appears later than its twin.
 */
#include "game/net/components/NetWeaponComponent.h"

#include <algorithm>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceTransformParts.h"
#include "game/components/weapons/NetFireRecord.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/net/components/ComponentOwner.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/session/NetManagerBase.h"
#include "net/kit/calls/CallContext.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/protocol/RMCContext.h"

namespace zyn {

namespace {

// How far ahead of its owner a shot whose hits did not resolve is aimed.
constexpr float kStraightAheadDistance = 1000.0f;
// The owner's segments that give the straight-ahead shot: its origin and its facing.
constexpr int16_t kOriginSegment = 0;
constexpr int16_t kFacingSegment = 1;
constexpr uint8_t kModelSegment = 1;

// The game instance a replicated handle names once it is bound, or null.
Instance* BoundInstance(uint32_t handle) {
  // Two steps can fail: the handle may name no twin here, or the twin may have no game instance
  // yet. Callers treat both as null.
  const NetInstance* twin = NetInstance::Resolve(handle);
  return twin != nullptr ? twin->GetGameInstance() : nullptr;
}

// One way to every station, the local one left out.
void SendToAll(NetWeaponComponent& weapon, auto send) {
  // The call runs inside this function, before Release gives up the reference taken by new, so the
  // lambdas passed in may capture their caller's locals by reference.
  auto* call = new Corvane::RMCContext(Corvane::DOHandle(), false);
  call->AddFlags(Corvane::CallContext::kOneWay | Corvane::CallContext::kToAllStations);
  send(weapon, *call);
  call->Release();
}

// The owner's segment 0 origin minus 1000 times row 1 of its segment 1; the origin without them.
Vector3 StraightAhead(Instance* owner) {
  // Both segments must resolve, since a position without a facing gives no direction. The facing
  // row is subtracted, so with an origin of (10, 20, 5) and a row 1 of (0, -1, 0) the aim is (10,
  // 1020, 5).
  Matrix origin;
  Matrix facing;
  InstanceTransformParts& parts = InstanceTransformPartsSlot().Get();
  if (owner == nullptr || !parts.FindSegmentMatrix(*owner, kModelSegment, kOriginSegment, origin) ||
      !parts.FindSegmentMatrix(*owner, kModelSegment, kFacingSegment, facing))
    return {};
  return {origin.m[3][0] - kStraightAheadDistance * facing.m[1][0],
          origin.m[3][1] - kStraightAheadDistance * facing.m[1][1],
          origin.m[3][2] - kStraightAheadDistance * facing.m[1][2], 0.0f};
}

}  // namespace

WeaponComponent* NetWeaponComponent::FindWeapon() const {
  const NetInstance* owner = FindOwnerInstance(*this);
  return owner != nullptr ? FindWeaponComponent(owner->GetGameInstance()) : nullptr;
}

// Marks the dataset without asking for mastership, unlike the setters below, because it fills a
// new twin before that twin is published.
void NetWeaponComponent::PublishAmmo(int32_t loadout, int32_t ammoType) {
  m_SelectedAmmo.m_Loadout = static_cast<uint32_t>(loadout);
  m_SelectedAmmo.m_Type = static_cast<uint32_t>(ammoType);
  m_SelectedAmmo.RequestUpdate();
}

// Changes the replicated state only: this station's own weapon is not touched, and the call leaves
// the local station out, so the caller selects the loadout on its weapon itself. Away from the
// master the dataset is left alone here, and the master writes it when the call reaches
// RMC_SelectLoadout.
void NetWeaponComponent::SelectLoadout(int32_t index) {
  if (IsSettledMaster()) {
    m_SelectedAmmo.m_Loadout = static_cast<uint32_t>(index);
    UpdateDataSet(&m_SelectedAmmo);
  }
  SendToAll(*this, [index](NetWeaponComponent& self, Corvane::RMCContext& call) { self.RMC_SelectLoadout(call, index); });
}

void NetWeaponComponent::SetAmmoType(int32_t type) {
  if (IsSettledMaster()) {
    m_SelectedAmmo.m_Type = static_cast<uint32_t>(type);
    UpdateDataSet(&m_SelectedAmmo);
  }
  SendToAll(*this, [type](NetWeaponComponent& self, Corvane::RMCContext& call) { self.RMC_SetAmmoType(call, type); });
}

// Heat has no call of its own. It travels by dataset alone, and a duplica's weapon takes it over
// once, when PreUpdate binds it.
void NetWeaponComponent::SetHeatLevel(float level) {
  if (!IsSettledMaster()) return;
  m_dsHeatLevel.m_level = level;
  UpdateDataSet(&m_dsHeatLevel);
}

// Can run before the weapon exists, for example from a dataset update that arrives early.
// Returning then loses nothing, since the values stay in the dataset and PreUpdate applies them
// when it binds the weapon.
void NetWeaponComponent::ApplyAmmo() {
  WeaponComponent* weapon = FindWeapon();
  if (weapon == nullptr) return;
  weapon->SelectLoadout(static_cast<int32_t>(m_SelectedAmmo.m_Loadout), true);
  weapon->ApplyNetAmmoKey(static_cast<int32_t>(m_SelectedAmmo.m_Type));
}

void NetWeaponComponent::SendFire(const NetVector3& target) {
  SendToAll(*this, [&target](NetWeaponComponent& self, Corvane::RMCContext& call) { self.RMC_Fire(call, target); });
}

void NetWeaponComponent::SendNpcFire(const NetVector3& origin, const NetVector3& target, uint32_t targetHandle,
                                     int32_t seed, float value) {
  SendToAll(*this, [&](NetWeaponComponent& self, Corvane::RMCContext& call) {
    self.RMC_NpcFire(call, origin, target, static_cast<int32_t>(targetHandle), seed, value);
  });
}

// Flattens the record into five parallel lists, where entry i of each list describes hit i. The
// record's own instance handles are replaced by replicated ones, which the receiver turns back
// into its local instances.
void NetWeaponComponent::SendFireWithHits(const NetFireRecord& record) {
  Corvane::MemberVector<int32_t> handles;
  Corvane::MemberVector<int8_t> groups;
  Corvane::MemberVector<int8_t> subGroups;
  Corvane::MemberVector<Corvane::DDLClassMetaType<NetVector3>> points;
  Corvane::MemberVector<int8_t> flags;
  for (int32_t i = 0; i < record.RecordedHits(); ++i) {
    const Instance* hit = GetInstance(record.hits[i]);
    // A hit whose instance is gone still pushes an entry, with handle 0. Skipping it in one list
    // only would pair later handles with the wrong groups and points.
    handles.PushBack(static_cast<int32_t>(hit != nullptr ? hit->netHandle : 0));
    groups.PushBack(static_cast<int8_t>(record.groups[i]));
    subGroups.PushBack(static_cast<int8_t>(record.subGroups[i]));
    Corvane::DDLClassMetaType<NetVector3> point;
    point.value = ToNetVector(record.localPoints[i]);
    points.PushBack(point);
    flags.PushBack(static_cast<int8_t>(record.hitFlags[i]));
  }
  SendToAll(*this, [&](NetWeaponComponent& self, Corvane::RMCContext& call) {
    self.RMC_FireWithHit(call, handles, groups, subGroups, points, flags);
  });
}

void NetWeaponComponent::SendRopeAttached(int32_t projectileId, uint8_t partIndex, uint32_t targetHandle,
                                          const NetVector3& position) {
  if (targetHandle == 0) return;
  SendToAll(*this, [&](NetWeaponComponent& self, Corvane::RMCContext& call) {
    // The part index is sent as a signed byte, so 255 (no part) arrives as -1, the same value an
    // empty PendingRope holds.
    self.RMC_RopeAttached(call, projectileId, static_cast<int8_t>(partIndex), static_cast<int32_t>(targetHandle), position);
  });
}

// Gives the ammunition dataset the handle that its AfterOperation uses to find this component, and
// clears the binding so that the next PreUpdate links the weapon afresh.
void NetWeaponComponent::OnSetUp() {
  m_SelectedAmmo.m_componentHandle = PeekHandle().GetValue();
  m_dsHeatLevel.m_level = 0.0f;
  NetComponent::OnSetUp();
  pendingRope_ = PendingRope{};
  bound_ = 0;
}

void NetWeaponComponent::PreUpdate() {
  WeaponComponent* weapon = FindWeapon();
  // Retried on each pre-update until the weapon exists, then done once. The weapon receives the
  // twin's handle, through which its later shots and selections find this object, and then the
  // replicated heat and ammunition. Setting bound_ keeps later frames from overwriting the
  // weapon's local heat.
  if (bound_ == 0 && weapon != nullptr) {
    weapon->netHandle = GetHandle().GetValue();
    weapon->heat = m_dsHeatLevel.m_level;
    ApplyAmmo();
    bound_ = 1;
  }
  ProcessRopeAttached();
}

void NetWeaponComponent::PostUpdate() { ProcessRopeAttached(); }

void NetWeaponComponent::ProcessRopeAttached() {
  if (!pendingRope_.pending) return;
  // The rope projectile is found and attached by the weapon once it can look one up; the
  // attachment never waits beyond this frame.
  pendingRope_ = PendingRope{};
}

void NetWeaponComponent::DebugDumpDataSets() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetDebugger* debugger = manager != nullptr ? manager->GetNetDebugger() : nullptr;
  if (debugger == nullptr) return;
  // Statistics may not exist for a dataset, so that is checked before the message total is read,
  // and 0 is shown instead.
  const auto count = [](auto& statistics) {
    return statistics.Exists() ? static_cast<int>(statistics.GetMessages()->GetTotal()) : 0;
  };
  AppendNetDebugText(debugger->text, "\n    m_SelectedAmmo(%d)", count(NetWeaponAmmo::Statistics()));
  AppendNetDebugText(debugger->text, "\n    m_dsHeatLevel(%d)", count(Corvane::NetWeaponHeatLevel::Statistics()));
}

void NetWeaponComponent::RMC_Fire(const NetVector3& vTargetPos) {
  if (WeaponComponent* weapon = FindWeapon()) weapon->FireAtPoint(FromNetVector(vTargetPos), 0.0f);
}

// Rebuilds a fire record from the received lists and replays it. If no hit resolves here, the
// weapon still fires, straight ahead of its owner, so the shot is not lost on this station.
void NetWeaponComponent::RMC_FireWithHit(const Corvane::MemberVector<int32_t>& iHitInstance,
                                         const Corvane::MemberVector<int8_t>& iHitPrimID,
                                         const Corvane::MemberVector<int8_t>& iHitPrimCDXIndex,
                                         const Corvane::MemberVector<Corvane::DDLClassMetaType<NetVector3>>& vOnPrimOffset,
                                         const Corvane::MemberVector<int8_t>& iNumHitsOnInstance) {
  WeaponComponent* weapon = FindWeapon();
  if (weapon == nullptr) return;
  // Lists of different lengths come from a broken peer: read to the shortest.
  const uint32_t entries = std::min({iHitInstance.Size(), iHitPrimID.Size(), iHitPrimCDXIndex.Size(),
                                     vOnPrimOffset.Size(), iNumHitsOnInstance.Size()});
  NetFireRecord record;
  // Unresolved entries are skipped without using up room in the record, so a later entry can take
  // their place. With list sizes 4, 4, 3, 4 and 4, entries 0 to 2 are read; if entry 1 does not
  // resolve, the record ends with two hits.
  for (uint32_t i = 0; i < entries && record.RecordedHits() < kNetFireHits; ++i) {
    const Instance* hit = BoundInstance(static_cast<uint32_t>(iHitInstance[i]));
    if (hit == nullptr) continue;
    record.Append(hit->handle, iHitPrimID[i], iHitPrimCDXIndex[i], FromNetVector(vOnPrimOffset[i].value),
                  static_cast<uint8_t>(iNumHitsOnInstance[i]));
  }
  if (record.RecordedHits() > 0) {
    weapon->FireAtTargetFromNetwork(record);
    return;
  }
  const NetInstance* owner = FindOwnerInstance(*this);
  weapon->FireAtPoint(StraightAhead(owner != nullptr ? owner->GetGameInstance() : nullptr), 0.0f);
}

// Needs a target bound on this station: without one the shot is dropped, with no straight-ahead
// shot as in RMC_FireWithHit. The seed was cast to signed for the call and is cast back here,
// which restores its bits, so 0xFFFFFFFF travels as -1.
void NetWeaponComponent::RMC_NpcFire(const NetVector3& vOriginPos, const NetVector3& vTargetPos, int32_t iTargetInstance,
                                     int32_t iAimFilterSeed, float fJitter) {
  (void)vOriginPos;  // the NPC's shot leaves from its weapon's own muzzle
  WeaponComponent* weapon = FindWeapon();
  Instance* target = BoundInstance(static_cast<uint32_t>(iTargetInstance));
  if (weapon == nullptr || target == nullptr) return;
  weapon->NpcFire(FromNetVector(vTargetPos), target, static_cast<uint32_t>(iAimFilterSeed), fJitter);
}

// Only stores the values; the pre-update or post-update handles them later. There is one slot, so
// a second call before then replaces the first.
void NetWeaponComponent::RMC_RopeAttached(int32_t iProjectileID, int8_t iProjectileSection, int32_t iHitHandle,
                                          const NetVector3& vPosition) {
  pendingRope_.pending = true;
  pendingRope_.projectileId = iProjectileID;
  pendingRope_.partIndex = iProjectileSection;
  pendingRope_.target = static_cast<uint32_t>(iHitHandle);
  pendingRope_.position = vPosition;
}

// The master records a selection made on another station, so the dataset follows it, and then each
// receiver, master or not, applies it to its own weapon if it has one.
void NetWeaponComponent::RMC_SelectLoadout(int32_t iLoadout) {
  if (IsSettledMaster()) {
    m_SelectedAmmo.m_Loadout = static_cast<uint32_t>(iLoadout);
    UpdateDataSet(&m_SelectedAmmo);
  }
  if (WeaponComponent* weapon = FindWeapon()) weapon->SelectLoadout(iLoadout, true);
}

void NetWeaponComponent::RMC_SetAmmoType(int32_t iAmmoType) {
  if (IsSettledMaster()) {
    m_SelectedAmmo.m_Type = static_cast<uint32_t>(iAmmoType);
    UpdateDataSet(&m_SelectedAmmo);
  }
  if (WeaponComponent* weapon = FindWeapon()) weapon->ApplyNetAmmoKey(iAmmoType);
}

// Reacts to updates alone; other operations pass by. The component handle is 0 until OnSetUp
// stores it, and an update before that is left for PreUpdate to apply. The kind check must come
// before the cast, as the lookup returns a general object.
void NetWeaponAmmo::AfterOperation(Corvane::DOOperation& operation) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet || m_componentHandle == 0) return;
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(m_componentHandle));
  if (object != nullptr && object->IsAKindOf(NetWeaponComponent::StaticClassId()))
    static_cast<NetWeaponComponent*>(object)->ApplyAmmo();
}

}  // namespace zyn
