// Her grapple and the grapple points: the search picks the nearest point above her within her
// rope's reach (points are instances whose sensing record marks them so), the condition her
// states test holds only with a grapple, its rope and such a point, and while the rope holds
// she hangs where its user body is, less the offset the body was made at from her.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/components/GameplayComponentArrays.h"
#include "game/components/sensible/SensibleData.h"
#include "game/components/sensible/SensibleQueries.h"
#include "game/player/grapple/GrappleLimits.h"
#include "game/player/grapple/GrapplePointHook.h"
#include "game/player/grapple/GrapplePointSearch.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/grapple/GrappleRig.h"

namespace grapple_point_test {

using test_grapple::BoundCondition;
using test_grapple::GrappleRig;
using zyn::Vector3;

// A sensing record whose first word marks a grapple point (byte 2), and one that does not.
constexpr uint32_t kGrapplePointWord = 0x10000;
constexpr uint32_t kPlainSensibleWord = 0x1;
constexpr uint32_t kFirstPointId = 8200;
// Her rope's user body is made 100 above her feet.
constexpr float kUserBodyHeight = 100.0f;

/// Her grapple rig with sensible components the test places: grapple points and plain ones.
class GrapplePoints : public ::testing::Test {
 protected:
  GrapplePoints() : g({{zyn::PlayerRecordField::kGrappleAttachOffset + 8, kUserBodyHeight}}) {
    zyn::SensibleComponentArray().Construct("SensibleComponentArray");
    records_.reserve(kRoom);  // the components keep pointers to their records
    g.rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  }
  ~GrapplePoints() override {
    Clear();
    zyn::Grapple::GetLimitOverrides() = {};
  }

  zyn::Instance& Place(const Vector3& at, uint32_t word = kGrapplePointWord) {
    EXPECT_LT(records_.size(), kRoom);
    zyn::Instance& instance = g.rig.p.rig.world.Add(kFirstPointId + nextId_++);
    instance.position = at;
    zyn::SensibleData& record = records_.emplace_back();
    record.firstWord = word;
    record.currentIndex = -1;
    EXPECT_NE(zyn::CreateSensibleComponent(instance, &record), nullptr);
    placed_.push_back(&instance);
    return instance;
  }
  /// Takes every placed sensible away again.
  void Clear() {
    for (zyn::Instance* placed : placed_) zyn::RemoveSensibleComponent(*placed);
    placed_.clear();
    records_.clear();
    zyn::SensibleComponentArray().Construct("SensibleComponentArray");
  }
  zyn::Instance* Found() { return zyn::Grapple::FindGrapplePoint(g.rig.hero, g.item, g.rig.hero->position).instance; }

  static constexpr size_t kRoom = 16;
  GrappleRig g;
  std::vector<zyn::SensibleData> records_;
  std::vector<zyn::Instance*> placed_;
  uint32_t nextId_ = 0;
};

/// Controller `set`'s first state handler record for `entry`; null when none.
const zyn::StateHandlerRecord* BoundStates(uint32_t set, int32_t entry) {
  for (const zyn::StateHandlerRecord* r = zyn::PlayerHandlerLists(set).states; r->id != 0; ++r)
    if (r->id == entry) return r;
  return nullptr;
}

TEST_F(GrapplePoints, TheHookAndItsConditionAreBoundForHerLocomotionController) {
  EXPECT_EQ(BoundCondition(0, zyn::kEntryGrapplePointInReach), &zyn::Grapple_HasPointInReach);
  EXPECT_EQ(BoundCondition(1, zyn::kEntryGrapplePointInReach), nullptr);
  const zyn::StateHandlerRecord* hook = BoundStates(0, zyn::kEntryGrappleHookPoint);
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->enter, &zyn::Grapple_HookPoint_Enter);
  EXPECT_EQ(hook->update, &zyn::Grapple_HookPoint_Update);
  EXPECT_EQ(hook->exit, &zyn::Grapple_HookPoint_Exit);
  EXPECT_EQ(BoundStates(1, zyn::kEntryGrappleHookPoint), nullptr);
}

TEST_F(GrapplePoints, OnlyMarkedPointsAboveHerAndWithinHerRopesReachAreFound) {
  struct Case {
    const char* what;
    Vector3 at;
    uint32_t word;
    bool found;
  };
  const Case cases[] = {
      {"a grapple point above her", {0, 0, 400, 0}, kGrapplePointWord, true},
      {"a sensible that is no grapple point", {0, 0, 400, 0}, kPlainSensibleWord, false},
      {"a grapple point level with her", {300, 0, 0, 0}, kGrapplePointWord, false},
      {"a grapple point below her", {0, 0, -50, 0}, kGrapplePointWord, false},
      {"a grapple point beyond the default reach", {0, 800, 700, 0}, kGrapplePointWord, false},
      {"a grapple point just within it", {0, 600, 790, 0}, kGrapplePointWord, true},
  };
  for (const Case& c : cases) {
    Clear();
    zyn::Instance& point = Place(c.at, c.word);
    EXPECT_EQ(Found(), c.found ? &point : nullptr) << c.what;
    EXPECT_EQ(zyn::IsGrapplePoint(point), c.word == kGrapplePointWord) << c.what;
  }
}

TEST_F(GrapplePoints, TheNearestPointInReachWinsAndAScriptedReachLimitsTheSearch) {
  Place({0, 0, 900, 0});
  zyn::Instance& near = Place({100, 0, 300, 0});
  Place({0, 0, 300, 0}, kPlainSensibleWord);  // nearer, but no grapple point
  EXPECT_EQ(Found(), &near);
  // A rope limited to 200 by script reaches neither.
  zyn::Grapple::GetLimitOverrides().length1 = 200.0f;
  EXPECT_EQ(Found(), nullptr);
  zyn::Grapple::GetLimitOverrides().length1 = 320.0f;
  EXPECT_EQ(Found(), &near);
}

TEST_F(GrapplePoints, TheConditionNeedsHerGrappleItsRopeAndAPointInReach) {
  const zyn::ConditionHandler inReach = &zyn::Grapple_HasPointInReach;
  EXPECT_FALSE(g.Holds(inReach, 1)) << "no point yet";
  EXPECT_TRUE(g.Holds(inReach, 0));
  Place({0, 0, 400, 0});
  EXPECT_TRUE(g.Holds(inReach, 1));
  EXPECT_FALSE(g.Holds(inReach, 1, true)) << "negated";
  EXPECT_FALSE(g.Holds(inReach, 2)) << "another test never holds";
  g.ropeAnswered = false;
  EXPECT_FALSE(g.Holds(inReach, 1)) << "a grapple without its rope hooks nothing";
  g.ropeAnswered = true;
  g.DropGrapple();
  EXPECT_FALSE(g.Holds(inReach, 1)) << "no grapple";
}

TEST_F(GrapplePoints, HookedSheHangsWhereTheRopesUserBodyIsLessItsOffset) {
  zyn::Instance& point = Place({0, 0, 400, 0});
  g.AddUserBody({5.0f, -3.0f, 150.0f, 0.0f});
  zyn::Grapple_HookPoint_Update(g.rig.sc);
  EXPECT_FLOAT_EQ(g.rig.hero->position.z, 0.0f) << "the rope is attached to nothing: she stays";
  g.attached = &point;
  zyn::Grapple_HookPoint_Update(g.rig.sc);
  EXPECT_FLOAT_EQ(g.rig.hero->position.x, 5.0f);
  EXPECT_FLOAT_EQ(g.rig.hero->position.y, -3.0f);
  EXPECT_FLOAT_EQ(g.rig.hero->position.z, 150.0f - kUserBodyHeight);
  // Each frame the body has moved on, she follows it.
  g.userBody.position = {9.0f, -1.0f, 180.0f, 0.0f};
  zyn::Grapple_HookPoint_Update(g.rig.sc);
  EXPECT_FLOAT_EQ(g.rig.hero->position.x, 9.0f);
  EXPECT_FLOAT_EQ(g.rig.hero->position.z, 180.0f - kUserBodyHeight);
}

}  // namespace grapple_point_test
