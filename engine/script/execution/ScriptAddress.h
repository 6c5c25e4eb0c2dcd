#pragma once
// The run-time check of every address a script takes from a value: it must lie in the
// memory scripts are given (the game heap, or loaded section data for literals), so that a
// stray word reads as null instead of reaching anywhere else.
//
//   uint8_t* place = zyn::ScriptAddress(word);   // null when the word is not such an address
//
// The game heap is one contiguous range growing upward, so the span between the lowest and
// highest heap addresses seen so far is heap: that span answers without asking the heap.

#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

namespace script_address {
extern uintptr_t g_knownLow;
extern uintptr_t g_knownSpan;
uint8_t* Check(uint32_t word);
}  // namespace script_address

inline uint8_t* ScriptAddress(uint32_t word) {
  if (static_cast<uintptr_t>(word) - script_address::g_knownLow < script_address::g_knownSpan) {
    uint8_t* place = Ptr32<uint8_t>::FromWord(word).Get();
    // The known span never holds word 0 (Check refuses it first): callers' null tests go.
    if (place == nullptr) __builtin_unreachable();
    return place;
  }
  return script_address::Check(word);
}

}  // namespace zyn
