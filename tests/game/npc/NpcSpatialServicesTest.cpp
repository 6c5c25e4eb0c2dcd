// The NPC's spatial services and queries: waypoint sets walked in loops and once, usable
// objects claimed and released, facing angles and cosines from a frame, vertical and range
// checks, segment followers on markups, and points projected onto the navigation.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstancePlacementParts.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcFacing.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcSmallQueries.h"
#include "game/npc/locomotion/InstanceMotion.h"
#include "game/npc/locomotion/NpcLinkFrame.h"
#include "game/npc/locomotion/NpcSteeringFrame.h"
#include "game/npc/markers/SegmentFollower.h"
#include "game/npc/markers/UseApproach.h"
#include "game/npc/markers/UsableObjectChecks.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/senses/LookAt.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "tests/game/npc/NpcMoverFixture.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/ScriptedMotion.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/support/MarkupFixtures.h"

namespace {

using zyn::Vector3;
constexpr float kPi = 3.14159265f;

// Builds a frame from a forward direction, with row 0 as up x forward. For (0, -1, 0) the side is
// (1, 0, 0) and the result is the identity. Nothing is normalised: (1, -1, 0) gives rows of length
// 1.41, and a vertical forward gives a zero side row, which the degenerate cases below rely on.
zyn::Matrix FacingFrame(float fx, float fy, float fz) {
  zyn::Matrix m;
  m.SetIdentity();
  // Row 1 is -forward; row 0 the side.
  m.m[1][0] = -fx;
  m.m[1][1] = -fy;
  m.m[1][2] = -fz;
  Vector3 side = zyn::Cross({0, 0, 1, 0}, {fx, fy, fz, 0});
  m.m[0][0] = side.x;
  m.m[0][1] = side.y;
  m.m[0][2] = side.z;
  return m;
}

// Puts one hand-written AI unit, number 12, in the registry for each test. Tests change its sets
// and objects in place; googletest builds a new fixture per test, so a changed mode or point count
// does not reach the next one.
class NpcWaypointTest : public test::NpcMoverFixture {
 protected:
  void SetUp() override {
    NpcMoverFixture::SetUp();
    unit.Load(3);
    // The registry is handed a pointer to data owned by this fixture, so the unit is loaded first
    // and the entry is cleared again in TearDown.
    zyn::RegisterUnitAiData({12, &unit.Ai(), &zyn::GetStreamUnits()[3], {}});
  }
  void TearDown() override {
    zyn::ClearLoadedAiData();
    NpcMoverFixture::TearDown();
  }
  // By index, set 0 has points at x 0, 100 and 200, set 1 has two at y 500 and 600, and set 2 has
  // one at y 900. The usable objects are 0 at x 40, 1 at y 60 in group 3 and category 7, 2 at y 90
  // and always available, and 3 attached to instance 32.
  zyn::WaypointSet& Set(int i) { return unit.Ai().waypointSets.elements.Get()[i]; }
  ::test::AiUnit unit{12,
                      "waypoints 0 0 0 0 100 0 0 200 0 0\n"
                      "waypoint-instance 1 31\n"
                      "waypoint-assign 1 wp_here 2 int 5\n"
                      "waypoint-assign 2 wp_far 2 bool 1\n"
                      "waypoints 1 0 500 0 0 600 0\n"
                      "waypoints 0 0 900 0\n"
                      "usable 40 0 0\n"
                      "usable-assign gun_manned 2 int 3\n"
                      "usable 0 60 0 group 3 category 7\n"
                      "usable 0 90 0 always-available\n"
                      "usable 0 0 0 attached 32 1 0\n"};
};

TEST_F(NpcWaypointTest, ALoopingSetWrapsAndAOnceSetEndsWithNoPending) {
  Set(0).mode = zyn::kWaypointsLoop;
  Set(1).mode = zyn::kWaypointsOnce;
  // A null set argument below means this set, the NPC's own; a set passed in takes its place for
  // that call.
  npc->markers.waypointSet = {12, 0};
  npc->SetWaypointIndex(2);
  EXPECT_EQ(npc->NextWaypointIndex(-1, nullptr), 0) << "a looping set wraps";
  EXPECT_EQ(npc->markers.pendingWaypointIndex, 0);
  EXPECT_EQ(npc->NextWaypointIndex(1, nullptr), 0) << "a pending index other than the given one stands";
  // Setting the index again also ends the pending 0 from before. If that stayed, it would differ
  // from the given -1 and be returned in place of 1. This is why the index is set anew before the
  // later questions.
  npc->SetWaypointIndex(0);
  EXPECT_EQ(npc->NextWaypointIndex(-1, nullptr), 1);

  // Set 1 has two points, so index 1 is its last. The end is reported as -1 and is written to the
  // pending index too.
  npc->SetWaypointIndex(1);
  EXPECT_EQ(npc->NextWaypointIndex(-1, &Set(1)), -1) << "a once set past its last point";
  EXPECT_EQ(npc->markers.pendingWaypointIndex, -1);
  npc->SetWaypointIndex(0);
  EXPECT_EQ(npc->NextWaypointIndex(-1, &Set(1)), 1);

  npc->SetWaypointIndex(0);
  // Set 2 still loops here, so an empty set has to be caught before the wrap; there is no index 0
  // to wrap to.
  Set(2).pointCount = 0;
  EXPECT_EQ(npc->NextWaypointIndex(-1, &Set(2)), -1) << "a looping set without points";
  // The NPC's own set 0 still loops at this point, and set 0 is also the one passed in, so the odd
  // mode on set 2 has no effect on the answer.
  Set(2).mode = 5;
  npc->SetWaypointIndex(0);
  EXPECT_EQ(npc->NextWaypointIndex(-1, &Set(0)), 1);
  npc->SetWaypointIndex(0);
  Set(0).mode = 5;
  EXPECT_EQ(npc->NextWaypointIndex(-1, nullptr), -1) << "other modes";

  // Both flags are raised first so that the zero after clearing proves they were reset.
  npc->markers.waypointFlags = NpcMarkerRefs::kFollowWaypoints | NpcMarkerRefs::kLoopWaypoints;
  npc->ClearWaypointSet();
  EXPECT_EQ(npc->markers.waypointSet.unitId, -1);
  EXPECT_EQ(npc->markers.waypointIndex, -1);
  EXPECT_EQ(npc->markers.waypointFlags, 0);
  EXPECT_EQ(npc->NextWaypointIndex(-1, nullptr), -1) << "no set";
}

TEST_F(NpcWaypointTest, RunningFollowsThePointsModeOrTheSets) {
  EXPECT_FALSE(npc->WaypointAllowsRun(false, true)) << "no set";
  npc->markers.waypointSet = {12, 0};
  npc->SetWaypointIndex(1);
  Set(0).mode = 2;
  EXPECT_TRUE(npc->WaypointAllowsRun(false, true));
  EXPECT_FALSE(npc->WaypointAllowsRun(true, true)) << "the set's mode 2";
  // Point 1 is the NPC's current point, so its override of 1 is consulted before the set's mode 2
  // and turns the same question from false to true.
  Set(0).points.Get()[1].modeOverride = 1;
  EXPECT_TRUE(npc->WaypointAllowsRun(true, true)) << "the point's own mode";
}

TEST_F(NpcWaypointTest, PointsSetsAndReferencesAreFoundInTheLoadedUnits) {
  const Vector3 p = zyn::WaypointSetPoint(Set(0), 1);
  EXPECT_FLOAT_EQ(p.x, 100.0f);
  // The distance comes back squared: 140 - 100 = 40, and 40 x 40 = 1600. Callers that don't need
  // it may pass null, as the next lookup does.
  float d = 0.0f;
  EXPECT_EQ(zyn::NearestWaypointPoint({140, 0, 0, 0}, Set(0), &d), 1);
  EXPECT_FLOAT_EQ(d, 1600.0f);
  // 150 lies 50 from both x 100 and x 200, and the lower index wins the tie.
  EXPECT_EQ(zyn::NearestWaypointPoint({150, 0, 0, 0}, Set(0), nullptr), 1) << "the first of equals";
  EXPECT_FLOAT_EQ(zyn::WaypointSetPoint(Set(1), 1).y, 600.0f) << "local to the set's frame";
  Set(2).pointCount = 0;
  EXPECT_EQ(zyn::NearestWaypointPoint({0, 0, 0, 0}, Set(2), nullptr), -1) << "no points";
  EXPECT_EQ(zyn::FindWaypointSetReference(&Set(1)).index, 1);
  EXPECT_EQ(zyn::FindWaypointSetReference(&Set(1)).unitId, 12);
  // The reference is found by the set's address among the loaded units, so a set that belongs to
  // no unit gives index -1 whatever its contents.
  zyn::WaypointSet stray = {};
  EXPECT_EQ(zyn::FindWaypointSetReference(&stray).index, -1);

  // The walker stands 20 from set 1's first point at y 500, well inside the radius of 100.
  // Distance is therefore not what makes the search fail.
  zyn::Instance& walker = world->AddInstance(30, {0, 480, 0, 0});
  int32_t point = -1;
  EXPECT_EQ(zyn::NearestWaypointSet(walker, 100.0f, &point).index, -1) << "no stream component: no unit";
  (void)point;
}

TEST_F(NpcWaypointTest, AUsableObjectWhoseOwnerDiedIsFreeAgain) {
  zyn::UsableObject& object = unit.Ai().usableObjects.elements.Get()[0];
  zyn::Instance& first = world->AddInstance(31, {0, 0, 0, 0});
  zyn::Instance& second = world->AddInstance(32, {0, 0, 0, 0});
  EXPECT_TRUE(zyn::ClaimUsableObject(object, first, true));
  EXPECT_TRUE(zyn::ClaimUsableObject(object, first, true)) << "its own";
  EXPECT_FALSE(zyn::ClaimUsableObject(object, second, true));
  EXPECT_FALSE(zyn::ClaimUsableObject(object, second, false)) << "only the owner releases";
  // The object remembers its occupant by handle. Changing the serial makes that handle stale, so
  // the claim lapses without a release.
  first.birthSerial += 1;  // the owner died and the slot was reused
  EXPECT_TRUE(zyn::ClaimUsableObject(object, second, true));
  EXPECT_TRUE(zyn::ClaimUsableObject(object, second, false));
  EXPECT_EQ(object.occupant.Get(), nullptr);
  // A release empties the occupant and sets a time 9 ms ahead, before which the object is not
  // offered again.
  EXPECT_EQ(object.releaseTime, world->clock.now + 9u);
}

TEST_F(NpcWaypointTest, AUsableObjectServesItsUserAnyoneOnceFreeAndNoOneUntilItsReleaseTime) {
  zyn::UsableObject& object = unit.Ai().usableObjects.elements.Get()[0];
  zyn::Instance& first = world->AddInstance(31, {0, 0, 0, 0});
  zyn::Instance& second = world->AddInstance(32, {0, 0, 0, 0});
  // The second argument is the kind of user asked about; a null object is refused before anything
  // else is looked at.
  EXPECT_FALSE(zyn::CanBeUsedBy(nullptr, -1, &first));
  EXPECT_TRUE(zyn::CanBeUsedBy(&object, 5, &first)) << "free, and a definition-less object takes every kind";
  ASSERT_TRUE(zyn::ClaimUsableObject(object, first, true));
  EXPECT_TRUE(zyn::CanBeUsedBy(&object, -1, &first)) << "its user";
  EXPECT_FALSE(zyn::CanBeUsedBy(&object, -1, &second)) << "in use";
  first.birthSerial += 1;
  EXPECT_TRUE(zyn::CanBeUsedBy(&object, -1, &second)) << "a stale user";
  // Restoring the serial makes the first instance the valid occupant again. Without this, its
  // release on the next line would be refused as coming from a non-owner.
  first.birthSerial -= 1;
  ASSERT_TRUE(zyn::ClaimUsableObject(object, first, false));
  EXPECT_FALSE(zyn::CanBeUsedBy(&object, -1, &second)) << "released 9 ms ago at most";
  // The clock now equals the release time exactly, so the wait ends at that moment and not one
  // tick later.
  world->clock.now += 9;
  EXPECT_TRUE(zyn::CanBeUsedBy(&object, -1, &second)) << "the release time reached";
  zyn::SetUsableObjectEnabled(object, false);
  EXPECT_FALSE(zyn::CanBeUsedBy(&object, -1, &second)) << "disabled";
}

// A spot that qualifies answers with its squared distance, and -1 means it is no candidate. The
// fixture's spots at 40, 60 and 90 from the origin give 1600, 3600 and 8100.
TEST_F(NpcWaypointTest, ACandidateSpotIsAFreeOpenOneOfTheGroupAndCategoryAskedAtItsSquaredDistance) {
  zyn::UsableObject& plain = unit.Ai().usableObjects.elements.Get()[0];
  zyn::UsableObject& grouped = unit.Ai().usableObjects.elements.Get()[1];
  zyn::UsableObject& open = unit.Ai().usableObjects.elements.Get()[2];
  zyn::Instance& user = world->AddInstance(31, {0, 0, 0, 0});
  const Vector3 from = {0, 0, 0, 0};
  struct Case {
    const char* what;
    const zyn::UsableObject* spot;
    int32_t group;
    int32_t category;
    float distance;
  };
  // Group 0 accepts a spot of any group, and category 0 or -1 a spot of any category. A spot
  // without a group is still refused when a particular group is asked for, as the second row
  // shows.
  const Case cases[] = {
      {"any group and category", &plain, 0, -1, 1600.0f},
      {"a group asked of a spot of none", &plain, 3, 0, -1.0f},
      {"its group, any category", &grouped, 3, 0, 3600.0f},
      {"its group and category", &grouped, 3, 7, 3600.0f},
      {"another group", &grouped, 4, 7, -1.0f},
      {"another category", &grouped, -2, 8, -1.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(zyn::CandidateSpotDistance(*c.spot, from, c.group, nullptr, c.category), c.distance) << c.what;

  ASSERT_TRUE(zyn::ClaimUsableObject(plain, user, true));
  EXPECT_FLOAT_EQ(zyn::CandidateSpotDistance(plain, from, 0, nullptr, 0), -1.0f) << "held";
  user.birthSerial += 1;
  EXPECT_FLOAT_EQ(zyn::CandidateSpotDistance(plain, from, 0, nullptr, 0), 1600.0f) << "its user is gone";
  // The user has to be valid again for its release to count, and that release starts the delay
  // tested next.
  user.birthSerial -= 1;
  ASSERT_TRUE(zyn::ClaimUsableObject(plain, user, false));
  // This spot goes through the same claim and release as the plain one, so the two differ just in
  // being always available. That exempts it from the delay after a release.
  ASSERT_TRUE(zyn::ClaimUsableObject(open, user, true));
  ASSERT_TRUE(zyn::ClaimUsableObject(open, user, false));
  EXPECT_FLOAT_EQ(zyn::CandidateSpotDistance(plain, from, 0, nullptr, 0), -1.0f) << "closed after its release";
  EXPECT_FLOAT_EQ(zyn::CandidateSpotDistance(open, from, 0, nullptr, 0), 8100.0f) << "always available";
  // Moving the clock by the service's own delay keeps the test right if that delay changes.
  world->clock.now += zyn::UsableSlotDelayMs();
  EXPECT_FLOAT_EQ(zyn::CandidateSpotDistance(plain, from, 0, nullptr, 0), 1600.0f);
  EXPECT_FLOAT_EQ(zyn::CandidateSpotDistance(plain, from, 0, &user, 0), 1600.0f) << "attached to none: any owner";
  zyn::SetUsableObjectEnabled(plain, false);
  EXPECT_FLOAT_EQ(zyn::CandidateSpotDistance(plain, from, 0, nullptr, 0), -1.0f) << "disabled";
}

// Each relation follows its own reference: the current waypoint's instance, the attachment of the
// object in use, or the navigation attachment. The unit data ties point 1 to instance 31 and
// usable object 3 to instance 32, so those handles must match the instances added here.
TEST_F(NpcWaypointTest, RelatedInstancesAreNamedByTheWaypointTheUsedObjectAndTheNavigationAttachment) {
  zyn::Instance& named = world->AddInstance(31, {0, 0, 0, 0});
  zyn::Instance& gun = world->AddInstance(32, {0, 0, 0, 0});
  zyn::Instance& platform = world->AddInstance(33, {0, 0, 0, 0});
  EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedWaypoint), nullptr) << "no set";
  npc->markers.waypointSet = {12, 0};
  npc->markers.waypointIndex = 1;
  EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedWaypoint), &named);
  npc->markers.waypointIndex = 0;
  EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedWaypoint), nullptr) << "the point names none";
  // Set 0 has three points, so 3 is the first index out of range and must be refused, not read.
  npc->markers.waypointIndex = 3;
  EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedWaypoint), nullptr) << "past the set's points";

  // A reference alone is not enough. The object's instance is reported once usingObject is set as
  // well.
  npc->markers.usedObject = {12, 3};
  EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedUseObject), nullptr) << "not in use";
  npc->markers.usingObject = true;
  EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedUseObject), &gun);
  test::StepLog log;
  test::StationNetwork network(log);
  zyn::ScopedService<NpcNetwork> useNetwork(NpcNetworkSlot(), network);
  network.role = NpcNetRole::kClient;
  network.replicatedUse = true;
  // Object 0 is attached to no instance while the NPC's own object 3 is attached to the gun. A
  // null answer thus proves that a client reads the replicated reference and does not fall back on
  // its own.
  network.replicatedUseRef = {12, 0};
  EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedUseObject), nullptr) << "the replicated object, on none";
  network.replicatedUse = false;
  EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedUseObject), &gun) << "a settled master: its own";
  // The replicated reference still points at object 0, yet the gun is returned: the host's role
  // outweighs the replicated state.
  network.role = NpcNetRole::kHost;
  network.replicatedUse = true;
  EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedUseObject), &gun) << "a host uses its own";

  npc->locomotion.navAttachment = {33, 0};
  EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedNavAttachment), nullptr) << "not attached";
  // The handle is the same in both rounds; one flag at a time is set to show that riding or being
  // on a link is enough by itself.
  for (const uint8_t flag : {NpcNavAttachment::kRiding, NpcNavAttachment::kOnLink}) {
    npc->locomotion.navAttachment.flags = flag;
    EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedNavAttachment), &platform) << int{flag};
  }
  const NpcRelationLink link = npc->RelatedInstanceRelation(NpcComponent::kRelatedNavAttachment);
  EXPECT_EQ(link.related, &platform);
  EXPECT_EQ(link.npc, npc->instance);
  EXPECT_EQ(link.kind, NpcComponent::kRelatedNavAttachment);
  EXPECT_EQ(npc->RelatedInstance(NpcComponent::kRelatedUsedObject), nullptr) << "no used-object list yet";
  EXPECT_EQ(npc->RelatedInstance(7), nullptr);
  EXPECT_FALSE(npc->RelatedInstanceRelation(7).IsSet());
}

TEST_F(NpcWaypointTest, APointsAssignmentsHoldWhileTheNpcIsAtItAndAUsableObjectsWhileItsUserHoldsIt) {
  // A new reference is built for each read, looked up by the owner's handle and the variable's
  // name.
  const auto var = [](const zyn::Instance& owner, const char* name) { return zyn::VariableRef(owner.handle, name); };
  npc->markers.waypointSet = {12, 0};
  npc->SetWaypointIndex(1);
  EXPECT_EQ(var(*npc->instance, "wp_here").GetInt(), 5) << "arriving";
  // Moving from point 1 to point 2 does two things in one call: it undoes the assignment of the
  // point left, 5 back to 0, and applies the one of the point reached.
  npc->SetWaypointIndex(2);
  EXPECT_EQ(var(*npc->instance, "wp_here").GetInt(), 0) << "leaving: inverted";
  EXPECT_TRUE(var(*npc->instance, "wp_far").GetBool());
  // Clearing the set counts as leaving the current point, so its assignment is undone before the
  // index is gone.
  npc->ClearWaypointSet();
  EXPECT_FALSE(var(*npc->instance, "wp_far").GetBool()) << "cleared: left";
  EXPECT_EQ(npc->markers.waypointIndex, -1);

  zyn::Instance& other = world->AddInstance(31, {0, 0, 0, 0});
  const zyn::UnitMarkerRef gun = {12, 0};
  // Applying by reference checks the occupant first. The NPC has not claimed the object yet, so
  // the variable keeps its 0.
  zyn::ApplyUsableAssignments(gun, *npc->instance, true);
  EXPECT_EQ(var(*npc->instance, "gun_manned").GetInt(), 0) << "not its user";
  ASSERT_TRUE(zyn::ClaimUsableObject(*zyn::ResolveUsableObject(gun), *npc->instance, true));
  zyn::ApplyUsableAssignments(gun, *npc->instance, true);
  EXPECT_EQ(var(*npc->instance, "gun_manned").GetInt(), 3);
  zyn::ApplyUsableAssignments(gun, *npc->instance, false);
  EXPECT_EQ(var(*npc->instance, "gun_manned").GetInt(), 0);
  // The NPC still occupies object 0 here, and the other instance gets the value all the same: the
  // form by index skips the occupant check.
  zyn::ApplyUsableAssignmentsByIndex(0, 12, other, true);
  EXPECT_EQ(var(other, "gun_manned").GetInt(), 3) << "by index, whoever holds it";
  // The unit has four usable objects, 0 to 3. Index 9 finds none, so the 3 written just before
  // stays.
  zyn::ApplyUsableAssignmentsByIndex(9, 12, other, false);  // no such object: nothing
  EXPECT_EQ(var(other, "gun_manned").GetInt(), 3);
}

TEST(NpcFacing, AnglesFromAFrameAreSignedWrappedAndNeutralWhenDegenerate) {
  // This frame faces -Y, so a target at +Y lies behind it and one at +X gives a positive quarter
  // turn.
  const zyn::Matrix frame = FacingFrame(0, -1, 0);
  const Vector3 at = {0, 0, 0, 0};
  EXPECT_FLOAT_EQ(zyn::FacingAngle(at, frame, {0, 10, 0, 0}), kPi) << "straight behind is pi, not -pi";
  EXPECT_FLOAT_EQ(zyn::FacingAngle(at, frame, {10, 0, 0, 0}), kPi / 2) << "its +X side";
  EXPECT_FLOAT_EQ(zyn::FacingAngle(at, frame, {0, -10, 0, 0}), 0.0f);
  // The target is 45 degrees off the facing, hence the cosine of 0.7071. The cosine falls back to
  // 1 and the angle to 0 in the degenerate cases, so both then read as straight ahead.
  EXPECT_NEAR(zyn::FacingCosine(at, frame, {10, -10, 0, 0}), 0.70710677f, 1e-6f);
  EXPECT_FLOAT_EQ(zyn::FacingCosine(at, frame, at), 1.0f) << "a point at the position";
  const zyn::Matrix up = FacingFrame(0, 0, 1);
  EXPECT_FLOAT_EQ(zyn::FacingAngle(at, up, {10, 0, 0, 0}), 0.0f) << "a vertical facing";
  EXPECT_FLOAT_EQ(zyn::FacingCosine(at, up, {10, 0, 0, 0}), 1.0f);

  // The target is 10 away across and 10 up, which makes 45 degrees. Without an across part there
  // is nothing to measure the rise against, and the pitch is 0.
  EXPECT_NEAR(zyn::PitchAngle(at, frame, {0, -10, 10, 0}, true), kPi / 4, 1e-6f);
  EXPECT_FLOAT_EQ(zyn::PitchAngle(at, frame, {0, 0, 10, 0}, true), 0.0f) << "straight up has no across part";
  EXPECT_FLOAT_EQ(zyn::PitchAngle(at, frame, {0, 0, 10, 0}, false), 0.0f) << "the level facing";

  // The two facings are exactly 45 degrees apart, so the limit counts as within. The second
  // frame's rows have length 1.41, which must not affect the angle.
  EXPECT_TRUE(zyn::IsFacingWithin(frame, FacingFrame(1, -1, 0), 45.0f));
  EXPECT_FALSE(zyn::IsFacingWithin(frame, FacingFrame(1, 0, 0), 45.0f));
  EXPECT_FALSE(zyn::IsFacingWithin(frame, up, 179.0f)) << "a vertical facing has none";
}

TEST(NpcFacing, VerticalRangeAndDistanceRatios) {
  const Vector3 at = {0, 0, 0, 0};
  // 50 up over 100 across is about 26.6 degrees, under the limit of 30. The drop of 100 over 100
  // below shows that the limit holds downwards too.
  EXPECT_TRUE(zyn::VerticalAngleWithin(at, {100, 0, 50, 0}, 30.0f));
  EXPECT_FALSE(zyn::VerticalAngleWithin(at, {100, 0, -100, 0}, 30.0f)) << "45 degrees down";
  EXPECT_FALSE(zyn::VerticalAngleWithin(at, at, 90.0f)) << "coincident points";
  const zyn::RangeElevation window = {50.0f, 200.0f, 30.0f};
  EXPECT_TRUE(zyn::RangeAndElevationOk(at, {100, 0, 0, 0}, window));
  EXPECT_FALSE(zyn::RangeAndElevationOk(at, {40, 0, 0, 0}, window));
  EXPECT_FALSE(zyn::RangeAndElevationOk(at, {250, 0, 0, 0}, window));
  // The ratio divides the third point's distance from the second by the first point's distance
  // from it: 6 / 2 = 3. When the first point coincides with the second, the divisor is zero and
  // FLT_MAX is returned instead.
  EXPECT_FLOAT_EQ(zyn::DistanceRatio({2, 0, 0, 0}, at, {0, 6, 0, 0}), 3.0f);
  EXPECT_FLOAT_EQ(zyn::DistanceRatio({2, 0, 0, 0}, at, at), 0.0f);
  EXPECT_FLOAT_EQ(zyn::DistanceRatio(at, at, {1, 0, 0, 0}), FLT_MAX);
}

TEST(SegmentFollowers, FollowTheirSegmentAndStandStillOnOneOfNoLength) {
  test::SettableShell shell{1000};
  zyn::ScopedService<zyn::ShellNeighbour> useShell{zyn::ShellNeighbourSlot(), shell};
  ::test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 100, 0}});
  // Four points make three segments: 0 runs 100 along +X, 1 has no length, and 2 runs 100 along
  // +Y. The markup is laid over the block, so the block is declared first and outlives it.
  const zyn::Markup markup = ::test::MarkupOver(block, 0);
  zyn::SegmentFollower follower;
  // The point is projected onto segment 0: 25 of its 100 units gives t = 0.25, and the 30 to the
  // side is dropped.
  follower.Init(&markup, {25, 30, 0, 0}, 0, nullptr);
  EXPECT_EQ(follower.active, 1);
  EXPECT_FLOAT_EQ(follower.t, 0.25f);
  follower.Advance(1000.0f);
  EXPECT_FLOAT_EQ(follower.t, 0.58f) << "1000 x 0.033 over 100";
  // 1000 x 2 over 100 would add 20 to t, so one long frame overshoots the segment and must stop at
  // its end.
  shell.frameTime = 2.0f;
  follower.Advance(1000.0f);
  EXPECT_FLOAT_EQ(follower.t, 1.0f) << "clamped";
  EXPECT_FLOAT_EQ(follower.CurrentPoint().x, 100.0f);
  // The lower end is clamped as well; t = -1 carried straight on would give x = -100.
  EXPECT_FLOAT_EQ(follower.Point(-1.0f).x, 0.0f);
  const zyn::Matrix frame = follower.Frame();
  EXPECT_FLOAT_EQ(frame.m[1][0], -1.0f) << "faces (negative Y) along the segment";
  EXPECT_FLOAT_EQ(frame.m[2][2], 1.0f) << "+Z up";
  EXPECT_FLOAT_EQ(frame.m[3][0], 100.0f) << "at the current point";
  EXPECT_FLOAT_EQ(frame.m[3][3], 1.0f);

  // Segment 1 starts and ends at (100, 0, 0). Dividing by its length would be a division by zero,
  // so t stays at 0 and advancing changes nothing.
  zyn::SegmentFollower still;
  still.Init(&markup, {100, 0, 0, 0}, 1, nullptr);
  EXPECT_FLOAT_EQ(still.t, 0.0f) << "a segment of no length";
  still.Advance(1000.0f);
  EXPECT_FLOAT_EQ(still.t, 0.0f);
  EXPECT_FLOAT_EQ(still.Frame().m[1][1], 1.0f) << "no run: the identity's axes";
  // A follower that was not initialised has no markup to read and answers with the origin.
  zyn::SegmentFollower none;
  EXPECT_FLOAT_EQ(none.Point(0.5f).x, 0.0f);

  Vector3 nearest = {};
  int32_t index = -1;
  // From (90, 20) segment 2 is nearest at (100, 20), 10 away and 100 squared. Segment 0 is 20 away
  // at (90, 0), which gives the 400 expected once a direction along +X rules segment 2 out.
  EXPECT_FLOAT_EQ(zyn::NearestMarkupPoint(markup, {90, 20, 0, 0}, nullptr, &nearest, &index), 100.0f);
  EXPECT_EQ(index, 2);
  const Vector3 along = {1, 0, 0, 0};
  EXPECT_FLOAT_EQ(zyn::NearestMarkupPoint(markup, {90, 20, 0, 0}, &along, &nearest, &index), 400.0f);
  EXPECT_EQ(index, 0) << "only segments within 45 degrees of the direction";
  // This direction makes about 54.7 degrees with both X and Y, so no segment is within 45 and
  // FLT_MAX stands for no result.
  const Vector3 slant = {1, 1, 1, 0};
  EXPECT_FLOAT_EQ(zyn::NearestMarkupPoint(markup, {90, 20, 0, 0}, &slant, &nearest, &index), FLT_MAX);

  ::test::MarkupDataBlock otherBlock({{0, 50, 0}, {100, 50, 0}});
  const zyn::Markup other = ::test::MarkupOver(otherBlock, 0);
  // The other markup is 10 away at y 50, and the first is 40 away at y 0. A null markup on either
  // side is skipped, and null is returned when neither yields a point.
  EXPECT_EQ(zyn::NearerMarkupPoint(&nearest, &index, &markup, &other, {50, 40, 0, 0}, nullptr), &other);
  EXPECT_FLOAT_EQ(nearest.y, 50.0f);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(zyn::NearerMarkupPoint(&nearest, &index, nullptr, &markup, {50, 5, 0, 0}, nullptr), &markup);
  EXPECT_EQ(zyn::NearerMarkupPoint(&nearest, &index, &other, nullptr, {50, 5, 0, 0}, &slant), nullptr);
}

class NpcProjectionTest : public test::NpcMoverFixture {
 protected:
  // These two settings differ from the defaults, so the approach test can tell a value taken from
  // the NPC's definition from a default.
  NpcProjectionTest() : NpcMoverFixture("npc approach-speed 3\nnpc approach-turn-mode-1 7\n") {}
};

TEST_F(NpcProjectionTest, AnApproachTakesItsMotionFromTheUsersDefinitionOrTheDefaults) {
  zyn::UseApproach approach;
  const int object = 0;
  // The same approach is initialised four times in a row, so the values checked after a call have
  // to be written by that call and not left from the one before.
  approach.Init(npc->instance, &object, 1, 2, 0, 3, 4);
  EXPECT_FLOAT_EQ(approach.motion[0], 3.0f);
  EXPECT_FLOAT_EQ(approach.values[3], 4.0f);
  EXPECT_FLOAT_EQ(approach.angle, kPi / 2);
  EXPECT_FLOAT_EQ(approach.lowerLimit, -1.0f);
  EXPECT_EQ(approach.indices[1], -1);
  // The close mode reads its own setting: motion[2] is the 7 given for turn mode 1 in the
  // fixture's text.
  approach.Init(npc->instance, &object, 1, 2, zyn::UseApproach::kModeClose, 3, 4);
  EXPECT_FLOAT_EQ(approach.motion[2], 7.0f);
  zyn::Instance& plain = world->AddInstance(40, {0, 0, 0, 0});
  approach.Init(&plain, &object, 1, 2, 0, 3, 4);
  EXPECT_FLOAT_EQ(approach.motion[1], 20.0f) << "no NPC: the defaults";
  approach.Init(nullptr, &object, 1, 2, zyn::UseApproach::kModeClose, 3, 4);
  EXPECT_FLOAT_EQ(approach.motion[0], 1.5f);
}

TEST_F(NpcProjectionTest, AFlierUsesItsVolumeAndAWalkerTheConnectedArea) {
  // The mover stands in area 1 while the projection asks for area 2. Whether the two are connected
  // decides if the area is used at all.
  test::FakeMover& mover = GiveMover();
  mover.area = 1;
  const bfx::AreaHandle area = nav.Handle(2);
  // The navigation answers 40 below the point asked. The request at z 100 therefore lands on z 60,
  // and a result of 100 shows that the request's height was kept.
  nav.closestPoint = [](uint32_t, const Vector3& p) { return Vector3{p.x, p.y, p.z - 40.0f, 0}; };
  const Vector3 request = {100, 0, 100, 0};
  Vector3 out = npc->ProjectToNavigation(area, request, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(out.z, 100.0f) << "not connected: the mover-free fallback (the mover's projection)";
  nav.Connect(1, 2);
  out = npc->ProjectToNavigation(area, request, 30.0f, 0.0f);
  EXPECT_FLOAT_EQ(out.z, 60.0f) << "onto the area";
  // The heights differ by exactly 40, which still counts as within the limit; with 30 above, the
  // area's height of 60 was taken.
  out = npc->ProjectToNavigation(area, request, 40.0f, 0.0f);
  EXPECT_FLOAT_EQ(out.z, 100.0f) << "within maxDz: the request's height";

  npc->locomotion.flying = true;
  npc->locomotion.flightVolume = {0};
  // The single volume point lies far from the request, so getting x = 7 back proves that the
  // flight volume was asked and not the connected area.
  nav.volumePoints = {{7, 7, 7, 0}};
  out = npc->ProjectToNavigation(area, request, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(out.x, 7.0f) << "the flight volume even though the area would take the point";
  npc->locomotion.flying = false;

  // A wall at x = 0: the circle of 40 fits from x = 40 on.
  nav.clearance = [](const Vector3& p) {
    return zyn::NavClearance{p.x >= 40.0f, Vector3{p.x, p.y, p.z, 0}, Vector3{0, p.y, p.z, 0}};
  };
  out = npc->ProjectToNavigation(area, {10, 0, 40, 0}, 0.0f, 40.0f);
  EXPECT_FLOAT_EQ(out.x, 55.0f) << "pushed clear of the wall";
  Vector3 projected = {};
  // The request is at z 40 and its projection at z 0. That difference of 40 is under 50, so it
  // does not count and the distance is 0.
  EXPECT_FLOAT_EQ(npc->ProjectionDistanceSq(area, {10, 0, 40, 0}, &projected, 0.0f), 0.0f) << "within 50 in height";
  nav.areaAt = [](const Vector3&) { return 2u; };
  npc->instance->position = {10, 0, 0, 0};
  // 900 is 30 squared, from the NPC at y 0 to the request at y 30. Counting the 40 of height the
  // navigation takes off would add 1600.
  EXPECT_FLOAT_EQ(npc->DistanceSqToProjection({10, 30, 0, 0}, &projected), 900.0f);
}

// Sets both conditions for an approach, a least speed of 2 per frame and an angle of 30 degrees,
// and supplies motion from a script, so a test chooses how an instance moves by filling a map.
class NpcApproachTest : public test::NpcMoverFixture {
 protected:
  NpcApproachTest() : NpcMoverFixture("npc approached-speed 2\nnpc approached-angle 30\n") {}
  void SetUp() override {
    NpcMoverFixture::SetUp();
    // Held by pointer so that the service is installed after the base fixture is up and withdrawn
    // before it goes down, with the scripted motion still alive.
    useMotion = std::make_unique<zyn::ScopedService<zyn::InstancePlacementParts>>(zyn::InstancePlacementPartsSlot(),
                                                                                   motion);
  }
  void TearDown() override {
    useMotion.reset();
    NpcMoverFixture::TearDown();
  }
  test::ScriptedMotion motion;
  std::unique_ptr<zyn::ScopedService<zyn::InstancePlacementParts>> useMotion;
};

TEST_F(NpcApproachTest, AnyInstanceMovesByItsPlayerRecordOrItsBodyPerSecond) {
  zyn::Instance& crate = world->AddInstance(40, {0, 0, 0, 0});
  EXPECT_FLOAT_EQ(zyn::InstanceVelocity(crate).Length(), 0.0f) << "neither: still";
  EXPECT_FLOAT_EQ(zyn::InstanceSpeed(crate), 0.0f);
  // Motion is scripted per frame and reported per second: 3 x 30 = 90 along X, and a length of 5 x
  // 30 = 150.
  motion.bodies[&crate] = {3, 4, 0, 0};
  EXPECT_FLOAT_EQ(zyn::InstanceVelocity(crate).x, 90.0f) << "per frame times 30";
  EXPECT_FLOAT_EQ(zyn::InstanceSpeed(crate), 150.0f);

  zyn::Instance& runner = world->AddInstance(41, {0, 0, 0, 0});
  runner.flags |= zyn::Instance::kPlayerFlag;
  // Body and player record get different motions so that their sources can be told apart: 2 x 30 =
  // 60 from the record for the velocity, 1 x 30 = 30 from the body for the speed.
  motion.bodies[&runner] = {1, 0, 0, 0};
  motion.players[&runner] = {0, 2, 0, 0};
  EXPECT_FLOAT_EQ(zyn::InstanceVelocity(runner).y, 60.0f) << "a player's record before its body";
  EXPECT_FLOAT_EQ(zyn::InstanceSpeed(runner), 30.0f) << "the speed is the body's alone";
  motion.players.clear();
  EXPECT_FLOAT_EQ(zyn::InstanceVelocity(runner).x, 30.0f) << "a player without a record: its body";
}

TEST_F(NpcApproachTest, AnApproacherIsFastEnoughAndHeadsAtTheNpcWithinTheAngle) {
  // With the other instance at the origin, the direction to the NPC is +X, and the angle of a
  // motion in the cases is its angle from +X.
  npc->instance->position = {100, 0, 0, 0};
  zyn::Instance& other = world->AddInstance(40, {0, 0, 0, 0});
  struct Case {
    Vector3 perFrame;
    bool approaches;
    const char* why;
  };
  // The least speed is 2 x 30 = 60 per second: 1.9 gives 57 and fails, 2 gives 60 and passes, so
  // the limit is inclusive. For the angle, 2.2 over 4 is about 28.8 degrees and 2.4 over 4 about
  // 31, on either side of 30.
  const Case cases[] = {
      {{1.9f, 0, 0, 0}, false, "slower than 2 x 30 per second"},
      {{2, 0, 0, 0}, true, "straight at the NPC at the least speed"},
      {{4, 2.2f, 0, 0}, true, "about 29 degrees off"},
      {{4, 2.4f, 0, 0}, false, "about 31 degrees off"},
      {{-4, 0, 0, 0}, false, "moving away"},
  };
  for (const Case& c : cases) {
    motion.bodies[&other] = c.perFrame;
    EXPECT_EQ(npc->IsApproachedBy(other), c.approaches) << c.why;
  }
  motion.bodies[&other] = {0, 0, 0, 0};
  other.position = npc->instance->position;
  EXPECT_FALSE(npc->IsApproachedBy(other)) << "still, and slower than the least speed";
}

TEST_F(NpcProjectionTest, WithoutAnAngleAnyFastEnoughMotionApproaches) {
  // This fixture's text sets neither an approach speed nor an angle for the one approached, so
  // both conditions are off and an instance with no motion at all passes.
  zyn::Instance& other = world->AddInstance(40, {0, 0, 0, 0});
  npc->instance->position = {100, 0, 0, 0};
  EXPECT_TRUE(npc->IsApproachedBy(other)) << "no least speed, no angle: any instance, even a still one";
}

TEST_F(NpcProjectionTest, ASightQueryStartsAfreshKeepingOnlyItsKeptFlag) {
  zyn::Instance& target = world->AddInstance(40, {0, 0, 0, 0});
  NpcSightQuery query;
  // The fields are filled with values that differ from what Init leaves, so each check below
  // proves a write, or for the start point the lack of one.
  query.eyeHeight = 9.0f;
  query.flags = 0xFF;
  query.nearTargetInstance = &target;
  query.muzzleIndex = 3;
  query.start = {1, 2, 3, 0};
  query.Init(npc->instance, &target);
  EXPECT_FLOAT_EQ(query.eyeHeight, 150.0f);
  EXPECT_EQ(query.flags, NpcSightQuery::kKeptFlag);
  EXPECT_EQ(query.npcComponent, npc);
  EXPECT_EQ(query.target, &target);
  EXPECT_EQ(query.nearTargetInstance, nullptr);
  EXPECT_EQ(query.muzzleIndex, -1);
  EXPECT_FLOAT_EQ(query.start.y, 2.0f) << "the start point is left for the caller";
  // The roles are swapped on the same query. The component found by the first Init must be
  // replaced by null and not kept.
  query.Init(&target, npc->instance);
  EXPECT_EQ(query.npcComponent, nullptr) << "not an NPC: no component";
}

// Compares the first three columns of a row and leaves out the fourth. The tolerance allows for
// rounding in normalised axes.
void ExpectRow(const zyn::Matrix& m, int r, float x, float y, float z, const char* what) {
  EXPECT_NEAR(m.m[r][0], x, 1e-5f) << what << " row " << r;
  EXPECT_NEAR(m.m[r][1], y, 1e-5f) << what << " row " << r;
  EXPECT_NEAR(m.m[r][2], z, 1e-5f) << what << " row " << r;
}

TEST_F(NpcProjectionTest, ALinkFrameStandsOnItsAreaAtTheEndTurnedAQuarterUnlessItRunsAlongTheNormal) {
  // The link runs from its first point to its second, and row 3 is expected at the second. With
  // the area's normal along +Z, link x normal is (1, 0, 0) x (0, 0, 1) = (0, -1, 0), the side
  // before the turn.
  zyn::Matrix reference;
  reference.SetIdentity();
  zyn::Matrix frame;
  // Along +X on flat ground: side -Y, then a quarter turn about +Z.
  zyn::LinkFrame(&frame, reference, {{0, 0, 0, 0}, {100, 0, 0, 0}, nav.Handle(3)});
  ExpectRow(frame, 0, 1, 0, 0, "flat");
  ExpectRow(frame, 1, 0, 1, 0, "flat");
  ExpectRow(frame, 2, 0, 0, 1, "flat");
  ExpectRow(frame, 3, 100, 0, 0, "flat");

  // Straight up: the side comes from the reference's first row and nothing turns.
  zyn::LinkFrame(&frame, reference, {{0, 0, 0, 0}, {0, 0, 200, 0}, nav.Handle(3)});
  // Here link and normal are parallel and their cross product vanishes. The reference's first row
  // (1, 0, 0) takes the link's place, which again gives -Y, and it stays so because the quarter
  // turn is skipped.
  ExpectRow(frame, 0, 0, -1, 0, "vertical");
  ExpectRow(frame, 1, 1, 0, 0, "vertical");
  ExpectRow(frame, 3, 0, 0, 200, "vertical");

  // A reference whose first row runs along the normal gives way to its second.
  reference.Build({0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {});
  zyn::LinkFrame(&frame, reference, {{0, 0, 0, 0}, {0, 0, 200, 0}, nav.Handle(3)});
  // The first row (0, 0, 1) is parallel to the normal as well, so the second, (1, 0, 0), is used
  // and leads to the same side as before.
  ExpectRow(frame, 0, 0, -1, 0, "second row");
  ExpectRow(frame, 2, 0, 0, 1, "second row");
}

TEST_F(NpcProjectionTest, ALookAtAimsByTheTargetsMarkerOrAheadOfItAndKeepsOneRecordPerKey) {
  zyn::TransformComponentTable().Construct("TransformComponentArray");
  zyn::Instance& target = world->AddInstance(91, {10, 0, 0, 0});
  zyn::TransformComponent* transform = zyn::TransformComponent::Create(target);
  // Two matrices make bone 1 valid and bone 5 missing, which the fallback further down depends on.
  transform->AllocateMatrices(2, false);
  // It faces +X; bone 1 looks up and along +Y from (0, 0, 150).
  transform->RootMatrix()->Build({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 0});
  transform->current[1].Build({1, 0, 0, 0}, {0, -0.6f, -0.8f, 0}, {0, 0.8f, -0.6f, 0}, {0, 0, 150, 0});

  LookAt lookAt;
  lookAt.frame.SetIdentity();
  // Without a target the update still marks itself as done but leaves the frame as it was.
  lookAt.Update(nullptr, false);
  EXPECT_EQ(lookAt.flags & LookAt::kUpdated, LookAt::kUpdated);
  ExpectRow(lookAt.frame, 3, 0, 0, 0, "no target: kept");

  lookAt.target = zyn::HandleOf(&target);
  const zyn::MarkerReference bone{zyn::kPointSignedBone, 1};
  // The bone's forward is minus its row 1, (0, 0.6, 0.8). The upright form drops the height and
  // normalises the rest to (0, 1, 0), so row 1 becomes (0, -1, 0); the position is the bone's own.
  lookAt.Update(&bone, true);
  ExpectRow(lookAt.frame, 0, 1, 0, 0, "upright");
  ExpectRow(lookAt.frame, 1, 0, -1, 0, "upright: forward flattened onto +Y");
  ExpectRow(lookAt.frame, 2, 0, 0, 1, "upright");
  ExpectRow(lookAt.frame, 3, 0, 0, 150, "upright");
  lookAt.Update(&bone, false);
  ExpectRow(lookAt.frame, 1, 0, -0.6f, -0.8f, "as the marker stands");
  const zyn::MarkerReference missing{zyn::kPointSignedBone, 5};
  // With no such bone, the target's root serves: it faces +X from x = 10, and 100 ahead of that is
  // x = 110.
  lookAt.Update(&missing, true);
  ExpectRow(lookAt.frame, 1, -1, 0, 0, "the target's rotation");
  ExpectRow(lookAt.frame, 3, 110, 0, 0, "100 ahead of it");

  lookAt.SetEntry(7, {1, 2, 3, 4, 5}, 3.0f);
  lookAt.SetEntry(8, {0, 0, 0, 0, 0}, 1.0f);
  // The second entry for key 7 overwrites the first in its place, so it is still at index 0. Of
  // the five numbers, the first four go to values and the fifth to last, and the distance 4 is
  // stored squared as 16.
  lookAt.SetEntry(7, {6, 7, 8, 9, 10}, 4.0f);
  ASSERT_EQ(lookAt.entries.size(), 2u) << "key 7 replaced";
  EXPECT_EQ(lookAt.entries[0].values[3], 9.0f);
  EXPECT_EQ(lookAt.entries[0].last, 10.0f);
  EXPECT_EQ(lookAt.entries[0].distanceSquared, 16.0f);
  zyn::TransformComponentTable().Construct("TransformComponentArray");
}

TEST(NpcSteering, TheFrameFacesTheWalkAtThePointNearestTheNpcNeverDrawnPastTheStart) {
  ::test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}, {100, 0, 0}});
  // Segment 0 is 100 long and segment 1 has no length, which covers the ordinary and the
  // degenerate case with one markup.
  const zyn::Markup markup = ::test::MarkupOver(block, 0);
  const Vector3 facing = {0, -1, 0, 0};
  zyn::Matrix frame;
  NpcSteeringRecord walked;
  struct Case {
    const char* what;
    bool forward;
    Vector3 position;
    float targetX;
  };
  // The target is the point of the segment nearest the NPC, held between its ends. From x = -30
  // that is the start at 0, and from x = 130 walking back it is 100, the end where the backward
  // walk begins.
  const Case cases[] = {
      {"beside the segment", true, {50, 30, 0, 0}, 50.0f},
      {"beside it, walking from the far end", false, {50, 30, 0, 0}, 50.0f},
      {"before the start, level: drawn back no further than the start", true, {-30, 0, 0, 0}, 0.0f},
      {"beyond the far end walking back: its start", false, {130, 0, 0, 0}, 100.0f},
      {"above the segment", true, {60, 0, 30, 0}, 60.0f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SteeringFrame(&frame, markup, 0, c.forward, c.position, facing, nullptr, &walked)) << c.what;
    EXPECT_NEAR(frame.m[3][0], c.targetX, 1e-3f) << c.what;
    EXPECT_FLOAT_EQ(walked.from.x, c.forward ? 0.0f : 100.0f) << c.what;
    EXPECT_FLOAT_EQ(walked.to.x, c.forward ? 100.0f : 0.0f) << c.what;
    EXPECT_FLOAT_EQ(frame.m[1][0], c.forward ? -1.0f : 1.0f) << c.what << ": row 1 is -forward";
    // Walking along +X this is (1, 0, 0) x (0, 0, 1) = (0, -1, 0). The sign is the opposite of row
    // 0 in FacingFrame above, so the two kinds of frame cannot be swapped.
    EXPECT_FLOAT_EQ(frame.m[0][1], c.forward ? -1.0f : 1.0f) << c.what << ": row 0 is forward x up";
    EXPECT_FLOAT_EQ(frame.m[2][2], 1.0f) << c.what;
  }
  // Segment 1 gives no direction, so the NPC's facing is used: (0, -1, 0) x up = (-1, 0, 0) for
  // row 0, and minus the facing for row 1.
  ASSERT_TRUE(SteeringFrame(&frame, markup, 1, true, {0, 0, 0, 0}, facing, nullptr, &walked));
  EXPECT_FLOAT_EQ(frame.m[0][0], -1.0f) << "no length: right of the facing";
  EXPECT_FLOAT_EQ(frame.m[1][1], 1.0f);
  EXPECT_FALSE(SteeringFrame(&frame, markup, -1, true, {0, 0, 0, 0}, facing, nullptr, &walked));
}

TEST(NpcSteering, AlongAChainTheFrameMakesForTheJunctionWithTheNextMarkupInTheWalkingDirection) {
  ::test::MarkupDataBlock currentBlock({{0, 0, 0}, {100, 0, 0}});
  ::test::MarkupDataBlock aheadBlock({{130, -50, 0}, {130, 50, 0}, {200, 50, 0}});
  ::test::MarkupDataBlock behindBlock({{-40, 10, 0}, {-40, 90, 0}});
  const zyn::Markup current = ::test::MarkupOver(currentBlock, 0);
  const zyn::Markup ahead = ::test::MarkupOver(aheadBlock, 0);
  const zyn::Markup behind = ::test::MarkupOver(behindBlock, 0);
  NpcMarkupChain chain;
  // The order in the chain sets the neighbour: walking forward looks at the entry after the
  // current one, walking back at the entry before it.
  chain.markups[0] = &behind;
  chain.markups[1] = &current;
  chain.markups[2] = &ahead;
  chain.count = 3;
  chain.current = 1;
  const Vector3 facing = {0, -1, 0, 0};
  zyn::Matrix frame;
  NpcSteeringRecord walked;
  // Without a chain the target would be x = 50, beside the NPC. With it the target is x = 100, the
  // point of this segment closest to the next markup: 30 from (130, 0), against about 58 from that
  // markup's second segment.
  ASSERT_TRUE(SteeringFrame(&frame, current, 0, true, {50, 30, 0, 0}, facing, &chain, &walked));
  EXPECT_FLOAT_EQ(frame.m[3][0], 100.0f) << "the segment's end nearest the next markup";
  EXPECT_EQ(walked.neighbour, &ahead);
  EXPECT_FLOAT_EQ(walked.neighbourPoint.x, 130.0f);
  EXPECT_FLOAT_EQ(walked.neighbourPoint.y, 0.0f) << "on its first segment, the nearer";
  EXPECT_FLOAT_EQ(frame.m[1][0], -1.0f) << "still facing the walk";

  // Walking back, the previous markup comes closest at (-40, 10), so the frame makes for x = 0,
  // this segment's near end.
  ASSERT_TRUE(SteeringFrame(&frame, current, 0, false, {50, 30, 0, 0}, facing, &chain, &walked));
  EXPECT_EQ(walked.neighbour, &behind) << "walking back: the previous markup";
  EXPECT_FLOAT_EQ(frame.m[3][0], 0.0f);
  EXPECT_FLOAT_EQ(walked.neighbourPoint.y, 10.0f);

  // Index 2 is the last of three. The record still names the previous markup from the call before,
  // so the null neighbour shows that the call resets it.
  chain.current = 2;
  ASSERT_TRUE(SteeringFrame(&frame, ahead, 0, true, {130, 0, 0, 0}, facing, &chain, &walked));
  EXPECT_EQ(walked.neighbour, nullptr) << "the last markup has none ahead";
  chain.current = -1;
  ASSERT_TRUE(SteeringFrame(&frame, current, 0, true, {50, 30, 0, 0}, facing, &chain, &walked));
  EXPECT_EQ(walked.neighbour, nullptr) << "no current index";
  EXPECT_FLOAT_EQ(frame.m[3][0], 50.0f) << "the nearest point, as without a chain";

  Vector3 onA;
  Vector3 onB;
  // A segment index of -1 is refused, and so is an empty markup on the other side; both return
  // false, so the two points must not be used then.
  EXPECT_FALSE(ClosestMarkupSegments(&onA, &onB, current, -1, ahead));
  ::test::MarkupDataBlock emptyBlock;
  const zyn::Markup empty = ::test::MarkupOver(emptyBlock, 0);
  EXPECT_FALSE(ClosestMarkupSegments(&onA, &onB, current, 0, empty));
}

}  // namespace
