// Edge deflection and the contact summary: pass-over edges by mode, the weight band and the
// push-out, the recorded directions (at most 20), the deflection event, the summary's sides
// and memory; and VectorHistory's running average.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/player/activities/markup/EdgeActivities.h"
#include "game/player/activities/markup/EdgeMode.h"
#include "game/player/activities/movement/VectorHistory.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/HeardEvent.h"

namespace edge_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Heard;
using test_activities::Near;
using test_activities::Role;
using zyn::Vector3;

// Outer 10, inner 2 (tuning); her body moves (0, 4, 0).
ActivityRig* MakeRig() {
  auto* rig = new ActivityRig({{1976, 10.0f}, {1980, 2.0f}});
  rig->SetBodyVelocity({0.0f, 4.0f, 0.0f, 0.0f});
  return rig;
}

// Normals point from her toward the edge. Velocity along one is taken away, the push-out goes
// against it and the recorded contact direction is its negation: normal (0, 1, 0) records (0, -1,
// 0).
void AddEdge(zyn::Player& player, const Vector3& normal, float distance, const zyn::EdgeSurface* surface = nullptr,
             const Vector3& point = {0.0f, 5.0f, 0.0f, 0.0f}) {
  zyn::PlayerLocomotion& l = player.locomotion;
  l.edges[l.edgeCount++] = {surface, normal, point, distance, 1};
  if (surface != nullptr && surface->PassOver()) ++l.passOverCount;
}

TEST(EdgeActivities, TheyAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 83, Role::kUpdate), &zyn::MoveEdgeDeflect_Update);
  EXPECT_EQ(BoundHandler(0, 100, Role::kUpdate), &zyn::EdgeContacts_Update);
  EXPECT_EQ(BoundHandler(0, 83, Role::kEnter), &zyn::MoveEdgeMode_Enter);  // the edge-mode flag beside it
}

// In mode 0 the near edge is skipped and she keeps her 4. In mode 2 it counts with weight 1, as
// distance 1 is within the inner 2, and takes all 4 away.
TEST(EdgeActivities, PassOverEdgesDeflectOnlyInModeTwo) {
  zyn::EdgeSurface passOver;
  passOver.hasMaterial = true;
  passOver.materialFlags[0] = zyn::EdgeSurface::kMaterialPassOver;
  for (int32_t mode : {0, 2}) {
    std::unique_ptr<ActivityRig> rig(MakeRig());
    AddEdge(*rig->player, {0.0f, 1.0f, 0.0f, 0.0f}, 1.0f, &passOver);  // ahead
    AddEdge(*rig->player, {0.6f, 0.8f, 0.0f, 0.0f}, 20.0f);           // beyond the outer distance
    rig->SetInt(213, mode);
    Heard deflection("evActionEdgeDeflection", *rig->hero);
    zyn::MoveEdgeDeflect_Update(rig->sc);
    // The far edge has weight 0 but still counts as a deflection.
    EXPECT_EQ(deflection.count, 1) << mode;
    EXPECT_TRUE(Near(rig->BodyVelocity(), mode == 2 ? Vector3{} : Vector3{0.0f, 4.0f, 0.0f, 0.0f})) << mode;
  }
  // Every edge passes over in mode 0: nothing happens, but entry 237 still runs the summary.
  std::unique_ptr<ActivityRig> rig(MakeRig());
  AddEdge(*rig->player, {0.0f, 1.0f, 0.0f, 0.0f}, 1.0f, &passOver);
  // Planted by hand: the summary has to move this direction into leftContact and empty the list,
  // which shows that it ran although no edge deflected her.
  rig->player->locomotion.contactDirections[0] = {0.0f, -1.0f, 0.0f, 0.0f};
  rig->player->locomotion.contactCount = 1;
  rig->SetBool(237, true);
  zyn::MoveEdgeDeflect_Update(rig->sc);
  EXPECT_TRUE(Near(rig->BodyVelocity(), {0.0f, 4.0f, 0.0f, 0.0f}));
  EXPECT_EQ(rig->player->locomotion.contactCount, 0u);
  EXPECT_TRUE(Near(rig->player->locomotion.leftContact, {0.0f, -1.0f, 0.0f, 0.0f}));
}

// Between the inner and outer distances the weight is 1 - ((d - inner) / (outer - inner))^2. At 6
// that is 1 - (4 / 8)^2 = 0.75, so 4 * 0.75 = 3 is removed and 1 stays. Closer than inner she is
// also moved back by inner - d: 2 - 0.5 = 1.5.
TEST(EdgeActivities, WeightBandAndPushOut) {
  struct Case {
    const char* what;
    float distance;
    float velocityY;
    float pushY;
  };
  // Normal (0, 1, 0), inner 2, outer 10.
  const Case cases[] = {
      {"exactly inner: weight 1, no push", 2.0f, 0.0f, 0.0f},
      {"half way: weight 1 - 0.5^2", 6.0f, 4.0f - 4.0f * 0.75f, 0.0f},
      {"inside: weight 1 and pushed out by the depth", 0.5f, 0.0f, -1.5f},
      {"at the outer distance: weight 0", 10.0f, 4.0f, 0.0f},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ActivityRig> rig(MakeRig());
    AddEdge(*rig->player, {0.0f, 1.0f, 0.0f, 0.0f}, c.distance);
    zyn::MoveEdgeDeflect_Update(rig->sc);
    EXPECT_NEAR(rig->BodyVelocity().y, c.velocityY, 1e-5f) << c.what;
    EXPECT_NEAR(rig->hero->position.y, c.pushY, 1e-5f) << c.what;
  }
  // Two close edges push by the mean of their depths, limited by entry 247.
  std::unique_ptr<ActivityRig> rig(MakeRig());
  // The depths are 2 - 0 = 2 and 2 - 1 = 1. Taking the mean keeps several edges on one wall from
  // adding up their pushes.
  AddEdge(*rig->player, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f);
  AddEdge(*rig->player, {0.0f, 1.0f, 0.0f, 0.0f}, 1.0f);
  rig->SetFloat(247, 1.0f);
  zyn::MoveEdgeDeflect_Update(rig->sc);
  EXPECT_NEAR(rig->hero->position.y, -1.0f, 1e-5f);  // mean 1.5, limited to 1
}

// Cutting only the velocity would leave the force driving her back into the edge. Of (1, 2, 0) the
// y part goes toward the edge and is dropped at weight 1; the x part along it stays.
TEST(EdgeActivities, TheMovementForceLosesItsPartTowardTheEdge) {
  std::unique_ptr<ActivityRig> rig(MakeRig());
  rig->player->forceTable.SetForce(zyn::PlayerForceTable::kMovementSlot, zyn::PlayerForceTable::kFrameWorld, 1.0f,
                                   2.0f, 0.0f, "test", 1.0f);
  AddEdge(*rig->player, {0.0f, 1.0f, 0.0f, 0.0f}, 1.0f);
  zyn::MoveEdgeDeflect_Update(rig->sc);
  EXPECT_TRUE(Near(rig->MoveForce(), {1.0f, 0.0f, 0.0f, 0.0f}));
}

// Distance 1 would give full weight, but the velocity (3, 0, 0) has no part along the normal (0,
// 1, 0): the dot product is 0. Being close is not enough for a deflection.
TEST(EdgeActivities, AParallelVelocityNeitherDeflectsNorRecords) {
  std::unique_ptr<ActivityRig> rig(MakeRig());
  rig->SetBodyVelocity({3.0f, 0.0f, 0.0f, 0.0f});
  AddEdge(*rig->player, {0.0f, 1.0f, 0.0f, 0.0f}, 1.0f);
  Heard deflection("evActionEdgeDeflection", *rig->hero);
  zyn::MoveEdgeDeflect_Update(rig->sc);
  EXPECT_EQ(deflection.count, 0);
  EXPECT_EQ(rig->player->locomotion.contactCount, 0u);
  EXPECT_TRUE(Near(rig->BodyVelocity(), {3.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(EdgeActivities, TwentyFiveEdgesRecordTwentyDirections) {
  std::unique_ptr<ActivityRig> rig(MakeRig());
  for (int i = 0; i < 25; ++i) AddEdge(*rig->player, {0.0f, 1.0f, 0.0f, 0.0f}, 5.0f);
  zyn::MoveEdgeDeflect_Update(rig->sc);
  // The list stops at 20; the other five directions are dropped, and index 19 below is the last
  // one stored.
  EXPECT_EQ(rig->player->locomotion.contactCount, 20u);
  EXPECT_TRUE(Near(rig->player->locomotion.contactDirections[19], {0.0f, -1.0f, 0.0f, 0.0f}));
  // Entry 238 records none.
  std::unique_ptr<ActivityRig> quiet(MakeRig());
  quiet->SetBool(238, true);
  AddEdge(*quiet->player, {0.0f, 1.0f, 0.0f, 0.0f}, 5.0f);
  zyn::MoveEdgeDeflect_Update(quiet->sc);
  EXPECT_EQ(quiet->player->locomotion.contactCount, 0u);
}

TEST(EdgeActivities, TheSummarysSides) {
  struct Case {
    const char* what;
    std::vector<Vector3> contacts;
    Vector3 left, right;
  };
  const float s = 0.70710678f;
  // Sides are taken looking along the mean of the contacts. For (-s, -s) and (s, -s) the mean is
  // (0, -s), whose left is +x, so (s, -s) is the left contact. With three, the one nearest the
  // mean gives way to the outer two.
  const Case cases[] = {
      {"one contact: both sides", {{0.0f, -1.0f, 0.0f, 0.0f}}, {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}},
      {"two sides",
       {{-s, -s, 0.0f, 0.0f}, {s, -s, 0.0f, 0.0f}},
       {s, -s, 0.0f, 0.0f},
       {-s, -s, 0.0f, 0.0f}},
      {"three: the extreme on each side",
       {{0.0f, -1.0f, 0.0f, 0.0f}, {s, -s, 0.0f, 0.0f}, {-s, -s, 0.0f, 0.0f}},
       {s, -s, 0.0f, 0.0f},
       {-s, -s, 0.0f, 0.0f}},
      {"along the mean: no side, both the mean",
       {{0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}},
       {0.0f, -1.0f, 0.0f, 0.0f},
       {0.0f, -1.0f, 0.0f, 0.0f}},
      {"opposite a forward stick only", {{0.0f, 1.0f, 0.0f, 0.0f}}, {}, {}},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    // The stick points to +y. A contact direction points away from its edge, so the last row's (0,
    // 1, 0) belongs to an edge behind the stick, and it is left out.
    rig.Stick(1.0f, {0.0f, 1.0f, 0.0f, 0.0f});
    zyn::PlayerLocomotion& l = rig.player->locomotion;
    // The z of 0.5 has to disappear: the expected sides and the mean are flat.
    for (const Vector3& v : c.contacts) l.contactDirections[l.contactCount++] = {v.x, v.y, 0.5f, 0.0f};
    zyn::EdgeContacts_Update(rig.sc);
    EXPECT_TRUE(Near(l.leftContact, c.left)) << c.what;
    EXPECT_TRUE(Near(l.rightContact, c.right)) << c.what;
    if (!c.left.IsZero()) {
      Vector3 mean = {};
      for (const Vector3& v : c.contacts) mean += v;
      mean.MulAssign(1.0f / static_cast<float>(c.contacts.size()));
      EXPECT_TRUE(Near(l.contactHistory.average, mean)) << c.what;
    }
    EXPECT_EQ(l.contactCount, 0u) << c.what;
  }
}

TEST(EdgeActivities, TheContactHistoryForgetsAfterItsMemory) {
  ActivityRig rig({{1856, 3.0f}});  // 100 ms
  rig.Stick(0.0f, {});
  zyn::PlayerLocomotion& l = rig.player->locomotion;
  rig.clock.playMs = 1000;
  l.contactDirections[l.contactCount++] = {1.0f, 0.0f, 0.0f, 0.0f};
  zyn::EdgeContacts_Update(rig.sc);
  rig.clock.playMs = 1050;
  l.contactDirections[l.contactCount++] = {0.0f, 1.0f, 0.0f, 0.0f};
  zyn::EdgeContacts_Update(rig.sc);
  EXPECT_EQ(l.contactHistory.count, 2u);
  // Now the samples are 200 and 150 ms old, beyond the 100 ms; both are dropped and only the new
  // one makes up the average.
  rig.clock.playMs = 1200;
  l.contactDirections[l.contactCount++] = {0.0f, 1.0f, 0.0f, 0.0f};
  zyn::EdgeContacts_Update(rig.sc);
  EXPECT_EQ(l.contactHistory.count, 1u);
  EXPECT_TRUE(Near(l.contactHistory.average, {0.0f, 1.0f, 0.0f, 0.0f}));
}

TEST(VectorHistory, TheAverageOfTheRecentSamples) {
  zyn::VectorHistory<3> h;
  h.Reset({});
  h.Push({3.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(Near(h.average, {3.0f, 0.0f, 0.0f, 0.0f}));
  // While fewer than three are held, the sum is divided by the number held: 3 / 2 = 1.5.
  h.Push({0.0f, 3.0f, 0.0f, 0.0f});
  EXPECT_TRUE(Near(h.average, {1.5f, 1.5f, 0.0f, 0.0f}));
  h.Push({0.0f, 0.0f, 3.0f, 0.0f});
  EXPECT_TRUE(Near(h.average, {1.0f, 1.0f, 1.0f, 0.0f}));
  h.Push({6.0f, 0.0f, 0.0f, 0.0f});  // replaces the oldest
  EXPECT_TRUE(Near(h.average, {2.0f, 1.0f, 1.0f, 0.0f}));
  // count goes on past the capacity of 3: it is the number of pushes, not of samples held.
  EXPECT_EQ(h.count, 4u);
}

}  // namespace edge_activities_test
