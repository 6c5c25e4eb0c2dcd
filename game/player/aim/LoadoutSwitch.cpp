/*
 * Swaps the selected loadout to suit what the aim falls on, and takes a timed one back when it
 * runs out. Both methods leave a hand-held entry alone. The switched flag links them: while it is
 * set the timed revert stands aside, so it does not undo an automatic switch.
 */
#include "game/player/aim/LoadoutSwitch.h"

#include "game/player/aim/AimUnits.h"
#include "game/player/aim/AimWorld.h"
#include "game/player/aim/WeaponAim.h"

namespace zyn {

void LoadoutSwitch::RevertTimedLoadout(Instance& player) {
  AimWorld& world = GetAimWorld();
  AimLoadoutEntry entry;
  if (!world.TimedLoadout(player, &entry) || entry.handHeld) return;
  if (!entry.timeLimited || switched != 0) return;
  // Selected at 12000 ms with 5 s to run, it expires at 17000 and reverts on the first call after
  // that.
  const float expiry = entry.timeSeconds * aim_units::kMsPerSecond + static_cast<float>(entry.selectedMs);
  if (static_cast<float>(world.NowMs()) > expiry) world.SelectLoadout(player, world.DefaultLoadout(player, true));
}

bool LoadoutSwitch::SwitchForAim(WeaponAim& aim) {
  if (aim.owner == nullptr) return false;
  Instance& player = *aim.owner;
  AimWorld& world = GetAimWorld();
  AimLoadoutEntry selected;
  if (!world.SelectedLoadout(player, &selected) || selected.handHeld) return false;
  const uint32_t now = world.NowMs();
  AimClass situation;
  if (!selected.special) {
    aim.Classify(&situation, -1);
    if ((situation.flags & AimClass::kSpecialSurface) == 0 || (situation.flags & AimClass::kNotFriendly) != 0) {
      return false;
    }
    const int32_t special = world.FindLoadout(player, true);
    if (special < 0) {
      // With no special loadout to take, the flag drops so the timed revert can act again.
      switched = 0;
      return false;
    }
    world.SelectLoadout(player, special);
    // Switched at 10000, this method does not switch back before 10300, so an aim flickering
    // across the surface's edge cannot swap loadouts on every call.
    holdUntilMs = now + kHoldMs;
    switched = 1;
    return true;
  }
  if (now < holdUntilMs) return false;
  aim.Classify(&situation, -1);
  if ((situation.flags & AimClass::kSpecialSurface) != 0) return false;
  int32_t normal = world.DefaultLoadout(player, selected.timeLimited);
  if (normal < 0 || !world.LoadoutMeets(player, normal, false)) normal = world.FindLoadout(player, false);
  if (normal < 0) return false;
  world.SelectLoadout(player, normal);
  switched = 0;
  return true;
}

}  // namespace zyn
