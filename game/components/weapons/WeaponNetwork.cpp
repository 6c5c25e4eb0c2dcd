// The weapon's replicated object: created and published by the host, and the ammunition key
// that arrives through it.
#include "engine/instance/Instance.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/components/neighbours/NetWeaponNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/weapons/WeaponComponent.h"

namespace zyn {

namespace weapon_network {

/// The serial part of a replicated-object id; an id without one was not published.
constexpr uint32_t kNetSerialMask = 0x3FFFFF;

}  // namespace weapon_network

void WeaponComponent::CreateNetObject() {
  if (!GetNetworkNeighbour().IsHost() || instance == nullptr) return;
  NetWeaponNeighbour& net = GetNetWeaponNeighbour();
  const uint32_t id = net.CreateNetWeapon(instance->netHandle, selectedLoadout, ammoKey);
  if ((id & weapon_network::kNetSerialMask) == 0) {
    net.SignalErrorCode(kNetErrorEmptyId);
    netHandle = 0;
    return;
  }
  netHandle = id;
}

void WeaponComponent::ApplyNetAmmoKey(int32_t key) {
  if (Instance* current = GetHolder(); current != nullptr && current->IsNetMaster()) return;
  if (data == nullptr || data->loadoutCount == 0) return;
  previousAmmoObject = ammoObject;
  const WeaponAmmoSlot* slot = nullptr;
  if (FindAmmoSlot(key, &slot, false)) {
    ammoObject = slot->ammoObjectId;
    currentSlot = slot;
    ammoKey = key;
    slotShared = slot->shared;
  }
  if (shownAmmo.IsSet()) RequestShownAmmoRefresh();
}

}  // namespace zyn
