#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/Mpr.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

using vec::Make;

/// One collide job: many placements of the shared hull against a box, each test's rotation
/// cache and placement on this thread's stack.
std::vector<float> RunJob(const Geom& shared, float shift) {
  GeomBox box(Make(1, 1, 1));
  const PlacedGeom fixed(box);
  std::vector<float> depths;
  for (int i = 0; i < 400; ++i) {
    Matrix placement;
    placement.FromQuaternionTranslation(Quaternion::FromAxisAngle(Make(0, 0, 1), 0.01f * i),
                                        Make(shift + 0.002f * i, 0.3f, 0));
    const PlacedGeom moving(shared, placement);
    MprContact contact{};
    MprPenetration(fixed, moving, nullptr, kMprPenetrationTolerance, kMprBudget, &contact);
    SweepHit hit{};
    ConvexSweep(fixed, moving, Make(-4, 0, 0), Make(4, 0, 0), 1.0f, kMprPenetrationTolerance, kMprBudget, &hit);
    depths.push_back(contact.depth + hit.fraction);
  }
  return depths;
}

TEST(SharedGeomThreadTest, TwoJobsTestOneSharedGeometryAtOnce) {
  // The tree that every instance of an object shares: a hull of a sphere and a box.
  auto child = std::make_unique<GeomBox>(Make(0.3f, 0.3f, 0.6f));
  child->position = Make(0.8f, 0, 0);
  const GeomWrap shared(std::make_unique<GeomSphere>(Make(0, 0, 0), 0.5f), std::move(child));
  const std::vector<float> alone[2] = {RunJob(shared, 0.5f), RunJob(shared, 1.0f)};
  std::vector<float> together[2];
  std::thread first([&] { together[0] = RunJob(shared, 0.5f); });
  std::thread second([&] { together[1] = RunJob(shared, 1.0f); });
  first.join();
  second.join();
  EXPECT_EQ(together[0], alone[0]);
  EXPECT_EQ(together[1], alone[1]);
}

}  // namespace
}  // namespace zyn
