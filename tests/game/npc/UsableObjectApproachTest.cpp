// How users walk up to a usable object along its markup: the markup found by id or by the
// unit's record, the approach angle and facing, the point to walk to and the frame to stand in.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/markers/UsableObjectApproach.h"
#include "tests/engine/world/markup/MarkupDoubles.h"
#include "tests/game/npc/NpcMoverFixture.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/support/MarkupFixtures.h"

namespace {

using zyn::Vector3;

// Type and key are the same for every markup built here, so the tests tell them apart by id and by
// the x of their first point.
packer::UnitMarkupSource Line(int16_t id, std::vector<std::array<float, 3>> points) {
  packer::UnitMarkupSource markup;
  markup.markupId = id;
  markup.type = 1;
  markup.points = std::move(points);
  markup.key = 1;
  return markup;
}

/// A frame at the position facing (fx, fy) on the ground: row 1 is -forward.
zyn::Matrix Standing(const Vector3& at, float fx, float fy) {
  zyn::Matrix m;
  // The facing is used as given and not normalised, so callers pass unit vectors. Facing (0, -1),
  // the objects' own way, gives (0, 1, 0) as row 1.
  m.Build(zyn::Cross({fx, fy, 0, 0}, {0, 0, 1, 0}), {-fx, -fy, 0, 0}, {0, 0, 1, 0}, at);
  return m;
}

class UsableObjectApproachTest : public test::NpcMoverFixture {
 protected:
  void SetUp() override {
    // The base fixture comes first because the user added at the end needs its world. The unit
    // must be in its slot before its markups are created, since they are made from that slot.
    NpcMoverFixture::SetUp();
    zyn::SetMarkupManager(&manager);
    zyn::StreamUnit& slot = unit.Load(3);
    ASSERT_EQ(manager.CreateUnitMarkups(slot, 1), 3u);
    // The user starts at y = 300, on the far side of the markups from the objects, which is the
    // side users approach from.
    user = &world->AddInstance(40, {0, 300, 0, 0});
  }
  void TearDown() override {
    // Only tests that call PutUserInTheUnit have this component. Its table is shared, so it is
    // removed while the user still exists.
    if (zyn::StreamComponent* stream = zyn::GetStreamComponent(user)) zyn::StreamComponentTable().Remove(stream);
    // The markups go while slot 3 still holds the unit. The unit member frees the slot later, when
    // the fixture is destroyed.
    manager.DestroyUnitMarkups(zyn::GetStreamUnits()[3], 0, true);
    zyn::SetMarkupManager(nullptr);
    NpcMoverFixture::TearDown();
  }
  // Objects are numbered from 0 in the order of the usable lines below.
  zyn::UsableObject& Object(int i) { return unit.Ai().usableObjects.elements.Get()[i]; }
  // An object that names its markup by record number needs this, because the record is looked up
  // in the unit the user stands in.
  void PutUserInTheUnit() { zyn::CreateStreamComponent(*user)->currentUnitId = 12; }

  // Members are built in this order and destroyed in reverse, so each double outlives the scope
  // that installs it.
  test::ListedMarkupVolumes volumes;
  zyn::ScopedService<zyn::MarkupVolumeIndex> useVolumes{zyn::MarkupVolumeIndexSlot(), volumes};
  zyn::FakeMarkupServices services;
  zyn::ScopedService<zyn::MarkupServices> useServices{zyn::MarkupServicesSlot(), services};
  zyn::MarkupTestManager manager;
  // The objects stand at the origin facing -Y; their markups run behind them, at y = 100 (the
  // three-point one turning away from the object at its middle point).
  ::test::AiUnit unit{12,
                      "usable 0 0 0 markup 21 approach 0 30 45 1\n"
                      "usable 0 0 0 unit-markup 1 approach 400 10 45 1\n"
                      "usable 0 0 0 unit-markup 1 approach 0 10 45 1 wide\n"
                      "usable 0 0 0 markup 23 approach 0 30 45 1\n"
                      "usable 0 0 0\n"
                      "usable 0 0 0 unit-markup 7\n",
                      {Line(21, {{-20, 100, 0}, {80, 100, 0}}), Line(22, {{-50, 100, 0}, {50, 100, 0}}),
                       Line(23, {{-100, 100, 0}, {0, 100, 0}, {0, 200, 0}})}};
  zyn::Instance* user = nullptr;
};

TEST_F(UsableObjectApproachTest, TheMarkupIsFoundByItsIdOrByTheRecordOfTheUsersUnit) {
  // Object 0 names markup 21 by its id, so it is found although the user stands in no unit yet.
  zyn::Markup* byId = zyn::FindMarkup(Object(0), user);
  ASSERT_NE(byId, nullptr);
  EXPECT_FLOAT_EQ(byId->GetWorldPoint(0).x, -20.0f);
  EXPECT_EQ(zyn::FindMarkup(Object(1), user), nullptr) << "the user stands in no unit";
  EXPECT_EQ(zyn::FindMarkup(Object(1), nullptr), nullptr);
  PutUserInTheUnit();
  // Records count from 0, so record 1 is markup 22, whose first point has x = -50.
  const zyn::Markup* ofRecord = zyn::FindMarkup(Object(1), user);
  ASSERT_NE(ofRecord, nullptr) << "record 1 of unit 12";
  EXPECT_FLOAT_EQ(ofRecord->GetWorldPoint(0).x, -50.0f);
  EXPECT_EQ(zyn::FindMarkup(Object(4), user), nullptr) << "no markup";
  EXPECT_EQ(zyn::FindMarkup(Object(5), user), nullptr) << "record 7 of three";
}

TEST_F(UsableObjectApproachTest, AUserMayComeFromTheApproachSideWithinTheAngleFacingTheObjectsWayWhenNear) {
  PutUserInTheUnit();
  const zyn::Markup& line = *zyn::FindMarkup(Object(1), user);
  const Vector3 first = {-50, 100, 0, 0};
  // The object index picks the limits, and fy is the user's facing along y, where -1 is the
  // objects' own way. Facing counts only within the use radius: object 1 has 400, object 3 has 0.
  // A user standing on the point has no direction to it, so no approach angle can refuse him and
  // just the facing is left to decide.
  struct Case {
    const char* what;
    int object;
    Vector3 at;
    float fy;
    bool ok;
  };
  // From (0, 300) the way to (-50, 100) runs 14 degrees off the approach (0, -1).
  const Case cases[] = {
      {"near, facing the object's way, but 14 degrees off a 10-degree approach", 1, {0, 300, 0, 0}, -1.0f, false},
      {"wide: the segment spans 53 degrees seen from the object", 2, {0, 300, 0, 0}, -1.0f, true},
      {"near and facing away", 1, {-50, 120, 0, 0}, 1.0f, false},
      {"straight behind the point, facing the object's way", 1, {-50, 120, 0, 0}, -1.0f, true},
      {"beyond the use radius, facing away", 1, {-50, 500, 0, 0}, 1.0f, true},
      {"standing on the point", 1, first, 1.0f, false},
      {"standing on the point beyond the radius", 3, {-100, 100, 0, 0}, 1.0f, true},
  };
  for (const Case& c : cases) {
    // Object 3 has the three-point markup, so it needs its own markup and first point. Objects 1
    // and 2 share the line of record 1.
    const zyn::Markup& markup = c.object == 3 ? *zyn::FindMarkup(Object(3), user) : line;
    const Vector3 point = c.object == 3 ? Vector3{-100, 100, 0, 0} : first;
    EXPECT_EQ(zyn::ApproachAngleOk(Object(c.object), Standing(c.at, 0, c.fy), point, markup, 0), c.ok) << c.what;
  }
}

TEST_F(UsableObjectApproachTest, TheApproachPointStandsShortOfTheMarkupTowardsTheUserFromBehindOnly) {
  Vector3 goal;
  ASSERT_TRUE(zyn::ApproachPoint(Object(0), *user, &goal)) << "a two-point markup: its first point";
  // The user at (0, 300) is 20 across and 200 along from the first point (-20, 100), a run of
  // about 201. The goal lies 20 units back along that way, at about (-18.0, 119.9).
  const float run = std::sqrt(20.0f * 20.0f + 200.0f * 200.0f);
  EXPECT_NEAR(goal.x, -20.0f + 20.0f * 20.0f / run, 1e-3f);
  EXPECT_NEAR(goal.y, 100.0f + 20.0f * 200.0f / run, 1e-3f);

  // Here the object is 300 away and the markup's point about 400, so the user is on the wrong side
  // and gets no goal.
  user->position = {0, -300, 0, 0};
  EXPECT_FALSE(zyn::ApproachPoint(Object(0), *user, &goal)) << "in front: nearer the object than the point";
  user->position = {-30, 110, 0, 0};
  EXPECT_FALSE(zyn::ApproachPoint(Object(0), *user, &goal)) << "sideways onto the point: 45 degrees off 30";
  EXPECT_FALSE(zyn::ApproachPoint(Object(4), *user, &goal)) << "no markup";

  user->position = {30, 300, 0, 0};
  ASSERT_TRUE(zyn::ApproachPoint(Object(3), *user, &goal))
      << "of three points: the nearest on the segment that runs along the object's facing";
  // The segment from (0, 100) to (0, 200) runs along the facing, and its nearest point to the user
  // is (0, 200). The way there is about 17 degrees off, within the 30 allowed, and the goal is
  // about (5.7, 219.2).
  const float back = std::sqrt(30.0f * 30.0f + 100.0f * 100.0f);
  EXPECT_NEAR(goal.x, 20.0f * 30.0f / back, 1e-3f);
  EXPECT_NEAR(goal.y, 200.0f + 20.0f * 100.0f / back, 1e-3f);
}

TEST_F(UsableObjectApproachTest, TheApproachFrameFacesTheObjectFromTheBetterEndOrTheNearestPoint) {
  zyn::Matrix frame;
  // It starts at -1, a value neither call is expected to give, so an answer that was not written
  // would show.
  int32_t end = -1;
  ASSERT_TRUE(zyn::ApproachFrame(Object(0), *user, &frame, &end));
  // The frame stands at the markup's first point while this reads 1, and the three-point markup
  // below gives 0, so the value is not a point index.
  EXPECT_EQ(end, 1);
  EXPECT_FLOAT_EQ(frame.m[3][0], -20.0f) << "its way to the object runs nearer the object's facing";
  EXPECT_FLOAT_EQ(frame.m[3][1], 100.0f);
  // From (-20, 100) the way to the object is about 11 degrees off its facing, from (80, 100) about
  // 39, so the first end wins. Row 1 is then about (-0.196, 0.981).
  const float run = std::sqrt(20.0f * 20.0f + 100.0f * 100.0f);
  EXPECT_NEAR(frame.m[1][0], -20.0f / run, 1e-5f) << "row 1 is minus the way to the object";
  EXPECT_NEAR(frame.m[1][1], 100.0f / run, 1e-5f);
  EXPECT_FLOAT_EQ(frame.m[2][2], 1.0f);

  user->position = {30, 300, 0, 0};
  ASSERT_TRUE(zyn::ApproachFrame(Object(3), *user, &frame, &end));
  EXPECT_EQ(end, 0);
  EXPECT_NEAR(frame.m[3][0], 0.0f, 1e-4f) << "the nearest point of any segment";
  EXPECT_NEAR(frame.m[3][1], 200.0f, 1e-4f);
  // The nearest point is now (-100, 100), and the way to it runs almost along x, about 87 degrees
  // off the approach, where 30 are allowed.
  user->position = {-300, 110, 0, 0};
  EXPECT_FALSE(zyn::ApproachFrame(Object(3), *user, &frame, &end)) << "from the side, off the approach";
}

}  // namespace
