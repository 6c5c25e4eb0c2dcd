// Where markers stand: the snap onto the navigation, the hazard probe's segments, a spot's
// world orientation, usable objects attached to instances, the NPC's marker getters, and
// the spawn and cover points level logic switches through the units' AI blocks.

#include "game/npc/markers/MarkerPlaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/npc/markers/UsableObjectChecks.h"
#include "game/player/records/PlayerList.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/UnitNpcPoints.h"
#include "game/player/Player.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace zyn {
namespace {

// Puts a fake navigation in place for the length of each test, so a test can script the answers
// through nav and read back what was asked.
class MarkerPlacesTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override {
    MiddlewareSystemFixture::SetUp();
    nav = std::make_unique<test::FakeNavigation>();
    use = std::make_unique<test::UseFakeNavigation>(*nav);
  }
  void TearDown() override {
    // The reverse of the setup order: use was built on *nav and has to go before it, and the
    // middleware goes last.
    use.reset();
    nav.reset();
    MiddlewareSystemFixture::TearDown();
  }
  std::unique_ptr<test::FakeNavigation> nav;
  std::unique_ptr<test::UseFakeNavigation> use;
};

TEST_F(MarkerPlacesTest, TheSnapTakesTheNearestPointAndPullsFarOnesTowardsTheCentre) {
  const Vector3 point = {0, 0, 0, 0};
  Vector3 out = {};
  // Failure is reported as -1, which cannot be mistaken for a result because a squared distance is
  // never negative.
  EXPECT_FLOAT_EQ(SnapToNavMesh(&out, point, 1, 2), -1.0f) << "no area there";
  EXPECT_FLOAT_EQ(out.x, 0.0f);
  nav->areaAt = [](const Vector3&) { return 4u; };
  EXPECT_FLOAT_EQ(SnapToNavMesh(&out, point, 32, 0), -1.0f) << "layer 32 is no layer";
  // The count is still 1 from the first call, so a layer of 32 is refused before the navigation is
  // asked for an area.
  EXPECT_EQ(nav->areaQueries, 1);

  // The closest point is 80 away, beyond the 75 within which no pull happens, so the distance to
  // the area's centre now matters. From 80 to 180 is only 100, so the point stays and the result
  // is 80 * 80 = 6400.
  nav->closestPoint = [](uint32_t, const Vector3&) { return Vector3{80, 0, 0, 0}; };
  nav->centres[4] = {180, 0, 0, 0};
  EXPECT_FLOAT_EQ(SnapToNavMesh(&out, point, 1, 2), 6400.0f) << "the centre 100 beyond is not farther than 250";
  EXPECT_EQ(nav->askedLayer, 3u) << "layer A or B";
  EXPECT_FLOAT_EQ(nav->askedRange, 1000.0f);
  EXPECT_FLOAT_EQ(out.x, 80.0f);

  // The centre is now 400 from the closest point, more than the 250 limit, so the point moves 250
  // along y to (80, 250). The returned square is measured to the moved point: 6400 + 62500 =
  // 68900.
  nav->centres[4] = {80, 400, 0, 0};
  EXPECT_FLOAT_EQ(SnapToNavMesh(&out, point, 0, 0), 80.0f * 80.0f + 250.0f * 250.0f);
  EXPECT_FLOAT_EQ(out.y, 250.0f) << "moved 250 towards the centre";
  // The centre is still about 400 away, so it is the 75 limit alone that prevents the pull here:
  // 70 * 70 = 4900.
  nav->closestPoint = [](uint32_t, const Vector3&) { return Vector3{70, 0, 0, 0}; };
  EXPECT_FLOAT_EQ(SnapToNavMesh(&out, point, 0, 0), 4900.0f) << "within 75: no pull";
}

TEST(HazardProbe, SegmentsRunPastTheTargetOrAcrossTheStart) {
  const Vector3 start = {100, 0, 0, 0};
  const Vector3 target = {300, 0, 0, 0};
  Vector3 segments[2][2];
  // With a target there is one segment along the line to it, lengthened by 75 at both ends and
  // raised by 10: 100 - 75 = 25 and 300 + 75 = 375.
  ASSERT_EQ(HazardProbeSegments(start, &target, segments), 1u);
  EXPECT_FLOAT_EQ(segments[0][0].x, 25.0f);
  EXPECT_FLOAT_EQ(segments[0][1].x, 375.0f);
  EXPECT_FLOAT_EQ(segments[0][0].z, 10.0f);
  EXPECT_FLOAT_EQ(segments[0][1].z, 10.0f);
  // Without a target there is no direction to follow, so two segments are laid about the start,
  // with ends 75 off in x and y: 100 + 75 = 175 and 100 - 75 = 25. The end checked for height is
  // raised by 5, not 10.
  ASSERT_EQ(HazardProbeSegments(start, nullptr, segments), 2u);
  EXPECT_FLOAT_EQ(segments[0][0].x, 175.0f);
  EXPECT_FLOAT_EQ(segments[0][0].y, 75.0f);
  EXPECT_FLOAT_EQ(segments[0][1].y, -75.0f);
  EXPECT_FLOAT_EQ(segments[1][0].y, -75.0f);
  EXPECT_FLOAT_EQ(segments[1][1].x, 25.0f);
  EXPECT_FLOAT_EQ(segments[1][1].z, 5.0f);
  // A target alone is not enough, since the probe has no start to measure from.
  EXPECT_FALSE(ProbeHazard(nullptr, nullptr, &target)) << "no instance and no origin";
}

/// A camera at a fixed place for every player.
class FixedCamera final : public PlayerCameraService {
 public:
  void SetFreeMode(Instance&, bool) override {}
  // Gives an unturned view at (30, 40, 0). While has is false it returns false and leaves out
  // untouched, which stands for a player without a camera.
  bool GetView(Instance&, PlayerCameraView* out) override {
    if (!has) return false;
    out->world.SetIdentity();
    out->world.m[3][0] = 30.0f;
    out->world.m[3][1] = 40.0f;
    return true;
  }
  void BindView(Instance&, int32_t, int32_t) override {}
  void RemoveCamera(Instance&) override {}
  bool has = true;
};

TEST(PlayerCameraDistance, FromTheCameraOrElseThePlayer) {
  ::test::InstanceWorld instances;
  Instance& body = instances.Add(5);
  // The body and the camera are at different distances from the origin, so the result tells which
  // was used: 30 * 30 + 40 * 40 = 2500 for the camera, 10 * 10 = 100 for the body.
  body.position = {0, 0, 10, 0};
  Player player(&body);
  FixedCamera camera;
  ScopedService<PlayerCameraService> use(PlayerCameraServiceSlot(), camera);
  EXPECT_FLOAT_EQ(DistanceSquaredFromPlayerCamera(player, {0, 0, 0, 0}), 2500.0f);
  camera.has = false;
  EXPECT_FLOAT_EQ(DistanceSquaredFromPlayerCamera(player, {0, 0, 0, 0}), 100.0f) << "no camera: the player";
}

TEST(UseSpotOrientation, TheSpotTurnsWithItsRecord) {
  ::test::AiUnit unit{12, "use-record 10 0 0 1 1\nspot 0 0 0\n"};
  unit.Load(3);
  UseRecord& record = unit.Ai().useRecords.elements.Get()[0];
  UseSpot& spot = record.spots.Get()[0];
  EXPECT_FLOAT_EQ(UseSpotWorldOrientation(&spot).z, 0.0f) << "not bound: no owner";
  // The record's turn is reached through owner, so the spot must be bound before the record's
  // angles can count.
  spot.owner = &record;
  // Both turns are about z, so they simply add up: 0.5 + 0.25 = 0.75, with x left at 0.
  record.angles[2] = 0.5f;
  spot.angles[2] = 0.25f;
  const Euler world = UseSpotWorldOrientation(&spot);
  EXPECT_NEAR(world.z, 0.75f, 1e-3f);
  EXPECT_NEAR(world.x, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(UseSpotWorldOrientation(nullptr).z, 0.0f);
}

TEST(UsableObjectFrames, AnAttachedObjectWithoutItsInstanceKeepsItsOwnFrame) {
  ::test::AiUnit unit{12, "usable 40 5 0\nusable 60 0 0 disabled attached 777 1 3\n"};
  const UsableObject* objects = unit.Ai().usableObjects.elements.Get();
  // An object that is not attached gets the frame from its own placement, here y = 5.
  EXPECT_FLOAT_EQ(UsableObjectFrame(objects[0]).m[3][1], 5.0f);
  EXPECT_EQ(objects[1].placement & UsableObject::kAttached, UsableObject::kAttached);
  EXPECT_EQ(objects[1].attachIntroId, 777u);
  EXPECT_EQ(objects[1].attachKind, 1);
  EXPECT_EQ(objects[1].attachIndex, 3);
  EXPECT_EQ(objects[1].startFlags & UsableObject::kStartsEnabled, 0);
  EXPECT_FLOAT_EQ(UsableObjectFrame(objects[1]).m[3][0], 60.0f) << "no instance 777";
  EXPECT_THROW(::test::AiUnit(12, "usable 1 2 3 attached 7 3 0\n"), std::invalid_argument) << "kind 3";
  // The words after "attached" are an intro id, a kind and an index. This line stops after the
  // kind, and the layout is refused on construction, before any Load.
  EXPECT_THROW(::test::AiUnit(12, "usable 1 2 3 attached 7 1\n"), std::invalid_argument);
}

TEST(NpcMarkerGetters, UsedAndHeldObjectsAnswerOnlyWhileFlagged) {
  ::test::AiUnit unit{12, "usable 40 0 0\nusable 50 0 0\n"};
  unit.Load(3);
  test::NpcWorld world;
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  // A reference is a unit id and an index. It may stay stored while the object is not in use, so
  // the getter goes by usingObject and not by whether the reference is filled.
  npc->markers.usedObject = {12, 1};
  EXPECT_EQ(npc->GetUsedObject(), nullptr) << "not in use";
  npc->markers.usingObject = true;
  EXPECT_EQ(npc->GetUsedObject(), unit.Ai().usableObjects.elements.Get() + 1);
  npc->markers.usableObjectB = {12, 0};
  // The unit has two usable objects, so 2 is the first index past the end and must give null, not
  // a pointer behind the array.
  npc->markers.usableObjectC = {12, 2};
  EXPECT_EQ(npc->GetUsableObjectB(), unit.Ai().usableObjects.elements.Get());
  EXPECT_EQ(npc->GetUsableObjectC(), nullptr) << "index past the count";

  npc->markers.heldUsable = {12, 1};
  // This getter returns a reference, not a pointer, so "none" shows as index -1 even though {12,
  // 1} is still stored.
  EXPECT_EQ(npc->GetHeldUsable().index, -1) << "not held";
  npc->markers.holdingUsable = true;
  npc->markers.heldUsableNext = true;
  EXPECT_EQ(npc->GetHeldUsable().index, 1);
  npc->ClearHeldUsable();
  EXPECT_EQ(npc->markers.heldUsable.unitId, -1);
  EXPECT_FALSE(npc->markers.holdingUsable);
  EXPECT_TRUE(npc->markers.heldUsableNext) << "clearing keeps the next flag";
  // Reset goes further than Clear: it drops the next flag as well.
  npc->ResetHeldUsable();
  EXPECT_FALSE(npc->markers.heldUsableNext);
}

TEST(AiBlockNpcPoints, SpawnAndCoverPointsAreTheBlocksUseRecordsAndCovers) {
  ::test::AiUnit unit{12, "use-record 10 0 0 1 1\nuse-record 20 0 0 1 1\ncover 70 5 0 8\n"};
  StreamUnit& loaded = unit.Load(3);
  UnitNpcPoints& points = GetUnitNpcPoints();
  EXPECT_EQ(points.SpawnPointCount(loaded), 2u);
  EXPECT_EQ(points.CoverCount(loaded), 1u);
  UseRecord& second = unit.Ai().useRecords.elements.Get()[1];
  // The last argument decides whether kEnabledMirror follows the change. With it, disabling leaves
  // just kDisabled and enabling leaves just kEnabledMirror. Without it only kDisabled changes, so
  // the third call ends with both flags set.
  points.SetSpawnPointEnabled(loaded, 1, false, true);
  EXPECT_EQ(second.flags, UseRecord::kDisabled);
  points.SetSpawnPointEnabled(loaded, 1, true, true);
  EXPECT_EQ(second.flags, UseRecord::kEnabledMirror);
  points.SetSpawnPointEnabled(loaded, 1, false, false);
  EXPECT_EQ(second.flags, UseRecord::kDisabled | UseRecord::kEnabledMirror) << "no mirror: the second flag stays";
  points.SetSpawnPointEnabled(loaded, 5, false, false);  // past the count: nothing

  const Matrix placed = points.CoverMatrix(loaded, 0);
  EXPECT_FLOAT_EQ(placed.m[0][0], 1.0f);
  EXPECT_FLOAT_EQ(placed.m[3][1], 5.0f);
  Matrix moved = placed;
  moved.m[3][0] = 90.0f;
  // The matrix is written back into the AI block's own cover point, so the block and later matrix
  // queries both see x = 90.
  points.SetCoverMatrix(loaded, 0, moved);
  EXPECT_FLOAT_EQ(unit.Ai().coverPoints.elements.Get()[0].position[0], 90.0f) << "row 3 is the position";
  EXPECT_FLOAT_EQ(points.ResolvedCoverMatrix(loaded, 0).m[3][0], 90.0f);
  EXPECT_TRUE(points.IsCoverAvailable(loaded, 0));
  // Disabling turns off both answers, usable and available, so a caller that asks for either one
  // sees the change.
  points.SetCoverEnabled(loaded, 0, false);
  EXPECT_FALSE(points.IsCoverUsable(loaded, 0));
  EXPECT_FALSE(points.IsCoverAvailable(loaded, 0));
  points.SetCoverEnabled(loaded, 0, true);
  EXPECT_TRUE(points.IsCoverUsable(loaded, 0));
  EXPECT_FALSE(points.IsCoverUsable(loaded, 1)) << "past the count";
  EXPECT_EQ(points.CoverNpcOccupant(loaded, 0), nullptr);
  EXPECT_FLOAT_EQ(points.CoverMatrix(loaded, 3).m[1][1], 1.0f) << "past the count: identity";
}

TEST(UsableObjectChecks, AnObjectIsUsableWhileItsOwnerStands) {
  // The array has to be constructed before a health component can be created in it. It is emptied
  // only after the inner block has ended and the world with the owner is gone.
  HealthComponentArray().Construct("HealthComponentArray");
  packer::ByteLayout healthLayout;
  packer::AppendHealthData(healthLayout, {});
  // Declared outside the inner block so that the bytes outlive the health component created from
  // them.
  const test::PlacedLayout healthData(healthLayout);
  {
    ::test::InstanceWorld instances;
    ::test::AiUnit unit{12, "usable 40 5 0\nusable 60 0 0\nusable 80 0 0 attached 777 1 3\n"};
    UsableObject* objects = unit.Ai().usableObjects.elements.Get();
    SetUsableObjectEnabled(objects[1], false);
    EXPECT_FALSE(IsUsable(nullptr));
    EXPECT_TRUE(IsUsable(&objects[0])) << "no owner";
    EXPECT_FALSE(IsUsable(&objects[1])) << "disabled";
    EXPECT_FALSE(IsUsable(&objects[2])) << "owner 777 missing";
    // Nothing in objects[2] changes, yet its answer does: the owner is looked up by id 777 on each
    // check, so it may appear after the unit was loaded.
    Instance& owner = instances.Add(777);
    EXPECT_TRUE(IsUsable(&objects[2])) << "an owner without health stands";

    HealthComponent* health = CreateHealthComponent(owner, healthData.As<HealthData>(0));
    ASSERT_NE(health, nullptr);
    struct Case {
      int32_t current;
      int32_t maximum;
      bool usable;
    };
    // The limit is half of the maximum, with the half itself included: 50 of 100 is usable and 49
    // is not. 0 of 0 would also pass a plain comparison with half, so the last case pins down that
    // an owner with no health never counts as standing.
    const Case cases[] = {{100, 100, true}, {50, 100, true}, {49, 100, false}, {1, 1, true}, {0, 0, false}};
    for (const Case& c : cases) {
      health->currentHealth = c.current;
      health->maximumHealth = c.maximum;
      EXPECT_EQ(IsUsable(&objects[2]), c.usable) << c.current << " of " << c.maximum;
    }
  }
  HealthComponentArray().RemoveAll();
}

TEST(MarkerPositions, AMarkerThatDoesNotResolveLeavesThePointAsItIs) {
  ::test::InstanceWorld instances;
  Instance& body = instances.Add(5);
  Vector3 at = {1, 2, 3, 0};
  EXPECT_FALSE(MarkerPosition(nullptr, {kPointSignedBone, 0}, &at));
  EXPECT_FALSE(MarkerPosition(&body, {kPointSignedBone, 0}, &at)) << "no pose";
  EXPECT_FALSE(MarkerPosition(&body, {kMarkerReferenceKey, 4}, &at)) << "no segment with the key";
  EXPECT_FALSE(MarkerPosition(&body, {7, 0}, &at)) << "no such kind";
  // Read once after all four calls: the 2 survives only if none of the failures wrote to the
  // point.
  EXPECT_FLOAT_EQ(at.y, 2.0f);
}

TEST(NearestPlayer, TheSmallestSquaredDistanceOrMinusOneWithoutPlayers) {
  ::test::InstanceWorld instances;
  PlayerList& players = GetPlayerList();
  players.Clear();
  // -1 marks the lack of players because 0 is a real answer, given when a player stands on the
  // point.
  EXPECT_FLOAT_EQ(NearestPlayerDistance({0, 0, 0, 0}), -1.0f);
  Instance& far = instances.Add(5);
  far.position = {300, 0, 0, 0};
  Instance& near = instances.Add(6);
  near.position = {0, 30, 40, 0};
  // The farther player is listed first, so the result cannot come from list order: 300 * 300 =
  // 90000 loses to 30 * 30 + 40 * 40 = 2500.
  players.CreatePlayer(far);
  players.CreatePlayer(near);
  EXPECT_FLOAT_EQ(NearestPlayerDistance({0, 0, 0, 0}), 2500.0f);
  EXPECT_FLOAT_EQ(NearestPlayerDistance({0, 30, 40, 0}), 0.0f) << "standing on the point";
  // Emptied while both instances still exist, so no listed player outlives its body.
  players.Clear();
}

}  // namespace
}  // namespace zyn
