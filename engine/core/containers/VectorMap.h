#pragma once
// A small unsorted map: an array of {key, value} pairs searched from the start.
//
//   zyn::VectorMap<> counts;
//   ++counts.FindOrInsert(key, 0);
//
// Fastest for a handful of entries; insertion order is kept.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/containers/KeyValuePair.h"

namespace zyn {

template <typename Key = uint32_t, typename Value = uint32_t>
class VectorMap {
 public:
  using Pair = KeyValuePair<Key, Value>;

  /// The value of key, or null.
  Value* Find(const Key& key) {
    for (Pair& pair : mPairs) {
      if (pair.key == key) return &pair.value;
    }
    return nullptr;
  }

  /// The value slot of key; appends (key, fallback) when the key is absent.
  Value& FindOrInsert(const Key& key, const Value& fallback) {
    if (Value* value = Find(key)) return *value;
    return mPairs.PushBack(Pair{key, fallback}).value;
  }

  /// The pairs, in insertion order.
  Array<Pair>& Pairs() { return mPairs; }
  const Array<Pair>& Pairs() const { return mPairs; }

 private:
  Array<Pair> mPairs;
};

}  // namespace zyn
