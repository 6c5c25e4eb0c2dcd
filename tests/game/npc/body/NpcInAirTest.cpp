// The NPC's in-air request and its ground test: the delay into the air and the immediate
// landing, probe A's height against the fall and landing heights, the rise that traversals
// and property 294 keep from counting, and the falls and landings the frame step applies.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/variables/VariableRef.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcBodyStats.h"
#include "tests/game/npc/body/NpcBodyFixture.h"

namespace test {
namespace {

// Puts the NPC's falling and landing through three layers on a scripted ground probe and a test
// clock. SetInAir records a wanted state in airborneRequested and the time it takes effect in
// airborneCheckTime, CheckInAir derives that request from the probe, and TrackInAir does both for
// a frame and then copies a due request into airborne. Request and applied state can therefore
// differ while the delay runs. Make has to come first in a test, because it supplies the NPC that
// everything else works on.
constexpr float kFallHeight = 120.0f;
constexpr float kLandingHeight = 10.0f;
constexpr int16_t kNoRisingFall = 294;

class NpcInAirTest : public NpcBodyTest {
 protected:
  NpcInAirTest() {
    // Given in seconds but applied to a millisecond clock: 0.25 becomes the clock.now + 250
    // expected below.
    data.Data().inAirDelay = 0.25f;
    data.Data().fallThreshold = kFallHeight;
    data.Data().landingHeight = kLandingHeight;
    // Element 0 is the one the tests script, through hits[0] and present = {0}; another index here
    // would leave the ground test without its element.
    data.Data().groundProbe = 0;
  }
  // The probe meets the ground `height` below the NPC.
  void GroundBelow(float height) { ground.hits[0] = {0.0f, {0, 0, npc->instance->position.z - height, 0}, {}}; }
};

TEST_F(NpcInAirTest, EnteringTheAirWaitsTheDelayUnlessImmediateOrDrivenByTheMover) {
  Make({});
  npc->moverState = 0;
  zyn::VariableRef(npc->instance->handle, "npc_do_immediate_inair_state_change").SetBool(0);
  npc->SetInAir(clock.now, true, "test");
  EXPECT_TRUE(npc->airborneRequested);
  EXPECT_EQ(npc->airborneCheckTime, clock.now + 250);
  // A marker value: had the repeated request been processed, the time would read clock.now + 255
  // instead of 1.
  npc->airborneCheckTime = 1;
  npc->SetInAir(clock.now + 5, true, "again");
  EXPECT_EQ(npc->airborneCheckTime, 1u) << "an unchanged request changes nothing";
  npc->SetInAir(clock.now, false, "down");
  EXPECT_EQ(npc->airborneCheckTime, clock.now) << "leaving the air is immediate";

  zyn::VariableRef(npc->instance->handle, "npc_do_immediate_inair_state_change").SetBool(1);
  npc->SetInAir(clock.now, true, "immediate");
  EXPECT_EQ(npc->airborneCheckTime, clock.now);
  zyn::VariableRef(npc->instance->handle, "npc_do_immediate_inair_state_change").SetBool(0);
  // The request is withdrawn first, since asking for the air twice would be an unchanged request
  // and be ignored.
  npc->SetInAir(clock.now, false, "down");
  npc->moverState = 2;
  npc->SetInAir(clock.now, true, "mover drives");
  EXPECT_EQ(npc->airborneCheckTime, clock.now);
}

TEST_F(NpcInAirTest, TheGroundTestFallsLandsOrKeepsTheStateByHeightAndRise) {
  struct Case {
    const char* what;
    bool probeHits;
    float height;
    float rise;  ///< the ballistic record's vertical velocity
    bool startsInAir;
    bool traversing;
    bool noRisingFall;
    bool inAir;  ///< requested afterwards
  };
  const Case cases[] = {
      {"no hit reads as beyond the fall height", false, 0, 0, false, false, false, true},
      {"ground far below", true, kFallHeight + 1, -3, false, false, false, true},
      {"between the heights nothing happens", true, 60, 0, false, false, false, false},
      {"between the heights it keeps falling", true, 60, -2, true, false, false, true},
      {"at the landing height it lands", true, kLandingHeight, -2, true, false, false, false},
      {"rising goes into the air", true, 5, 4, false, false, false, true},
      {"rising on a traversal does not", true, 5, 4, false, true, false, false},
      {"property 294 keeps it out of the air", true, kFallHeight + 50, -1, false, false, true, false},
      {"and rising too", true, 5, 4, false, false, true, false},
      {"but it still lands", true, 2, -1, true, false, true, false},
  };
  for (const Case& c : cases) {
    // The NPC stands at z 500, and GroundBelow measures from there: a height of 121 puts the hit
    // at z 379, one unit beyond the fall height.
    Make({StateTruth(kNoRisingFall, c.noRisingFall), StateTruth(kNavHelperProperty, c.traversing)}, {0, 0, 500, 0});
    ground.hits.clear();
    // The element is present even when nothing is hit, which is what makes a miss count as no
    // ground.
    ground.present = {0};
    if (c.probeHits) GroundBelow(c.height);
    flight->velocity = {0, 0, c.rise, 0};
    npc->airborneRequested = c.startsInAir;
    // A landing has to overwrite this zero with the current time, which shows that it skips the
    // delay.
    npc->airborneCheckTime = 0;
    npc->CheckInAir(clock.now);
    EXPECT_EQ(npc->airborneRequested, c.inAir) << c.what;
    if (c.startsInAir && !c.inAir) {
      EXPECT_EQ(npc->airborneCheckTime, clock.now) << c.what;
    }
  }
}

TEST_F(NpcInAirTest, WithoutItsProbeElementTheTestChangesNothing) {
  Make({});
  ground.present.clear();
  npc->CheckInAir(clock.now);
  EXPECT_FALSE(npc->airborneRequested) << "no element: no 'no ground'";
}

TEST_F(NpcInAirTest, TheFrameStepAppliesTheStateAndCountsFallsAndLandings) {
  Make({}, {0, 0, 500, 0});
  npc->moverState = 0;
  zyn::VariableRef(npc->instance->handle, "npc_do_immediate_inair_state_change").SetBool(0);
  // The frame step needs a mover to keep an NPC in the air, as the end of this test shows.
  npc->locomotion.mover = std::make_unique<FakeMover>();
  ground.present = {0};  // no hit: no ground
  npc->TrackInAir(clock.now);
  EXPECT_TRUE(npc->airborneRequested);
  EXPECT_FALSE(npc->airborne) << "the delay still runs";
  // Exactly the recorded time: a request is due when the clock reaches it, not only once it has
  // passed.
  npc->TrackInAir(clock.now + 250);
  EXPECT_TRUE(npc->airborne);
  EXPECT_EQ(GetNpcBodyStats().falls, 1u);

  GroundBelow(1.0f);
  // One step is enough here, because the landing request it makes is due at once.
  npc->TrackInAir(clock.now + 300);
  EXPECT_FALSE(npc->airborne);
  EXPECT_EQ(GetNpcBodyStats().landings, 1u);

  ground.hits.clear();
  // This step only makes the request, due at 650; the step at 700 applies it and counts the second
  // fall.
  npc->TrackInAir(clock.now + 400);
  npc->TrackInAir(clock.now + 700);
  ASSERT_TRUE(npc->airborne);
  // The ground is still missing, so the landing that follows can come only from the absent mover.
  npc->locomotion.mover.reset();
  npc->TrackInAir(clock.now + 701);
  EXPECT_FALSE(npc->airborne) << "without a mover the NPC leaves the air at once";
  EXPECT_EQ(GetNpcBodyStats().falls, 2u);
  EXPECT_EQ(GetNpcBodyStats().landings, 2u);
}

}  // namespace
}  // namespace test
