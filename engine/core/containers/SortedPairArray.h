#pragma once
// An array of {key, value} pairs kept sorted by key, searched by halving.
//
//   zyn::SortedPairArray<const FileRequest*, FileSystem*> requests;
//   requests.InsertUnique({request, system});
//   uint32_t at = requests.LowerBound(request);
//   if (at < requests.Count() && requests[at].key == request) ...
//
// Keys are compared with <, so signed keys sort as signed numbers and pointer keys
// by address.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/containers/KeyValuePair.h"

namespace zyn {

/// Result of InsertUnique: where the key is, and whether it was added.
struct SortedInsertResult {
  uint32_t position;
  bool inserted;
};

template <typename Key, typename Value>
class SortedPairArray {
 public:
  using Pair = KeyValuePair<Key, Value>;

  /// Position of an element with an equal key, or the insertion point of key.
  uint32_t LowerBound(const Key& key) const {
    uint32_t lo = 0;
    uint32_t hi = mPairs.Count();
    while (lo < hi) {
      const uint32_t mid = lo + (hi - lo) / 2;
      const Key& probe = mPairs[mid].key;
      if (probe < key) {
        lo = mid + 1;
      } else if (probe == key) {
        return mid;
      } else {
        hi = mid;
      }
    }
    return lo;
  }

  /// Inserts pair at its sorted place unless its key is present.
  SortedInsertResult InsertUnique(const Pair& pair) {
    const uint32_t at = LowerBound(pair.key);
    if (at < mPairs.Count() && mPairs[at].key == pair.key) return {at, false};
    mPairs.Insert(mPairs.begin() + at, &pair, &pair + 1);
    return {at, true};
  }

  /// The value of key, or null.
  Value* Find(const Key& key) {
    const uint32_t at = LowerBound(key);
    return at < mPairs.Count() && mPairs[at].key == key ? &mPairs[at].value : nullptr;
  }

  /// Removes the pairs [first, last) by position.
  void EraseRange(uint32_t first, uint32_t last) {
    mPairs.Erase(mPairs.begin() + first, mPairs.begin() + last);
  }

  /// Reserves room for n pairs.
  void Reserve(uint32_t n) { mPairs.Reserve(n); }

  uint32_t Count() const { return mPairs.Count(); }
  const Pair& operator[](uint32_t index) const { return mPairs[index]; }
  Pair& operator[](uint32_t index) { return mPairs[index]; }
  const Pair* begin() const { return mPairs.begin(); }
  const Pair* end() const { return mPairs.end(); }

 private:
  Array<Pair> mPairs;
};

}  // namespace zyn
