#pragma once
// A small fixed map from 16-bit keys to 32-bit values, for per-object tables that never
// hold more than a few dozen entries (searched in insertion order).
//
//   zyn::ShortToIntMap map;
//   int32_t slot = map.GetOrAdd(boneId, nextSlot);   // the kept value, or nextSlot now kept

#include <cstdint>

namespace zyn {

class ShortToIntMap {
 public:
  static constexpr uint32_t kCapacity = 32;

  /// The value kept for the key; else keeps `value` for it and answers it. A full map
  /// answers `value` without keeping it.
  int32_t GetOrAdd(int16_t key, int32_t value);
  /// The value kept for the key, or null.
  const int32_t* Find(int16_t key) const;
  uint32_t Count() const { return count_; }
  void Clear() { count_ = 0; }

 private:
  struct Entry {
    int16_t key;
    int32_t value;
  };
  Entry entries_[kCapacity] = {};
  uint32_t count_ = 0;
};

}  // namespace zyn
