#pragma once
// A ring of velocity samples with their running mean: the player keeps one of its world
// velocity (15 frames) and one of its root bone's velocity (2 frames).
//
//   zyn::VelocityRing<15> ring;
//   ring.Push(velocity);              // written at count modulo 15
//   const zyn::Vector3& mean = ring.mean;

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

template <uint32_t Capacity>
struct VelocityRing {
  static_assert(Capacity > 0);

  /// Stores the sample at count modulo the capacity, refreshes the mean over the samples held
  /// and counts it.
  void Push(const Vector3& sample) {
    samples[count % Capacity] = sample;
    ++count;
    const uint32_t held = count < Capacity ? count : Capacity;
    Vector3 sum = {};
    for (uint32_t i = 0; i < held; ++i) {
      sum.x += samples[i].x;
      sum.y += samples[i].y;
      sum.z += samples[i].z;
    }
    const float inverse = 1.0f / static_cast<float>(held);
    mean = {sum.x * inverse, sum.y * inverse, sum.z * inverse, 0.0f};
  }

  Vector3 samples[Capacity] = {};
  uint32_t count = 0;
  Vector3 mean = {};
};

}  // namespace zyn
