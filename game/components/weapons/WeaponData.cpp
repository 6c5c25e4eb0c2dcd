/*
 * Validates a loaded weapon record against the section that holds it, before the record is put to
 * use. The walk goes from the outside in: a list's pointer and count are checked first, and its
 * elements are read only after that. The first check that fails ends the walk and leaves its
 * reason in why. The entry point is registered as a definition hook under the weapon data's name.
 */
#include "game/components/weapons/WeaponData.h"

#include <initializer_list>

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {

namespace {

// A loadout index named by another loadout: none, or one of the record's.
bool LoadoutIndexFits(int32_t index, uint32_t count) {
  // With a count of 3, the indices 0 to 2 and kNoLoadout pass and 3 is refused. The sign is tested
  // before the cast, so the unsigned comparison sees only non-negative values.
  return index == kNoLoadout || (index >= 0 && static_cast<uint32_t>(index) < count);
}

bool AmmoSlotFits(const WeaponAmmoSlot& slot, const void* section, size_t size, const char** why) {
  if (!LoadedListFits(slot.soundChoices.Get(), slot.soundChoiceCount, section, size))
    return RefuseLoaded(why, "weapon data: an item link's sound choices lie outside the section");
  return true;
}

bool ValueCurveFits(const WeaponValueCurve& curve, const void* section, size_t size) {
  // The cap on points applies even when a longer list would lie inside the section.
  return curve.pointCount <= kMaxShotCurvePoints && LoadedListFits(curve.points.Get(), curve.pointCount, section, size);
}

// Needs the whole record as well as the loadout, because partner indices are measured against the
// record's loadout count and the ammunition type is an entry in the record's table. The caller
// must already have checked that the loadout itself lies in the section.
bool LoadoutFits(const WeaponData& data, const WeaponLoadout& loadout, const void* section, size_t size,
                 const char** why) {
  if (!LoadedListFits(loadout.ammoSlots.Get(), loadout.ammoSlotCount, section, size))
    return RefuseLoaded(why, "weapon data: a loadout's item links lie outside the section");
  // Reads the slots themselves, so it has to follow the list check above. AmmoSlotFits has filled
  // in why by the time it fails.
  for (uint32_t i = 0; i < loadout.ammoSlotCount; ++i)
    if (!AmmoSlotFits(loadout.ammoSlots[i], section, size, why)) return false;
  if (!LoadedListFits(loadout.animSet.Get(), loadout.animSetCount, section, size))
    return RefuseLoaded(why, "weapon data: a loadout's animation set lies outside the section");
  if (!LoadedListFits(loadout.modifiers.Get(), loadout.modifierCount, section, size))
    return RefuseLoaded(why, "weapon data: a loadout's modifiers lie outside the section");
  if (loadout.hand < 0 || loadout.hand >= kWeaponHands) return RefuseLoaded(why, "weapon data: a loadout's hand is not 0 or 1");
  // The curve is optional, and a null pointer passes. Otherwise the curve's own struct is checked
  // first, since ValueCurveFits reads its count and pointer; the short-circuit keeps that read
  // from happening on a struct outside the section.
  if (const WeaponValueCurve* curve = loadout.valueCurve.Get()) {
    if (!ElementsInsideSection(curve, 1, section, size) || !ValueCurveFits(*curve, section, size))
      return RefuseLoaded(why, "weapon data: a loadout's value curve lies outside the section");
  }
  if (!LoadoutIndexFits(loadout.partnerLoadout, data.loadoutCount) ||
      !LoadoutIndexFits(loadout.secondHandLoadout, data.loadoutCount))
    return RefuseLoaded(why, "weapon data: a loadout names a partner or second-hand loadout past the count");
  if (data.ammoTypes != nullptr) {
    // The default index stands for entry 0. The table is not compared with a count here; just the
    // entry this loadout picks is checked, so an index of 2 tests the third element alone.
    const uint32_t type = loadout.ammoTypeIndex == kDefaultAmmoTypeIndex ? 0 : loadout.ammoTypeIndex;
    if (!ElementsInsideSection(data.ammoTypes.Get() + type, 1, section, size))
      return RefuseLoaded(why, "weapon data: a loadout's ammunition type lies outside the section");
  }
  return true;
}


}  // namespace

bool WeaponDataFits(const WeaponData* data, const void* section, size_t size, const char** why) {
  // Must come first, as everything below reads fields of the record.
  if (data == nullptr || !ElementsInsideSection(data, 1, section, size))
    return RefuseLoaded(why, "weapon data: the record lies outside the section");
  if (!LoadedListFits(data->bloomPoints.Get(), data->bloomPointCount, section, size))
    return RefuseLoaded(why, "weapon data: the bloom curve lies outside the section");
  // Both records are untyped pointers here, so there is no element size to check them by and they
  // go through the word test instead.
  for (const Ptr32<const void> threat : {data->threatParams, data->secondThreatParams})
    if (!LoadedWordFits(threat.Get(), section, size))
      return RefuseLoaded(why, "weapon data: a threat record lies outside the section");
  // The pattern's check receives why and reports its own reason, so the result is just passed on.
  if (!ShotPatternFits(data->shotPattern.Get(), section, size, why)) return false;
  if (!ValueCurveFits(data->valueCurve, section, size))
    return RefuseLoaded(why, "weapon data: the value curve lies outside the section");
  // One pitch curve and two yaw curves share the same point limit and list check.
  for (const WeaponRecoilCurve* curve : {&data->recoilPitch, &data->recoilYaw[0], &data->recoilYaw[1]})
    if (curve->pointCount > kMaxShotCurvePoints || !LoadedListFits(curve->points.Get(), curve->pointCount, section, size))
      return RefuseLoaded(why, "weapon data: a recoil curve lies outside the section");
  // Limits the count before the list check and the loop below use it.
  if (data->loadoutCount > kMaxWeaponLoadouts) return RefuseLoaded(why, "weapon data: too many loadouts");
  if (!LoadedListFits(data->loadouts.Get(), data->loadoutCount, section, size))
    return RefuseLoaded(why, "weapon data: the loadouts lie outside the section");
  for (uint32_t i = 0; i < data->loadoutCount; ++i)
    if (!LoadoutFits(*data, data->loadouts[i], section, size, why)) return false;
  if (!LoadedListFits(data->traitModifiers.Get(), data->traitModifierCount, section, size))
    return RefuseLoaded(why, "weapon data: the trait modifier lists lie outside the section");
  // Two levels of lists: the outer one was checked just above, which is what allows each entry's
  // inner pointer and count to be read here.
  for (uint32_t i = 0; i < data->traitModifierCount; ++i) {
    const TraitModifierList& list = data->traitModifiers[i];
    if (!LoadedListFits(list.modifiers.Get(), list.modifierCount, section, size))
      return RefuseLoaded(why, "weapon data: a trait modifier list's modifiers lie outside the section");
  }
  return true;
}

void InstallWeaponDataHooks() {
  // Adapts the typed check to the untyped hook signature. The lambda captures nothing, which lets
  // it convert to a plain function pointer.
  constexpr ComponentDefinitionHooks::FitsFn kFits = [](const void* definition, const void* section, uint32_t size,
                                                       const char** why) {
    return WeaponDataFits(static_cast<const WeaponData*>(definition), section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kWeaponDataName), kFits});
  InstallAmmunitionDataHooks();
}

}  // namespace zyn
