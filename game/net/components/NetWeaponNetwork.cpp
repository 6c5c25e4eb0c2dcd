/*
 * Lets weapon code reach its replicated twin by plain integer handle. Creation returns the handle
 * that the weapon keeps, and the other calls resolve it afresh each time and forward to the
 * NetWeaponComponent. A handle that no longer names a weapon twin makes the sends do nothing and
 * IsMaster answer false, so callers need not check first.
 */
#include "game/net/components/NetWeaponNetwork.h"

#include "engine/instance/Instance.h"
#include "game/net/components/NetComponent.h"
#include "game/net/components/NetWeaponComponent.h"
#include "game/net/instances/NetInstance.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"

namespace zyn {

NetWeaponComponent* NetWeaponNetwork::Resolve(uint32_t handle) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  if (object == nullptr || !object->IsAKindOf(NetWeaponComponent::StaticClassId())) return nullptr;
  return static_cast<NetWeaponComponent*>(object);
}

// Returns 0 when no twin could be made or published. The owner handle and ammunition are set
// before Publish, so that the twin is complete when other stations first learn of it.
uint32_t NetWeaponNetwork::CreateNetWeapon(uint32_t instanceNetHandle, int32_t loadout, int32_t ammoKey) {
  NetWeaponComponent* twin = NetWeaponComponent::Create(kWaitForTwinObjectId);
  if (twin == nullptr) return 0;
  twin->m_ComponentOwner.m_Handle = Corvane::DOHandle(instanceNetHandle);
  twin->PublishAmmo(loadout, ammoKey);
  const uint32_t handle = twin->GetHandle().GetValue();
  if (twin->Publish(0)) return handle;
  twin->DeleteMain();  // never seen by another station
  return 0;
}

bool NetWeaponNetwork::IsMaster(uint32_t handle) {
  const NetWeaponComponent* twin = Resolve(handle);
  return twin != nullptr && twin->IsSettledMaster();
}

void NetWeaponNetwork::SetHeatLevel(uint32_t handle, float heat) {
  if (NetWeaponComponent* twin = Resolve(handle)) twin->SetHeatLevel(heat);
}

void NetWeaponNetwork::SendSelectLoadout(uint32_t handle, int32_t loadout) {
  if (NetWeaponComponent* twin = Resolve(handle)) twin->SelectLoadout(loadout);
}

void NetWeaponNetwork::SetAmmoType(uint32_t handle, int32_t ammoKey) {
  if (NetWeaponComponent* twin = Resolve(handle)) twin->SetAmmoType(ammoKey);
}

// The qualified name matters: unqualified, the call would find this member function and recurse.
void NetWeaponNetwork::SignalErrorCode(uint32_t code) { Corvane::SignalErrorCode(code); }

void NetWeaponNetwork::FireAtPoint(uint32_t handle, const Vector3& aim) {
  if (NetWeaponComponent* twin = Resolve(handle)) twin->SendFire(ToNetVector(aim));
}

void NetWeaponNetwork::FireAtTarget(uint32_t handle, const Vector3& from, uint32_t targetNetHandle, uint32_t seed,
                                    float speed) {
  NetWeaponComponent* twin = Resolve(handle);
  if (twin == nullptr) return;
  const NetInstance* target = NetInstance::Resolve(targetNetHandle);
  const Instance* body = target != nullptr ? target->GetGameInstance() : nullptr;
  // Without a bound target the shot's own start stands in for the target point. The target handle
  // is sent regardless, because each receiver resolves it for itself and drops the shot if it
  // cannot.
  twin->SendNpcFire(ToNetVector(from), ToNetVector(body != nullptr ? body->position : from), targetNetHandle,
                    static_cast<int32_t>(seed), speed);
}

void NetWeaponNetwork::FireWithHits(uint32_t handle, const NetFireRecord& record) {
  if (NetWeaponComponent* twin = Resolve(handle)) twin->SendFireWithHits(record);
}

}  // namespace zyn
