#include "engine/script/execution/ScriptFrame.h"

#include <cstring>

#include "engine/script/gc/ScriptHeap.h"

namespace zyn {
namespace {

// The count sits in a header that keeps the block itself 16-byte aligned.
constexpr uint32_t kCountHeader = 16;

uint32_t& CountOf(uint8_t* locals) { return *reinterpret_cast<uint32_t*>(locals - kCountHeader); }

}  // namespace

uint8_t* NewCountedLocals(uint32_t size) {
  auto* block = static_cast<uint8_t*>(ScriptAlloc(kCountHeader + size));
  memset(block, 0, kCountHeader + size);
  uint8_t* locals = block + kCountHeader;
  CountOf(locals) = 1;
  return locals;
}

void RetainCountedLocals(uint8_t* locals) { ++CountOf(locals); }

bool DropCountedLocals(uint8_t* locals) { return --CountOf(locals) == 0; }

void FreeCountedLocals(uint8_t* locals) { ScriptFree(locals - kCountHeader); }

}  // namespace zyn
