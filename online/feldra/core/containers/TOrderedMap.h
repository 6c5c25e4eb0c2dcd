#pragma once
// The library's ordered map: unique keys in the comparer's order (for library strings,
// null first, then the bytes as unsigned). Setting a key that is there replaces its key
// and value and keeps the count.
//
//   Feldra::TOrderedMap<Feldra::ZString, int> map;
//   map.Set("b", 2);
//   map.Set("a", 1);
//   for (auto it = map.Iterate(); !it.AtEnd(); it.Next()) use(it.Key(), it.Value());  // a, b

#include <cstdint>
#include <map>
#include <type_traits>
#include <utility>

#include "online/feldra/core/TAllocator.h"
#include "online/feldra/core/containers/TComparer.h"
#include "online/feldra/core/containers/TPair.h"
#include "online/feldra/core/ZObject.h"

namespace Feldra {

template <typename K, typename V, typename Comparer = TOperatorComparer<K>>
class TOrderedMap : public ZObject {
  struct KeyLess {
    bool operator()(const K& a, const K& b) const { return Comparer().Less(a, b); }
  };
  using Tree = std::map<K, V, KeyLess, TAllocator<std::pair<const K, V>>>;

 public:
  uint32_t Count() const { return static_cast<uint32_t>(tree_.size()); }

  /// Adds the element, or gives the element already there under an equal key this
  /// element's key and value.
  void Insert(const TKeyValueElement<K, V>& element) { Set(element.first, element.second); }
  void Set(const K& key, const V& value) {
    auto found = tree_.find(key);
    if (found == tree_.end()) {
      tree_.emplace(key, value);
      return;
    }
    found->second = value;
    // A comparer of its own may call keys with different bytes equal: the new key stays.
    if constexpr (!std::is_same_v<Comparer, TOperatorComparer<K>>) {
      auto node = tree_.extract(found);
      node.key() = key;
      tree_.insert(std::move(node));
    }
  }
  void Clear() { tree_.clear(); }

  /// The same count and every element equal, in order.
  bool Equals(const TOrderedMap& other) const {
    if (Count() != other.Count()) return false;
    const Comparer keys;
    const TOperatorComparer<V> values;
    for (auto a = tree_.begin(), b = other.tree_.begin(); a != tree_.end(); ++a, ++b)
      if (!keys.Equals(a->first, b->first) || !values.Equals(a->second, b->second)) return false;
    return true;
  }

  /// Ascending key order; removing the current element moves to the next.
  class ZIterator {
   public:
    explicit ZIterator(TOrderedMap& map) : ZIterator(map, map.tree_.begin()) {}
    ZIterator(TOrderedMap& map, typename Tree::iterator at) : map_(map), at_(at) {}
    bool AtEnd() const { return at_ == map_.tree_.end(); }
    void Next() { ++at_; }
    const K& Key() const { return at_->first; }
    V& Value() const { return at_->second; }
    void RemoveCurrent() { at_ = map_.tree_.erase(at_); }

   private:
    TOrderedMap& map_;
    typename Tree::iterator at_;
  };
  ZIterator Iterate() { return ZIterator(*this); }
  /// The element under `key`, or an iterator at its end.
  ZIterator Find(const K& key) { return ZIterator(*this, tree_.find(key)); }
  /// Removes the element the iterator stands on, which then stands on the next one.
  void Remove(ZIterator& at) { at.RemoveCurrent(); }

  auto begin() const { return tree_.begin(); }
  auto end() const { return tree_.end(); }

 private:
  Tree tree_;
};

}  // namespace Feldra
