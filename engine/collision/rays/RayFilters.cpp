/*
 * Decides from flag bits alone whether a cast may hit a static model or a dynamic entry. Both
 * filters are chains of independent refusals: the first rule that applies returns false, and what
 * passes them all is allowed. Some rules need a ray bit before a kind of target is seen, others
 * let a ray bit shut targets out, so setting more bits can both widen and narrow a cast.
 */
#include "engine/collision/rays/RayFilters.h"

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionModel.h"

namespace zyn {
namespace {

constexpr uint32_t Bit(uint32_t n) { return 1u << n; }

bool HasRayBit(uint32_t word, uint32_t n) { return (word & Bit(n)) != 0; }

// Extra bits in `word` do no harm; a single missing one makes this false.
bool HasAll(uint32_t word, uint32_t bits) { return (word & bits) == bits; }

/// Mask bit set and exclusion bit clear in the entry's filter.
bool MaskedIn(const CollisionFilter& filter, uint32_t n) {
  // With n = 1, a collide mask of 0x0002 passes while the exclude mask lacks that bit, and fails
  // once it has it.
  return HasRayBit(filter.collideMask, n) && !HasRayBit(filter.excludeMask, n);
}

/// Ray flag bits, by number.
enum : uint32_t {
  kRay0 = 0, kRay2 = 2, kRay3 = 3, kRay4 = 4, kRay5 = 5, kRay6 = 6, kRay7 = 7, kRay8 = 8, kRay9 = 9,
  kRay11 = 11, kRay12 = 12, kRay14 = 14, kRay15 = 15, kRay16 = 16, kRay17 = 17, kRay18 = 18, kRay19 = 19,
  kRay20 = 20, kRay21 = 21, kRay23 = 23, kRay24 = 24, kRay25 = 25, kRay26 = 26, kRay27 = 27, kRay28 = 28,
  kRay29 = 29, kRay30 = 30,
};

/// Flag combinations that class 4 (and class 10) shapes never answer.
constexpr uint32_t kClassFourBlindA = 0x442411c3;
// Bits 0, 1, 3, 7, 12, 18 and 21; a cast must carry all seven to match.
constexpr uint32_t kClassFourBlindB = 0x0024108b;
constexpr uint32_t kClassFourBlindC = 0x002418c7;

}  // namespace

bool StaticRayFilterAllows(const CollisionModel& model, uint32_t flags) {
  const uint32_t w = model.flags, a = model.filterFlags, b = model.filterByte;
  if (HasRayBit(w, 1)) return false;
  // Together with the next rule: ray bit 29 alone sees only models with bit 6, neither bit sees
  // only those without it, and bits 28 and 29 together see both.
  if (HasRayBit(b, 6) && !HasRayBit(flags, kRay29)) return false;
  if (!HasRayBit(b, 6) && HasRayBit(flags, kRay29) && !HasRayBit(flags, kRay28)) return false;
  if (HasRayBit(flags, kRay16) && HasRayBit(b, 1)) return false;
  if (HasRayBit(flags, kRay14) && !HasRayBit(a, 6)) return false;
  if (HasRayBit(flags, kRay2) && !HasRayBit(a, 1)) return false;
  if (HasRayBit(flags, kRay3) && !HasRayBit(a, 3)) return false;
  // Model bit 5 lifts this refusal only for casts with both ray bits 23 and 3; the rule for ray
  // bit 23 below has the same exception.
  if (HasRayBit(flags, kRay25) && HasRayBit(b, 2) && !(HasRayBit(flags, kRay23) && HasRayBit(b, 5) && HasRayBit(flags, kRay3))) return false;
  if (HasRayBit(flags, kRay15) && !HasRayBit(a, 4)) return false;
  if (HasRayBit(flags, kRay23) && HasRayBit(b, 3) && !(HasRayBit(b, 5) && HasRayBit(flags, kRay3))) return false;
  if (HasRayBit(flags, kRay27) && HasRayBit(b, 4)) return false;
  // Ray bit 5 demands model bit 13 and ray bit 4 forbids it, so a cast with both hits no static
  // model.
  if (HasRayBit(flags, kRay5) && !HasRayBit(a, 13)) return false;
  if (HasRayBit(flags, kRay4) && HasRayBit(a, 13)) return false;
  if (HasRayBit(flags, kRay17) && HasRayBit(b, 7)) return false;
  if (HasRayBit(flags, kRay19) && HasRayBit(b, 0) && HasRayBit(b, 3)) return false;
  return true;
}

bool DynamicRayFilterAllows(const CollisionGeomEntry& entry, uint8_t collisionClass, uint32_t flags) {
  const uint32_t k = collisionClass;
  // Each of these classes is seen only with its own ray bit; a class not listed here passes on.
  if ((k == 1 && !HasRayBit(flags, kRay21)) || (k == 2 && !HasRayBit(flags, kRay18)) || (k == 3 && !HasRayBit(flags, kRay20)) ||
      (k == 5 && !HasRayBit(flags, kRay9)) || (k == 6 && !HasRayBit(flags, kRay26))) {
    return false;
  }
  if (k == 4 && (HasAll(flags, kClassFourBlindA) || HasAll(flags, kClassFourBlindB) ||
                 HasAll(flags, kClassFourBlindC))) {
    return false;
  }
  if ((k == 4 || k == 10) && HasAll(flags, kClassFourBlindB)) return false;
  // Without bit 0, rayflags::kEnabled, no dynamic entry is ever hit.
  if (!HasRayBit(flags, kRay0)) return false;
  // Only boxes and spheres have a ray bit of their own; other entry types are not tested here.
  if ((entry.type == kEntryBox && !HasRayBit(flags, kRay12)) || (entry.type == kEntrySphere && !HasRayBit(flags, kRay11))) {
    return false;
  }
  const CollisionFilter& filter = entry.filter;
  if (HasRayBit(flags, kRay6) && !MaskedIn(filter, 1)) return false;
  if (HasRayBit(filter.category, 3) && !HasRayBit(flags, kRay26)) return false;
  if (HasRayBit(filter.category, 4) && !HasRayBit(flags, kRay7)) return false;
  if (HasRayBit(flags, kRay28) && !MaskedIn(filter, 6)) return false;
  // Categories 5 and 8 share ray bit 30, so a cast cannot admit one without the other.
  if (HasRayBit(filter.category, 5) && !HasRayBit(flags, kRay30)) return false;
  if (HasRayBit(filter.category, 8) && !HasRayBit(flags, kRay30)) return false;
  if (HasRayBit(filter.category, 9) && !HasRayBit(flags, kRay24)) return false;
  if (HasRayBit(filter.category, 12) && !HasRayBit(flags, kRay8)) return false;
  // The dynamic counterpart of the static bit 13 rules, read from the collide mask; ray bits 4 and
  // 5 together refuse every entry.
  if ((HasRayBit(filter.collideMask, 13) && HasRayBit(flags, kRay4)) || (!HasRayBit(filter.collideMask, 13) && HasRayBit(flags, kRay5))) {
    return false;
  }
  return true;
}

}  // namespace zyn
