#pragma once
// The one checked bump step of the render core's arenas: frame memory, the outside-frame
// arena and the pass lists' arenas all take their bytes through it.
//
//   auto* node = static_cast<Node*>(zyn::TakeArenaBytes(arena, sizeof(Node)));
//   if (node == nullptr) return;   // the arena is full: the caller skips what it could not place

#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/core/memory/LinearArena.h"

namespace zyn {

/// Every arena step is a multiple of this, so each piece starts 16-byte aligned.
inline constexpr size_t kArenaStep = 16;
/// Frames the device threads may still read what a frame built: data drawn in frame N is
/// copied before a write until frame N + 2.
inline constexpr uint32_t kFramesInFlight = 2;

/// `size` rounded up to 16 bytes from the arena's current position, or null when the arena
/// has not that much left before its end. Size 0 returns the position without advancing.
inline void* TakeArenaBytes(LinearArena& arena, size_t size) {
  const size_t rounded = (size + kArenaStep - 1) & ~(kArenaStep - 1);
  if (rounded < size) return nullptr;
  const size_t left = static_cast<size_t>(arena.begin + arena.size - arena.current);
  if (rounded > left) return nullptr;
  unsigned char* taken = arena.current;
  arena.current += rounded;
  return taken;
}

/// A T built in the arena's next bytes, or null when the arena is full. Never destroyed:
/// it goes with the arena's rewind.
template <typename T, typename... Args>
T* MakeInArena(LinearArena& arena, Args&&... args) {
  void* memory = TakeArenaBytes(arena, sizeof(T));
  return memory != nullptr ? new (memory) T(static_cast<Args&&>(args)...) : nullptr;
}

}  // namespace zyn
