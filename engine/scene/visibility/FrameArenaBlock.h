#pragma once
// Checked bump steps over the scene's arenas for the per-view records: each block starts
// 16-byte aligned, and a view that asks for more than the arena holds is a fatal error
// naming the arena, never a write past its end.
//
//   auto* request = zyn::TakeArenaBlock<PortalTraversalRequest>(scene.FrameArena(), bytes);

#include <cstdint>

#include "engine/core/memory/LinearArena.h"

namespace zyn {

/// Rounds a byte count up to the arena step of 16.
inline constexpr uint32_t RoundUpToArenaStep(uint32_t bytes) { return (bytes + 15u) & ~15u; }

/// `bytes` (rounded up to 16) at the arena's cursor, which moves past them.
void* TakeArenaBytes(LinearArena& arena, uint32_t bytes);

template <class T>
T* TakeArenaBlock(LinearArena& arena, uint32_t bytes = sizeof(T)) {
  return static_cast<T*>(TakeArenaBytes(arena, bytes));
}

}  // namespace zyn
