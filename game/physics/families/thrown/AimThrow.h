#pragma once
// Aiming a throw of fixed speed at a target: an initial velocity from the thrower's elevation,
// then simulated arcs corrected pass by pass (ThrowRefinement) until one ends within the
// tolerance along the aim or the passes run out.
//
//   zyn::ThrowProfile profile = ...;   // the throwing code's tuning
//   zyn::Vector3 v = zyn::AimThrow(hand, target, 12.0f, 1.0f, profile);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/events/EventManager.h"

namespace zyn {

struct ThrowProfile {
  InstanceHandle ignoreHandle;  ///< the arcs' rays pass through this instance
  float elevation;              ///< degrees
  float drag;
  uint32_t maxPoints;
  uint32_t iterations;  ///< passes are limited to three times this; later arcs ray every this many points
  uint32_t rayStep;     ///< ray step of the first arc
  float tolerance;
  float adjustFactor;
};

/// Zero for speed 0; otherwise the best velocity found.
Vector3 AimThrow(const Vector3& start, const Vector3& target, float speed, float gravityScale,
                 const ThrowProfile& profile);

}  // namespace zyn
