/*
 * Searches the first count_ entries in order; GetOrAdd asks Find first, so each key is stored once
 * and keeps its first value.
 */
#include "game/components/parts/ShortToIntMap.h"

namespace zyn {

const int32_t* ShortToIntMap::Find(int16_t key) const {
  for (uint32_t i = 0; i < count_; ++i) {
    if (entries_[i].key == key) return &entries_[i].value;
  }
  return nullptr;
}

int32_t ShortToIntMap::GetOrAdd(int16_t key, int32_t value) {
  if (const int32_t* kept = Find(key)) return *kept;
  if (count_ < kCapacity) entries_[count_++] = {key, value};
  return value;
}

}  // namespace zyn
