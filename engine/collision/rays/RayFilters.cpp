#include "engine/collision/rays/RayFilters.h"

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionModel.h"

namespace zyn {
namespace {

constexpr uint32_t Bit(uint32_t n) { return 1u << n; }

bool Has(uint32_t word, uint32_t n) { return (word & Bit(n)) != 0; }

bool HasAll(uint32_t word, uint32_t bits) { return (word & bits) == bits; }

/// Mask bit set and exclusion bit clear in the entry's filter.
bool MaskedIn(const CollisionFilter& filter, uint32_t n) {
  return Has(filter.collideMask, n) && !Has(filter.excludeMask, n);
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
constexpr uint32_t kClassFourBlindB = 0x0024108b;
constexpr uint32_t kClassFourBlindC = 0x002418c7;

}  // namespace

bool StaticRayFilterAllows(const CollisionModel& model, uint32_t flags) {
  const uint32_t w = model.flags, a = model.filterFlags, b = model.filterByte;
  if (Has(w, 1)) return false;
  if (Has(b, 6) && !Has(flags, kRay29)) return false;
  if (!Has(b, 6) && Has(flags, kRay29) && !Has(flags, kRay28)) return false;
  if (Has(flags, kRay16) && Has(b, 1)) return false;
  if (Has(flags, kRay14) && !Has(a, 6)) return false;
  if (Has(flags, kRay2) && !Has(a, 1)) return false;
  if (Has(flags, kRay3) && !Has(a, 3)) return false;
  if (Has(flags, kRay25) && Has(b, 2) && !(Has(flags, kRay23) && Has(b, 5) && Has(flags, kRay3))) return false;
  if (Has(flags, kRay15) && !Has(a, 4)) return false;
  if (Has(flags, kRay23) && Has(b, 3) && !(Has(b, 5) && Has(flags, kRay3))) return false;
  if (Has(flags, kRay27) && Has(b, 4)) return false;
  if (Has(flags, kRay5) && !Has(a, 13)) return false;
  if (Has(flags, kRay4) && Has(a, 13)) return false;
  if (Has(flags, kRay17) && Has(b, 7)) return false;
  if (Has(flags, kRay19) && Has(b, 0) && Has(b, 3)) return false;
  return true;
}

bool DynamicRayFilterAllows(const CollisionGeomEntry& entry, uint8_t collisionClass, uint32_t flags) {
  const uint32_t k = collisionClass;
  if ((k == 1 && !Has(flags, kRay21)) || (k == 2 && !Has(flags, kRay18)) || (k == 3 && !Has(flags, kRay20)) ||
      (k == 5 && !Has(flags, kRay9)) || (k == 6 && !Has(flags, kRay26))) {
    return false;
  }
  if (k == 4 && (HasAll(flags, kClassFourBlindA) || HasAll(flags, kClassFourBlindB) ||
                 HasAll(flags, kClassFourBlindC))) {
    return false;
  }
  if ((k == 4 || k == 10) && HasAll(flags, kClassFourBlindB)) return false;
  if (!Has(flags, kRay0)) return false;
  if ((entry.type == kEntryBox && !Has(flags, kRay12)) || (entry.type == kEntrySphere && !Has(flags, kRay11))) {
    return false;
  }
  const CollisionFilter& filter = entry.filter;
  if (Has(flags, kRay6) && !MaskedIn(filter, 1)) return false;
  if (Has(filter.category, 3) && !Has(flags, kRay26)) return false;
  if (Has(filter.category, 4) && !Has(flags, kRay7)) return false;
  if (Has(flags, kRay28) && !MaskedIn(filter, 6)) return false;
  if (Has(filter.category, 5) && !Has(flags, kRay30)) return false;
  if (Has(filter.category, 8) && !Has(flags, kRay30)) return false;
  if (Has(filter.category, 9) && !Has(flags, kRay24)) return false;
  if (Has(filter.category, 12) && !Has(flags, kRay8)) return false;
  if ((Has(filter.collideMask, 13) && Has(flags, kRay4)) || (!Has(filter.collideMask, 13) && Has(flags, kRay5))) {
    return false;
  }
  return true;
}

}  // namespace zyn
