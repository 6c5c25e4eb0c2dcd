#pragma once
// The combat object's automatic loadout switching: a weapon whose aim falls on a special
// surface switches to a loadout made for it, and back once the aim leaves it (not before
// 0.3 s have passed); a time-limited loadout returns to the weapon's first default once its
// time has run out.
//
//   zyn::LoadoutSwitch loadouts;
//   loadouts.RevertTimedLoadout(player);     // each frame in the aim-target mode
//   loadouts.SwitchForAim(aim);              // then this

#include <cstdint>

namespace zyn {

class Instance;
class WeaponAim;

class LoadoutSwitch {
 public:
  /// How long a switch to a special loadout holds before switching back may be considered.
  static constexpr uint32_t kHoldMs = 300;

  /// Returns a time-limited loadout to the first default once its time has run out (not
  /// while a switch holds, nor while the hand input is held for it).
  void RevertTimedLoadout(Instance& player);
  /// Switches to a special loadout while the aim is on a special surface of no friend, and
  /// back to a normal one after the hold; true when a loadout was selected.
  bool SwitchForAim(WeaponAim& aim);

  uint32_t holdUntilMs = 0;  ///< the switch hold time (game clock)
  uint8_t switched = 0;      ///< the switch flag: a special loadout was taken for the aim
};

}  // namespace zyn
