#pragma once
// The seats of a mounted weapon (a gun on a breakable composite): each seat lists the
// characters allowed to use it; occupying a seat puts the weapon in the user's hands with the
// seat's loadout.
//
//   zyn::MountedWeaponSeats seats{&turret, records, 2};
//   if (seats.Occupy(0, *gunner)) ...   // false: no such seat, or the gunner is not listed

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "game/components/weapons/WeaponData.h"

namespace zyn {

class Instance;
class WeaponComponent;

/// One seat: its listed users and which of them sit, the loadout it uses, what it does to the
/// user's proxy and to an NPC user's flags.
struct MountedWeaponSeat {
  static constexpr uint32_t kMaxUsers = 8;
  /// Proxy words: 0 leaves the user's proxy alone; this one sets mask bit 9, others clear it.
  static constexpr uint32_t kProxySetsBit = 2;
  static constexpr uint32_t kProxyMaskBit = 9;

  InstanceHandle users[kMaxUsers] = {};
  uint8_t occupied[kMaxUsers] = {};
  uint32_t userCount = 0;
  int32_t loadout = kNoLoadout;
  uint32_t proxyWord = 0;
  uint8_t npcFlag = 0;  ///< copied into bit 4 of an NPC user's flags word
};

class MountedWeaponSeats {
 public:
  /// Seats the user: false (nothing changes) for a seat out of range or a user it does not list.
  bool Occupy(uint32_t seat, Instance& user);

  WeaponComponent* weapon = nullptr;
  MountedWeaponSeat* seats = nullptr;
  uint32_t count = 0;
};

}  // namespace zyn
