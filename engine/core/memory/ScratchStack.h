#pragma once
// One static 64 KiB scratch area taken and given back strictly last-in first-out,
// for short-lived query lists.
//
//   auto* items = static_cast<Item*>(zyn::ScratchStack::Push(count * sizeof(Item)));
//   ...
//   zyn::ScratchStack::Pop(count * sizeof(Item));
//
// Pushing past the end or popping more than was pushed is fatal. No lock: one thread
// at a time.

#include <cstddef>
#include <cstdint>

namespace zyn {

class ScratchStack {
 public:
  /// Bytes of the area.
  static constexpr uint32_t kSize = 65536;

  /// The current position; moves it forward by `bytes`.
  static void* Push(size_t bytes);
  /// Moves the position back by `bytes`.
  static void Pop(size_t bytes);
  /// Bytes pushed and not yet popped.
  static uint32_t GetOffset();
};

}  // namespace zyn
