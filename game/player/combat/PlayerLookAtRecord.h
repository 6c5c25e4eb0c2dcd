#pragma once
// The look-at a script gives the player, kept by her combat object: the instance to look at,
// how (bit 2 drives her camera with the look angle and point; bit 3 keeps the two words after
// the point per state control while the look-at runs), and the look timer the look-at state
// advances while her camera runs on its second controller stack.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

struct PlayerLookAtRecord {
  /// Bits of flags.
  static constexpr uint32_t kDriveCamera = 1u << 2;
  static constexpr uint32_t kKeepValues = 1u << 3;

  InstanceHandle target{0, 0};  ///< {0, 0}: none
  uint32_t flags = 0;
  float angle = 0.0f;           ///< degrees
  Vector3 point = {};
  uint32_t words[2] = {};       ///< kept per state control with kKeepValues
  float timer = 0.0f;           ///< frames
};

}  // namespace zyn
