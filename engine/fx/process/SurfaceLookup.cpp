/*
 * Finds the table entry for a hit material by scanning the whole table for the material, then for
 * its parent, and so on up the chain. Both public lookups share that walk and differ in what an
 * empty table means and in which fields they copy. Neither clears the hit, so a miss leaves it as
 * the caller passed it.
 */
#include "engine/fx/process/SurfaceLookup.h"

#include <cstring>

#include "engine/resource/DTPDataSection.h"

namespace zyn {

namespace {

/// The index of the entry for the material over its parent chain, or -1.
template <class Entry>
int32_t FindEntry(int32_t material, const Entry* entries, uint32_t count) {
  int32_t chosen = -1;
  // Bounded, so a chain that loops back on itself ends too.
  for (int round = 0; round < kMostSurfaceRounds; ++round) {
    for (uint32_t i = 0; i < count; ++i) {
      if (entries[i].material == material) return static_cast<int32_t>(i);
      // The scan goes on past this entry. With rows for materials 0 and 7, and material 9 whose
      // parent is 7, row 0 is noted in both rounds, yet row 1 is returned.
      if (entries[i].material == 0) chosen = static_cast<int32_t>(i);
    }
    material = ParentMaterial(material);
    if (material == 0) break;
  }
  return chosen;
}

}  // namespace

int32_t ParentMaterial(int32_t material) {
  uint32_t size = 0;
  const void* record = material > 0 ? FindDTPData(static_cast<uint32_t>(material), &size) : nullptr;
  if (record == nullptr || size < sizeof(int32_t)) return 0;
  int32_t parent = 0;
  std::memcpy(&parent, record, sizeof parent);
  return parent;
}

void LookUpProbeSurface(int32_t material, const SurfaceEntry* entries, uint32_t count, SurfaceHit& hit) {
  if (entries == nullptr || count == 0) return;
  const int32_t i = FindEntry(material, entries, count);
  if (i < 0) return;
  hit.found = 1;
  hit.effectIndex = entries[i].effectIndex;
  hit.valueA = entries[i].valueA;
  hit.valueB = entries[i].valueB;
}

void LookUpParticleSurface(int32_t material, const ParticleSurfaceEntry* entries, uint32_t count, SurfaceHit& hit) {
  if (entries == nullptr || count == 0) {
    hit.found = 1;
    return;
  }
  const int32_t i = FindEntry(material, entries, count);
  if (i < 0) return;
  hit.found = 1;
  hit.valueA = entries[i].value;
}

}  // namespace zyn
