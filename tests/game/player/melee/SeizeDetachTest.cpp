// Entry 345, the detach of two NPCs after a seize: its update straightens a ground-aligned
// character once its side's time has come and keeps an offline pair's active move id current;
// its exit marks the session detached, sends the side's outcome event, deals the loser's defeat
// damage where the outcome is decided, lets a winning NPC notice its partner and straightens a
// tilted character that the defeat damage would not kill.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "game/player/melee/seize/SeizeDetach.h"
#include "game/player/services/objects/SeizeNpcReactions.h"
#include "tests/game/player/melee/SeizeRig.h"

namespace seize_detach_test {

using test::SeizeLeaf;
using test::SeizeRig;

constexpr float kTilt = 10.0f * zyn::kRadiansPerDegree;

/// NPC reactions the test sees: turns written on the instance, notices recorded, a settable lock.
class WatchedNpcs final : public zyn::SeizeNpcReactions {
 public:
  void Turn(zyn::Instance& npc, const zyn::Euler& rotation) override { npc.SetRotation(rotation); }
  bool IsNoticeLocked(zyn::Instance&) override { return locked; }
  void NoticeInstance(zyn::Instance& npc, zyn::Instance& noticed, float seconds) override {
    notices.push_back({&npc, &noticed, seconds});
  }
  struct Notice {
    zyn::Instance* by;
    zyn::Instance* of;
    float seconds;
  };
  std::vector<Notice> notices;
  bool locked = false;
};

int32_t ActiveId(zyn::Instance* x) {
  return zyn::VariableRef::MakeInstanceVariable(*x, "seize_attack_active_id").GetInt();
}

bool IsTilted(const zyn::Instance* x) { return x->rotation.x != 0.0f || x->rotation.y != 0.0f; }

/// A started seize of two NPCs whose move deals 30 defeat damage and names its outcome events;
/// the defender has 100 health and a ground-aligned placement side that the test sets.
class DetachRig {
 public:
  DetachRig() : useNpcs_(zyn::SeizeNpcReactionsSlot(), npcs) {
    packer::SeizeMoveSource move = SeizeLeaf(50.0f, 100.0f, 1.0f, 2.0f);
    for (zyn::SeizeSide* side : {&move.record.attacker, &move.record.defender}) {
      side->damage.amount1 = 30;
      side->winEvent = zyn::EventManager::MakeEventId("evTestSeizeWon");
      side->loseEvent = zyn::EventManager::MakeEventId("evTestSeizeLost");
    }
    s.Load({move});
    health = &s.m.GiveHealth(*s.d, 100);
    s.Start();
    side.groundAlign = 1;
    side.alignmentValue = 6;
    side.loserStraightenTime = 3;
    side.straightenRate = 3.0f;
    s.m.rig.clock.step = 1.0f;
    test::SeizeMessages().clear();
  }

  /// The defender tilted, on the test's placement side, with the goal given.
  void Tilt(zyn::SeizeGoalStatus goal) {
    s.d->rotation = {0.0f, kTilt, 1.0f, zyn::kEulerOrderDefault};
    s.D().placementSide = &side;
    s.D().goal = goal;
  }

  SeizeRig s;
  WatchedNpcs npcs;
  zyn::SeizePlacementSide side{};
  zyn::HealthComponent* health = nullptr;

 private:
  zyn::ScopedService<zyn::SeizeNpcReactions> useNpcs_;
};

TEST(SeizeDetach, TheUpdateStraightensOnceTheSidesTimeHasCome) {
  struct Case {
    zyn::SeizeGoalStatus goal;
    float time;  // 30 Hz frames in the state
    bool straightened;
  };
  const Case cases[] = {
      {zyn::SeizeGoalStatus::kLost, 2.0f, false}, {zyn::SeizeGoalStatus::kLost, 3.0f, true},
      {zyn::SeizeGoalStatus::kWon, 3.0f, false},  {zyn::SeizeGoalStatus::kWon, 6.0f, true},
      {zyn::SeizeGoalStatus::kNone, 6.0f, true},
  };
  for (const Case& c : cases) {
    DetachRig r;
    r.Tilt(c.goal);
    r.s.defenderControl->timeInState = c.time;
    zyn::Seize_Detach_Update(r.s.defenderControl);
    const float expected = c.straightened ? 7.0f * zyn::kRadiansPerDegree : kTilt;
    EXPECT_NEAR(r.s.d->rotation.y, expected, 1e-6f) << "goal " << static_cast<int>(c.goal) << " at " << c.time;
    EXPECT_FLOAT_EQ(r.s.d->rotation.z, 1.0f) << "the heading stays";
  }
}

TEST(SeizeDetach, TheUpdateNeverStraightensASideWithoutGroundAlignment) {
  DetachRig level;
  level.Tilt(zyn::SeizeGoalStatus::kLost);
  level.side.groundAlign = 0;
  level.s.defenderControl->timeInState = 100.0f;
  zyn::Seize_Detach_Update(level.s.defenderControl);
  EXPECT_FLOAT_EQ(level.s.d->rotation.y, kTilt);
}

TEST(SeizeDetach, OfflineTheUpdateHandsThePairTheChosenMovesActiveId) {
  struct Case {
    const char* name;
    bool offline;
    bool partner;
    int32_t expected;
  };
  for (const Case& c : {Case{"offline", true, true, 7}, Case{"online", false, true, 3},
                        Case{"without a partner", true, false, 3}}) {
    DetachRig r;
    r.s.role.offline = c.offline;
    r.s.role.host = !c.offline;
    for (zyn::Instance* x : {r.s.a, r.s.d}) zyn::VariableRef::MakeInstanceVariable(*x, "seize_attack_active_id").SetInt(3);
    r.s.D().side = nullptr;
    if (!c.partner) r.s.A().partner = {};
    zyn::Seize_Detach_Update(r.s.m.control);
    EXPECT_EQ(ActiveId(r.s.a), c.expected) << c.name;
    EXPECT_EQ(ActiveId(r.s.d), c.partner ? c.expected : 3) << c.name;
    EXPECT_EQ(r.s.D().side, c.expected == 7 ? &r.s.m.Move(0)->defender : nullptr) << c.name;
  }
}

TEST(SeizeDetach, TheUpdateLeavesThePairAloneWhenTheIdIsTheSame) {
  DetachRig r;
  r.s.D().side = nullptr;
  zyn::Seize_Detach_Update(r.s.m.control);
  EXPECT_EQ(ActiveId(r.s.a), 7);
  EXPECT_EQ(r.s.D().side, nullptr);
}

TEST(SeizeDetach, TheExitMarksTheSessionDetachedForTheAttackerOrTheBoundDefender) {
  {
    DetachRig r;
    zyn::Seize_Detach_Exit(r.s.m.control);
    EXPECT_EQ(r.s.S().state, zyn::SeizeState::kDetached) << "the attacker";
    EXPECT_EQ(SeizeRig::Receivers("evSeizeDetachExit"), std::vector<zyn::Instance*>{r.s.a});
  }
  DetachRig rebound;
  zyn::Instance& other = rebound.s.m.rig.world.Add(4200);
  const zyn::SeizeState before = rebound.s.S().state;
  rebound.s.A().partner = zyn::HandleOf(&other);  // the attacker has moved on
  zyn::Seize_Detach_Exit(rebound.s.defenderControl);
  EXPECT_EQ(rebound.s.S().state, before) << "a defender its partner no longer holds";
}

// The defender's outcome by station: the lose or win event always, the defeat damage (the
// second alternative, 30) only where the outcome is decided.
TEST(SeizeDetach, TheLoserTakesItsDefeatDamageOnTheHostOrOfflineAndTheEventEverywhere) {
  struct Case {
    const char* station;
    bool offline, host;
    zyn::SeizeGoalStatus goal;
    int32_t health;
    const char* event;
  };
  const Case cases[] = {
      {"offline", true, false, zyn::SeizeGoalStatus::kLost, 70, "evTestSeizeLost"},
      {"host", false, true, zyn::SeizeGoalStatus::kLost, 70, "evTestSeizeLost"},
      {"client", false, false, zyn::SeizeGoalStatus::kLost, 100, "evTestSeizeLost"},
      {"offline", true, false, zyn::SeizeGoalStatus::kWon, 100, "evTestSeizeWon"},
  };
  for (const Case& c : cases) {
    DetachRig r;
    r.s.role.offline = c.offline;
    r.s.role.host = c.host;
    r.s.D().goal = c.goal;
    zyn::Seize_Detach_Exit(r.s.defenderControl);
    EXPECT_EQ(r.health->currentHealth, c.health) << c.station << " " << c.event;
    EXPECT_EQ(SeizeRig::Receivers(c.event), std::vector<zyn::Instance*>{r.s.d}) << c.station << " " << c.event;
  }
}

TEST(SeizeDetach, AWinningNpcNoticesItsPartnerUnlessItsNoticeIsLocked) {
  {
    DetachRig r;
    r.s.A().goal = zyn::SeizeGoalStatus::kWon;
    zyn::Seize_Detach_Exit(r.s.m.control);
    ASSERT_EQ(r.npcs.notices.size(), 1u);
    EXPECT_EQ(r.npcs.notices[0].by, r.s.a);
    EXPECT_EQ(r.npcs.notices[0].of, r.s.d);
    EXPECT_FLOAT_EQ(r.npcs.notices[0].seconds, 15.0f);
  }
  struct Case {
    const char* name;
    bool locked;
    zyn::SeizeGoalStatus goal;
  };
  for (const Case& c : {Case{"its notice locked", true, zyn::SeizeGoalStatus::kWon},
                        Case{"a loser", false, zyn::SeizeGoalStatus::kLost}}) {
    DetachRig r;
    r.npcs.locked = c.locked;
    r.s.A().goal = c.goal;
    zyn::Seize_Detach_Exit(r.s.m.control);
    EXPECT_TRUE(r.npcs.notices.empty()) << c.name;
  }
}

// The exit stands a tilted, ground-aligned character upright at once unless the defeat damage
// (30) would kill it now.
TEST(SeizeDetach, TheExitStraightensATiltedCharacterTheDefeatDamageWouldNotKill) {
  struct Case {
    const char* name;
    int32_t health;
    bool aligned;
    bool upright;
  };
  for (const Case& c : {Case{"healthy", 100, true, true}, Case{"one blow from death", 20, true, false},
                        Case{"not ground-aligned", 100, false, false}}) {
    DetachRig r;
    r.Tilt(zyn::SeizeGoalStatus::kWon);
    r.side.groundAlign = c.aligned ? 1 : 0;
    r.health->currentHealth = c.health;
    zyn::Seize_Detach_Exit(r.s.defenderControl);
    EXPECT_EQ(IsTilted(r.s.d), !c.upright) << c.name;
    EXPECT_FLOAT_EQ(r.s.d->rotation.z, 1.0f) << c.name;
  }
}

}  // namespace seize_detach_test
