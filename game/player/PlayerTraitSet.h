#pragma once
// The table of a participant's gained traits: one byte per trait number (non-zero: gained)
// over 256 numbers, of which the progression data defines the first N. Reads past the table
// answer 0 and counts stop below min(N, 256), whatever N the data gives.
//
//   zyn::PlayerTraitSet traits;
//   traits.SetDefinedCount(progression.traitCount);
//   traits.Gain(42);
//   uint32_t percent = traits.GetPercentGained();

#include <cstdint>

namespace zyn {

class PlayerTraitSet {
 public:
  static constexpr uint32_t kTableSize = 256;
  /// Paired trait number of none.
  static constexpr uint32_t kNoPair = 0;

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
  uint8_t HasTrait(uint32_t trait) const { return trait < kTableSize ? table_[trait] : 0; }
  /// Gained traits below min(N, 256).
  uint32_t CountTraits() const;
  /// 0 when N is 0; else trunc(count x 100 / N).
  uint32_t GetPercentGained() const;

 private:
  uint8_t table_[kTableSize] = {};
  uint32_t definedCount_ = 0;
};

}  // namespace zyn
