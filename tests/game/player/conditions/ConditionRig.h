#pragma once
// The rig of the player's condition tests: the activities' rig (a player with controller 0,
// her control input, camera and world fakes) with conditions built from an entry, an operand
// and the negate flag, evaluated through the handler her controller has bound, each in a
// transition check of its own or in the check before.
//
//   test_conditions::ConditionRig rig;
//   rig.controls.records[7].flags = zyn::PlayerControlRecord::kDown;
//   EXPECT_TRUE(rig.Check(31, 7));
//   EXPECT_FALSE(rig.Check(31, 7, test_conditions::kNegated));

#include <cstdint>
#include <initializer_list>
#include <set>

#include "game/player/services/world/PlayerConditionWorld.h"
#include "game/player/statecontrol/StateControlEntry.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace test_conditions {

inline constexpr bool kNegated = true;

/// A condition on `entry` with a literal operand (or another operand kind).
zyn::StateControlCondition Condition(int16_t entry, int32_t operand, bool negate = false,
                                     uint32_t kind = zyn::StateControlCondition::kLiteral);

/// A condition whose operand is a selector code (a heading sector, a speed band ...).
zyn::StateControlCondition Selector(int16_t entry, int32_t selector, bool negate = false);

class ConditionRig : public test_activities::ActivityRig {
 public:
  using ActivityRig::ActivityRig;
  /// Evaluates the condition in a new transition check.
  bool Check(const zyn::StateControlCondition& cond);
  bool Check(int16_t entry, int32_t operand, bool negate = false) { return Check(Condition(entry, operand, negate)); }
  /// Evaluates it in the same check as the last one (caches filled there are fresh).
  bool Again(const zyn::StateControlCondition& cond);
  bool Again(int16_t entry, int32_t operand, bool negate = false) { return Again(Condition(entry, operand, negate)); }
  /// Play-clock milliseconds from now.
  void Advance(uint32_t ms) { clock.playMs += ms; }
  /// A control's record: down or up, with its last and previous change times.
  void Press(int32_t control, bool down, uint32_t changeTime, uint32_t previousChangeTime = 0);
};

/// The condition world as a test sets it: no body bone, travel direction or wall hit until
/// given; the features of her target point that hold.
class FakeConditionWorld final : public zyn::PlayerConditionWorld {
 public:
  bool BodyBonePosition(zyn::Instance&, zyn::Vector3* out) override {
    if (hasBodyBone) *out = bodyBone;
    return hasBodyBone;
  }
  bool TravelDirection(zyn::Instance&, zyn::Vector3* out) override {
    if (hasTravel) *out = travel;
    return hasTravel;
  }
  bool LastWallHit(zyn::Instance&, zyn::PlayerWallHit* out) override {
    if (hasWall) *out = wall;
    return hasWall;
  }
  zyn::Vector3 MotionVector(zyn::Instance&) override { return motion; }
  float AnimationVerticalMotion(zyn::Instance&) override { return verticalMotion; }
  bool TestTargetPointFeature(zyn::Instance&, int32_t feature) override { return features.count(feature) != 0; }
  bool hasBodyBone = false;
  zyn::Vector3 bodyBone = {};
  bool hasTravel = false;
  zyn::Vector3 travel = {};
  bool hasWall = false;
  zyn::PlayerWallHit wall = {};
  zyn::Vector3 motion = {};
  float verticalMotion = 0.0f;
  std::set<int32_t> features;
};

/// The row of a condition group: the entry's handler and group in each controller set named,
/// and not that handler in the others. `group1`, when not 0, is the group in controller 1.
struct BoundRow {
  int16_t entry;
  uint32_t group;
  zyn::ConditionHandler handler;
  std::initializer_list<uint32_t> sets;
  uint32_t group1 = 0;
};
/// Checks every row against the player's condition lists.
void ExpectBound(std::initializer_list<BoundRow> rows);

}  // namespace test_conditions
