#pragma once
// A unit's part mask: 128 bits in four words. Part p is bit p + 1, so bit 0 is the default
// part (-1) and parts 0 to 126 fit; a part outside that range is never set or found.
//
//   zyn::PartMask active;
//   active.Set(zyn::kDefaultPart);  active.Set(3);
//   if (active.Test(3)) ...

#include <cstdint>

namespace zyn {

/// The part every unit has.
constexpr int32_t kDefaultPart = -1;
/// The highest part number a mask holds.
constexpr int32_t kHighestPart = 126;

struct PartMask {
  uint32_t words[4] = {};

  /// True when `part` fits a mask.
  static constexpr bool Fits(int32_t part) { return part >= kDefaultPart && part <= kHighestPart; }

  bool Test(int32_t part) const {
    return Fits(part) && (words[Bit(part) / 32] >> (Bit(part) % 32) & 1u) != 0;
  }
  void Set(int32_t part) {
    if (Fits(part)) words[Bit(part) / 32] |= 1u << (Bit(part) % 32);
  }
  void Clear(int32_t part) {
    if (Fits(part)) words[Bit(part) / 32] &= ~(1u << (Bit(part) % 32));
  }
  bool operator==(const PartMask&) const = default;

 private:
  static constexpr uint32_t Bit(int32_t part) { return static_cast<uint32_t>(part + 1); }
};
static_assert(sizeof(PartMask) == 16);

}  // namespace zyn
