#pragma once
// The object data that holds a character's melee trees, as a checked span: a record or a list
// that an address word of the trees names is used only when it lies whole inside the span.
// Tree walks carry a budget so that data whose groups point back at themselves ends the walk
// instead of hanging it.
//
//   const zyn::MeleeData data = zyn::MeleeData::Of(attacker);
//   if (const zyn::MeleeAttack* node = data.Record(root)) ...
//   const auto* filters = data.List(block.targetFilter, block.targetFilterCount);   // null: fails
// Records and lists outside the span or off their alignment are refused.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class Instance;

class MeleeData {
 public:
  /// The span of the character's object data (its tagged record to the end of its section);
  /// empty without object data.
  static MeleeData Of(const Instance* character);
  MeleeData(const void* begin, size_t size) : begin_(static_cast<const uint8_t*>(begin)), size_(size) {}

  /// True when `bytes` bytes at `p` lie inside the span.
  bool Holds(const void* p, size_t bytes) const {
    const auto at = reinterpret_cast<uintptr_t>(p);
    const auto begin = reinterpret_cast<uintptr_t>(begin_);
    return p != nullptr && at >= begin && at - begin <= size_ && bytes <= size_ - (at - begin);
  }
  /// True when `p` sits at T's alignment: a link into the middle of a word is broken data.
  template <class T>
  static bool Aligned(const void* p) {
    return reinterpret_cast<uintptr_t>(p) % alignof(T) == 0;
  }
  /// The record when it lies inside the span at its alignment, else null.
  template <class T>
  const T* Record(const T* p) const {
    return Holds(p, sizeof(T)) && Aligned<T>(p) ? p : nullptr;
  }
  /// The first of `count` records when they all lie inside the span; null for a count of 0
  /// or a list outside it.
  template <class T>
  const T* List(const T* p, uint32_t count) const {
    if (count == 0 || count > size_ / sizeof(T)) return nullptr;
    return Holds(p, static_cast<size_t>(count) * sizeof(T)) && Aligned<T>(p) ? p : nullptr;
  }
  template <class T>
  const T* List(Ptr32<const T> p, uint32_t count) const {
    return List(p.Get(), count);
  }

 private:
  const uint8_t* begin_;
  size_t size_;
};

/// The budget of one tree walk: how deep groups may nest and how many nodes one choice may
/// look at. A walk past either fails the nodes it did not reach.
struct MeleeWalk {
  static constexpr uint32_t kMaxDepth = 16;
  static constexpr uint32_t kMaxNodes = 4096;
  uint32_t nodes = 0;
  /// Counts a node; false once the budget is spent.
  bool Visit() { return ++nodes <= kMaxNodes; }
};

/// Nodes the melee tree walks have checked since the start (the main job's count).
uint64_t& MeleeNodesChecked();

}  // namespace zyn
