/*
 * Checks script addresses outside the known heap span, and widens that span with each heap address
 * it accepts.
 */
#include "engine/script/execution/ScriptAddress.h"

#include "engine/core/memory/MemorySystem.h"
#include "engine/resource/SectionDataAllocator.h"

namespace zyn::script_address {

uintptr_t g_knownLow = 0;
uintptr_t g_knownSpan = 0;

uint8_t* Check(uint32_t word) {
  auto* place = Ptr32<uint8_t>::FromWord(word).Get();
  if (word == 0) return nullptr;
  if (GameHeap().ContainsAddress(place)) {
    const uintptr_t address = word;
    if (g_knownSpan == 0) {
      g_knownLow = address;
      g_knownSpan = 1;
    } else if (address < g_knownLow) {
      // Grows by the distance to the old low, so it must precede the update: low 1000, span 11 and
      // address 990 give span 21.
      g_knownSpan += g_knownLow - address;
      g_knownLow = address;
    } else {
      g_knownSpan = address - g_knownLow + 1;
    }
    return place;
  }
  return SectionDataAllocator().ContainsAddress(place) ? place : nullptr;
}

}  // namespace zyn::script_address
