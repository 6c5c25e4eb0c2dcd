// The ground probe over a real collision world: flat ground, a steep slope, special
// surfaces, nothing below, too far below, and a moving carrier that instances and players
// ride and leave.
#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/shell/utilities/CarrierRide.h"
#include "game/shell/utilities/GroundProbe.h"
#include "game/shell/utilities/ProbeRayMasks.h"
#include "game/shell/utilities/ProbedComponents.h"
#include "tests/game/shell/utilities/ProbeWorld.h"

namespace zyn {
namespace {

// The message handler is a plain function without access to the fixture, so the list it fills has
// to be reachable without one.
std::vector<uint32_t>& Messages() {
  static std::vector<uint32_t> messages;
  return messages;
}

void RecordMessage(Instance*, uint32_t messageId, const void*) { Messages().push_back(messageId); }

class GroundProbeTest : public ::testing::Test {
 protected:
  // The list is static and outlives the fixture, so it is emptied on both sides of a test.
  GroundProbeTest() { Messages().clear(); }
  ~GroundProbeTest() override { Messages().clear(); }

  // Gives the instance a handler that notes the id of each message, which is how the tests see
  // what the probe sent.
  Instance& Prober(const Vector3& at) {
    Instance& instance = world.Add(kProberId, at);
    GetObjectComponent(&instance)->handlers.message = &RecordMessage;
    return instance;
  }
  // The ray starts 10 above the instance and ends at the depth below it; 0.7 is the slope limit.
  // Both depths are equal here, so ground that the ray reaches is never too far. An instance at z
  // = 5 is probed from 15 down to -15.
  static GroundProbeRecord Record(float depth = 20.0f) { return {10.0f, {depth, depth}, 0.7f, {}, nullptr, {}, 0, 0, nullptr}; }

  static constexpr uint32_t kProberId = 1001;
  static constexpr uint32_t kCarrierId = 1002;
  static constexpr uint32_t kMovingFlags = kProbeApplyMove | kProbeSendMessages;
  ::test::ProbeWorld world;
};

TEST_F(GroundProbeTest, FlatGroundIsContactAndTheInstanceSettlesOnIt) {
  Instance& crate = Prober({0, 0, 5, 0});
  GroundProbeRecord record = Record();
  // Sets the off-ground flag first, so finding it cleared later shows that the probe did it.
  ChangeGameFlags(crate, kGameFlagOffGround, 0);
  EXPECT_EQ(ProbeGround(crate, record, kMovingFlags, 0, 0, nullptr), kGroundInContact);
  // On a hit the displacement runs from the instance to the ground, here from 5 to 0, and not from
  // the ray's start at 15.
  EXPECT_FLOAT_EQ(record.displacement.z, -5.0f);
  EXPECT_FLOAT_EQ(crate.position.z, 0.0f);
  EXPECT_EQ(Messages(), std::vector<uint32_t>{kGroundFlatMessage});
  EXPECT_EQ(::test::ProbeWorld::GameFlags(crate) & kGameFlagOffGround, 0u);
  EXPECT_TRUE(world.contacts.hasSurface);
  EXPECT_EQ(::test::ProbeWorld::Material(crate), ::test::RecordingContacts::kWorldMaterial);
  // The hit is on the static world, which has no owning instance, so no ground instance is
  // reported.
  EXPECT_EQ(record.ground, nullptr);
  EXPECT_FLOAT_EQ(record.slope, 1.0f);
}

TEST_F(GroundProbeTest, MovesOfATenthOrLessAreNotApplied) {
  Instance& crate = Prober({0, 0, 0.05f, 0});
  GroundProbeRecord record = Record();
  EXPECT_EQ(ProbeGround(crate, record, kProbeApplyMove, 0, 0, nullptr), kGroundInContact);
  // The distance is still measured and reported; only the position is left alone, which avoids
  // tiny corrections.
  EXPECT_FLOAT_EQ(record.displacement.z, -0.05f);
  EXPECT_FLOAT_EQ(crate.position.z, 0.05f);
  EXPECT_TRUE(Messages().empty());  // no message without bit 0x2
}

TEST_F(GroundProbeTest, SurfacesAreFlatSteepOrSpecial) {
  struct Case {
    const char* name;
    float x, z;
    uint32_t surfaceFlags;
    uint32_t result;
    uint32_t message;
  };
  // At x = 125 the slope's surface is at 2 * (125 - 100) = 50, so a start at z = 52 is 2 above it,
  // like the flat rows. Its normal's z of about 0.447 is below the limit of 0.7. The flags 0x40
  // and 0x4 change only the message of a steep hit, while 0x20 makes it count as flat.
  const Case cases[] = {
      {"flat", 0, 2, 0, kGroundInContact, kGroundFlatMessage},
      {"steep slope", 125, 52, 0, kGroundInContact | kGroundSteepOrSpecial, kGroundSteepMessage},
      {"class-one slope", 125, 52, 0x40, kGroundInContact | kGroundSteepOrSpecial, kGroundSpecialMessage},
      {"class-two slope", 125, 52, 0x4, kGroundInContact | kGroundSteepOrSpecial, kGroundSpecialMessage},
      // A flat classed surface is not below the limit: plain ground.
      {"class-one flat", 0, 2, 0x40, kGroundInContact, kGroundFlatMessage},
      // An excluded surface is not marked steep.
      {"excluded slope", 125, 52, 0x20, kGroundInContact, kGroundFlatMessage},
  };
  Instance& crate = Prober({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Messages().clear();
    world.contacts.surfaceFlags = c.surfaceFlags;
    crate.position = {c.x, 0, c.z, 0};
    GroundProbeRecord record = Record();
    // Without the move flag the probe leaves the crate where the case put it.
    EXPECT_EQ(ProbeGround(crate, record, kProbeSendMessages, 0, 0, nullptr), c.result);
    EXPECT_EQ(Messages(), std::vector<uint32_t>{c.message});
  }
}

TEST_F(GroundProbeTest, TheSlopeIsTheNormalAlongTheProbe) {
  Instance& crate = Prober({125, 0, 52, 0});
  GroundProbeRecord record = Record();
  ProbeGround(crate, record, kProbeMeasure, 0, 0, nullptr);
  // The surface rises 2 per unit of x, so its normal is (-2, 0, 1) / sqrt(5). The probe points
  // straight down, which makes the slope the normal's z, 0.447.
  EXPECT_NEAR(record.slope, 0.4472136f, 1e-5f);
  EXPECT_NEAR(record.normal.x, -0.8944272f, 1e-5f);
}

TEST_F(GroundProbeTest, NothingBelowLosesTheGround) {
  // The ray runs from 510 down to 480, far above the ground at 0.
  Instance& crate = Prober({0, 0, 500, 0});
  GroundProbeRecord record = Record();
  EXPECT_EQ(ProbeGround(crate, record, kMovingFlags, 0, 0, nullptr), 0u);
  EXPECT_EQ(Messages(), std::vector<uint32_t>{kGroundLostMessage});
  EXPECT_EQ(::test::ProbeWorld::GameFlags(crate) & kGameFlagOffGround, kGameFlagOffGround);
  // The displacement reaches from the ray's start to its end.
  EXPECT_FLOAT_EQ(record.displacement.z, -30.0f);
  EXPECT_EQ(::test::ProbeWorld::Material(crate), 0u);
  // The move flag is set and the displacement is -30, but without a hit it must not be applied.
  EXPECT_FLOAT_EQ(crate.position.z, 500.0f);
}

TEST_F(GroundProbeTest, GroundBeyondTheFirstDepthIsTooFar) {
  Instance& crate = Prober({0, 0, 20, 0});
  // The ray reaches 40 below, so it does find the ground 20 below, but the first depth accepts
  // only 5. The result is no contact, with a different message from finding nothing at all.
  GroundProbeRecord record = {10.0f, {5.0f, 40.0f}, 0.7f, {}, nullptr, {}, 0, 0, nullptr};
  EXPECT_EQ(ProbeGround(crate, record, kMovingFlags, 0, 0, nullptr), 0u);
  EXPECT_EQ(Messages(), std::vector<uint32_t>{kGroundTooFarMessage});
  EXPECT_FLOAT_EQ(crate.position.z, 20.0f);
}

TEST_F(GroundProbeTest, AStartBelowTheEndCastsNothing) {
  Instance& crate = Prober({0, 0, 5, 0});
  // From z = 5 the start lies at -25 and the end at 25. The ground at 0 is between them, so a cast
  // made anyway could have found it; the probe must report lost ground instead.
  GroundProbeRecord record = {-30.0f, {-20.0f, -20.0f}, 0.7f, {}, nullptr, {}, 0, 0, nullptr};
  EXPECT_EQ(ProbeGround(crate, record, kProbeSendMessages, 0, 0, nullptr), 0u);
  EXPECT_EQ(Messages(), std::vector<uint32_t>{kGroundLostMessage});
}

TEST(ProbeRayMasksTest, TheWorldsModeFlagChoosesTheMasks) {
  EXPECT_EQ(GroundProbeMask(false), 0x2618C7u);
  EXPECT_EQ(GroundProbeMask(true), 0x442411C3u);
  // Without the mode flag the water mask differs from the ground mask by the single bit 0x20000.
  // With the flag both probes use the same mask.
  EXPECT_EQ(WaterProbeMask(false), 0x2418C7u);
  EXPECT_EQ(WaterProbeMask(true), 0x442411C3u);
}

TEST_F(GroundProbeTest, AnInstanceRidesACarrierAndFollowsItsBone) {
  Instance& cart = world.AddCarrier(kCarrierId, {300, 0, 0, 0});
  GetObjectComponent(&cart)->stateFlags |= kCarrierObjectFlag;
  // The cart covers x from 290 to 310, beyond both the flat ground and the slope, so nothing else
  // can be hit here.
  Instance& crate = Prober({300, 0, 0.5f, 0});
  GroundProbeRecord record = Record();
  EXPECT_EQ(ProbeGround(crate, record, kMovingFlags, 0, 0, nullptr), kGroundInContact | kGroundRidingCarrier);
  EXPECT_NE(GetObjectComponent(&cart)->stateFlags & kRiddenObjectFlag, 0u);
  const HierarchyComponent* links = HierarchyComponent::Of(&crate);
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(links->linkedPlacementId, kCarrierId);
  // Linking drops the rider onto the hit.
  EXPECT_FLOAT_EQ(crate.position.z, 0.0f);
  EXPECT_EQ(::test::ProbeWorld::Material(crate), ::test::RecordingContacts::kShapeMaterial);
  EXPECT_EQ(Messages(), (std::vector<uint32_t>{kGroundFlatMessage, kCarrierRideMessage}));

  // The cart moves 3 along x: the rider goes with it, and is marked carried.
  TransformComponent* bone = TransformComponent::Of(&cart);
  // Only the current matrix moves and the previous one stays at 300, so the difference of 3 is the
  // cart's motion for this frame.
  bone->current[0].SetTranslation({303, 0, 0, 0});
  crate.previousPosition = crate.position;
  // Clears the carried flag, so finding it set afterwards shows that this ride set it.
  ChangeGameFlags(crate, 0, kGameFlagCarried);
  EXPECT_EQ(ProbeGround(crate, record, kMovingFlags, 0, 0, nullptr), kGroundInContact | kGroundRidingCarrier);
  EXPECT_FLOAT_EQ(crate.position.x, 303.0f);
  EXPECT_EQ(::test::ProbeWorld::GameFlags(crate) & kGameFlagCarried, kGameFlagCarried);
  EXPECT_GT(world.contacts.segmentRefreshes, 0);

  // Off the cart onto plain ground: the link is released and the cart no longer ridden.
  crate.position = {0, 0, 1, 0};
  // The cart is no longer below, so the probe has to undo the ride on both sides: the cart's
  // ridden flag and the crate's link.
  ProbeGround(crate, record, kMovingFlags, 0, 0, nullptr);
  EXPECT_EQ(GetObjectComponent(&cart)->stateFlags & kRiddenObjectFlag, 0u);
  EXPECT_EQ(links->linkedPlacementId, 0u);
}

TEST_F(GroundProbeTest, RecordTypesDecideWhatIsGroundAndWhichMaterialCounts) {
  world.AddCarrier(kCarrierId, {300, 0, 0, 0});
  Instance& crate = Prober({300, 0, 0.5f, 0});
  // Type 1 without the body flag is not ground, yet its material is still stored, so the two
  // columns have to be checked separately.
  const struct {
    int32_t recordType;
    uint32_t flags;
    uint32_t result;
    uint32_t material;
  } cases[] = {
      {0, kProbeMeasure, kGroundInContact, ::test::RecordingContacts::kShapeMaterial},
      {1, kProbeMeasure, 0, ::test::RecordingContacts::kShapeMaterial},  // body records need 0x20
      {1, kProbeMeasure | kProbeBodyRecords, kGroundInContact, ::test::RecordingContacts::kShapeMaterial},
      {3, kProbeMeasure | kProbeBodyRecords, kGroundInContact, ::test::RecordingContacts::kShapeMaterial},
      {2, kProbeMeasure | kProbeBodyRecords, 0, 0},  // no such record: no ground, no material
  };
  for (const auto& c : cases) {
    world.contacts.recordType = c.recordType;
    // Puts in a value that no row expects, so that even the last row's 0 has to be written by the
    // probe.
    SetCollideMaterial(crate, 0xFFFFFFFF);
    GroundProbeRecord record = Record();
    EXPECT_EQ(ProbeGround(crate, record, c.flags, 0, 0, nullptr), c.result) << c.recordType;
    EXPECT_EQ(::test::ProbeWorld::Material(crate), c.material) << c.recordType;
  }
}

TEST_F(GroundProbeTest, AMotionIntoTheCarrierLosesThatPart) {
  Instance& cart = world.AddCarrier(kCarrierId, {300, 0, 0, 0});
  Instance& crate = Prober({300, 0, 0.5f, 0});
  world.contacts.hasMotion = true;
  // The ground normal is (0, 0, 1). Taking the part along it out of (1, 0, -9.8) leaves an
  // acceleration of (1, 0, 0).
  world.contacts.motion = {{0, 0, -4, 0}, {1, 0, -9.8f, 0}};
  RideCarrier(crate, cart, 0, {300, 0, 0, 0}, 0, {0, 0, 1, 0});
  // Without horizontal velocity it stops; the acceleration keeps only its part along the ground.
  EXPECT_EQ(world.contacts.motion.velocity.z, 0.0f);
  EXPECT_FLOAT_EQ(world.contacts.motion.acceleration.x, 1.0f);
  EXPECT_FLOAT_EQ(world.contacts.motion.acceleration.z, 0.0f);
}

TEST_F(GroundProbeTest, APlayerRidesThroughItsMoves) {
  Instance& cart = world.AddCarrier(kCarrierId, {300, 0, 0, 0});
  Instance& hero = Prober({300, 0, 0.5f, 0});
  Player& player = world.MakePlayer(hero);
  RideCarrier(hero, cart, 0, {300, 0, 0, 0}, kProbeApplyMove, {0, 0, 1, 0});
  // A player is moved through the PlayerMoves service and not by writing its position. The step is
  // -0.5, from the hero at 0.5 down to the hit at 0.
  EXPECT_EQ(world.moves.moves, 1);
  EXPECT_FLOAT_EQ(world.moves.moved.z, -0.5f);
  EXPECT_FLOAT_EQ(player.heightMarks[0], -0.5f);
  EXPECT_EQ(world.moves.carriedSteps, 1);

  // The cart moves: the player is not moved by the ride (its own motion carries it), but
  // its carried-motion vector takes the cart's displacement.
  TransformComponent::Of(&cart)->current[0].SetTranslation({302, 0, 0, 0});
  hero.previousPosition = hero.position;
  // The hit is still given at x = 300, so the 2 in the carried motion comes from the bone, which
  // went from 300 to 302.
  RideCarrier(hero, cart, 0, {300, 0, 0, 0}, kProbeApplyMove, {0, 0, 1, 0});
  EXPECT_EQ(world.moves.moves, 1);
  EXPECT_FLOAT_EQ(player.carriedMotion.x, 2.0f);
}

TEST_F(GroundProbeTest, FollowCarrierMovesALinkedPlayerByItsCarriedPoint) {
  Instance& cart = world.AddCarrier(kCarrierId, {300, 0, 0, 0});
  Instance& hero = Prober({300, 0, 0, 0});
  Player& player = world.MakePlayer(hero);
  TransformComponent::Of(&cart)->current[0].SetTranslation({301, 0, 0.25f, 0});

  FollowCarrier(hero);  // no link yet
  EXPECT_EQ(world.moves.moves, 0);

  // The link is filled in by hand, so FollowCarrier is tested without a ride having set it up.
  player.link = {HandleOf(&cart), true, 0, &cart};
  FollowCarrier(hero);
  EXPECT_EQ(world.moves.moves, 1);
  // The bone went from (300, 0, 0) to (301, 0, 0.25), so the player moves 1 along x, and the 0.25
  // is also kept as its vertical offset.
  EXPECT_FLOAT_EQ(world.moves.moved.x, 1.0f);
  EXPECT_FLOAT_EQ(player.verticalOffset.z, 0.25f);
  EXPECT_FLOAT_EQ(player.heightMarks[1], 0.25f);
  EXPECT_FLOAT_EQ(player.GetSourceVector(zyn::Player::kSourceCarriedMotion).x, 1.0f);

  // A carrier with a rigid body carries the player through its body, not through here.
  ConstructRigidbodyComponentArray();
  CreateRigidbodyComponent(cart, nullptr);
  FollowCarrier(hero);
  // Still 1, the move from the earlier call: the rigid body makes this call add nothing.
  EXPECT_EQ(world.moves.moves, 1);
  // Builds the array anew so that the cart's body doesn't stay in the global table for later
  // tests.
  ConstructRigidbodyComponentArray();
}

}  // namespace
}  // namespace zyn
