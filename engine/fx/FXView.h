#pragma once
// The camera record of one effects pass as the emitter timers read it: the view's eye point
// and the vision cue that the emitter pass start copies in from the vision modes.
//
//   float d = zyn::DistanceSquared3(emitter.position, view.GetEye());

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// A vision cue as the vision modes set it: emitters take it up at distance / speed seconds.
struct VisionCue {
  static constexpr uint32_t kNoId = 48827;
  uint32_t active = 0;
  float speed = 0.0f;  ///< units per second; 0 takes the cue up at once
  uint32_t id = kNoId;
};

struct FXView {
  Vector3 eye = {};
  VisionCue cue = {};

  const Vector3& GetEye() const { return eye; }
};

}  // namespace zyn
