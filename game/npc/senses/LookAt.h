#pragma once
// What an NPC looks at: a target, the frame its gaze is aimed by (a marker of the target, or a
// point ahead of it), and keyed records of further things worth a glance with their squared
// distances.
//
//   lookAt.target = zyn::HandleOf(player);
//   lookAt.Update(&headMarker, true);
//   lookAt.SetEntry(key, values, distance);

#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/events/EventManager.h"

namespace zyn {
struct MarkerReference;
}

struct LookAtEntry {
  uint32_t key = 0;
  float values[4] = {};
  float distanceSquared = 0.0f;
  float last = 0.0f;  ///< the fifth value
};
static_assert(sizeof(LookAtEntry) == 28);

struct LookAt {
  static constexpr uint32_t kUpdated = 0x1;
  /// How far ahead of a target without a marker the gaze aims.
  static constexpr float kAheadOfTarget = 100.0f;

  zyn::InstanceHandle target = {0, 0};
  zyn::Matrix frame = {};
  uint32_t flags = 0;
  std::vector<LookAtEntry> entries;

  /// Aims the frame: the target's marker when `marker` resolves on it (made upright on request:
  /// its forward flattened, world up), else the target's rotation placed 100 ahead of it; the
  /// frame is kept without a target. Marks the controller updated.
  void Update(const zyn::MarkerReference* marker, bool upright);
  /// Replaces the record with the key, or appends one, storing the distance squared.
  void SetEntry(uint32_t key, const float (&values)[5], float distance);
};
