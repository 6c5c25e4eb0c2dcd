#pragma once
// Whether loaded cloth lies inside the section that holds it: the object's cloth data with
// its tables, and a model's cloth entry with its pieces, particles, weights, incident-edge
// lists, edges and bone table. Counts are taken in 64 bits and every table is checked before
// anything is read through it, so the cloth validators (ClothDefs.h) can run afterwards.
//
//   if (const char* why = zyn::FindClothDataSpanFault(*data, section, size)) ...  // refused
//   if (const char* why = zyn::FindModelClothSpanFault(*entry, boneCount, section, size)) ...

#include <cstdint>

#include "game/physics/cloth/ClothDefs.h"

namespace zyn {

/// Null when the cloth data and every table it names lie inside the `size` bytes at `section`;
/// else what does not.
const char* FindClothDataSpanFault(const ClothData& data, const void* section, uint32_t size);

/// Null when the model's cloth entry, its definition's arrays and its bone table of
/// `boneCount` entries lie inside the `size` bytes at `section`; else what does not.
const char* FindModelClothSpanFault(const ModelClothEntry& entry, uint32_t boneCount, const void* section,
                                    uint32_t size);

}  // namespace zyn
