#pragma once
// Lasting culling storage that any number of jobs take from one arena at once: each block is
// one atomic add on the arena's cursor. What the jobs leave there (their view volumes) is
// read by the scene's thread after they finished, and goes when the scene rewinds the arena.
//
//   zyn::JobTHAllocator lasting(&scene.JobArena());
//   volume->Init(&lasting);                             // node blocks now come from the arena
//
// A block that would pass the arena's end is a fatal error naming the arena: never an
// overwrite of what lies beyond it.

#include <cstdint>

#include "engine/core/memory/LinearArena.h"
#include "engine/scene/culling/CullingArray.h"

namespace zyn {

class JobTHAllocator final : public CullingAllocator {
 public:
  explicit JobTHAllocator(LinearArena* arena) : arena(arena) {}

  /// Gives the array `count` elements from the arena; the tag is ignored. Thread-safe.
  void Alloc(CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t tag) override;
  /// Nothing: the arena is rewound as a whole.
  void Free(const CullingBlock&, uint32_t, uint32_t) override {}

  LinearArena* arena;
};

}  // namespace zyn
