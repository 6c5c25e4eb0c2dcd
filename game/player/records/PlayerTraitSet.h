#pragma once
// The table of a participant's gained traits: one byte per trait number (non-zero: gained)
// over 256 numbers, of which the progression data defines the first N, with the player's
// collectible flags and the trait counters beside it. Reads past the table answer 0 and
// counts stop below min(N, 256), whatever N the data gives. The saved form is the 540-byte
// image below, copied whole; its owner word is always written 0 (the owning record is kept
// apart, as an address does not belong in a save).
//
//   zyn::PlayerTraitSet traits;
//   traits.SetDefinedCount(progression.traitCount);
//   traits.Gain(42);
//   uint32_t percent = traits.GetPercentGained();
//   std::memcpy(entry, &traits.GetImage(), sizeof(zyn::PlayerTraitSetImage));

#include <cstddef>
#include <cstdint>

namespace zyn {

class PlayerInfo;

/// A player's collectible flags: one byte per collectible (bit 0 found, bit 1 seen) and the
/// data-set word. Numbers outside 0-255 are never stored and answer false
/// (progression/CollectibleFlags.cpp).
struct CollectibleFlags {
  static constexpr uint32_t kFlagCount = 256;
  static constexpr uint8_t kFound = 1;
  static constexpr uint8_t kSeen = 2;
  uint8_t flags[kFlagCount];
  uint32_t dataSet;

  /// The flag bytes cleared; the data set stays.
  void Clear();
  /// Marks n found, and in an ordered group every member listed before it; then the
  /// collectible awards are checked with the number of members found by it (n included).
  void Give(int32_t n);
  bool Has(int32_t n) const;
  /// Sets the seen bit; returns n.
  int32_t MarkSeen(int32_t n);
  bool IsSeen(int32_t n) const;
  /// Found members of the group (0 for no group).
  uint32_t CountFoundInGroup(int32_t group) const;
  /// Found members of the data set's first, second and third collectible list (0 without).
  uint32_t CountFoundOfListA() const { return CountFoundInList(0); }
  uint32_t CountFoundOfListB() const { return CountFoundInList(1); }
  uint32_t CountFoundOfListC() const { return CountFoundInList(2); }
  /// True when every member of the named group is found; false for no such group.
  bool IsGroupComplete(const char* name) const;
  /// Found members of collectible list 0, 1 or 2 (0 for another or none).
  uint32_t CountFoundInList(uint32_t list) const;
};
static_assert(sizeof(CollectibleFlags) == 260);

/// The saved image of a trait set.
struct PlayerTraitSetImage {
  static constexpr uint32_t kTableSize = 256;
  static constexpr uint32_t kClassCount = 7;
  uint32_t owner;  ///< written 0
  uint8_t traits[kTableSize];
  CollectibleFlags collectibles;
  uint16_t unlockCounter;
  uint16_t gainedCount;
  uint16_t classCounts[kClassCount];
};
static_assert(offsetof(PlayerTraitSetImage, traits) == 4);
static_assert(offsetof(PlayerTraitSetImage, collectibles) == 260);
static_assert(offsetof(PlayerTraitSetImage, unlockCounter) == 520);
static_assert(offsetof(PlayerTraitSetImage, gainedCount) == 522);
static_assert(offsetof(PlayerTraitSetImage, classCounts) == 524);
static_assert(sizeof(PlayerTraitSetImage) == 540);

class PlayerTraitSet {
 public:
  static constexpr uint32_t kTableSize = PlayerTraitSetImage::kTableSize;
  /// Paired trait number of none.
  static constexpr uint32_t kNoPair = 0;
  /// RemoveTrait's answer for a number past the table.
  static constexpr uint32_t kNoTrait = 0xFFFF;

  /// The trait count N of the progression data.
  void SetDefinedCount(uint32_t count) { definedCount_ = count; }
  /// Marks a trait gained (or not); nothing past the table.
  void Set(uint32_t trait, bool gained);
  void Gain(uint32_t trait) { Set(trait, true); }

  /// The paired trait number: 10 -> 248, 14 -> 249, 73 -> 250, 74 -> 251, 100 -> 252; else 0.
  static uint32_t GetPairedTrait(uint32_t trait);
  /// The byte of the paired trait when the trait has a pair, else 0.
  uint8_t HasPairedTrait(uint32_t trait) const;
  /// The byte of the table at the trait number; 0 past the table.
  uint8_t HasTrait(uint32_t trait) const { return trait < kTableSize ? image_.traits[trait] : 0; }
  /// Gained traits below min(N, 256).
  uint32_t CountTraits() const;
  /// 0 when N is 0; else trunc(count x 100 / N).
  uint32_t GetPercentGained() const;

  /// Counts a gained trait: the gained count and, for classes 0 to 6, the class's counter.
  void CountGain(int32_t itemClass);
  uint16_t GainedCount() const { return image_.gainedCount; }
  /// The counter of a class; 0 for a class past 6.
  uint16_t ClassCount(int32_t itemClass) const;
  uint16_t UnlockCounter() const { return image_.unlockCounter; }

  /// Gains an item: its flag (and the paired number's with withPaired) set; a new gain is
  /// told to the player's replicated object and profile and announced ("GainedTrait"); every
  /// gain refreshes the player's inventory and health and, unless it came from the network,
  /// applies the item's effect. Nothing when the set has no player to gain for.
  void GainTrait(uint32_t item, bool fromNetwork, bool withPaired);
  /// Takes a trait back: 0xFFFF (kNoTrait) for a number past the table. An item of the data
  /// that is neither of the removable class nor an outfit stays unless its pair is held
  /// (result 0); otherwise its byte and its pair's are cleared and the pair's number (0: none)
  /// is returned.
  uint32_t RemoveTrait(uint32_t trait);
  /// Raises the unlock counter, then gains the first counter unlock (with its companion) or
  /// else the second once the counter reaches its threshold and it is not held yet.
  void CountUnlock();

  /// Everything zero: no traits, no collectibles, counters 0.
  void Clear();
  /// Zeroes the nine counters, the trait flags and the collectible flag bytes (the data-set
  /// word stays).
  void ResetCounters();
  /// The record that holds the set (null for a set of no record).
  PlayerInfo* GetOwner() const { return owner_; }
  void SetOwner(PlayerInfo* owner) { owner_ = owner; }
  /// The saved image (owner word 0).
  const PlayerTraitSetImage& GetImage() const { return image_; }
  /// Copies a saved image in; the owner word is kept 0 and the owner stays.
  void LoadImage(const PlayerTraitSetImage& image);
  CollectibleFlags& Collectibles() { return image_.collectibles; }
  const CollectibleFlags& Collectibles() const { return image_.collectibles; }

 private:
  PlayerTraitSetImage image_ = {};
  PlayerInfo* owner_ = nullptr;
  uint32_t definedCount_ = 0;
};

}  // namespace zyn
