/*
 * Keeps a replicated projectile's weapon, thrower and attachment in two datasets and applies them
 * to the local projectile component. Data can arrive before the game instances it refers to are
 * bound, so the apply methods leave their flag at 0 and PreUpdate tries again each frame. An
 * attachment is sent by the station that masters the thrower, as a call to all stations; each
 * receiver stores it and then places the body.
 */
#include "game/net/components/NetProjectileComponent.h"

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceTransformParts.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/net/components/ComponentOwner.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/objects/NetDebugger.h"
#include "game/net/session/NetManagerBase.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "net/kit/calls/CallContext.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/protocol/RMCContext.h"

namespace zyn {

namespace {

constexpr uint8_t kModelSegmentKind = 1;

// What a replicated handle names: nothing, a replicated instance not bound yet, or its instance.
struct BoundLookup {
  // True with a null `instance` means the object is known but not bound yet, so the caller should
  // wait. False means there is nothing to wait for.
  bool replicated = false;
  Instance* instance = nullptr;
};
// Handle 0 stands for no object and is not looked up.
BoundLookup LookUp(uint32_t handle) {
  const NetInstance* twin = handle != 0 ? NetInstance::Resolve(handle) : nullptr;
  return {twin != nullptr, twin != nullptr ? twin->GetGameInstance() : nullptr};
}

}  // namespace

bool FindSegmentOrigin(Instance& instance, int16_t segment, Vector3& out) {
  Matrix matrix;
  if (!InstanceTransformPartsSlot().Get().FindSegmentMatrix(instance, kModelSegmentKind, segment, matrix)) return false;
  // The translation sits in the matrix's fourth row. `out` is written on success only.
  out = {matrix.m[3][0], matrix.m[3][1], matrix.m[3][2], 0.0f};
  return true;
}

NetProjectileComponent::NetProjectileComponent() {
  ds_ProjectileAttachmentData.m_bAttached = false;
  ds_ProjectileAttachmentData.m_AttachedToHandle = Corvane::DOHandle();
  ds_ProjectileAttachmentData.m_Segment = 0;
  ds_ProjectileData.bFired = false;
}

ProjectileComponent* NetProjectileComponent::FindProjectile() const {
  const NetInstance* owner = FindOwnerInstance(*this);
  return owner != nullptr ? FindProjectileComponent(owner->GetGameInstance()) : nullptr;
}

void NetProjectileComponent::SetOwners(const Instance& weapon, const Instance* thrower) {
  ds_ProjectileData.weaponHandle = weapon.netHandle;
  // Without a thrower the weapon's own handle stands in, so the field still names an object.
  ds_ProjectileData.throwerHandle = thrower != nullptr ? thrower->netHandle : weapon.netHandle;
  ds_ProjectileData.bFired = false;
  ds_ProjectileData.RequestUpdate();
}

void NetProjectileComponent::MarkFired() {
  // The handles are refreshed from the projectile as it is now; one whose instance is not found
  // keeps the value stored before.
  if (const ProjectileComponent* projectile = FindProjectile()) {
    if (const Instance* weapon = GetInstance(projectile->weapon)) ds_ProjectileData.weaponHandle = weapon->netHandle;
    if (const Instance* thrower = GetInstance(projectile->shooter)) ds_ProjectileData.throwerHandle = thrower->netHandle;
  }
  ds_ProjectileData.bFired = true;
  ds_ProjectileData.RequestUpdate();
}

void NetProjectileComponent::SynchronizeAttachment(Instance* attached, int16_t segment, const Vector3& position,
                                                   const Vector3& rotation) {
  const ProjectileComponent* projectile = FindProjectile();
  const Instance* thrower = projectile != nullptr ? GetInstance(projectile->shooter) : nullptr;
  // Only the thrower's master goes on, so the stations do not each announce the same hit. A
  // missing projectile or thrower also ends it here.
  if (thrower == nullptr || !thrower->IsNetMaster()) return;
  auto* call = new Corvane::RMCContext(Corvane::DOHandle(), false);
  call->AddFlags(Corvane::CallContext::kOneWay | Corvane::CallContext::kToAllStations);
  // Position and rotation are sent as given, and each receiver works out the segment offset in
  // SetAttachment. Handle 0 tells it that the projectile stuck in the world.
  RMC_SynchronizeAttachment(*call, static_cast<int32_t>(attached != nullptr ? attached->netHandle : 0), segment,
                            ToNetVector(position), ToNetVector(rotation));
  call->Release();
  SetAttachment(attached, segment, position, rotation);
}

// Stores the attachment without moving the body; ApplyAttachment does that. On an object the
// position becomes an offset from the segment's origin, on the world it stays absolute, and the
// rotation is stored unchanged in both cases.
void NetProjectileComponent::SetAttachment(Instance* attached, int16_t segment, const Vector3& position,
                                           const Vector3& rotation) {
  Corvane::_DS_NetProjectileAttachmentData& data = ds_ProjectileAttachmentData;
  data.m_bAttached = true;
  // Stays false for an instance without a net handle or without the segment; the position,
  // rotation and segment stored before then remain and no update is sent from here.
  bool set = false;
  if (attached != nullptr && attached->netHandle != 0) {
    data.m_AttachedToHandle = Corvane::DOHandle(attached->netHandle);
    Vector3 origin;
    // A segment the instance's skeleton does not have counts as no skeleton.
    if (FindSegmentOrigin(*attached, segment, origin)) {
      // With the segment at x = 10 and a hit at x = 12 the offset is 2. If the segment is at x =
      // 15 on the station applying it, the body goes to 17, still at the same place on the object.
      data.m_RelativeX = position.x - origin.x;
      data.m_RelativeY = position.y - origin.y;
      data.m_RelativeZ = position.z - origin.z;
      data.m_RotX = rotation.x;
      data.m_RotY = rotation.y;
      data.m_RotZ = rotation.z;
      data.m_Segment = segment;
      set = true;
    }
  } else if (attached == nullptr) {
    data.m_AttachedToHandle = Corvane::DOHandle();
    data.m_Segment = 0;
    data.m_RelativeX = position.x;
    data.m_RelativeY = position.y;
    data.m_RelativeZ = position.z;
    data.m_RotX = rotation.x;
    data.m_RotY = rotation.y;
    data.m_RotZ = rotation.z;
    set = true;
  }
  // Receivers of the call run this too, so the test leaves the dataset update to the settled
  // master.
  if (set && IsSettledMaster()) UpdateDataSet(&ds_ProjectileAttachmentData);
}

// Takes effect once. It is reached both from the end of a dataset update and from PreUpdate, and
// `dataApplied_` makes the later calls return at once.
void NetProjectileComponent::ApplyProjectileData() {
  if (dataApplied_ != 0) return;
  ProjectileComponent* projectile = FindProjectile();
  if (projectile == nullptr) return;
  const BoundLookup thrower = LookUp(ds_ProjectileData.throwerHandle);
  // Returning before the flag is set is what makes PreUpdate try again.
  if (thrower.replicated && thrower.instance == nullptr) return;  // a later frame
  if (thrower.instance != nullptr) projectile->shooter = thrower.instance->handle;
  const BoundLookup weapon = LookUp(ds_ProjectileData.weaponHandle);
  if (weapon.instance != nullptr) {
    projectile->weapon = weapon.instance->handle;
    WeaponComponent* launcher = FindWeaponComponent(weapon.instance);
    // An unfired projectile still belongs in its weapon, so it is loaded there; one already fired
    // must not be put back.
    if (!ds_ProjectileData.bFired && launcher != nullptr) launcher->LoadProjectile(projectile->owner);
  }
  dataApplied_ = 1;
}

void NetProjectileComponent::ApplyAttachment() {
  const Corvane::_DS_NetProjectileAttachmentData& data = ds_ProjectileAttachmentData;
  ProjectileComponent* projectile = FindProjectile();
  if (!data.m_bAttached || projectile == nullptr || projectile->owner == nullptr) {
    // With nothing attached the work counts as done. With an attachment but no projectile body the
    // flag keeps its value, so a pending attachment stays pending.
    attachmentApplied_ = data.m_bAttached ? attachmentApplied_ : 1;
    return;
  }
  Instance& body = *projectile->owner;
  const Vector3 stored = {data.m_RelativeX, data.m_RelativeY, data.m_RelativeZ, 0.0f};
  const BoundLookup target = LookUp(data.m_AttachedToHandle.GetValue());
  // A handle that resolves to no replicated instance, 0 included, takes the world branch, where
  // the stored position is absolute.
  if (target.replicated) {
    if (target.instance == nullptr) return;  // a later frame
    Vector3 origin;
    if (!FindSegmentOrigin(*target.instance, data.m_Segment, origin)) {
      // Waiting would not help when the skeleton lacks the segment, so the attachment counts as
      // handled and the body stays where it is.
      attachmentApplied_ = 1;
      return;
    }
    body.position = {origin.x + stored.x, origin.y + stored.y, origin.z + stored.z, 1.0f};
    projectile->attachedTo = target.instance->handle;
    projectile->flags |= ProjectileComponent::kAttachedToObject;
  } else {
    body.position = {stored.x, stored.y, stored.z, 1.0f};
    projectile->attachedTo = {};
    projectile->flags |= ProjectileComponent::kAttachedToWorld;
  }
  // The Euler order is not part of the dataset, so the body keeps its own.
  body.rotation = {data.m_RotX, data.m_RotY, data.m_RotZ, body.rotation.order};
  projectile->state = ProjectileState::kAttached;
  attachmentApplied_ = 1;
}

void NetProjectileComponent::OnSetUp() {
  const uint32_t self = PeekHandle().GetValue();
  // NetProjectileData::AfterOperation finds its way back to this component by this handle and does
  // nothing while it is 0.
  ds_ProjectileData.m_componentHandle = self;
  ds_ProjectileAttachmentData.m_componentHandle = self;
  NetComponent::OnSetUp();
}

void NetProjectileComponent::PreUpdate() {
  if (FindProjectile() == nullptr) return;
  // Runs before the attachment, so shooter and weapon are normally set by the time the body is
  // placed.
  ApplyProjectileData();
  if (attachmentApplied_ == 0) ApplyAttachment();
}

void NetProjectileComponent::DebugDumpDataSets() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  NetDebugger* debugger = manager != nullptr ? manager->GetNetDebugger() : nullptr;
  if (debugger == nullptr) return;
  const auto& statistics = NetProjectileData::Statistics();
  AppendNetDebugText(debugger->text, "\n    ds_ProjectileData(%d)",
                     statistics.Exists() ? static_cast<int>(statistics.GetMessages()->GetTotal()) : 0);
}

void NetProjectileComponent::RMC_SynchronizeAttachment(int32_t attachedToHandle, int16_t segment,
                                                       const NetVector3& vPosition, const NetVector3& vRotation) {
  SetAttachment(LookUp(static_cast<uint32_t>(attachedToHandle)).instance, segment, FromNetVector(vPosition),
                FromNetVector(vRotation));
  // Reset so that a new attachment is applied even after an earlier one. If ApplyAttachment has to
  // wait for the projectile or target, the 0 lets PreUpdate finish the job.
  attachmentApplied_ = 0;
  ApplyAttachment();
}

void NetProjectileData::AfterOperation(Corvane::DOOperation& operation) {
  // Other operations on the dataset bring no new values to apply.
  if (operation.GetID() != Corvane::kOpUpdateDataSet || m_componentHandle == 0) return;
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(m_componentHandle));
  // The component is looked up by handle and its class checked before the cast. If its projectile
  // is not there yet, ApplyProjectileData returns and PreUpdate picks the data up later.
  if (object != nullptr && object->IsAKindOf(NetProjectileComponent::StaticClassId()))
    static_cast<NetProjectileComponent*>(object)->ApplyProjectileData();
}

}  // namespace zyn
