#include "engine/script/ScriptStepPool.h"

#include <cstring>

#include "engine/script/ScriptHeap.h"

namespace zyn {
namespace {

uint32_t g_offset = 0;

uint8_t* PoolBlock() {
  static auto* block = static_cast<uint8_t*>(ScriptAlloc(ScriptStepPool::kSize));
  return block;
}

}  // namespace

void* ScriptStepPool::Take(uint32_t bytes, uint32_t* mark) {
  const uint64_t rounded = (uint64_t{bytes} + kGranule - 1) / kGranule * kGranule;
  if (g_offset + rounded > kSize) return nullptr;
  uint8_t* block = PoolBlock() + g_offset;
  *mark = g_offset;
  g_offset += static_cast<uint32_t>(rounded);
  memset(block, 0, rounded);
  return block;
}

void ScriptStepPool::GiveBack(uint32_t mark) {
  if (mark < g_offset) g_offset = mark;
}

uint32_t ScriptStepPool::Offset() { return g_offset; }

}  // namespace zyn
