// Replicated shots with arbitrary records: the input's bytes fill a NetFireRecord (its count,
// no-spread byte, hit handles, groups, local points and flags; its target handle picks one of
// the range's targets or a stale one), then a hitscan, a pellet and a projectile bow each
// replay it at its target, as another station's shot arrives.

#include <cstdint>
#include <cstring>

#include "fuzz/LowBlock.h"
#include "fuzz/components/WeaponFireFuzzWorld.h"
#include "game/components/weapons/NetFireRecord.h"

namespace {

/// A handle from the input: one of the range's instances, or the raw words.
zyn::InstanceHandle PickHandle(const fuzz::Range& range, uint32_t slot, uint32_t id) {
  switch (slot % 5) {
    case 0:
    case 1:
    case 2:
      return range.targets[slot % 5]->handle;
    case 3:
      return range.hero->handle;
    default:
      return {slot, id};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kWords = 2 + 2 * zyn::kNetFireHits + 2 * zyn::kNetFireHits + 3 * zyn::kNetFireHits;
  if (size < 2 + kWords * 4 + zyn::kNetFireHits) return 0;
  uint32_t words[kWords];
  std::memcpy(words, data + 2, sizeof words);
  fuzz::Range range;
  zyn::NetFireRecord record;
  record.hitCount = static_cast<int8_t>(data[0]);
  record.noSpread = data[1];
  record.target = PickHandle(range, words[0], words[1]);
  size_t at = 2;
  for (int32_t i = 0; i < zyn::kNetFireHits; ++i) {
    record.hits[i] = PickHandle(range, words[at], words[at + 1]);
    at += 2;
    record.groups[i] = static_cast<int32_t>(words[at++]);
    record.subGroups[i] = static_cast<int32_t>(words[at++]);
    float point[3];
    std::memcpy(point, &words[at], sizeof point);
    at += 3;
    record.localPoints[i] = {point[0], point[1], point[2], 0.0f};
    record.hitFlags[i] = data[2 + kWords * 4 + static_cast<size_t>(i)];
  }

  const uint8_t zeros[sizeof(zyn::AmmunitionData)] = {};
  fuzz::LowBlock ammoBlock(zeros, sizeof zeros);
  auto* ammo = reinterpret_cast<zyn::AmmunitionData*>(ammoBlock.get());
  const fuzz::AmmoEntry entry(ammo);
  range.parts.ammo.componentEntries = entry.get();
  range.parts.ammo.componentEntryCount = 1;
  packer::WeaponDataContents contents = fuzz::RangeBow();
  packer::ShotPatternContents pattern;
  pattern.fields.projectilesPerShot = 6;
  pattern.fields.unspreadCount = 2;
  contents.shotPattern = pattern;
  packer::ByteLayout layout;
  packer::AppendWeaponData(layout, contents);
  const ::test::LowPlacedLayout bow(layout);
  uint32_t id = 50;
  for (const uint32_t kind : {zyn::kShotHitscan, zyn::kShotPellets, zyn::kShotProjectile}) {
    *ammo = {};
    ammo->shotKind = kind;
    ammo->damage = 30.0f;
    ammo->damageType = 1;
    ammo->range = 40.0f;
    zyn::WeaponComponent* weapon = range.Arm(bow.As<zyn::WeaponData>(0), id++);
    if (weapon == nullptr) continue;
    zyn::NetFireRecord copy = record;
    weapon->FireAtTargetFromNetwork(copy);
    // A replayed record is read, never grown: its count stays as it came.
    if (copy.hitCount != record.hitCount) __builtin_trap();
  }
  return 0;
}
