/*
 * Keeps a player's traits as one byte per number, with counters beside them in a single image that
 * is cleared and loaded whole. Trait bytes and counters are independent: setting a trait counts
 * nothing, and counting a gain sets no trait. The defined count lies outside the image, so
 * clearing or loading leaves it alone.
 */
#include "game/player/records/PlayerTraitSet.h"

#include "engine/core/math/Scalar.h"

#include <algorithm>
#include <cstring>

namespace zyn {

namespace {
struct TraitPair {
  uint32_t trait;
  uint32_t paired;
};
constexpr TraitPair kTraitPairs[] = {{10, 248}, {14, 249}, {73, 250}, {74, 251}, {100, 252}};
}  // namespace

void PlayerTraitSet::Set(uint32_t trait, bool gained) {
  if (trait < kTableSize) image_.traits[trait] = gained ? 1 : 0;
}

uint32_t PlayerTraitSet::GetPairedTrait(uint32_t trait) {
  for (const TraitPair& pair : kTraitPairs)
    if (pair.trait == trait) return pair.paired;
  return kNoPair;
}

uint8_t PlayerTraitSet::HasPairedTrait(uint32_t trait) const {
  const uint32_t paired = GetPairedTrait(trait);
  return paired != kNoPair ? HasTrait(paired) : 0;
}

uint32_t PlayerTraitSet::CountTraits() const {
  // The data's count may exceed the table: count only what the table holds.
  const uint32_t end = std::min(definedCount_, kTableSize);
  uint32_t count = 0;
  for (uint32_t i = 0; i < end; ++i) count += image_.traits[i] != 0 ? 1 : 0;
  return count;
}

uint32_t PlayerTraitSet::GetPercentGained() const {
  if (definedCount_ == 0) return 0;
  // The divisor is the data's full count, not the table's size. With 300 defined and all 256 held,
  // 25600 / 300 gives 85.
  return static_cast<uint32_t>(static_cast<uint64_t>(CountTraits()) * static_cast<uint32_t>(kPercent) / definedCount_);
}

void PlayerTraitSet::CountGain(int32_t itemClass) {
  ++image_.gainedCount;
  // A class outside 0 to 6 has still raised the gained count, so the class counters may add up to
  // less than it.
  if (itemClass >= 0 && static_cast<uint32_t>(itemClass) < PlayerTraitSetImage::kClassCount)
    ++image_.classCounts[itemClass];
}

uint16_t PlayerTraitSet::ClassCount(int32_t itemClass) const {
  if (itemClass < 0 || static_cast<uint32_t>(itemClass) >= PlayerTraitSetImage::kClassCount) return 0;
  return image_.classCounts[itemClass];
}

void PlayerTraitSet::Clear() { image_ = {}; }

void PlayerTraitSet::ResetCounters() {
  image_.unlockCounter = 0;
  image_.gainedCount = 0;
  std::memset(image_.classCounts, 0, sizeof(image_.classCounts));
  std::memset(image_.traits, 0, sizeof(image_.traits));
  std::memset(image_.collectibles.flags, 0, sizeof(image_.collectibles.flags));
}

void PlayerTraitSet::LoadImage(const PlayerTraitSetImage& image) {
  image_ = image;
  image_.owner = 0;
}

}  // namespace zyn
