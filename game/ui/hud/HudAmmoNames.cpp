/*
 * Turns an ammunition key into its HUD name by exact, case-sensitive comparison. Fixed names are
 * tried first, then the three keys whose name can depend on held items. Those items count only
 * online; offline the generic name is used. The result is never null: a null or unknown key gives
 * an empty string.
 */
#include "game/ui/hud/HudAmmoNames.h"

#include <cstring>

namespace zyn {
namespace {

struct AmmoName {
  const char* key;
  const char* name;
};

constexpr AmmoName kPlainNames[] = {
    {"MachinegunShell", "mg"}, {"ShotgunShell", "sg"},     {"HandgunBullet", "hg"},
    {"ArrowNormal", "arrow"},  {"ArrowFire", "arrow"},     {"Salvage", "salvage"},
    {"ExplosivesTNT", "dynamite"}, {"BrokenBow", "bow"},   {"BrokenShotgun", "shotgun"},
    {"BrokenMachinegun", "machinegun"}, {"BrokenPistol", "handgun"},
};

/// The online grenade names by the held throwable's kind, from kind 16.
constexpr int32_t kFirstGrenadeKind = 16;
// Order matters: the position is the kind minus 16, so kind 18 picks entry 2, "grenade_smoke".
constexpr const char* kGrenadeNames[] = {"grenade_frag", "grenade_flash", "grenade_smoke", "grenade_fire"};
constexpr int32_t kFakeAmmoKind = 20;
constexpr int32_t kLandmineKind = 21;

bool Is(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

}  // namespace

const char* GetHudAmmoName(const char* ammoKey, bool online, const HudAmmoHeldItems& held) {
  if (ammoKey == nullptr) return "";
  for (const AmmoName& entry : kPlainNames)
    if (Is(ammoKey, entry.key)) return entry.name;
  if (Is(ammoKey, "ShotgunShellSecondary")) return online && held.throwableFiresFlares ? "flare" : "sg";
  if (Is(ammoKey, "Grenade")) {
    const int32_t index = held.throwableKind - kFirstGrenadeKind;
    // With nothing held, kind -1 gives index -17, which fails the lower bound and falls through to
    // the generic name.
    if (online && index >= 0 && index < static_cast<int32_t>(sizeof kGrenadeNames / sizeof kGrenadeNames[0]))
      return kGrenadeNames[index];
    return "grenade";
  }
  if (Is(ammoKey, "Explosives")) {
    if (online && held.explosiveKind == kFakeAmmoKind) return "fake_ammo";
    if (online && held.explosiveKind == kLandmineKind) return "landmine";
    return "explosives";
  }
  return "";
}

}  // namespace zyn
