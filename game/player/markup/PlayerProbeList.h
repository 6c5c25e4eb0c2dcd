#pragma once
// The player's probe list: what the probes her activities cast around her found (a direction,
// a point, a marked byte and a hit byte per record), the markup they found and two values.
// Her activities fill it; her stick and status conditions read it. An empty list (count 0)
// found nothing.
//
//   for (uint32_t i = 0; i < player.probeList.Count(); ++i) { const auto& r = player.probeList.records[i]; ... }

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct Markup;

struct PlayerProbeRecord {
  Vector3 direction = {};  ///< the direction the probe looked
  Vector3 point = {};      ///< where it found something
  uint8_t marked = 0;      ///< the stick conditions test only marked records
  uint8_t hit = 0;         ///< the status conditions read the first four records' hit bytes
};

struct PlayerProbeList {
  static constexpr uint32_t kCapacity = 8;
  uint32_t count = 0;  ///< records in use; 0: empty
  PlayerProbeRecord records[kCapacity];
  Markup* markup = nullptr;  ///< the markup the probes found; null: none
  float valueA = 0.0f;       ///< the list's value 1
  float valueB = 0.0f;
  /// The records in use, never past the capacity.
  uint32_t Count() const { return count < kCapacity ? count : kCapacity; }
};

}  // namespace zyn
