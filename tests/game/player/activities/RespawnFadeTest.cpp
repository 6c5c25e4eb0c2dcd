// The edge-mode flag, the respawn fade-in and the wall touch: their bindings in controller 0,
// the fade's arming, its linear rise and the done flag, and the hand impulses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/EdgeActivities.h"
#include "game/player/activities/markup/EdgeMode.h"
#include "game/player/activities/fades/RespawnFade.h"
#include "game/player/activities/markup/WallTouch.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeMatchServices.h"

namespace respawn_fade_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::FakeFade;
using test_activities::FakeMatchServices;
using test_activities::Role;

// Owner variable by which the fade tells the rest of the game that it is over. The tests read it
// back by this name, and set it false first where a true must be proved to come from the handler.
constexpr const char* kDone = "mp_respawn_fadein_done";

// Each row pairs an entry and a role with the handler expected there. The last row expects null,
// so wall touch must stay without an enter handler; binding one later has to change this table
// too.
TEST(RespawnFadeBindings, EntriesOfControllerZero) {
  struct Case {
    int32_t entry;
    Role role;
    zyn::StateHandler handler;
  };
  const Case cases[] = {
      {83, Role::kEnter, &zyn::MoveEdgeMode_Enter},   {83, Role::kExit, &zyn::MoveEdgeMode_Exit},
      {83, Role::kUpdate, &zyn::MoveEdgeDeflect_Update}, {240, Role::kEnter, &zyn::RespawnFadeIn_Enter},
      {240, Role::kUpdate, &zyn::RespawnFadeIn_Update},  {259, Role::kUpdate, &zyn::WallTouch_Update},
      {259, Role::kEnter, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(BoundHandler(0, c.entry, c.role), c.handler) << c.entry;
}

// Both handlers run on one rig in this order, so the false at the end is a real clearing of the
// flag that enter set and not just its starting value.
TEST(EdgeMode, SetOnEnterAndClearedOnExit) {
  ActivityRig rig;
  zyn::MoveEdgeMode_Enter(rig.sc);
  EXPECT_TRUE(zyn::activity::OwnerBool(*rig.hero, "move_edgemode"));
  zyn::MoveEdgeMode_Exit(rig.sc);
  EXPECT_FALSE(zyn::activity::OwnerBool(*rig.hero, "move_edgemode"));
}

// The fake's fade switch stays untouched here, so enter takes the path without a fade. The pending
// death and the armed record start at 1 and the done flag at false, the opposite of what is
// expected, so that each expectation sees a write by the handler.
TEST(RespawnFadeIn, OfflineEnterPlacesHerAndReportsTheFadeDoneAtOnce) {
  ActivityRig rig;
  FakeMatchServices match;
  rig.player->deathPending = 1;
  rig.player->respawnFade.active = 1;
  zyn::activity::SetOwnerBool(*rig.hero, kDone, false);
  zyn::RespawnFadeIn_Enter(rig.sc);
  // Comparing whole vectors pins the order of the service calls as well as their names. The fake
  // is not handed to the handler, so it has to be alive before enter runs.
  EXPECT_EQ(match.calls, (std::vector<std::string>{"screen", "spawn", "rules", "world"}));
  EXPECT_EQ(rig.player->deathPending, 0);
  EXPECT_EQ(rig.player->respawnFade.active, 0);
  EXPECT_TRUE(zyn::activity::OwnerBool(*rig.hero, kDone));

  // A remote copy leaves the screen effects alone.
  match.calls.clear();
  rig.player->controlKind = zyn::Player::kControlRemote;
  zyn::RespawnFadeIn_Enter(rig.sc);
  EXPECT_EQ(match.calls, (std::vector<std::string>{"spawn", "rules", "world"}));
}

// Entry 682 holds the duration in milliseconds and entry 683 the opacity in percent. Each row
// spoils just one of the two, by zero, a negative number or leaving the entry out, and any one of
// these must be enough to prevent the fade.
TEST(RespawnFadeIn, ADurationOrOpacityAtZeroOrMissingRunsNoFade) {
  struct Case {
    bool setDuration;
    int32_t duration;
    bool setOpacity;
    int32_t opacity;
  };
  const Case cases[] = {{true, 0, true, 100}, {true, 1000, true, 0}, {true, -5, true, 100},
                        {false, 0, true, 100}, {true, 1000, false, 0}};
  for (const Case& c : cases) {
    ActivityRig rig;
    FakeMatchServices match;
    FakeFade fade;
    // With the fade allowed by the match, only the two entries can be the reason that none starts.
    match.fadeIn = true;
    if (c.setDuration) rig.SetInt(682, c.duration);
    if (c.setOpacity) rig.SetInt(683, c.opacity);
    zyn::activity::SetOwnerBool(*rig.hero, kDone, false);
    zyn::RespawnFadeIn_Enter(rig.sc);
    EXPECT_EQ(rig.player->respawnFade.active, 0) << c.duration << " " << c.opacity;
    EXPECT_TRUE(zyn::activity::OwnerBool(*rig.hero, kDone));
    // An update after an enter that armed nothing must not hand out an opacity, or she would turn
    // transparent with no end time to bring her back.
    zyn::RespawnFadeIn_Update(rig.sc);
    EXPECT_TRUE(fade.given.empty());
  }
}

TEST(RespawnFadeIn, OneSecondToFullOpacityRisesLinearlyThenReportsDone) {
  ActivityRig rig;
  FakeMatchServices match;
  FakeFade fade;
  match.fadeIn = true;
  rig.SetInt(682, 1000);
  rig.SetInt(683, 100);
  // The end time is the clock at enter plus the duration: 5000 + 1000 = 6000. A start other than
  // zero shows that the fade counts from enter and not from the clock's origin.
  rig.clock.playMs = 5000;
  zyn::RespawnFadeIn_Enter(rig.sc);
  EXPECT_EQ(rig.player->respawnFade.active, 1);
  EXPECT_EQ(rig.player->respawnFade.endMs, 6000u);
  EXPECT_FALSE(zyn::activity::OwnerBool(*rig.hero, kDone));

  const struct {
    uint32_t now;
    float opacity;
  } frames[] = {{5000, 0.0f}, {5250, 0.25f}, {5500, 0.5f}, {5999, 0.999f}};
  // Opacity is the elapsed share of the duration times the percent over 100: at 5250 it is 250 /
  // 1000 * 1.0 = 0.25. The record is cleared before each frame, so entry 0 is that frame's own
  // value.
  for (const auto& f : frames) {
    fade.given.clear();
    rig.clock.playMs = f.now;
    zyn::RespawnFadeIn_Update(rig.sc);
    // An assertion that ends the test, because the next lines index the first element and an empty
    // vector has none.
    ASSERT_FALSE(fade.given.empty()) << f.now;
    EXPECT_EQ(fade.given[0].first, rig.hero);
    EXPECT_NEAR(fade.given[0].second, f.opacity, 1e-5f) << f.now;
    EXPECT_FALSE(zyn::activity::OwnerBool(*rig.hero, kDone));
  }
  // The first frame at the end reports it done and gives no opacity; the record stays armed.
  fade.given.clear();
  // The end counts as over: 5999 still gives 0.999, while 6000 gives the done flag in place of an
  // opacity of 1.
  rig.clock.playMs = 6000;
  zyn::RespawnFadeIn_Update(rig.sc);
  EXPECT_TRUE(fade.given.empty());
  EXPECT_TRUE(zyn::activity::OwnerBool(*rig.hero, kDone));
  EXPECT_EQ(rig.player->respawnFade.active, 1);
}

// A body at rest at the origin, asleep, of unit inverse mass.
void RestingBody(zyn::PhysicsBody& body) {
  // Sleep comes last, so the body reaches the handler asleep whatever the two steps before it do.
  // With an inverse mass of 1, an impulse of 3 shows up directly as a velocity of 3.
  body.Reset(nullptr);
  body.inverseMass = 1.0f;
  body.Sleep();
}

// The element keeps the bare pointer to the body, so the body must outlive it.
zyn::PlayerFamilyElement Hand(zyn::PhysicsBody* body, const zyn::Vector3& start, const zyn::Vector3& end) {
  zyn::PlayerFamilyElement e;
  e.active = true;
  e.start = start;
  e.end = end;
  e.body = body;
  return e;
}

TEST(WallTouch, BothHandsPushedAlongTheirElementsLeftFirst) {
  ActivityRig rig;
  FakeMatchServices match;
  zyn::PhysicsBody left{}, right{};
  RestingBody(left);
  RestingBody(right);
  match.hasSetup = true;
  // The first index is the left hand's element, the second the right hand's, and the last number
  // the strength of the impulse. The left element sits at 2 and the right at 0, so a handler
  // walking the list in index order would fail the expected order {2, 0}.
  match.setup = {2, 0, 3.0f};
  match.elements = {Hand(&right, {0, 0, 0, 0}, {0, 0, 5, 0}), {}, Hand(&left, {1, 1, 1, 0}, {1, 5, 1, 0})};
  zyn::activity::SetOwnerBool(*rig.hero, "walltouchleft", true);
  zyn::activity::SetOwnerBool(*rig.hero, "walltouchright", true);
  zyn::WallTouch_Update(rig.sc);
  EXPECT_EQ(match.asked, (std::vector<uint32_t>{2, 0}));
  EXPECT_FALSE(left.IsAsleep());
  EXPECT_FALSE(right.IsAsleep());
  // Only the direction of an element counts, not its length: the left runs 4 units along Y and the
  // right 5 along Z, yet both bodies get a speed of 3.
  EXPECT_TRUE(test_activities::Near(left.linearVelocity, {0, 3, 0, 0}));
  EXPECT_TRUE(test_activities::Near(right.linearVelocity, {0, 0, 3, 0}));

  // Neither flag: nothing is asked.
  match.asked.clear();
  zyn::activity::SetOwnerBool(*rig.hero, "walltouchleft", false);
  zyn::activity::SetOwnerBool(*rig.hero, "walltouchright", false);
  zyn::WallTouch_Update(rig.sc);
  EXPECT_TRUE(match.asked.empty());
}

// One fault at a time is put into an otherwise working left hand; the right hand's flag is not
// set. kIndexAtCount asks for index 1 in a list of one element, the first index past the end.
TEST(WallTouch, AHandWithoutALiveElementWithABodyIsSkipped) {
  enum Fault { kIndexAtCount, kMissing, kInactive, kDisabled, kNoBody, kZeroLength };
  for (const Fault fault : {kIndexAtCount, kMissing, kInactive, kDisabled, kNoBody, kZeroLength}) {
    ActivityRig rig;
    FakeMatchServices match;
    zyn::PhysicsBody body{};
    RestingBody(body);
    match.hasSetup = true;
    match.setup = {fault == kIndexAtCount ? uint16_t{1} : uint16_t{0}, 0, 3.0f};
    zyn::PlayerFamilyElement e = Hand(&body, {0, 0, 0, 0}, {fault == kZeroLength ? 0.0f : 4.0f, 0, 0, 0});
    e.active = fault != kInactive;
    e.disabled = fault == kDisabled;
    if (fault == kNoBody) e.body = nullptr;
    match.elements = {e};
    match.present = fault != kMissing;
    zyn::activity::SetOwnerBool(*rig.hero, "walltouchleft", true);
    zyn::WallTouch_Update(rig.sc);
    // A zero-length element wakes the body with a zero impulse; the others leave it asleep.
    EXPECT_EQ(body.IsAsleep(), fault != kZeroLength) << fault;
    // This holds for the woken body too: the direction of a zero-length element must come out as
    // zero, not as the result of a division by zero.
    EXPECT_TRUE(test_activities::Near(body.linearVelocity, {0, 0, 0, 0})) << fault;
  }
}

}  // namespace respawn_fade_test
