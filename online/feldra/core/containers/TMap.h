#pragma once
// The library's hash map: a power-of-two count of ordered maps (the library always uses
// 16), an element going to the bucket its key's hash picks. It iterates bucket by bucket,
// in key order within one, so its order follows the keys alone and is the same on every
// run: the order in which JSON members and query parameters are written.
//
//   Feldra::TMap<Feldra::ZString, Feldra::ZString> parameters(16);
//   parameters.Set("s_locale", "en");

#include <cstdint>
#include <vector>

#include "online/feldra/core/containers/HashOf.h"
#include "online/feldra/core/containers/TOrderedMap.h"

namespace Feldra {

template <typename K, typename V>
class TMap : public ZObject {
  using Bucket = TOrderedMap<K, V>;

 public:
  /// `bucketCount` empty buckets; it must be a power of two.
  explicit TMap(uint32_t bucketCount = kDefaultBuckets) : buckets_(bucketCount) {}

  uint32_t Count() const { return count_; }
  uint32_t BucketCount() const { return static_cast<uint32_t>(buckets_.size()); }

  void Set(const K& key, const V& value) {
    Bucket& bucket = BucketOf(key);
    const uint32_t before = bucket.Count();
    bucket.Set(key, value);
    count_ += bucket.Count() - before;
  }
  /// The value under `key`, or null.
  V* Find(const K& key) {
    auto at = BucketOf(key).Find(key);
    return at.AtEnd() ? nullptr : &at.Value();
  }
  const V* Find(const K& key) const { return const_cast<TMap*>(this)->Find(key); }
  /// Removes the element under `key`; false when there is none.
  bool Remove(const K& key) {
    auto at = BucketOf(key).Find(key);
    if (at.AtEnd()) return false;
    at.RemoveCurrent();
    --count_;
    return true;
  }
  /// Empties every bucket, keeping their number.
  void Clear() {
    for (Bucket& bucket : buckets_) bucket.Clear();
    count_ = 0;
  }

  /// Calls `visit(key, value)` for every element, bucket by bucket, in key order within one.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const Bucket& bucket : buckets_)
      for (const auto& [key, value] : bucket) visit(key, value);
  }

 private:
  static constexpr uint32_t kDefaultBuckets = 16;

  Bucket& BucketOf(const K& key) { return buckets_[HashOf(key) & (BucketCount() - 1)]; }

  std::vector<Bucket, TAllocator<Bucket>> buckets_;
  uint32_t count_ = 0;
};

}  // namespace Feldra
