// The water surface's frame stirring: the point picked from the shared 15-bit generator about
// the source, sink or owner, lowered to the level, and the flow's disturbances queued there.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random/Random.h"
#include "game/physics/effects/DisturbanceSpheres.h"
#include "game/components/water/WaterSurfaceFeed.h"
#include "tests/game/components/water/WaterFixture.h"

namespace water_test {
namespace {

// From seed 12345 the next three 15-bit draws are 21468, 9988 and 22117: offsets of
// (0.31034, -0.39036, 0.34996) times the radius.
constexpr uint32_t kSeed = 12345;
// The offsets are multiplied by a radius of up to 1000, so coordinates reach the hundreds and need
// a wider tolerance than the disturbance radii, which are held to 1e-5.
constexpr float kNear = 1e-3f;

// One current and what it should stir. An offset is draw / 32767 x 2 - 1, so 21468 gives
// 0.3103427, and about an owner at x 100 with radius 1000 the point lies at x 410.3427.
struct FeedCase {
  const char* name;
  int16_t source;  // marker ids: 0 none
  int16_t sink;
  Vector3 sourcePoint;
  Vector3 sinkPoint;
  float radius;
  float strength;
  float level;
  Vector3 point;
  // The expected radii in the order they are queued, signed; empty where the flow pushes nothing.
  std::vector<float> disturbances;
};

// The random seed and the sphere queue are global, so each test starts with an empty queue and
// gives back the seed it found.
class SurfaceFeed : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSeed_ = zyn::RandomLcgSeed();
    zyn::ClearDisturbanceSpheres();
  }
  void TearDown() override {
    zyn::ClearDisturbanceSpheres();
    zyn::RandomLcgSeed() = savedSeed_;
  }

 private:
  uint32_t savedSeed_ = 0;
};

TEST_F(SurfaceFeed, PicksThePointAndQueuesTheFlowsDisturbances) {
  // The distance from the source at z 100 to the picked point after it was lowered to level 0.
  // Measured before the lowering, z would differ by only 3.5 instead of 100.
  const float farDistance = std::sqrt(3.103427f * 3.103427f + 3.903623f * 3.903623f + 100.0f * 100.0f);
  const FeedCase cases[] = {
      {"still water about its owner, radius 0 meaning 1000", 0, 0, {}, {}, 0.0f, 0.0f, 1000.0f,
       {410.3427f, -190.3623f, 399.9557f, 0}, {}},
      {"the point never above the level", 0, 0, {}, {}, 0.0f, 0.0f, 120.0f, {410.3427f, -190.3623f, 120.0f, 0}, {}},
      {"a sink alone: the point about it, no push", 0, 2, {}, {50, 0, 0, 0}, 10.0f, 3.0f, 1000.0f,
       {53.10343f, -3.903623f, 3.499557f, 0}, {}},
      {"a source within its radius: -5 x 0.1 x flow", 1, 0, {}, {}, 10.0f, 2.0f, 1000.0f,
       {3.103427f, -3.903623f, 3.499557f, 0}, {-1.0f}},
      {"a source beyond its radius: weaker by radius / distance", 1, 0, {0, 0, 100, 0}, {}, 10.0f, 2.0f, 0.0f,
       {3.103427f, -3.903623f, 0.0f, 0}, {-10.0f / farDistance}},
      {"source and sink: the whole flow pushes as well", 1, 2, {}, {50, 0, 0, 0}, 10.0f, 2.0f, 1000.0f,
       {3.103427f, -3.903623f, 3.499557f, 0}, {-1.0f, -10.0f}},
  };
  for (const FeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    WaterScene scene;
    // The owner stands at (100, 200, 50), away from every source and sink, so the expected point
    // shows which centre was used: the source first, then the sink, then the owner.
    zyn::WaterVolume& volume = scene.Volume(1, {100, 200, 50, 0}, {10, 10, 10, 0}, c.level);
    volume.currentFrom = c.source;
    volume.currentTo = c.sink;
    volume.currentPointA = c.sourcePoint;
    volume.currentPointB = c.sinkPoint;
    volume.currentRadius = c.radius;
    volume.currentStrength = c.strength;
    zyn::ClearDisturbanceSpheres();
    // The seed is set right before the feed, so that its first three draws are the ones the
    // expected points were worked out from.
    zyn::RandomLcgSeed() = kSeed;
    zyn::FeedWaterSurface(volume);
    const auto queued = zyn::FrameDisturbanceSpheres();
    ASSERT_EQ(queued.size(), c.disturbances.size());
    for (size_t i = 0; i < queued.size(); ++i) {
      EXPECT_NEAR(queued[i].centre.x, c.point.x, kNear);
      EXPECT_NEAR(queued[i].centre.y, c.point.y, kNear);
      EXPECT_NEAR(queued[i].centre.z, c.point.z, kNear);
      // With strength 2 the source's push is -5 x 0.1 x 2 = -1 and the whole flow's is -5 x 2 =
      // -10.
      EXPECT_NEAR(queued[i].radius, c.disturbances[i], 1e-5f);
    }
    // The point itself, drawn again from the same seed.
    zyn::RandomLcgSeed() = kSeed;
    // Cases that queue nothing skip the loop above, so only this second pick checks their point.
    const Vector3 point = zyn::PickSurfacePoint(volume);
    EXPECT_NEAR(point.x, c.point.x, kNear);
    EXPECT_NEAR(point.y, c.point.y, kNear);
    EXPECT_NEAR(point.z, c.point.z, kNear);
  }
}

// The generator is shared, so one draw more or less here would shift the numbers of every later
// user.
TEST_F(SurfaceFeed, ThePickTakesExactlyThreeDrawsOfTheSharedSequence) {
  WaterScene scene;
  const zyn::WaterVolume& volume = scene.Volume(1, {0, 0, 0, 0}, {10, 10, 10, 0}, 5.0f);
  zyn::RandomLcgSeed() = kSeed;
  for (int i = 0; i < 3; ++i) zyn::StepRandomLcg();
  const uint32_t afterThree = zyn::RandomLcgSeed();
  zyn::RandomLcgSeed() = kSeed;
  zyn::PickSurfacePoint(volume);
  EXPECT_EQ(zyn::RandomLcgSeed(), afterThree);
}

TEST_F(SurfaceFeed, AFullQueueDropsLaterDisturbances) {
  for (uint32_t i = 0; i < zyn::kMaxDisturbanceSpheres; ++i)
    ASSERT_TRUE(zyn::AddDisturbanceSphere({static_cast<float>(i), 0, 0, 0}, 1.0f));
  // The centre and radius differ from those of all queued spheres, so the checks below would
  // notice if this one replaced the last entry.
  EXPECT_FALSE(zyn::AddDisturbanceSphere({-1, 0, 0, 0}, 2.0f));
  const auto queued = zyn::FrameDisturbanceSpheres();
  ASSERT_EQ(queued.size(), zyn::kMaxDisturbanceSpheres);
  EXPECT_EQ(queued.back().centre.x, static_cast<float>(zyn::kMaxDisturbanceSpheres - 1));
  EXPECT_EQ(queued.back().radius, 1.0f);
}

// The update has to empty the queue before feeding it, or the sizes would run 1, 2, 3 over the
// three frames.
TEST_F(SurfaceFeed, EachFrameQueuesOnlyItsOwnDisturbances) {
  WaterScene scene;
  zyn::WaterVolume& volume = scene.Volume(1, {0, 0, 0, 0}, {10, 10, 10, 0}, 1000.0f);
  volume.currentFrom = 1;
  volume.currentRadius = 10.0f;
  volume.currentStrength = 2.0f;
  for (int frame = 0; frame < 3; ++frame) {
    // The offsets at radius 10 put the point about 6.1 from the source, and the level of 1000 does
    // not lower it.
    zyn::RandomLcgSeed() = kSeed;  // a point within the radius: the full push
    zyn::UpdateWaterVolumes(1.0f / 30.0f, nullptr);
    ASSERT_EQ(zyn::FrameDisturbanceSpheres().size(), 1u) << "frame " << frame;
    EXPECT_NEAR(zyn::FrameDisturbanceSpheres()[0].radius, -1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace water_test
