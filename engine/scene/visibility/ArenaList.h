#pragma once
// A per-view list whose block comes from the scene's frame arena: growing takes a new block
// at the arena's cursor, copies the entries and abandons the old block (the arena is rewound
// as a whole). Every step is checked against the arena's end.
//
//   zyn::ArenaList<zyn::SceneCell*> visited;
//   visited.Reserve(scene.FrameArena(), 100);
//   visited.Append(scene.FrameArena(), cell);
//
// A plain record: zero-filled it is empty.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/scene/visibility/FrameArenaBlock.h"

namespace zyn {

template <class T>
struct ArenaList {
  static_assert(std::is_trivially_copyable_v<T>, "arena lists copy their entries bytewise");
  /// Reserved sizes are rounded up to this.
  static constexpr uint32_t kCountStep = 4;

  T* data = nullptr;
  uint32_t capacity = 0;
  uint32_t count = 0;

  /// Grows to at least n entries (n rounded up to 4) when the capacity is smaller.
  void Reserve(LinearArena& arena, uint32_t n) {
    if (capacity >= n) return;
    const uint32_t rounded = (n + kCountStep - 1) & ~(kCountStep - 1);
    T* grown = TakeArenaBlock<T>(arena, rounded * static_cast<uint32_t>(sizeof(T)));
    if (count != 0) std::memcpy(grown, data, count * sizeof(T));
    data = grown;
    capacity = rounded;
  }
  /// Reserves n, zero-fills the new entries and makes n the count.
  void Resize(LinearArena& arena, uint32_t n) {
    Reserve(arena, n);
    if (n > count) std::memset(static_cast<void*>(data + count), 0, (n - count) * sizeof(T));
    count = n;
  }
  /// Appends, doubling a full list (1 when empty).
  void Append(LinearArena& arena, const T& value) {
    if (count == capacity) Reserve(arena, capacity == 0 ? 1 : capacity * 2);
    data[count++] = value;
  }
  /// Removes entry i by moving the last one into its place.
  void RemoveSwap(uint32_t i) { data[i] = data[--count]; }
  /// Forgets the block: data, capacity and count to zero.
  void Clear() { *this = ArenaList{}; }
  bool Contains(const T& value) const {
    for (uint32_t i = 0; i < count; ++i) {
      if (data[i] == value) return true;
    }
    return false;
  }
};

}  // namespace zyn
