// Flight: who may fly in two dimensions and who is flying so, whether to fly to a point, and
// entry 224's elevation, which climbs 2 and sinks 10 a tick toward the 500 to 1500 band above
// the ground (or the ground itself under ground follow).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/variables/VariableRef.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcBodyHandlers.h"
#include "tests/game/npc/body/NpcBodyFixture.h"

namespace test {
namespace {

// Checks flight in two dimensions by setting the NPC's flags, its variable and the scripted ground
// or navigation, then asking the NPC or running the elevation handler. The elevation is state kept
// on the NPC between updates: the first update takes it from the body, later ones move it toward
// the band, and the stop handler resets it. Tests that want a given elevation must therefore mark
// the flight as begun first.
class NpcFlightTest : public NpcBodyTest {
 protected:
  void CanFly2D(bool on) { zyn::VariableRef(npc->instance->handle, "npc_canfly2d").SetBool(on ? 1 : 0); }
  // The navigation lies `off` below every point, in the mover's area.
  void NavigationBelow(float off) {
    // The mover is made once for an NPC, so a second call in the same test changes only the
    // offset. Its area, the connection and the area reported for every point are all 1, which
    // keeps each point in the mover's own area.
    if (npc->locomotion.mover == nullptr) {
      auto mover = std::make_unique<FakeMover>();
      mover->area = 1;
      npc->locomotion.mover = std::move(mover);
      nav.Connect(1, 1);
    }
    nav.areaAt = [](const zyn::Vector3&) { return 1u; };
    // The offset is captured by value because the function is called after this method has
    // returned.
    nav.closestPoint = [off](uint32_t, const zyn::Vector3& p) { return zyn::Vector3{p.x, p.y, p.z - off, 0}; };
  }
};

TEST_F(NpcFlightTest, AFreeFlyerMayFlyInTwoDimensionsWithoutTheVariableYetDoesNotFlySo) {
  struct Case {
    bool freeFlyer, variable, flight2D;
    bool canFly2D, flying2D;
  };
  // The last row is the telling one: a free flyer with its flight begun may fly in two dimensions,
  // yet without the variable it does not count as flying so.
  const Case cases[] = {
      {false, false, false, false, false}, {false, true, false, true, false}, {false, true, true, true, true},
      {true, false, false, true, false},   {true, false, true, true, false},
  };
  for (const Case& c : cases) {
    Make({});
    npc->locomotion.canFly = c.freeFlyer;
    CanFly2D(c.variable);
    npc->flight2D = c.flight2D;
    EXPECT_EQ(npc->CanFly2D(), c.canFly2D) << c.freeFlyer << c.variable << c.flight2D;
    EXPECT_EQ(npc->IsFlying2D(), c.flying2D) << c.freeFlyer << c.variable << c.flight2D;
  }
}

TEST_F(NpcFlightTest, TheElevationClimbsSlowlySinksFastAndKeepsToItsBand) {
  struct Case {
    const char* what;
    float start;  ///< above the ground at 100
    bool probeValid;
    bool groundFollow;
    float after;  ///< the elevation after one tick
    int32_t anim;
  };
  // With the ground at 100 the band is 600 to 1600: 3100 sinks to 3090, 200 climbs to 202 and 900
  // stays. Under ground follow the target is 100 itself, so 130 sinks to 120 where it would
  // otherwise climb.
  const Case cases[] = {
      {"3000 above sinks 10 toward 1500", 3000, true, false, 100 + 2990, NpcComponent::kFlightAnimDescending},
      {"100 above climbs 2 toward 500", 100, true, false, 100 + 102, NpcComponent::kFlightAnimClimbing},
      {"inside the band it stays", 800, true, false, 100 + 800, NpcComponent::kFlightAnimLevel},
      {"ground follow sinks to the ground", 30, true, true, 100 + 20, NpcComponent::kFlightAnimDescending},
      {"without a probe the ground is 0", 3000, false, false, 2990, NpcComponent::kFlightAnimDescending},
  };
  for (const Case& c : cases) {
    zyn::StateControl& control = Make({});
    CanFly2D(true);
    // The probes belong to the fixture and outlast a case; without this the last case would still
    // find the ground at 100.
    ground.hits.clear();
    if (c.probeValid) ground.hits[0] = {0.0f, {0, 0, 100, 0}, {}};
    npc->locomotion.groundFollow = c.groundFollow;
    npc->flight2D = true;  // past the first update: the elevation it keeps
    npc->flightElevation = (c.probeValid ? 100.0f : 0.0f) + c.start;
    npc_body_handlers::UpdateFlightElevation(&control);
    EXPECT_FLOAT_EQ(npc->flightElevation, c.after) << c.what;
    EXPECT_FLOAT_EQ(npc->locomotion.bodyMotion.position.z, c.after) << c.what;
    EXPECT_EQ(npc->flightAnimState, c.anim) << c.what;
  }
}

TEST_F(NpcFlightTest, TheFirstUpdateStartsFromTheBodyAndTheExitEndsTheFlight) {
  zyn::StateControl& control = Make({}, {0, 0, 700, 0});
  CanFly2D(false);
  ground.hits[0] = {0.0f, {0, 0, 0, 0}, {}};
  clock.frameTime = 2.0f;
  // The flight has not begun, so the elevation is taken from the body. 700 lies inside the band of
  // 500 to 1500 over ground 0, so even a frame of two ticks leaves it there.
  npc_body_handlers::UpdateFlightElevation(&control);
  EXPECT_TRUE(npc->flight2D);
  EXPECT_FLOAT_EQ(npc->flightElevation, 700.0f);
  EXPECT_EQ(npc->flightAnimState, NpcComponent::kFlightAnimNone) << "not flying in two dimensions: no animation";
  npc->flightElevation = 2000.0f;
  npc_body_handlers::UpdateFlightElevation(&control);
  EXPECT_FLOAT_EQ(npc->flightElevation, 1980.0f) << "two ticks sink 20";

  npc_body_handlers::StopFlightElevation(&control);
  EXPECT_FALSE(npc->flight2D);
  EXPECT_EQ(npc->flightElevation, 0.0f);
  EXPECT_EQ(npc->flightAnimState, NpcComponent::kFlightAnimNone);
}

TEST_F(NpcFlightTest, AFlyerFliesToPointsNearTheNavigationAndAWouldBeFlyerToFarOnes) {
  Make({}, {0, 0, 0, 0});
  // Neither 0 nor 1, so the checks below show that the call wrote its answer.
  uint8_t land = 9;
  NavigationBelow(500.0f);
  npc->flight2D = true;
  EXPECT_TRUE(npc->ShouldFlyTo({1000, 0, 0, 0}, &land)) << "within 600 of the navigation";
  EXPECT_EQ(land, 0) << "the point lies 500 above its navigation point";
  NavigationBelow(700.0f);
  EXPECT_FALSE(npc->ShouldFlyTo({1000, 0, 0, 0}, &land)) << "beyond 600";

  npc->flight2D = false;
  CanFly2D(true);
  NavigationBelow(0.0f);
  EXPECT_TRUE(npc->ShouldFlyTo({1300, 0, 0, 0}, &land)) << "more than 1200 away even on the navigation";
  EXPECT_EQ(land, 0);
  EXPECT_FALSE(npc->ShouldFlyTo({800, 0, 0, 0}, &land)) << "near and on the navigation: it walks";
  EXPECT_EQ(land, 0) << "800 away, on its navigation point: 800 - 0 is not below 150";
  // The landing answer is written even when the NPC is to walk: 100 away with no height above the
  // navigation is below 150.
  EXPECT_FALSE(npc->ShouldFlyTo({100, 0, 0, 0}, &land));
  EXPECT_EQ(land, 1) << "a near point is landed at";
}

}  // namespace
}  // namespace test
