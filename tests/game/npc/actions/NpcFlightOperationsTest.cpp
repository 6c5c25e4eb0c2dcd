// A flying NPC's flight mover, its banking and flight animations, and where it takes off and
// lands.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"
#include "tests/game/npc/threat/RootFrame.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace test {
namespace {

// Puts one flying NPC through its banking update, its searches for take-off and landing points and
// its change between ground mover and flight mover. The fixture spawns the NPC and marks it as
// flying; a test then sets angles, positions or tuning by hand, calls the NPC's method and reads
// its fields back. A fake navigation answers the questions about volumes, ground and flyers, so a
// test decides what a search finds. The two tests that need a facing direction build the transform
// table before giving the instance a root frame, and build it again at their end.
constexpr float kDegree = 0.017453292f;

class NpcFlightOperationsTest : public NpcStateControlTest {
 protected:
  // The three flight commands are in the tuning before the NPC is loaded and spawned. The flying
  // flag is then set directly, without a call to SetFlying, so the tests that need a real take-off
  // first clear the flag and then make that call.
  NpcFlightOperationsTest() {
    data.Data().levelFlightCommand = 290;
    data.Data().climbCommand = 294;
    data.Data().diveCommand = 298;
    npc = Spawn(rig.Load({Sentry()}), 1);
    npc->locomotion.flying = true;
    navigation.areaAt = [](const zyn::Vector3&) { return 3u; };
  }
  // Pitch and Yaw overwrite the angle and do not add to it. A test that wants a turn of a given
  // size from one update to the next has to keep the running total itself.
  void Pitch(float degrees) { npc->instance->rotation.x = degrees * kDegree; }
  void Yaw(float degrees) { npc->instance->rotation.z = degrees * kDegree; }

  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  FakeNavigation navigation;
  // Declared after the fake it refers to: members are destroyed in reverse order, so the use ends
  // while the fake still exists.
  UseFakeNavigation useNavigation{navigation};
  NpcComponent* npc = nullptr;
};

TEST_F(NpcFlightOperationsTest, TheFlightAnimationFollowsThePitchWithHysteresis) {
  struct Case {
    float pitch;
    int32_t state;
  };
  // The order of the rows matters, because each one starts from the state the row before it left.
  // Climbing is entered at 6 degrees, kept at 4.8 and left at 4.0. On the way down the state is
  // entered at -6, still held at -4.6 and given up at -4.4, so the edge for leaving it lies
  // between those two.
  const Case cases[] = {
      {0.0f, NpcComponent::kFlightAnimLevel},   {6.0f, NpcComponent::kFlightAnimClimbing},
      {4.8f, NpcComponent::kFlightAnimClimbing},  // within the hysteresis it stays
      {4.0f, NpcComponent::kFlightAnimLevel},   {-6.0f, NpcComponent::kFlightAnimDescending},
      {-4.6f, NpcComponent::kFlightAnimDescending}, {-4.4f, NpcComponent::kFlightAnimLevel},
  };
  for (const Case& c : cases) {
    Pitch(c.pitch);
    npc->UpdateBanking(1.0f);
    EXPECT_EQ(npc->flightAnimState, c.state) << c.pitch;
  }
  // A pitch of 10 degrees would choose the climb if the state were free, so an unchanged state
  // shows that the hold wins over the pitch. The pause that follows is applied while the state is
  // still held, which shows that it wins over the hold.
  npc->flightAnimState = NpcComponent::kFlightAnimHeld;
  Pitch(10.0f);
  npc->UpdateBanking(1.0f);
  EXPECT_EQ(npc->flightAnimState, NpcComponent::kFlightAnimHeld) << "held by an attack: no animation chosen";
  npc->flyerPaused = true;
  npc->UpdateBanking(1.0f);
  EXPECT_EQ(npc->flightAnimState, NpcComponent::kFlightAnimNone) << "a paused flyer does not fly";
}

TEST_F(NpcFlightOperationsTest, TheBankIsMinusTwiceTheYawChangePerFrameTimeWithinItsLimits) {
  npc->UpdateBanking(1.0f);  // level flight, the yaw noted
  struct Case {
    float turnDegrees, dt, bankDegrees;
  };
  const Case cases[] = {
      {10.0f, 1.0f, 20.0f},  // l = -2 x 10 = -20, negated only for a positive l: +20
      {-10.0f, 1.0f, -20.0f},
      {1.0f, 1.0f, 0.0f},    // |l| = 2 degrees: within 2.5, no bank
      {40.0f, 1.0f, 45.0f},  // never beyond 45
  };
  float yaw = 0.0f;
  for (const Case& c : cases) {
    // The bank starts from 0 in each row while the yaw runs on, because the update measures the
    // turn since its previous call. With a frame time of 1 the bank can move by 90 degrees, which
    // is enough to reach even the limit of 45 in one update.
    npc->flightBank = 0.0f;
    yaw += c.turnDegrees;
    Yaw(yaw);
    npc->UpdateBanking(c.dt);  // 90 degrees a second: reached within the frame
    EXPECT_NEAR(npc->flightBank / kDegree, c.bankDegrees, 1e-3f) << c.turnDegrees;
  }
  npc->flightBank = 0.0f;
  yaw += 40.0f;
  Yaw(yaw);
  // A 40 degree turn puts the goal at the limit of 45, but a frame of 0.1 allows a step of 90 x
  // 0.1 = 9 degrees, so the bank stops at 9.
  npc->UpdateBanking(0.1f);
  EXPECT_NEAR(npc->flightBank / kDegree, 9.0f, 1e-3f) << "at most 90 degrees a second toward the goal";
  npc->flightAnimState = NpcComponent::kFlightAnimHeld;
  // The bank is still 9 from the step before. The return to 0 is bound by the same rate, and
  // another 0.1 takes off exactly those 9 degrees.
  npc->UpdateBanking(0.1f);
  EXPECT_NEAR(npc->flightBank / kDegree, 0.0f, 1e-3f) << "held: the bank returns to 0";
}

TEST_F(NpcFlightOperationsTest, TheFrameUpdateBanksAFlyingNpcIntoItsTurn) {
  npc->Update(1.0f);  // level flight, the yaw noted
  EXPECT_EQ(npc->flightAnimState, NpcComponent::kFlightAnimLevel);
  Yaw(10.0f);
  npc->Update(1.0f);
  EXPECT_NEAR(npc->flightBank / kDegree, 20.0f, 1e-3f) << "banked by the frame, not only by a caller";
  npc->dead = true;
  Yaw(20.0f);
  // The 20 degrees from the last update are wiped by hand. The yaw has again turned by 10, which
  // would bank a living NPC by 20, so a bank of 0 shows that the update left it alone.
  npc->flightBank = 0.0f;
  npc->Update(1.0f);
  EXPECT_EQ(npc->flightBank, 0.0f) << "a dead NPC does not bank";
}

TEST_F(NpcFlightOperationsTest, ATakeOffPointIsTheClosestPointOfTheVolumeNearTheGround) {
  zyn::Vector3 point = {};
  npc->locomotion.canFly = false;
  EXPECT_FALSE(npc->FindTakeOffPoint(&point, false)) << "not a free flyer";
  npc->locomotion.canFly = true;
  EXPECT_FALSE(npc->FindTakeOffPoint(&point, false)) << "no flight volume";
  // Index 0 is a real volume and not a sign for none: the search failed before this assignment and
  // succeeds after it.
  navigation.nearVolume = 0;
  navigation.volumePoints = {{0.0f, 0.0f, 120.0f, 1.0f}};
  ASSERT_TRUE(npc->FindTakeOffPoint(&point, false));
  EXPECT_FLOAT_EQ(point.z, 120.0f);
  // The volume's point was given with a w of 1 and comes back with 0, so the result can be used as
  // a plain position.
  EXPECT_FLOAT_EQ(point.w, 0.0f);
  EXPECT_FALSE(npc->FindTakeOffPoint(&point, true)) << "no navigable ground near it";
  navigation.nearestNavigable = [](const zyn::Vector3& p) { return zyn::Vector3{p.x, p.y, 0.0f, 0.0f}; };
  EXPECT_TRUE(npc->FindTakeOffPoint(&point, true)) << "120 above the ground";
  // The ground is at height 0, so the point's z is its height above the ground. 120 was accepted
  // and 160 is refused, which puts the limit somewhere between them.
  navigation.volumePoints = {{0.0f, 0.0f, 160.0f, 0.0f}};
  EXPECT_FALSE(npc->FindTakeOffPoint(&point, true)) << "160 above it";
}

TEST_F(NpcFlightOperationsTest, ALandingSpotOffTheMeshFallsBackToTheClosestPointBelow) {
  npc->instance->position = {0.0f, 0.0f, 800.0f, 0.0f};
  zyn::TransformComponentTable().Construct("TransformComponentArray");
  GiveRootFrame(*npc->instance);  // facing -y
  navigation.closestPoint = [](uint32_t, const zyn::Vector3& p) { return zyn::Vector3{p.x, p.y, 0.0f, 0.0f}; };
  navigation.nearestNavigable = [](const zyn::Vector3& p) {
    // Ground only near the origin: the spot 500 ahead lies off it.
    return std::fabs(p.y) < 100.0f ? zyn::Vector3{p.x, p.y, 0.0f, 0.0f} : zyn::Vector3{0.0f, 0.0f, 0.0f, 0.0f};
  };
  zyn::Vector3 spot = {};
  ASSERT_TRUE(npc->FindLandingSpot(&spot, false));
  EXPECT_FLOAT_EQ(spot.y, -500.0f) << "500 ahead (forward is -y)";
  // With the second argument true the spot must have ground. At y = -500 it fails the fake's test
  // of less than 100 from the origin, so the search falls back to the point under the NPC, at y =
  // 0. Without that argument the same spot was accepted as it stood.
  ASSERT_TRUE(npc->FindLandingSpot(&spot, true));
  EXPECT_FLOAT_EQ(spot.y, 0.0f) << "off the mesh: the closest point below";
  EXPECT_FLOAT_EQ(spot.z, 0.0f);
  npc->locomotion.flying = false;
  EXPECT_FALSE(npc->FindLandingSpot(&spot, false)) << "not airborne";
  zyn::TransformComponentTable().Construct("TransformComponentArray");  // the frames end with the test
}

TEST_F(NpcFlightOperationsTest, TakingToTheAirMakesAFlightMoverFromTheFlyerTuningAndFreezesTheGroundMover) {
  npc->locomotion.flying = false;
  data.Data().flyerTuning.maximumSpeed = 900.0f;
  data.Data().flyerTuning.volumeFilter = 0x6u;
  data.Data().flyerTuning.flags = zyn::NavFlyerSettings::kHover;
  auto ground = std::make_unique<FakeMover>();
  // The raw pointer is taken before ownership moves to the NPC. It stays usable after the take-off
  // because SetFlying pauses the ground mover and does not destroy it.
  FakeMover* walker = ground.get();
  npc->locomotion.mover = std::move(ground);
  npc->moverRunning = true;
  npc->instance->position = {10.0f, 20.0f, 300.0f, 0.0f};
  zyn::TransformComponentTable().Construct("TransformComponentArray");
  GiveRootFrame(*npc->instance);  // facing -y

  // The refused take-off comes first, on the same NPC, because it has to leave everything as it
  // was: still on the ground, with the ground mover running.
  navigation.makeFlyers = false;
  EXPECT_FALSE(npc->SetFlying(true)) << "no flight mover to be had";
  EXPECT_FALSE(npc->locomotion.flying);
  EXPECT_TRUE(npc->moverRunning) << "the ground mover keeps going";

  navigation.makeFlyers = true;
  ASSERT_TRUE(npc->SetFlying(true));
  FakeFlightMover* flyer = navigation.lastFlyer;
  ASSERT_NE(flyer, nullptr);
  EXPECT_EQ(npc->locomotion.flyer.get(), flyer);
  EXPECT_FLOAT_EQ(flyer->settings.maximumSpeed, 900.0f) << "settings from the tuning at 0x240";
  EXPECT_EQ(flyer->settings.volumeFilter, 0x6u);
  EXPECT_EQ(flyer->settings.flags, zyn::NavFlyerSettings::kHover);
  EXPECT_FLOAT_EQ(flyer->position.z, 300.0f) << "made where the NPC is";
  EXPECT_FLOAT_EQ(flyer->forward.y, -1.0f) << "its frame the instance's";
  EXPECT_FLOAT_EQ(flyer->up.z, 1.0f);
  EXPECT_TRUE(walker->paused) << "the ground mover is frozen";
  EXPECT_FALSE(npc->moverRunning);

  // Paused, then asked again: the same flyer goes on.
  flyer->paused = true;
  npc->flyerPaused = true;
  EXPECT_TRUE(npc->SetFlying(true));
  // The count is of requests and not of flyers made: one was refused, one was granted, and
  // resuming the paused flyer added none.
  EXPECT_EQ(navigation.flyersAsked, 2) << "no second flyer";
  EXPECT_FALSE(flyer->paused);
  EXPECT_FALSE(npc->flyerPaused);

  // The result tells whether the NPC is flying after the call, so a landing that worked returns
  // false. The pointer held in flyer must not be used after this, since the NPC has let its flight
  // mover go.
  EXPECT_FALSE(npc->SetFlying(false));
  EXPECT_EQ(npc->locomotion.flyer, nullptr) << "landing lets the flyer go";
  EXPECT_FALSE(npc->locomotion.flying);
  zyn::TransformComponentTable().Construct("TransformComponentArray");  // the frames end with the test
}

TEST_F(NpcFlightOperationsTest, AFlyingNpcsMoveOrdersGoToItsFlightMoverWhichItsBodyFollows) {
  npc->locomotion.flying = false;
  auto ground = std::make_unique<FakeMover>();
  FakeMover* walker = ground.get();
  npc->locomotion.mover = std::move(ground);
  npc->hasMover = true;
  // Makes the two movers disagree. If the question still went to the walker, the first check below
  // would find the move finished.
  walker->reachedGoal = true;  // where it left the ground
  ASSERT_TRUE(npc->SetFlying(true));
  FakeFlightMover* flyer = navigation.lastFlyer;

  EXPECT_FALSE(npc->IsMoveFinished()) << "the flyer answers, not the frozen walker";
  flyer->reached = true;
  EXPECT_TRUE(npc->IsMoveFinished());

  // The count is taken just before the order, so anything the walker was told earlier does not
  // disturb the comparison.
  const size_t walks = walker->gotos.size();
  npc->Goto({400.0f, 0.0f, 250.0f, 0.0f}, false, true, -1.0f, -1.0f, nullptr);
  ASSERT_EQ(flyer->goals.size(), 1u);
  EXPECT_FLOAT_EQ(flyer->goals[0].z, 250.0f);
  EXPECT_EQ(walker->gotos.size(), walks) << "the walker is told nothing";

  flyer->position = {50.0f, 60.0f, 700.0f, 0.0f};
  flyer->velocity = {30.0f, 0.0f, 0.0f, 0.0f};
  // The flyer's position and velocity are taken over as they stand; the height comes out as
  // exactly 700.
  npc->UpdateMotion(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(npc->locomotion.bodyMotion.position.z, 700.0f);
  EXPECT_FLOAT_EQ(npc->locomotion.bodyMotion.velocity.x, 30.0f);

  // A flight resumed at the start of a move takes the flyer out of its pause.
  flyer->paused = true;
  // The pause is kept in two places, on the mover and on the NPC, so both are set to put the NPC
  // in the state a paused flight leaves.
  npc->flyerPaused = true;
  npc->ResumeFlight();
  EXPECT_FALSE(flyer->paused);
  npc->SetFlying(false);
}

}  // namespace
}  // namespace test
