// The planner-mesh clamp: a move across a mesh edge slides along it while the state asks for
// the clamp, a frame without a move asks nothing, a far target is not taken, and the clamp's
// end waits half a second while its start does not.

#include <memory>

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/statecontrol/NpcWithStates.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace npc_clamp_test {

using zyn::Vector3;

// Moves an NPC by writing its position and then calls ClampToPlannerMesh, which compares that
// position with clamp.lastPosition and asks the navigation whether an edge was crossed. The fake
// navigation answers with whatever stands in nav.probe and counts the questions. The clamp's
// wanted flag tells what the latest update found, while active follows it and lags behind when the
// clamp ends. A test therefore sets the probe and the position before each call that should count
// as a move.
constexpr int16_t kClampWanted = 301;

class NpcPlannerClampTest : public test::NpcWithStates {
 protected:
  // The middleware system comes up before the fake navigation is put in place, and TearDown goes
  // the other way round, so the fake is removed while the system still exists.
  void SetUp() override {
    system_.Create(bfx::SystemParams{});
    use_ = std::make_unique<test::UseFakeNavigation>(nav);
  }
  void TearDown() override {
    use_.reset();
    system_.End();
  }
  // The NPC owns the mover afterwards, so the returned reference is good for as long as that NPC
  // keeps it.
  test::FakeMover& Give(NpcComponent& who) {
    auto mover = std::make_unique<test::FakeMover>();
    test::FakeMover& kept = *mover;
    who.locomotion.mover = std::move(mover);
    return kept;
  }
  // The mesh edge along y = 5 stops a move from the origin to (10, 10) halfway.
  void EdgeAtFive() { nav.probe = {true, 7.0710678f, {5, 5, 0, 0}, {-100, 5, 0, 0}, {100, 5, 0, 0}}; }

  test::FakeNavigation nav;

 private:
  test::ScopedMiddlewareSystem system_;
  std::unique_ptr<test::UseFakeNavigation> use_;
};

TEST_F(NpcPlannerClampTest, AMoveAcrossAnEdgeSlidesAlongItAndTheClampStartsAtOnce) {
  Spawn({test::StateTruth(kClampWanted, true)});
  Give(*npc);
  EdgeAtFive();
  // The move (0, 0) to (10, 10) is stopped at (5, 5). Of the remaining (5, 5) the part along the
  // edge is (5, 0), which puts the NPC at (10, 5).
  npc->instance->position = {10, 10, 0, 0};
  npc->ClampToPlannerMesh(1.0f / 30.0f);
  EXPECT_NEAR(npc->instance->position.x, 10.0f, 1e-3f) << "the rest of the move, along the edge";
  EXPECT_NEAR(npc->instance->position.y, 5.0f, 1e-3f);
  EXPECT_EQ(nav.probes, 1);
  EXPECT_TRUE(npc->locomotion.clamp.wanted);
  // The position has not changed since the last call, so this update has no move to test, yet it
  // still brings the active flag up to the wanted one.
  npc->ClampToPlannerMesh(1.0f / 30.0f);
  EXPECT_TRUE(npc->locomotion.clamp.active) << "a clamp starts without delay";
  EXPECT_EQ(nav.probes, 1) << "a frame without a move asks nothing";
  EXPECT_EQ(npc->locomotion.clamp.edgeCount, 1u) << "and keeps the history";
}

TEST_F(NpcPlannerClampTest, AFarTargetIsNotTakenAndTheClampEndsAfterItsDelay) {
  Spawn({test::StateTruth(kClampWanted, true)});
  Give(*npc);
  // The hit point lies about 2000 from the NPC. Its position must stay as it was, although the
  // edge still goes into the history.
  nav.probe = {true, 1.0f, {2000, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}};
  npc->instance->position = {3, 0, 0, 0};
  npc->ClampToPlannerMesh(0.1f);
  EXPECT_FLOAT_EQ(npc->instance->position.x, 3.0f) << "1000 or more away is no slide";
  EXPECT_EQ(npc->locomotion.clamp.edgeCount, 1u) << "the edge is kept, no empty entry follows";

  EdgeAtFive();
  // Puts the start of the move back at the origin; otherwise it would begin at (3, 0) and not fit
  // the canned edge, which is made for a move from (0, 0).
  npc->locomotion.clamp.lastPosition = {0, 0, 0, 0};
  npc->instance->position = {10, 10, 0, 0};
  npc->ClampToPlannerMesh(0.1f);
  npc->ClampToPlannerMesh(0.1f);
  ASSERT_TRUE(npc->locomotion.clamp.active);
  // An empty probe reports no hit, and the new position below makes sure there is a move to ask
  // about.
  nav.probe = {};
  npc->instance->position = {20, 5, 0, 0};
  npc->ClampToPlannerMesh(0.1f);
  EXPECT_FALSE(npc->locomotion.clamp.wanted) << "nothing crossed";
  npc->ClampToPlannerMesh(0.3f);
  EXPECT_TRUE(npc->locomotion.clamp.active) << "0.3 of the 0.5 s delay";
  // With this call at least 0.6 s have passed since the last crossing, more than the delay of 0.5
  // s, so the clamp lets go.
  npc->ClampToPlannerMesh(0.3f);
  EXPECT_FALSE(npc->locomotion.clamp.active);
}

TEST_F(NpcPlannerClampTest, WithoutTheStatesWishOrAMoverNothingIsAsked) {
  Spawn({});
  Give(*npc);
  EdgeAtFive();
  npc->instance->position = {10, 10, 0, 0};
  npc->ClampToPlannerMesh(0.1f);
  EXPECT_EQ(nav.probes, 0);
  EXPECT_FLOAT_EQ(npc->instance->position.y, 10.0f);
  // The last position is kept up even while no clamp is asked for, so a clamp that begins later
  // measures its first move from here and not from an old place.
  EXPECT_FLOAT_EQ(npc->locomotion.clamp.lastPosition.y, 10.0f);
  // The new NPC gets the wish but no mover, the reverse of the first half, so each condition is
  // tested by itself.
  Spawn({test::StateTruth(kClampWanted, true)});
  npc->instance->position = {10, 10, 0, 0};
  npc->ClampToPlannerMesh(0.1f);
  EXPECT_EQ(nav.probes, 0) << "no mover";
}

}  // namespace npc_clamp_test
