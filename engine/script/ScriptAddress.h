#pragma once
// The run-time check of every address a script takes from a value: it must lie in the
// memory scripts are given (the game heap, or loaded section data for literals), so that a
// stray word reads as null instead of reaching anywhere else.
//
//   uint8_t* place = zyn::ScriptAddress(word);   // null when the word is not such an address

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/resource/SectionDataAllocator.h"

namespace zyn {

inline uint8_t* ScriptAddress(uint32_t word) {
  auto* place = Ptr32<uint8_t>::FromWord(word).Get();
  if (word == 0 || !(GameHeap().ContainsAddress(place) || SectionDataAllocator().ContainsAddress(place))) return nullptr;
  return place;
}

}  // namespace zyn
