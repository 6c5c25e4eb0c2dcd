#pragma once
// Lays out the shot records of game/components/weapons/ShotData.h: an ammunition object's shot
// record (plain fields only) and a weapon's shot pattern with its damage curve. The pattern's
// pointer and count words are the writer's.
//
//   packer::ShotPatternContents shotgun;
//   shotgun.fields.projectilesPerShot = 8;
//   shotgun.damageCurve = {{0.0f, 1.0f}, {1.0f, 0.25f}};
//   uint32_t at = packer::AppendShotPattern(layout, shotgun);

#include <cstdint>
#include <vector>

#include "game/components/weapons/ShotData.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct ShotPatternContents {
  zyn::WeaponShotPattern fields = {};
  std::vector<zyn::CurvePoint> damageCurve;
};

/// Appends the shot record; returns its offset.
uint32_t AppendAmmunitionData(ByteLayout& out, const zyn::AmmunitionData& ammo);
/// Appends the pattern and its damage curve; returns the pattern's offset.
uint32_t AppendShotPattern(ByteLayout& out, const ShotPatternContents& pattern);
/// Appends the pattern and points the word at `pointer` at it.
void PutShotPattern(ByteLayout& out, uint32_t pointer, const ShotPatternContents& pattern);

}  // namespace packer
