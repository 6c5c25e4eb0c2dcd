#pragma once
// Lays out an object's weapon record (game/components/weapons/WeaponData.h) in a record: the
// record, its bloom curve, loadouts with their item links, animation sets and modifiers, the
// ammunition types and the trait modifier lists. The plain fields are given in the record
// itself; its pointer and count words are the writer's.
//
//   packer::WeaponDataContents bow;
//   bow.fields.magazineCapacity = 1;
//   packer::WeaponLoadoutContents arrows;
//   arrows.fields.usable = 1;
//   bow.loadouts.push_back(arrows);
//   uint32_t at = packer::AppendWeaponData(layout, bow);

#include <cstdint>
#include <optional>
#include <vector>

#include "game/components/weapons/WeaponData.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/combat/ShotDataWriter.h"

namespace packer {

struct WeaponAmmoSlotContents {
  zyn::WeaponAmmoSlot fields = {};
  std::vector<zyn::AmmoSoundChoice> soundChoices;  // their condition data words stay null
};

/// A loadout of zeros (hand 0) but for no partner and no second-hand loadout.
zyn::WeaponLoadout LoadoutDefaults();

struct WeaponLoadoutContents {
  zyn::WeaponLoadout fields = LoadoutDefaults();
  std::vector<WeaponAmmoSlotContents> ammoSlots;
  std::vector<zyn::AnimSetPair> animSet;
  std::vector<zyn::WeaponModifier> modifiers;
  std::optional<zyn::WeaponValueCurve> valueCurve;  ///< its points and count are the writer's
  std::vector<zyn::CurvePoint> valueCurvePoints;
};

struct TraitModifierContents {
  uint16_t trait = 0;
  std::vector<zyn::WeaponModifier> modifiers;
};

struct WeaponDataContents {
  zyn::WeaponData fields = {};  // its threat words stay null
  std::vector<zyn::BloomPoint> bloomCurve;
  std::vector<WeaponLoadoutContents> loadouts;
  std::vector<zyn::WeaponAmmoType> ammoTypes;
  std::vector<TraitModifierContents> traitModifiers;
  std::optional<ShotPatternContents> shotPattern;  ///< none: the word stays null
  std::vector<zyn::CurvePoint> valueCurve;          ///< the value curve's points
  std::vector<zyn::CurvePoint> recoilCurves[3];     ///< the points of the pitch and the two yaw curves
};

/// Appends the record and what it points at; returns the record's offset.
uint32_t AppendWeaponData(ByteLayout& out, const WeaponDataContents& weapon);

}  // namespace packer
