#pragma once
// Meshes from the navigation writer for the motion state's tests, a tune at the host's unit
// length, and a collider whose ground is one level plane the test moves, counting its casts.

#include <gtest/gtest.h>

#include <vector>

#include "bfx/mover/tune/MoverTune.h"
#include "bfx/runtime/probes/ProbeService.h"
#include "tests/bfx/planner/AreaRouteFixture.h"

namespace test {

/// Ground at z = height, hit from either side; none while absent.
class PlaneCollider final : public bfx::Collider {
 public:
  bool CastRay(uint32_t context, const bfx::Vec3& start, bfx::Vec3* end) override {
    contexts.push_back(context);
    if (!present) return false;
    const float a = start.z - height;
    const float b = end->z - height;
    if (a * b > 0.0f || a == b) return false;
    const float t = a / (a - b);
    *end = start + (*end - start) * t;
    return true;
  }

  bool present = true;
  float height = 0.0f;
  std::vector<uint32_t> contexts;
};

class MoverMotionFixture : public AreaRouteFixture {
 protected:
  void SetUp() override {
    AreaRouteFixture::SetUp();
    bfx::SetCollider(&collider_);
  }

  PlaneCollider collider_;
};

}  // namespace test
