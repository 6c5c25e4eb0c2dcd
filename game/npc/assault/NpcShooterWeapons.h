#pragma once
// What the taking-fire test reads of a player's current weapon: its counts, when it last fired
// and the reaction values of its weapon data, and whether the player's state lets the weapon
// count at all. The weapon data does not lay these values out yet, so the least answer knows of
// no weapon: a player's shots then never count as aimed at an NPC.
//
//   PlayerWeaponReading weapon;
//   if (GetNpcShooterWeapons().ReadPlayerWeapon(player, &weapon) && weapon.stateCounts) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

struct PlayerWeaponReading {
  bool stateCounts = false;      ///< the player's state lets the weapon test run
  int32_t loadedCount = 0;       ///< shots loaded
  int32_t secondCount = 0;       ///< the weapon data's first count plus the weapon's own
  uint32_t lastShotTime = 0;     ///< game milliseconds; 0: never fired
  float reactionDistance = 0.0f;
  float reactionDegrees = 0.0f;
  float shotMemorySeconds = 0.0f;  ///< below 0: a shot is always remembered
};

class NpcShooterWeapons {
 public:
  virtual ~NpcShooterWeapons() = default;
  /// Fills `out` from the player's current weapon; false when she has none.
  virtual bool ReadPlayerWeapon(const zyn::Instance& player, PlayerWeaponReading* out) = 0;
};

class LeastNpcShooterWeapons final : public NpcShooterWeapons {
 public:
  bool ReadPlayerWeapon(const zyn::Instance&, PlayerWeaponReading*) override { return false; }
};

zyn::ServiceSlot<NpcShooterWeapons>& NpcShooterWeaponsSlot();
inline NpcShooterWeapons& GetNpcShooterWeapons() { return NpcShooterWeaponsSlot().Get(); }
