/*
 * Turns a WeaponDataContents tree into one weapon record and the data it points at.
 * AppendWeaponData appends the fixed record, copies the plain fields, then fills in pointer and
 * count words while lists, loadouts and the shot pattern are appended behind it. PutLoadout does
 * the same for a loadout row, and PutAmmoSlot for a slot row within that. The shared rule is that
 * plain fields go in before the words that the writer owns, and that a block of rows is reserved
 * before any row is filled.
 */
#include "tools/packer/objects/combat/WeaponDataWriter.h"

#include <cstddef>
#include <cstring>

#include "tools/packer/objects/LoadedListWriter.h"

namespace packer {

namespace {

using zyn::WeaponAmmoSlot;
using zyn::WeaponData;
using zyn::WeaponLoadout;

// Fills a row that the caller has already reserved at `at`; the sound choices are appended at the
// end of the layout, outside the row.
void PutAmmoSlot(ByteLayout& out, uint32_t at, const WeaponAmmoSlotContents& slot) {
  PutFields(out, at, slot.fields);
  PutList(out, at + offsetof(WeaponAmmoSlot, soundChoices), slot.soundChoices);
  // The count field is 16 bits wide, so the size is narrowed to match; a slot can hold at most
  // 65535 sound choices.
  out.Put<uint16_t>(at + offsetof(WeaponAmmoSlot, soundChoiceCount), static_cast<uint16_t>(slot.soundChoices.size()));
}

void PutLoadout(ByteLayout& out, uint32_t at, const WeaponLoadoutContents& loadout) {
  PutFields(out, at, loadout.fields);
  // Reserves the slots as one block before any is filled. PutAmmoSlot appends sound lists, so
  // adding slots one at a time would leave the first slot's sounds between slot 0 and slot 1 and
  // break the array.
  const uint32_t slots = AppendRows(out, at + offsetof(WeaponLoadout, ammoSlots), loadout.ammoSlots.size(),
                                    sizeof(WeaponAmmoSlot));
  for (size_t i = 0; i < loadout.ammoSlots.size(); ++i)
    PutAmmoSlot(out, static_cast<uint32_t>(slots + i * sizeof(WeaponAmmoSlot)), loadout.ammoSlots[i]);
  PutCount(out, at + offsetof(WeaponLoadout, ammoSlotCount), loadout.ammoSlots.size());
  PutList(out, at + offsetof(WeaponLoadout, animSet), loadout.animSet);
  PutCount(out, at + offsetof(WeaponLoadout, animSetCount), loadout.animSet.size());
  PutList(out, at + offsetof(WeaponLoadout, modifiers), loadout.modifiers);
  PutCount(out, at + offsetof(WeaponLoadout, modifierCount), loadout.modifiers.size());
  // Clears whatever pointer value came in with loadout.fields, so a loadout without a curve ends
  // up with null here.
  out.Put<uint32_t>(at + offsetof(WeaponLoadout, valueCurve), 0);
  // The curve is a separate record with its own points list. valueCurvePoints is used only when
  // valueCurve is set; points given without it are not written.
  if (loadout.valueCurve) {
    const uint32_t curve = out.Append(sizeof(zyn::WeaponValueCurve));
    PutFields(out, curve, *loadout.valueCurve);
    PutList(out, curve + offsetof(zyn::WeaponValueCurve, points), loadout.valueCurvePoints);
    PutCount(out, curve + offsetof(zyn::WeaponValueCurve, pointCount), loadout.valueCurvePoints.size());
    out.Point(at + offsetof(WeaponLoadout, valueCurve), curve);
  }
}

}  // namespace

// Zeroes the loadout, then marks both links as absent. It is the default initialiser of
// WeaponLoadoutContents::fields, so code that replaces `fields` as a whole has to set the two
// kNoLoadout values itself.
zyn::WeaponLoadout LoadoutDefaults() {
  WeaponLoadout loadout = {};
  loadout.partnerLoadout = zyn::kNoLoadout;
  loadout.secondHandLoadout = zyn::kNoLoadout;
  return loadout;
}

uint32_t AppendWeaponData(ByteLayout& out, const WeaponDataContents& weapon) {
  const uint32_t at = out.Append(sizeof(WeaponData));
  PutFields(out, at, weapon.fields);
  // WeaponDataContents has no contents for the two threat records, so their words are nulled after
  // PutFields in case weapon.fields held something there.
  out.Put<uint32_t>(at + offsetof(WeaponData, threatParams), 0);
  out.Put<uint32_t>(at + offsetof(WeaponData, secondThreatParams), 0);
  PutCount(out, at + offsetof(WeaponData, bloomPointCount), weapon.bloomCurve.size());
  // This curve is embedded in the weapon record, so its words are reached by adding two offsets; a
  // loadout's curve is instead a record of its own behind a pointer.
  const uint32_t curve = at + offsetof(WeaponData, valueCurve);
  PutList(out, curve + offsetof(zyn::WeaponValueCurve, points), weapon.valueCurve);
  PutCount(out, curve + offsetof(zyn::WeaponValueCurve, pointCount), weapon.valueCurve.size());
  // The third entry is one WeaponRecoilCurve past the start of recoilYaw, which is the second yaw
  // curve. The order must match recoilCurves: 0 is pitch, 1 and 2 are yaw.
  constexpr size_t kRecoils[3] = {offsetof(WeaponData, recoilPitch), offsetof(WeaponData, recoilYaw),
                                  offsetof(WeaponData, recoilYaw) + sizeof(zyn::WeaponRecoilCurve)};
  for (size_t i = 0; i < 3; ++i) {
    const auto curve = static_cast<uint32_t>(at + kRecoils[i]);
    PutList(out, curve + offsetof(zyn::WeaponRecoilCurve, points), weapon.recoilCurves[i]);
    PutCount(out, curve + offsetof(zyn::WeaponRecoilCurve, pointCount), weapon.recoilCurves[i].size());
  }
  if (weapon.shotPattern) {
    PutShotPattern(out, at + offsetof(WeaponData, shotPattern), *weapon.shotPattern);
  } else {
    out.Put<uint32_t>(at + offsetof(WeaponData, shotPattern), 0);
  }
  PutList(out, at + offsetof(WeaponData, bloomPoints), weapon.bloomCurve);
  PutCount(out, at + offsetof(WeaponData, loadoutCount), weapon.loadouts.size());
  // Reserved as one block for the same reason as the ammo slots: PutLoadout appends slots, lists
  // and curves while the rows are being filled.
  const uint32_t loadouts =
      AppendRows(out, at + offsetof(WeaponData, loadouts), weapon.loadouts.size(), sizeof(WeaponLoadout));
  for (size_t i = 0; i < weapon.loadouts.size(); ++i)
    PutLoadout(out, static_cast<uint32_t>(loadouts + i * sizeof(WeaponLoadout)), weapon.loadouts[i]);
  PutList(out, at + offsetof(WeaponData, ammoTypes), weapon.ammoTypes);
  PutCount(out, at + offsetof(WeaponData, traitModifierCount), weapon.traitModifiers.size());
  const uint32_t lists = AppendRows(out, at + offsetof(WeaponData, traitModifiers), weapon.traitModifiers.size(),
                                    sizeof(zyn::TraitModifierList));
  // Row i starts at lists + i * sizeof(TraitModifierList); its modifiers are appended after the
  // whole block of rows, so the rows stay adjacent.
  for (size_t i = 0; i < weapon.traitModifiers.size(); ++i) {
    const auto list = static_cast<uint32_t>(lists + i * sizeof(zyn::TraitModifierList));
    out.Put<uint16_t>(list + offsetof(zyn::TraitModifierList, trait), weapon.traitModifiers[i].trait);
    PutList(out, list + offsetof(zyn::TraitModifierList, modifiers), weapon.traitModifiers[i].modifiers);
    PutCount(out, list + offsetof(zyn::TraitModifierList, modifierCount), weapon.traitModifiers[i].modifiers.size());
  }
  return at;
}

}  // namespace packer
