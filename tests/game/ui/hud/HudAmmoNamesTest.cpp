/*
 * Checks which HUD name an ammunition key gives, using a table of key, online flag and held items.
 * Offline the key alone decides, while online some keys take a more exact name from the throwable
 * or explosive in hand.
 */
#include <gtest/gtest.h>

#include "game/ui/hud/HudAmmoNames.h"

namespace {

using zyn::GetHudAmmoName;
using zyn::HudAmmoHeldItems;

TEST(HudAmmoNamesTest, KeysNameTheirAmmunitionOfflineAndByTheHeldItemOnline) {
  // With nothing held, the online lookup falls back to the general name, such as "grenade".
  HudAmmoHeldItems none;
  HudAmmoHeldItems flares;
  flares.throwableFiresFlares = true;
  struct Case {
    const char* key;
    bool online;
    HudAmmoHeldItems held;
    const char* name;
  };
  auto throwable = [](int32_t kind) {
    HudAmmoHeldItems held;
    held.throwableKind = kind;
    return held;
  };
  auto explosive = [](int32_t kind) {
    HudAmmoHeldItems held;
    held.explosiveKind = kind;
    return held;
  };
  // Throwable kinds 16 to 19 have names of their own, and 15 and 20 test both sides of that range.
  // Kind 20 is "fake_ammo" only as an explosive, so the two held kinds must not be mixed up. Keys
  // without a name give an empty string.
  const Case cases[] = {
      {"MachinegunShell", false, none, "mg"},         {"ShotgunShell", true, flares, "sg"},
      {"ShotgunShellSecondary", false, flares, "sg"}, {"ShotgunShellSecondary", true, none, "sg"},
      {"ShotgunShellSecondary", true, flares, "flare"}, {"HandgunBullet", false, none, "hg"},
      {"ArrowNormal", false, none, "arrow"},          {"ArrowFire", true, none, "arrow"},
      {"Grenade", false, throwable(17), "grenade"},   {"Grenade", true, throwable(16), "grenade_frag"},
      {"Grenade", true, throwable(17), "grenade_flash"}, {"Grenade", true, throwable(18), "grenade_smoke"},
      {"Grenade", true, throwable(19), "grenade_fire"}, {"Grenade", true, throwable(20), "grenade"},
      {"Grenade", true, throwable(15), "grenade"},    {"Grenade", true, none, "grenade"},
      {"Salvage", false, none, "salvage"},            {"Explosives", false, explosive(20), "explosives"},
      {"Explosives", true, explosive(20), "fake_ammo"}, {"Explosives", true, explosive(21), "landmine"},
      {"Explosives", true, explosive(22), "explosives"}, {"ExplosivesTNT", false, none, "dynamite"},
      {"BrokenBow", false, none, "bow"},              {"BrokenShotgun", false, none, "shotgun"},
      {"BrokenMachinegun", false, none, "machinegun"}, {"BrokenPistol", false, none, "handgun"},
      {"ArrowRope", false, none, ""},                 {"", false, none, ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(GetHudAmmoName(c.key, c.online, c.held), c.name) << c.key << (c.online ? " online" : " offline");
  // A null key also gives an empty string and not null, so the result can be used as text either
  // way.
  EXPECT_STREQ(GetHudAmmoName(nullptr, false, none), "");
}

}  // namespace
