/*
 * Finds a bone's mirror partner by scanning the table's triples in order; the first range
 * containing the index decides, and length 0 ends the scan.
 */
#include "engine/core/skinning/BoneSwap.h"

namespace zyn {
namespace {
BoneSwapTableLookup gBoneSwapTableLookup = nullptr;
}  // namespace

void SetBoneSwapTableLookup(BoneSwapTableLookup lookup) { gBoneSwapTableLookup = lookup; }

uint32_t SwapBoneIndex(const uint8_t* table, uint32_t index) {
  if (table == nullptr) return index;
  for (const uint8_t* triple = table; triple[2] != 0; triple += 3) {
    const uint32_t a = triple[0];
    const uint32_t b = triple[1];
    const uint32_t length = triple[2];
    // With the triple {4, 10, 3}, index 5 becomes 11 and 11 becomes 5; index 7 is past the range
    // and goes on to the next triple.
    if (index >= a && index < a + length) return b + (index - a);
    if (index >= b && index < b + length) return a + (index - b);
  }
  return index;
}

uint32_t GetMirroredBone(const Instance& instance, uint32_t index) {
  if (gBoneSwapTableLookup == nullptr) return index;
  return SwapBoneIndex(gBoneSwapTableLookup(instance), index);
}

}  // namespace zyn
