// The rating of a spot to shoot from: how far the NPC can walk towards it on the navigation,
// whether a navigable point is there, and the vetoes and sight line from it.
#include <gtest/gtest.h>

#include "game/npc/NpcComponent.h"
#include "tests/game/npc/NpcMoverFixture.h"

namespace {

// Drives EvaluateFiringSpot through a scripted navigation: a test sets what the walk probe reports
// and what the nearest-navigable lookup answers, then reads the rating, 2 for a usable spot and -1
// for a refused one. The lookup starts out echoing the point it is given, so a spot counts as
// navigable until a test clears it. The probe's recorded inputs and call count show how, and
// whether, the walk was tested.
class FiringSpotTest : public test::NpcMoverFixture {
 protected:
  void SetUp() override {
    NpcMoverFixture::SetUp();
    GiveMover();
    target = &world->AddInstance(50, {0, -1000, 0, 0});
    nav.nearestNavigable = [](const zyn::Vector3& p) { return p; };
  }
  zyn::Instance* target = nullptr;
};

TEST_F(FiringSpotTest, TheWalkableStretchMustLeaveThirtyPastTheSafetyMargin) {
  const zyn::Vector3 candidate = {300, 0, 0, 0};
  // The margin is the 50 that the cast adds: a stop at 79 leaves 29 and is refused, a stop at 80
  // leaves exactly 30 and passes.
  struct Case {
    float stoppedAfter;
    int32_t rating;
  } cases[] = {{79.0f, -1}, {80.0f, 2}};
  for (const Case& c : cases) {
    nav.probe = {};
    nav.probe.blocked = true;
    nav.probe.distance = c.stoppedAfter;
    EXPECT_EQ(npc->EvaluateFiringSpot(candidate, target), c.rating) << c.stoppedAfter;
  }
  EXPECT_FLOAT_EQ(nav.probeDistance, 350.0f) << "the cast runs 50 past the candidate";
  EXPECT_FLOAT_EQ(nav.probeDirection.x, 1.0f);
}

TEST_F(FiringSpotTest, AnUnstoppedCastNeedsANavigablePointAtItsEnd) {
  nav.probe = {};
  nav.probe.end = {300, 0, 0, 0};
  EXPECT_EQ(npc->EvaluateFiringSpot({300, 0, 0, 0}, target), 2);
  nav.nearestNavigable = nullptr;
  EXPECT_EQ(npc->EvaluateFiringSpot({300, 0, 0, 0}, target), -1);
}

TEST_F(FiringSpotTest, ASpotWhereTheNpcStandsSkipsTheWalkButNotTheVetoes) {
  // Compared before and after the call, so probes made during setup do not matter.
  const int probes = nav.probes;
  EXPECT_EQ(npc->EvaluateFiringSpot({0, 0, 0, 0}, target), 2);
  EXPECT_EQ(nav.probes, probes) << "nothing to walk";
  npc->inFire = true;
  EXPECT_EQ(npc->EvaluateFiringSpot({0, 0, 0, 0}, target), -1) << "standing in fire";
  npc->inFire = false;
  NpcComponent* mate = world->Spawn(60, {0, 0, 0, 0});
  ASSERT_NE(mate, nullptr);
  EXPECT_EQ(npc->EvaluateFiringSpot({0, 0, 0, 0}, target), -1) << "a character on the spot";
}

}  // namespace
