#pragma once
// A handle naming an instance: its slot index and the slot's birth serial. A handle of
// zeros, or one whose serial no longer matches the slot's, names none.

#include <cstdint>

namespace zyn {

struct InstanceHandle {
  uint32_t slotIndex = 0;
  uint32_t serial = 0;

  bool operator==(const InstanceHandle&) const = default;
};

}  // namespace zyn
