// Fuzzed shot records followed by shots on a small range. The first byte picks the record:
// even, an ammunition object's shot record (the rest of the input is its section, the record
// at its start); odd, a weapon's shot pattern (the rest is the pattern's part of a section the
// range's bow record closes, a word with its top bit set an address in the section). A record
// its load check accepts serves a bow that fires at the middle target and at a point the last
// bytes give, hitscan, pellet or projectile as the record says.

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/LowBlock.h"
#include "fuzz/components/WeaponFireFuzzWorld.h"

namespace {

constexpr size_t kMaxSection = 1 << 14;
constexpr uint32_t kAddressMark = 0x80000000u;

/// An ammunition record of the kind the weapon-pattern inputs fire with.
const zyn::AmmunitionData* PelletRecord(fuzz::LowBlock& block) {
  auto* ammo = reinterpret_cast<zyn::AmmunitionData*>(block.get());
  *ammo = {};
  ammo->shotKind = zyn::kShotPellets;
  ammo->damage = 50.0f;
  ammo->damageType = 1;
  ammo->range = 40.0f;
  return ammo;
}

float TailFloat(const uint8_t* data, size_t size) {
  float value = 0.0f;
  if (size >= sizeof value) std::memcpy(&value, data + size - sizeof value, sizeof value);
  return value;
}

void FireAmmoRecord(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::AmmunitionData) || size > kMaxSection) return;
  const fuzz::LowBlock section(data, size);
  const char* why = nullptr;
  if (!zyn::AmmunitionDataFits(section.get(), section.get(), size, &why)) return;
  fuzz::Range range;
  const fuzz::AmmoEntry entry(reinterpret_cast<const zyn::AmmunitionData*>(section.get()));
  range.parts.ammo.componentEntries = entry.get();
  range.parts.ammo.componentEntryCount = 1;
  packer::ByteLayout layout;
  packer::AppendWeaponData(layout, fuzz::RangeBow());
  const ::test::LowPlacedLayout bow(layout);
  if (zyn::WeaponComponent* weapon = range.Arm(bow.As<zyn::WeaponData>(0), 50))
    range.Shoot(*weapon, TailFloat(data, size), TailFloat(data, size - 4));
}

void FirePattern(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::WeaponShotPattern) || size > kMaxSection) return;
  // The section: the fuzzed pattern part (its size rounded down to words), then the bow.
  const size_t patternPart = size & ~size_t{3};
  packer::ByteLayout layout;
  layout.Append(patternPart);
  std::memcpy(layout.bytes.data(), data, patternPart);
  const uint32_t bowAt = packer::AppendWeaponData(layout, fuzz::RangeBow());
  layout.Point(bowAt + offsetof(zyn::WeaponData, shotPattern), 0);
  const ::test::LowPlacedLayout placed(layout);
  // Marked words of the pattern part become addresses in (or a little past) the section.
  auto* bytes = placed.As<uint8_t>(0);
  const auto base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes));
  const auto reach = static_cast<uint32_t>(placed.size() + 64);
  for (size_t at = 0; at + 4 <= patternPart; at += 4) {
    uint32_t word;
    std::memcpy(&word, bytes + at, sizeof word);
    if ((word & kAddressMark) == 0) continue;
    word = base + (word & ~kAddressMark) % reach;
    std::memcpy(bytes + at, &word, sizeof word);
  }
  const auto* weaponData = placed.As<zyn::WeaponData>(bowAt);
  const char* why = nullptr;
  if (!zyn::WeaponDataFits(weaponData, bytes, placed.size(), &why)) return;
  const zyn::WeaponShotPattern& pattern = *weaponData->shotPattern;
  volatile float sink = 0.0f;
  for (uint32_t i = 0; i < pattern.damageCurvePoints; ++i) sink = sink + pattern.damageCurve[i].y;

  fuzz::Range range;
  const uint8_t zeros[sizeof(zyn::AmmunitionData)] = {};
  fuzz::LowBlock ammoBlock(zeros, sizeof zeros);
  const fuzz::AmmoEntry entry(PelletRecord(ammoBlock));
  range.parts.ammo.componentEntries = entry.get();
  range.parts.ammo.componentEntryCount = 1;
  if (zyn::WeaponComponent* weapon = range.Arm(weaponData, 50)) {
    range.Shoot(*weapon, TailFloat(data, size), 3.0f);
    reinterpret_cast<zyn::AmmunitionData*>(ammoBlock.get())->shotKind = zyn::kShotHitscan;
    range.Shoot(*weapon, 12.0f, TailFloat(data, size));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if ((data[0] & 1) == 0) {
    FireAmmoRecord(data + 1, size - 1);
  } else {
    FirePattern(data + 1, size - 1);
  }
  return 0;
}
