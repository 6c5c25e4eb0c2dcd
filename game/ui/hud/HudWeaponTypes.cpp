/*
 * Maps an inventory item kind to two names through one constant table: a hashed "WeaponType" key
 * and the reticle type of the fire prompt. A kind outside the table gives kNoHudWeaponType or
 * null.
 */
#include "game/ui/hud/HudWeaponTypes.h"

#include "engine/core/hash/NameHash.h"

namespace zyn {

namespace {

struct HudWeaponKind {
  int32_t itemKind;
  const char* type;    ///< of the "WeaponType" names
  const char* prompt;  ///< the reticle type, null: none
};

// The two names can differ: kind 2 is "Pistol" as a weapon type but "handgun" as a prompt. Kind 0
// is a real row, so 0 cannot stand for an empty hand.
constexpr HudWeaponKind kHudWeaponKinds[] = {
    {14, "Bow", "bow"},          {0, "Shotgun", "shotgun"},          {1, "Machinegun", "machinegun"},
    {2, "Pistol", "handgun"},    {20, "Explosives", nullptr},        {16, "GrenadeLauncher", nullptr},
    {21, "MultiplayerPower", nullptr},
};

const HudWeaponKind* FindKind(int32_t itemKind) {
  for (const HudWeaponKind& kind : kHudWeaponKinds)
    if (kind.itemKind == itemKind) return &kind;
  return nullptr;
}

}  // namespace

uint32_t HudWeaponTypeOfItemKind(int32_t itemKind) {
  const HudWeaponKind* kind = FindKind(itemKind);
  return kind != nullptr ? NameHash("WeaponType", kind->type).Value() : kNoHudWeaponType;
}

uint32_t HudTurretWeaponType() { return NameHash("WeaponType", "Turret").Value(); }

uint32_t HudExplosivesWeaponType() { return NameHash("WeaponType", "Explosives").Value(); }

const char* HudFirePromptOfItemKind(int32_t itemKind) {
  const HudWeaponKind* kind = FindKind(itemKind);
  return kind != nullptr ? kind->prompt : nullptr;
}

}  // namespace zyn
