/*
 * A bump allocator over one static buffer: the fill offset is its whole state, so blocks carry no
 * headers and are released by moving that offset back.
 */
#include "engine/core/memory/FrameScratch.h"

namespace zyn {
namespace {

constexpr uint32_t kScratchAlignment = 16;

alignas(128) uint8_t g_scratch[kFrameScratchSize];
uint32_t g_offset = 0;

}  // namespace

void* ScratchAlloc(uint32_t size) {
  // The sum is formed in 64 bits so that a size near the 32-bit limit cannot wrap to a small one;
  // 20 becomes 32.
  const uint64_t rounded = (static_cast<uint64_t>(size) + kScratchAlignment - 1) & ~uint64_t{kScratchAlignment - 1};
  if (g_offset + rounded > kFrameScratchSize) return nullptr;
  uint8_t* block = g_scratch + g_offset;
  g_offset += static_cast<uint32_t>(rounded);
  return block;
}

uint32_t GetScratchOffset() { return g_offset; }

void SetScratchOffset(uint32_t offset) { g_offset = offset < kFrameScratchSize ? offset : kFrameScratchSize; }

uint8_t* ScratchTakeRest(uint32_t* bytes) {
  *bytes = kFrameScratchSize - g_offset;
  uint8_t* rest = g_scratch + g_offset;
  g_offset = kFrameScratchSize;
  return rest;
}

}  // namespace zyn
