#pragma once
// How a mover moving in a direction treats neighbours in its way: whether it halts for one
// ahead, whether only body radii count, and whether it yields to pushes.

#include <cstdint>

namespace bfx {

struct MoveInDirectionFlags {
  uint8_t haltWhenBlocked = 0;
  uint8_t bodyRadiusOnly = 0;
  uint8_t yielding = 0;
};
static_assert(sizeof(MoveInDirectionFlags) == 3, "three bytes");

}  // namespace bfx
