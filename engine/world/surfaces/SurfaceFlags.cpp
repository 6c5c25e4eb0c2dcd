#include "engine/world/surfaces/SurfaceFlags.h"

namespace zyn {

namespace {

struct SurfaceBit {
  uint32_t request;
  uint16_t surface;
};
/// Request bits and the surface bits (7 to 14) that answer them.
constexpr SurfaceBit kSurfaceBits[] = {{0x100, 1u << 7},  {0x200, 1u << 8},  {0x400, 1u << 9},  {0x800, 1u << 10},
                                       {0x10, 1u << 11},  {0x20, 1u << 12},  {0x40, 1u << 13},  {0x80, 1u << 14}};

}  // namespace

bool TestSurfaceFlags(uint16_t surfaceFlags, uint32_t request) {
  for (const SurfaceBit& bit : kSurfaceBits) {
    if ((request & bit.request) != 0 && (surfaceFlags & bit.surface) != 0) return true;
  }
  return false;
}

}  // namespace zyn
