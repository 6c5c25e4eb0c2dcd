#pragma once
// A buffer that is either borrowed or owned: clearing it frees the buffer only when owned
// (through the middleware memory), then zeroes all three fields.
//
//   bfx::BufferRef<Vec3> points{borrowed, count, false};
//   ...
//   points.Clear();   // the borrowed buffer stays its owner's

#include <cstdint>

#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

template <typename T>
struct BufferRef {
  T* buffer = nullptr;
  int32_t count = 0;
  bool owned = false;

  /// Frees the buffer when owned; afterwards the reference is empty and borrows nothing.
  void Clear() {
    if (owned) FreeToSystem(buffer);
    buffer = nullptr;
    count = 0;
    owned = false;
  }
};

}  // namespace bfx
