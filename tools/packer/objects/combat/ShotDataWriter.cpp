/*
 * Appends shot records to a ByteLayout, working in offsets rather than addresses: a pattern's
 * fixed-size record goes in first, and its curve follows and is linked back to a word inside that
 * record.
 */
#include "tools/packer/objects/combat/ShotDataWriter.h"

#include <cstddef>

#include "tools/packer/objects/LoadedListWriter.h"

namespace packer {

uint32_t AppendAmmunitionData(ByteLayout& out, const zyn::AmmunitionData& ammo) {
  const uint32_t at = out.Append(sizeof(zyn::AmmunitionData));
  PutFields(out, at, ammo);
  return at;
}

uint32_t AppendShotPattern(ByteLayout& out, const ShotPatternContents& pattern) {
  const uint32_t at = out.Append(sizeof(zyn::WeaponShotPattern));
  PutFields(out, at, pattern.fields);
  // Comes after PutFields, so the caller's own values for the curve's pointer and count words do
  // not overwrite the ones set here.
  PutList(out, at + offsetof(zyn::WeaponShotPattern, damageCurve), pattern.damageCurve);
  PutCount(out, at + offsetof(zyn::WeaponShotPattern, damageCurvePoints), pattern.damageCurve.size());
  return at;
}

void PutShotPattern(ByteLayout& out, uint32_t pointer, const ShotPatternContents& pattern) {
  // The pattern is appended before Point runs, because its offset is an argument; `pointer` must
  // be the offset of a word already laid out.
  out.Point(pointer, AppendShotPattern(out, pattern));
}

}  // namespace packer
