/*
 * Moves an arena's cursor past a block once the rounded size is known to fit.
 */
#include "engine/scene/visibility/FrameArenaBlock.h"

#include <cstddef>

#include "engine/core/FatalError.h"

namespace zyn {

void* TakeArenaBytes(LinearArena& arena, uint32_t bytes) {
  // Widened before adding, so on 64-bit targets a count near the 32-bit limit cannot wrap to zero;
  // 20 becomes 32.
  const size_t rounded = (static_cast<size_t>(bytes) + 15u) & ~static_cast<size_t>(15u);
  const size_t left = static_cast<size_t>(arena.begin + arena.size - arena.current);
  if (rounded > left) FatalError("%s exhausted: %zu bytes asked, %zu of %u left\n", arena.name, rounded, left, arena.size);
  void* block = arena.current;
  arena.current += rounded;
  return block;
}

}  // namespace zyn
