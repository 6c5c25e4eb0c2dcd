// The crow node over a fake of its probe elements: commands, the tick throttle, staying on the
// ground, the home range, threats, and the flight that carries a startled bird out of sight.

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <set>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/core/random/Random.h"
#include "game/actiongraph/nodes/npc/CrowNode.h"
#include "game/actiongraph/nodes/npc/CrowSteering.h"
#include "engine/instance/objects/FamilyProbeElements.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "tests/game/actiongraph/nodes/npc/NpcNodeFixture.h"

namespace nodetest {

namespace {

using zyn::AGValue;
using zyn::Vector3;
using zyn::nodes::AGNPCCrowNode;
using zyn::ProbeElementReading;

constexpr int16_t kCrowType = 243;
constexpr uint32_t kInputs = 20;
constexpr uint32_t kOutputs = 4;
constexpr uint32_t kTick = 11;
constexpr uint16_t kGroundProbe = 0;
constexpr uint16_t kForwardProbe = 1;
constexpr uint16_t kLeftProbe = 2;
constexpr uint16_t kRightProbe = 3;

}  // namespace

/// Probe elements of the bird's record: the ground below it at height 0, and an open way
/// ahead of whatever heading it faces.
class CrowFakeProbes final : public zyn::FamilyProbeElements {
 public:
  // A reading placed in `elements` wins over the built-in ground and forward answers, so a test
  // can replace either one. An index with neither, such as the left and right probes by default,
  // returns false and leaves `out` untouched.
  bool Read(zyn::Instance& instance, int32_t index, ProbeElementReading* out) override {
    const auto fixed = elements.find(index);
    if (fixed != elements.end()) {
      *out = fixed->second;
      return true;
    }
    if (index == kGroundProbe && groundBelow) {
      out->hit = true;
      out->start = instance.position;
      out->end = {instance.position.x, instance.position.y, instance.position.z - 200.0f, 0.0f};
      out->height = 0.0f;
      return true;
    }
    // The open way follows the direction last passed to Face, reaching 100 units from the bird's
    // current position, so turning the bird also turns this probe.
    if (index == kForwardProbe) {
      out->hit = false;
      out->start = instance.position;
      out->end = {instance.position.x + facing.x * 100.0f, instance.position.y + facing.y * 100.0f, instance.position.z, 0.0f};
      return true;
    }
    return false;
  }
  void Face(zyn::Instance&, const Vector3& direction) override { facing = direction; }

  bool groundBelow = true;
  Vector3 facing = {0.0f, -1.0f, 0.0f, 0.0f};
  std::map<int32_t, ProbeElementReading> elements;
};

/// The shared gameplay stream, put back as the test found it.
class ScopedGameplayRandom {
 public:
  // The stream is saved first, in the initialiser list, and only then replaced by a
  // default-constructed one, so each test starts from the same random state.
  ScopedGameplayRandom() : saved_(zyn::GlobalRandom()) { zyn::GlobalRandom() = zyn::Random{}; }
  ~ScopedGameplayRandom() { zyn::GlobalRandom() = saved_; }

 private:
  zyn::Random saved_;
};

namespace {

// The event value keeps each float as its raw bits in an integer word, so the bits are
// reinterpreted; a numeric conversion would give huge, wrong coordinates.
Vector3 VectorOf(const AGValue& value) {
  return {std::bit_cast<float>(value.words[0]), std::bit_cast<float>(value.words[1]),
          std::bit_cast<float>(value.words[2]), 0.0f};
}

}  // namespace

class CrowNodeTest : public NpcNodeTest {
 protected:
  static constexpr uint32_t kBirdId = 7201;
  static constexpr uint32_t kPlayerId = 7202;
  static constexpr float kFar = 300.0f;
  static constexpr float kNear = 100.0f;
  /// Low enough to land again (a bird set to fly higher keeps to the air).
  static constexpr float kFlightHeight = 120.0f;

  // The player starts 500 away: beyond kFar (300), so it does not scare the bird, yet within twice
  // kFar (600), so ticks are not thinned out as they are for a distant player.
  CrowNodeTest() {
    bird = &world.AddInstance(kBirdId, {0, 0, 0, 0});
    bird->objectData = &heardData;
    player = &world.AddInstance(kPlayerId, {500, 0, 0, 0});  // watched every tick
    player->objectData = &heardData;
  }

  /// The crow's record: bird, player as the threat, scare distances, speeds, home range.
  static Record CrowRecord(float homeRange = 500.0f, bool stayOnGround = false) {
    // Tests change single fields by writing the same offset again on the returned record, for
    // example offset 0 for another bird id or offset 48 for the threat threshold.
    return Record()
        .U32(0, kBirdId)
        .U32(4, kPlayerId)
        .F32(20, kFar)
        .F32(24, kNear)
        .F32(28, 8.0f)
        .F32(32, 3.0f)
        .F32(36, kFlightHeight)
        .F32(48, 1.0f)
        .F32(60, homeRange)
        .U8(64, stayOnGround ? 1 : 0)
        .U16(88, kGroundProbe)
        .U16(90, kForwardProbe)
        .U16(92, kLeftProbe)
        .U16(94, kRightProbe)
        .Size(AGNPCCrowNode::kDataBytes);
  }
  void BuildCrow(const Record& record) { ASSERT_NE(Build(kCrowType, record, kInputs, kOutputs), nullptr); }
  // The cast is unchecked, so it holds only while the built node is of type kCrowType.
  AGNPCCrowNode& Crow() { return static_cast<AGNPCCrowNode&>(Node()); }
  void Tick() {
    Write(kTick, AGValue::Signal());
    Drain();
  }
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) Tick();
  }
  /// The states the node reported since the last Clear.
  std::vector<int32_t> States() const {
    std::vector<int32_t> states;
    for (const AGValue& value : On(2)) states.push_back(static_cast<int32_t>(value.words[0]));
    return states;
  }
  // A broadcast sets radiusLimit, so the distance from the source to the bird counts against
  // `radius`; a direct send reaches the bird without that limit. Tests read startled() straight
  // after this call, with no tick between, so the threat must take effect during it.
  void Threaten(float amount, zyn::Instance* source, bool broadcast, float radius = 0.0f) {
    ThreatStimulus threat = {};
    threat.source = source;
    threat.amount = amount;
    threat.outerRadius = radius;
    threat.radiusLimit = broadcast ? 1 : 0;
    zyn::EventManager* events = zyn::GetEventManager();
    if (broadcast)
      events->Broadcast(zyn::MakeEventId(kThreatenNpcEvent), source, sizeof threat, &threat, 0);
    else
      events->Send(zyn::MakeEventId(kThreatenNpcEvent), bird, sizeof threat, &threat, 0);
  }

  // The order of these members matters: useProbes refers to `probes`, so it is built after it and
  // torn down before it.
  CrowFakeProbes probes;
  zyn::ScopedService<zyn::FamilyProbeElements> useProbes{zyn::FamilyProbeElementsSlot(), probes};
  ScopedGameplayRandom random;
  zyn::Instance* bird = nullptr;
  zyn::Instance* player = nullptr;
};

TEST_F(CrowNodeTest, ABirdThatDoesNotResolveDoesNothingOnTicks) {
  BuildCrow(CrowRecord().U32(0, 9999));
  Clear();
  Ticks(5);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Crow().state(), AGNPCCrowNode::kStart);
}

TEST_F(CrowNodeTest, AStartedBirdStandsOnItsGroundAndReportsIt) {
  BuildCrow(CrowRecord());
  Clear();
  Tick();
  EXPECT_EQ(States(), std::vector<int32_t>{AGNPCCrowNode::kGroundIdle});
  ASSERT_EQ(On(3).size(), 1u);
  // Only the low byte of the word is looked at for the flag.
  EXPECT_EQ(On(3)[0].words[0] & 0xFF, 1u) << "ground found below the bird";
  Tick();
  ASSERT_FALSE(On(0).empty());
  const Vector3 next = VectorOf(On(0).back());
  EXPECT_FLOAT_EQ(next.x, 0.0f);
  EXPECT_FLOAT_EQ(next.z, 0.0f) << "a bird on its ground neither sinks nor rises";

  // Taking the ground reading away makes Read return false for the ground probe, which the node
  // answers by leaving the ground.
  probes.groundBelow = false;
  Clear();
  Tick();
  EXPECT_EQ(States(), std::vector<int32_t>{AGNPCCrowNode::kTakeOff}) << "without ground it takes off";
  EXPECT_EQ(On(3).back().words[0] & 0xFF, 0u);
}

TEST_F(CrowNodeTest, ABirdAboveItsGroundFallsFasterEachStepButNeverBelowIt) {
  bird->position.z = 10.0f;
  BuildCrow(CrowRecord());
  std::vector<float> heights;
  for (int i = 0; i < 4; ++i) {
    Clear();
    Tick();
    ASSERT_FALSE(On(0).empty());
    // The place the node sends is written back to the bird, so each step falls from where the last
    // one ended.
    bird->position.z = VectorOf(On(0).back()).z;
    heights.push_back(bird->position.z);
  }
  // Each step falls 1.7888844 further than the one before: 10 to about 8.21, then to 4.63. The
  // third drop, about 5.37, would end at -0.73, so it is held at the ground's 0.
  EXPECT_NEAR(heights[0], 10.0f - 1.7888844f, 1e-4f);
  EXPECT_NEAR(heights[1], heights[0] - 2.0f * 1.7888844f, 1e-4f);
  EXPECT_FLOAT_EQ(heights[2], 0.0f) << "the fall stops on the ground";
  EXPECT_FLOAT_EQ(heights[3], 0.0f);
}

TEST_F(CrowNodeTest, OnlyTheHighestPriorityCommandOfAnActivationTakesEffect) {
  struct Case {
    std::vector<uint32_t> commands;
    bool dead;
    bool startled;
  };
  const Case cases[] = {
      {{18, 19}, true, false},   // kill over startle
      {{15, 18}, false, true},   // startle over landing
      {{16, 15}, false, false},  // landing over orbit, which clears the startle
      {{17, 16}, false, false},
  };
  for (const Case& c : cases) {
    // Each case needs a new node, since a killed or startled bird would carry its state into the
    // next. The first tick takes it out of the start state before the commands arrive.
    Rebuild(kCrowType, CrowRecord(), kInputs, kOutputs);
    Tick();
    // The whole list goes in as one activation, so the commands compete with each other. The
    // startle is visible at once, while dying is reported only by the next tick.
    Signals(c.commands);
    EXPECT_EQ(Crow().startled(), c.startled) << c.commands[0];
    Clear();
    Tick();
    const std::vector<int32_t> states = States();
    EXPECT_EQ(!states.empty() && states[0] == AGNPCCrowNode::kDying, c.dead) << c.commands[0];
  }
}

TEST_F(CrowNodeTest, AKilledBirdDiesAndIsGoneForGood) {
  BuildCrow(CrowRecord());
  Tick();
  Signal(19);
  Drain();
  Clear();
  Ticks(160);
  // A state is reported when it is entered, not on each tick: 160 ticks give just two values.
  EXPECT_EQ(States(), (std::vector<int32_t>{AGNPCCrowNode::kDying, AGNPCCrowNode::kGone}));
  Clear();
  Ticks(200);
  EXPECT_TRUE(States().empty()) << "gone has no way out";
}

TEST_F(CrowNodeTest, AFarRestingBirdIsSteppedRarelyWhileItsFramesStillCount) {
  BuildCrow(CrowRecord());
  Tick();  // ground idle; the player stands beyond ten times the far distance
  player->position.x = 20.0f * kFar;
  // This tick lets the node see the new distance of 6000, well past ten times kFar (3000), before
  // the counted ticks begin.
  Tick();
  Clear();
  // Any 120 frames in a row hold exactly two multiples of 60, so two steps run and each sends one
  // ground report, wherever the count stood before.
  Ticks(120);
  // Steps run when the frame count is a multiple of 60; the skipped ticks count one frame each.
  EXPECT_EQ(On(3).size(), 2u);
  player->position.x = kFar;  // seen only at the next step, within twice the far distance
  // Sixty ticks are sure to include one step, which sees the player at 300 and ends the thinning.
  // Fewer could leave the bird still waiting for its next step.
  Ticks(60);
  Clear();
  Ticks(10);
  EXPECT_EQ(On(3).size(), 10u) << "a near threat is watched every tick";
}

TEST_F(CrowNodeTest, ABirdToldToStayOnTheGroundNeverWalksHopsOrTakesOff) {
  BuildCrow(CrowRecord(500.0f, true));
  player->position.x = 150.0f;  // nearer than the scare distance, not startling
  player->position.y = 0.0f;
  bird->position = {0, 0, 0, 0};
  Clear();
  Ticks(600);
  const std::vector<int32_t> states = States();
  const std::set<int32_t> seen(states.begin(), states.end());
  for (int32_t state : seen) EXPECT_TRUE(state == 1 || state == 2) << state;
  EXPECT_FALSE(Crow().startled());

  // At 50 the player is inside kNear (100), where the earlier 150 was only inside kFar (300).
  // Being startled overrides the order to stay on the ground.
  player->position.x = 50.0f;  // within the near distance
  Clear();
  Ticks(3);
  ASSERT_FALSE(States().empty());
  EXPECT_EQ(States().back(), AGNPCCrowNode::kTakeOff) << "a startled bird still flies";
}

TEST_F(CrowNodeTest, AGroundMoveThatWouldLeaveTheHomeRangeFiresNothing) {
  BuildCrow(CrowRecord(50.0f));
  Tick();
  Clear();
  Tick();
  EXPECT_EQ(On(0).size(), 1u) << "at home the idle bird's place is sent";
  // Home is the origin, where the bird began. At 80 it is outside the range of 50, so both move
  // outputs stay silent; at 40 it is inside again and its place is sent as before.
  bird->position.x = 80.0f;  // pushed out of its range
  Clear();
  Tick();
  EXPECT_TRUE(On(0).empty());
  EXPECT_TRUE(On(1).empty());
  EXPECT_EQ(On(3).size(), 1u) << "the ground report still goes";
  bird->position.x = 40.0f;
  Clear();
  Tick();
  EXPECT_EQ(On(0).size(), 1u);
}

TEST_F(CrowNodeTest, ThreatsStartleTheBirdAboveItsThresholdOnlyAndNeverItsOwn) {
  // The threshold is raised to 2. The three threats that must fail come first, because once the
  // bird is startled a later check could not tell them apart. The player is 500 away, so a radius
  // of 400 misses the bird and 1000 reaches it.
  BuildCrow(CrowRecord().F32(48, 2.0f));
  Tick();
  Threaten(1.5f, player, false);
  EXPECT_FALSE(Crow().startled()) << "below the threshold";
  Threaten(5.0f, bird, false);
  EXPECT_FALSE(Crow().startled()) << "a threat of its own";
  Threaten(5.0f, player, true, 400.0f);
  EXPECT_FALSE(Crow().startled()) << "a broadcast beyond its radius";
  Threaten(5.0f, player, true, 1000.0f);
  EXPECT_TRUE(Crow().startled());

  // The earlier node is already startled, so a new one is built. An amount of exactly 2 against a
  // threshold of 2 startles: the comparison includes the threshold itself.
  Rebuild(kCrowType, CrowRecord().F32(48, 2.0f), kInputs, kOutputs);
  Tick();
  Threaten(2.0f, player, false);
  EXPECT_TRUE(Crow().startled()) << "a threat sent to the bird, at its threshold";
  Clear();
  Tick();
  EXPECT_EQ(States(), std::vector<int32_t>{AGNPCCrowNode::kTakeOff});
}

TEST_F(CrowNodeTest, AStartledBirdFliesAwayAndIsGoneOnceOutOfSight) {
  // With the player at x = -200, away from it means towards positive x, which the final position
  // check relies on.
  player->position = {-200, 0, 0, 0};
  BuildCrow(CrowRecord());
  Tick();
  Signal(18);
  Drain();
  Clear();
  for (int i = 0; i < 340; ++i) {
    Tick();
    // Nothing is cleared inside the loop, so States() holds the whole flight at the end and back()
    // is the newest place sent. Once no more places are sent, the bird just keeps its last one.
    if (!On(0).empty()) bird->position = VectorOf(On(0).back());
  }
  EXPECT_EQ(States(), (std::vector<int32_t>{AGNPCCrowNode::kTakeOff, AGNPCCrowNode::kFlight, AGNPCCrowNode::kGone}));
  EXPECT_GT(bird->position.x, 1000.0f) << "it flew away from the player";
  EXPECT_GT(bird->position.z, 100.0f) << "and climbed";
}

TEST(CrowSteering, TheProbesChooseTheFarthestOpenWay) {
  const auto element = [](bool hit, float distance, Vector3 direction) {
    ProbeElementReading r;
    r.hit = hit;
    r.hitDistance = distance;
    r.end = {direction.x * 100.0f, direction.y * 100.0f, direction.z * 100.0f, 0.0f};
    return r;
  };
  const Vector3 ahead = {0, -1, 0, 0};
  const Vector3 left = {-1, 0, 0, 0};
  const Vector3 right = {1, 0, 0, 0};
  const float aheadHeading = zyn::HeadingOf(ahead);
  constexpr float kDegree = 0.017453292f;
  struct Case {
    ProbeElementReading forward, leftSide, rightSide;
    bool onGround;
    float heading;
    bool blocked;
    const char* what;
  };
  const Case cases[] = {
      {element(false, 0, ahead), element(false, 0, left), element(false, 0, right), true, aheadHeading, false, "open"},
      {element(true, 20, ahead), element(true, 60, left), element(false, 0, right), true,
       zyn::HeadingOf(left) - kDegree, true, "the farther left"},
      {element(true, 20, ahead), element(false, 0, left), element(true, 60, right), false,
       zyn::HeadingOf(right) + kDegree, true, "the farther right"},
      {element(true, 20, ahead), element(true, 30, left), element(true, 60, right), true,
       zyn::HeadingOf(right) - 1.5707964f, true, "all blocked, a quarter turn off the last chosen"},
  };
  // The chosen side is the one with the greater hitDistance: in the second case the left's 60
  // beats the right's 0, although the right has no hit. The heading then lies one degree past that
  // side, or a quarter turn (1.5707964) off it when all three are blocked.
  for (const Case& c : cases) {
    const zyn::nodes::ProbeHeading way =
        zyn::nodes::ChooseProbeHeading({&c.forward, &c.leftSide, &c.rightSide}, c.onGround, 0.0f);
    EXPECT_TRUE(way.found) << c.what;
    // The difference is taken as an angle, so two headings that are equal but for a full turn
    // still match.
    EXPECT_NEAR(zyn::AngleDifference(way.heading, c.heading), 0.0f, 1e-4f) << c.what;
    EXPECT_EQ(way.blocked, c.blocked) << c.what;
  }
  // With no probe readings there is no heading to choose. Single readings may also be null, as
  // below, where an open way ahead is enough and the obstacle distance becomes kNoObstacle.
  EXPECT_FALSE(zyn::nodes::ChooseProbeHeading({}, true, 0.0f).found);
  const ProbeElementReading open = element(false, 0, ahead);
  EXPECT_FLOAT_EQ(zyn::nodes::ChooseProbeHeading({&open, nullptr, nullptr}, false, 0.0f).obstacleDistance,
                  zyn::nodes::kNoObstacle);
}

TEST(CrowSteering, AThreatFallsOffLinearlyBetweenItsRadii) {
  ThreatStimulus threat = {};
  threat.amount = 4.0f;
  threat.innerRadius = 100.0f;
  threat.outerRadius = 300.0f;
  EXPECT_FLOAT_EQ(zyn::nodes::ThreatStrengthAt(threat, 250.0f), 4.0f) << "without falloff";
  // From here distance counts: full strength up to 100, then a straight line down to nothing at
  // 300. At 200 that gives 4 * (300 - 200) / (300 - 100) = 2. At 400 the same line would give -2,
  // so the result is held at 0.
  threat.distanceFalloff = 1;
  EXPECT_FLOAT_EQ(zyn::nodes::ThreatStrengthAt(threat, 50.0f), 4.0f);
  EXPECT_FLOAT_EQ(zyn::nodes::ThreatStrengthAt(threat, 200.0f), 2.0f);
  EXPECT_FLOAT_EQ(zyn::nodes::ThreatStrengthAt(threat, 400.0f), 0.0f) << "never below nothing";
}

}  // namespace nodetest
