#pragma once
// The unit that input devices hand out from ReadEvents.

#include <cstdint>

namespace zyn {

enum InputEventKind : uint32_t {
  kInputEventButton = 1,
  kInputEventAxis = 2,
};

struct InputEvent {
  uint32_t kind;       ///< kInputEventButton or kInputEventAxis
  uint32_t index;      ///< button or axis index in the device's own numbering
  uint32_t timestamp;  ///< the device's GetTimestamp when the event was made
  float value;         ///< buttons 0 or 1 (analog triggers 0..1); axes -1..1, mouse axes unbounded
};

}  // namespace zyn
