/*
 * Seats a character by finding its handle in the seat's user list, then hands it the weapon with
 * the seat's loadout and adjusts its proxy and NPC flag. The refusals all come before the first
 * write, so a false return leaves seat and user untouched.
 */
#include "game/components/weapons/MountedWeaponSeats.h"

#include <algorithm>

#include "engine/instance/Instance.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponParts.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"

namespace zyn {

bool MountedWeaponSeats::Occupy(uint32_t seat, Instance& user) {
  if (seats == nullptr || seat >= count || weapon == nullptr) return false;
  MountedWeaponSeat& record = seats[seat];
  // The clamp keeps the search inside the eight-entry array when userCount is larger.
  const uint32_t listed = std::min(record.userCount, MountedWeaponSeat::kMaxUsers);
  uint32_t at = 0;
  while (at < listed && !(record.users[at] == user.handle)) ++at;
  if (at == listed) return false;
  record.occupied[at] = 1;
  weapon->TakeIntoHand(&user, record.loadout);
  if (record.proxyWord != 0) {
    if (ProxyComponent* proxy = FindProxyComponent(&user))
      proxy->SetMaskBit(record.proxyWord == MountedWeaponSeat::kProxySetsBit, MountedWeaponSeat::kProxyMaskBit);
  }
  if ((user.flags & Instance::kNpcFlag) != 0) GetWeaponParts().SetNpcSeatFlag(user, record.npcFlag != 0);
  return true;
}

}  // namespace zyn
