/*
 * Checks ammunition records and shot patterns against the loaded section that holds them, and
 * looks up an object's ammunition record. Both checks confirm that the record lies inside the
 * section before they read its fields, and stop at the first failure. The ammunition check is
 * registered under the same name that AmmunitionDataOf searches for.
 */
#include "game/components/weapons/ShotData.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {

bool AmmunitionDataFits(const void* definition, const void* section, size_t size, const char** why) {
  const auto* ammo = static_cast<const AmmunitionData*>(definition);
  if (ammo == nullptr || !ElementsInsideSection(ammo, 1, section, size))
    return RefuseLoaded(why, "ammunition data: the record lies outside the section");
  if (ammo->shotKind != kShotHitscan && ammo->shotKind != kShotProjectile && ammo->shotKind != kShotPellets)
    return RefuseLoaded(why, "ammunition data: unknown shot kind");
  // The limit itself passes: 128 segments are accepted, 129 refused.
  if (ammo->previewSegments > kMaxAmmoPreviewSegments)
    return RefuseLoaded(why, "ammunition data: too many preview segments");
  return true;
}

bool ShotPatternFits(const WeaponShotPattern* pattern, const void* section, size_t size, const char** why) {
  // A missing pattern counts as fitting, so true does not mean the pointer can be followed.
  if (pattern == nullptr) return true;
  if (!ElementsInsideSection(pattern, 1, section, size))
    return RefuseLoaded(why, "shot pattern: the record lies outside the section");
  if (pattern->projectilesPerShot > kMaxShotProjectiles)
    return RefuseLoaded(why, "shot pattern: too many projectiles a shot");
  // The count is bounded before it is used to measure the curve's extent in the section.
  if (pattern->damageCurvePoints > kMaxShotCurvePoints)
    return RefuseLoaded(why, "shot pattern: the damage curve has too many points");
  if (!LoadedListFits(pattern->damageCurve.Get(), pattern->damageCurvePoints, section, size))
    return RefuseLoaded(why, "shot pattern: the damage curve lies outside the section");
  return true;
}

const AmmunitionData* AmmunitionDataOf(const ObjectData* object) {
  if (object == nullptr || object->componentEntries == nullptr) return nullptr;
  // The lookup does not run AmmunitionDataFits itself; the cast relies on the entry under this
  // name holding an AmmunitionData record.
  return static_cast<const AmmunitionData*>(
      FindEntryByNameHash(object->componentEntries, object->componentEntryCount, kAmmunitionDataName));
}

void InstallAmmunitionDataHooks() {
  // Adapts the hook's 32-bit section size to the size_t that AmmunitionDataFits takes.
  constexpr ComponentDefinitionHooks::FitsFn kFits = [](const void* definition, const void* section, uint32_t size,
                                                       const char** why) {
    return AmmunitionDataFits(definition, section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kAmmunitionDataName), kFits});
}

}  // namespace zyn
