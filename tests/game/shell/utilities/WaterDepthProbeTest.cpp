// The water depth probe: the player's water volume gives the surface, the two marker
// heights, the ray to the bottom and the modes that keep both depths.
#include <gtest/gtest.h>

#include "game/shell/utilities/WaterDepthProbe.h"
#include "tests/game/shell/utilities/ProbeWorld.h"

namespace zyn {
namespace {

// The volume gets its object data from a member of this fixture, so a test can change what kind of
// volume it is by editing volumeData in place.
class WaterDepthProbeTest : public ::testing::Test {
 protected:
  WaterDepthProbeTest() {
    volumeData.objectId = kWaterVolumeObjectId;
    Instance& volume = world.Add(3001, {});
    volume.objectData = &volumeData;
    world.contacts.waterVolume = &volume;
    world.contacts.waterClass = 6;
  }
  // Members are destroyed in reverse order, so volumeData goes before the world. The volume's
  // pointer to it is dropped here, while both still exist.
  ~WaterDepthProbeTest() override { world.contacts.waterVolume->objectData = nullptr; }

  Instance& Swimmer(const Vector3& at) {
    Instance& swimmer = world.Add(3002, at);
    world.MakePlayer(swimmer);
    return swimmer;
  }

  ::test::ProbeWorld world;
  ObjectData volumeData;
};

TEST_F(WaterDepthProbeTest, AnInstanceUnderTheSurfaceIsNotProbed) {
  Instance& swimmer = Swimmer({0, 0, 2, 0});
  world.contacts.surfaceHeight = 10.0f;
  WaterDepthRecord record = {4.0f, 0, 0, 0, 0, 0};
  // The depth is 10 - 2 = 8 and is used for both fields. The contact count stays at zero because
  // no ray is cast, and the return value is the water class, 6.
  EXPECT_EQ(ProbeWaterDepth(swimmer, record, 0), 6u);
  EXPECT_FLOAT_EQ(record.depth, 8.0f);
  EXPECT_FLOAT_EQ(record.probedDepth, 8.0f);
  EXPECT_FLOAT_EQ(record.surfaceHeight, 10.0f);
  EXPECT_EQ(record.result, 6u);
  EXPECT_EQ(world.contacts.contactClears, 0);
}

TEST_F(WaterDepthProbeTest, AForcedTestFindsTheBottomOrAddsTheReach) {
  Instance& swimmer = Swimmer({0, 0, 2, 0});
  world.contacts.surfaceHeight = 10.0f;
  // The second field forces the ray even though the swimmer is under the surface.
  WaterDepthRecord record = {6.0f, 1, 0, 0, 0, 0};
  ProbeWaterDepth(swimmer, record, kWaterProbeKeepBoth);
  EXPECT_FLOAT_EQ(record.depth, 8.0f);         // unprobed
  EXPECT_FLOAT_EQ(record.probedDepth, 10.0f);  // the ground at 0 is 10 below the surface
  EXPECT_EQ(world.contacts.contactClears, 1);

  // The reach is twice halfHeight, measured down from the surface. With 6 it is 12 and gets to -2,
  // past the ground at 0. With 2 it is 4 and stops at 6, so the result is 8 + 4 = 12.
  record.halfHeight = 2.0f;  // reaches only to 6: a miss adds the reach
  ProbeWaterDepth(swimmer, record, kWaterProbeKeepBoth);
  EXPECT_FLOAT_EQ(record.probedDepth, 12.0f);
}

TEST_F(WaterDepthProbeTest, AnInstanceAboveTheSurfaceIsProbed) {
  Instance& swimmer = Swimmer({0, 0, 12, 0});
  world.contacts.surfaceHeight = 10.0f;
  WaterDepthRecord record = {20.0f, 0, 0, 0, 0, 0};
  ProbeWaterDepth(swimmer, record, 1);
  // Above the surface the depth is negative, 10 - 12. That alone brings on the ray, since the
  // force field is 0 here.
  EXPECT_FLOAT_EQ(record.depth, -2.0f);
  EXPECT_FLOAT_EQ(record.probedDepth, 10.0f);
}

TEST_F(WaterDepthProbeTest, TheMarkerHeightsGiveFixedDepths) {
  Instance& swimmer = Swimmer({0, 0, 2, 0});
  WaterDepthRecord record = {4.0f, 1, 0, 0, 0, 0};
  // Marker heights are not real heights. They bypass both the subtraction and the ray, even with
  // the test forced, so exact comparison is right.
  world.contacts.surfaceHeight = kEverywhereWater;
  ProbeWaterDepth(swimmer, record, kWaterProbeKeepBoth);
  EXPECT_EQ(record.depth, kEverywhereWater);
  EXPECT_EQ(world.contacts.contactClears, 0);
  world.contacts.surfaceHeight = kNoWaterSurface;
  ProbeWaterDepth(swimmer, record, kWaterProbeKeepBoth);
  EXPECT_EQ(record.depth, 0.0f);
  EXPECT_EQ(record.probedDepth, 0.0f);
}

TEST_F(WaterDepthProbeTest, OnlyAPlayerInAWaterVolumeHasASurface) {
  Instance& rock = world.Add(3003, {0, 0, 2, 0});
  WaterDepthRecord record = {4.0f, 0, 0, 0, 0, 0};
  world.contacts.surfaceHeight = 10.0f;
  ProbeWaterDepth(rock, record, 0);
  EXPECT_EQ(record.surfaceHeight, kNoWaterSurface);
  EXPECT_EQ(record.depth, 0.0f);

  Instance& swimmer = Swimmer({0, 0, 2, 0});
  // The volume points at volumeData, so this edit changes the volume the world already reports.
  // The count of 1 below also shows that the probe of the rock forgot nothing.
  volumeData.objectId = kWaterVolumeObjectId + 1;  // not a water volume: forgotten
  ProbeWaterDepth(swimmer, record, 0);
  EXPECT_EQ(record.surfaceHeight, kNoWaterSurface);
  EXPECT_EQ(world.contacts.waterForgotten, 1);
}

}  // namespace
}  // namespace zyn
