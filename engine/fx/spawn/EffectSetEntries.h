#pragma once
// Entries of an effect set's arrays that carry no count (lights, flashes): an index from
// object or animation data is taken only when its whole entry lies inside the set's loaded
// resource.
//
//   const uint8_t* entry = zyn::FindEffectSetEntry(*set, set->flashes.Word(), index, zyn::kFlashEntryBytes);

#include <cstdint>

namespace zyn {

struct EffectSetRecord;

/// Entry `index` of `stride` bytes of the array the set's word `arrayWord` points at, or
/// null when the set's resource is not loaded, the index is negative, or the entry is not
/// on a 4-byte boundary or does not lie inside the resource.
const uint8_t* FindEffectSetEntry(const EffectSetRecord& set, uint32_t arrayWord, int32_t index, uint32_t stride);

/// True when the `bytes` bytes from address word `word` lie inside the set's loaded resource.
bool LiesInEffectSet(const EffectSetRecord& set, uint32_t word, uint64_t bytes);

}  // namespace zyn
