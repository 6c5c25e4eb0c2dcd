#pragma once
// The record of the player's object data that a controller entry's pointer value names, read
// only when it lies whole inside the owner's object section (loaded data is not trusted).
//
//   const zyn::PredictionRequest* r = zyn::EntryRecordOf<zyn::PredictionRequest>(ctx, 156);

#include <cstdint>

namespace zyn {

class StateControl;

/// The `size`-byte record entry `id`'s value points to; null when the entry holds no pointer
/// or the record does not lie whole inside the owner's object section.
const void* EntryRecord(const StateControl* ctx, int16_t id, uint32_t size);

template <class T>
const T* EntryRecordOf(const StateControl* ctx, int16_t id) {
  return static_cast<const T*>(EntryRecord(ctx, id, sizeof(T)));
}

}  // namespace zyn
