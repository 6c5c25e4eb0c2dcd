/*
 * Moves one offset over a static array, so callers must pop the sizes they pushed, in reverse
 * order.
 */
#include "engine/core/memory/ScratchStack.h"

#include "engine/core/FatalError.h"

namespace zyn {
namespace {
alignas(16) unsigned char g_area[ScratchStack::kSize];
uint32_t g_scratchStackOffset = 0;
}  // namespace

void* ScratchStack::Push(size_t bytes) {
  // Compares with the space left instead of adding, so a huge size cannot wrap: with 65000 in use,
  // 536 bytes fit and 537 do not.
  if (bytes > kSize - g_scratchStackOffset) {
    FatalError("Scratch stack overflow: %zu bytes asked with %u of %u in use\n", bytes, g_scratchStackOffset, kSize);
  }
  void* position = g_area + g_scratchStackOffset;
  g_scratchStackOffset += static_cast<uint32_t>(bytes);
  return position;
}

void ScratchStack::Pop(size_t bytes) {
  if (bytes > g_scratchStackOffset) FatalError("Scratch stack underflow: %zu bytes given back with %u in use\n", bytes, g_scratchStackOffset);
  g_scratchStackOffset -= static_cast<uint32_t>(bytes);
}

uint32_t ScratchStack::GetOffset() { return g_scratchStackOffset; }

}  // namespace zyn
