/*
 * Checks the global wind system: sources are registered with their node records, Update or Advance
 * moves their gusts on, and SumWind adds up the sources named in a bit mask. FindSources builds
 * such a mask for a unit key and a position, one bit per slot plus a valid bit, and
 * GetWindAtInstance keeps one on the instance. The system writes gust state back into the records
 * it was given, so a test's source data must stay alive while the system is updated or queried.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/random/Random.h"
#include "engine/fx/WindSystem.h"
#include "engine/instance/Instance.h"

namespace zyn {
namespace {

/// A wind source with its node records in one low block, as loaded data holds them.
class WindData {
 public:
  // Source and nodes share one allocation, with the node records directly behind the source.
  // Clearing it first means that a test only sets the fields it cares about.
  explicit WindData(uint32_t nodes) {
    const size_t bytes = sizeof(WindSourceData) + nodes * sizeof(WindNodeRecord);
    block_ = static_cast<uint8_t*>(GameHeap().Alloc(bytes, kMemMisc));
    std::memset(block_, 0, bytes);
    data = reinterpret_cast<WindSourceData*>(block_);
    data->nodeCount = nodes;
    data->nodes = reinterpret_cast<WindNodeRecord*>(block_ + sizeof(WindSourceData));
    for (uint32_t i = 0; i < nodes; ++i) {
      WindNodeRecord& n = Node(i);
      n.active = 1;
      n.outerRadius = 10.0f;
      n.strength = 2.0f;  // a steady breeze of 2 until its first gust
    }
  }
  ~WindData() { GameHeap().Free(block_); }
  // The object owns its block and frees it once; a copy would free the same block again.
  WindData(const WindData&) = delete;
  WindData& operator=(const WindData&) = delete;
  WindNodeRecord& Node(uint32_t i) { return data->nodes.Get()[i]; }
  WindSourceData* data;

 private:
  uint8_t* block_;
};

Vector3 At(float x, float y, float z = 0.0f) { return {x, y, z, 0.0f}; }

// The wind system and the random seed are shared by the whole process. Both are put back at the
// end, so sources and random draws from one test do not reach the next.
struct WindSystemTest : ::testing::Test {
  WindSystemTest() : seed(RandomLcgSeed()) { GetWindSystem().Reset(); }
  ~WindSystemTest() override {
    GetWindSystem().Reset();
    RandomLcgSeed() = seed;
  }
  // Selects every source slot while leaving out the bit that only says a mask has been worked out.
  uint64_t Everything() const { return ~WindSystem::kValidBit; }
  WindSystem& wind = GetWindSystem();
  uint32_t seed;
};

// Strength falls in a straight line to 0 at the outer radius: 5 of 10 away leaves 2 x 0.5 = 1, and
// exactly 10 away leaves nothing. The centre has no outward direction, so a fixed one is used.
TEST_F(WindSystemTest, ASphereBlowsOutwardsWithALinearFalloff) {
  WindData sphere(1);
  const Vector3 centre = At(100, 0);
  AddObjectWind(WindKind::kSphere, sphere.data, &centre);
  const Vector4 atCentre = wind.SumWind(Everything(), centre);
  EXPECT_FLOAT_EQ(atCentre.x, 0.0f);
  EXPECT_FLOAT_EQ(atCentre.y, 2.0f) << "the centre blows along (0, 1) at full strength";
  const Vector4 half = wind.SumWind(Everything(), At(105, 0, 0));
  EXPECT_FLOAT_EQ(half.x, 1.0f);
  EXPECT_FLOAT_EQ(half.y, 0.0f);
  EXPECT_EQ(half.z, 0.0f);
  const Vector4 outside = wind.SumWind(Everything(), At(110, 0));
  EXPECT_EQ(outside.x, 0.0f);
}

// The ring covers 4 up to but not including 8, and halfway, at 6, it blows at its full 2.
TEST_F(WindSystemTest, ARingCirclesItsCentreBetweenItsRadii) {
  WindData ring(1);
  ring.Node(0).innerRadius = 4.0f;
  ring.Node(0).outerRadius = 8.0f;
  const Vector3 centre = At(0, 0);
  AddObjectWind(WindKind::kRing, ring.data, &centre);
  const Vector4 middle = wind.SumWind(Everything(), At(6, 0));
  EXPECT_NEAR(middle.x, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(middle.y, 2.0f) << "a quarter turn from the radial direction";
  EXPECT_EQ(wind.FindSources(3, At(4, 0)) & 1u, 1u) << "the inner radius is inside";
  EXPECT_EQ(wind.FindSources(3, At(8, 0)) & 1u, 0u) << "the outer radius is outside";
  EXPECT_EQ(wind.SumWind(Everything(), At(8, 0)).y, 0.0f);
  ring.Node(0).options = 1;
  WindData reversed(1);
  reversed.Node(0) = ring.Node(0);
  // The first ring has to go before the reversed copy is added, or SumWind would count both and
  // their opposite winds would mix.
  wind.Reset();
  AddObjectWind(WindKind::kRing, reversed.data, &centre);
  EXPECT_FLOAT_EQ(wind.SumWind(Everything(), At(6, 0)).y, -2.0f);
}

// One point is passed for each node. At (15, 1) the distance from the path is 1 and the reach is
// 2, which leaves half of strength 2.
TEST_F(WindSystemTest, APathBlowsAlongItsSegmentsAndBeforeItsFirstNode) {
  WindData path(3);
  for (uint32_t i = 0; i < 3; ++i) path.Node(i).outerRadius = 3.0f;
  path.Node(2).outerRadius = 1.0f;
  const Vector3 points[3] = {At(0, 0), At(10, 0), At(20, 0)};
  AddObjectWind(WindKind::kPath, path.data, points);
  EXPECT_GT(wind.SumWind(Everything(), At(-1, 0)).x, 0.0f) << "within the first node's reach, before it";
  // Half way along the second segment the reach narrows from 3 to 1: 2 at the middle.
  const float middle = wind.SumWind(Everything(), At(15, 1)).x;
  EXPECT_FLOAT_EQ(middle, 2.0f * 0.5f);
  EXPECT_EQ(wind.SumWind(Everything(), At(15, 2.5f)).x, 0.0f);
  EXPECT_NE(wind.FindSources(7, At(15, 1.5f)) & 1u, 0u);
  EXPECT_EQ(wind.FindSources(7, At(15, 2.5f)) & 1u, 0u);
}

// Time that passes while the wind is off is dropped, not saved up: the 8192 ticks add nothing
// later. Of the next 5120, two steps use 4096 and the other 1024 wait, so 1024 more complete the
// third step.
TEST_F(WindSystemTest, WindOffGivesNothingAndStopsTheClock) {
  WindData sphere(1);
  const Vector3 centre = At(0, 0);
  AddObjectWind(WindKind::kSphere, sphere.data, &centre);
  wind.enabled = 0;
  wind.Advance(8192);
  EXPECT_EQ(wind.clock, 0);
  EXPECT_EQ(wind.SumWind(Everything(), centre).y, 0.0f);
  Instance instance;
  EXPECT_EQ(GetWindAtInstance(instance, &centre).y, 0.0f);
  wind.enabled = 1;
  wind.Advance(4096 + 1024);
  EXPECT_EQ(wind.clock, 2) << "2048 ticks a step, the rest carried";
  wind.Advance(1024);
  EXPECT_EQ(wind.clock, 3);
}

// The gust strength is drawn between 8 x strengthA and 8 x strengthB, here 8 to 24. The rate of
// change comes from dividing by the ticks to the next gust, so a count of 0 would make it
// infinite; the count is therefore held at 1 or more.
TEST_F(WindSystemTest, GustsStartWhenTheirCountRunsOutAndLastAtLeastOneTick) {
  struct Case {
    float intervalA, intervalB;
  };
  // Equal limits: a new gust at every update. A tiny interval would round to no ticks at all.
  for (const Case c : {Case{1.0f, 1.0f}, Case{0.0f, 0.01f}}) {
    wind.Reset();
    WindData sphere(1);
    WindNodeRecord& node = sphere.Node(0);
    node.intervalA = c.intervalA;
    node.intervalB = c.intervalB;
    node.strengthA = 1.0f;
    node.strengthB = 3.0f;
    node.ripplePeriod = 4.0f;
    const Vector3 centre = At(0, 0);
    AddObjectWind(WindKind::kSphere, sphere.data, &centre);
    wind.Update(2);
    EXPECT_EQ(node.ticksToGust, 1) << c.intervalB;
    EXPECT_GE(node.targetStrength, 8.0f) << c.intervalB;
    EXPECT_LE(node.targetStrength, 24.0f) << c.intervalB;
    EXPECT_TRUE(std::isfinite(node.strengthRate)) << c.intervalB;
    EXPECT_EQ(node.currentRipplePeriod, 4.0f);
    EXPECT_EQ(wind.Node(0).gustFloor, 8.0f);
    EXPECT_EQ(node.strength, node.targetStrength) << "two ticks at the rate of one reach the target";
  }
}

// Plain signed arithmetic on these values, such as 3 - INT32_MIN, would overflow. The update must
// still start a gust and store the current clock.
TEST_F(WindSystemTest, AnyClockStateInTheLoadedRecordGivesASaneStep) {
  WindData sphere(1);
  sphere.Node(0).lastClock = INT32_MIN;
  sphere.Node(0).ticks = INT32_MAX;
  sphere.Node(0).ticksToGust = INT32_MIN + 1;
  const Vector3 centre = At(0, 0);
  AddObjectWind(WindKind::kSphere, sphere.data, &centre);
  wind.Update(3);
  EXPECT_EQ(sphere.Node(0).ticksToGust, 1) << "the gust count ran out: a new gust";
  EXPECT_EQ(sphere.Node(0).lastClock, 3);
}

// Slots are handed out in order, and the 63 of them together with the valid bit fill a 64-bit
// mask. The vector keeps the records alive while they are registered.
TEST_F(WindSystemTest, RegistrationsBeyondTheTableOrTheNodesChangeNothing) {
  std::vector<std::unique_ptr<WindData>> sources;
  const Vector3 centre = At(0, 0);
  for (int i = 0; i < WindSystem::kSlotCount; ++i) {
    sources.push_back(std::make_unique<WindData>(1));
    ASSERT_EQ(wind.AddSource(kWindLevelKey, WindKind::kSphere, sources.back()->data, nullptr, nullptr, &centre), i);
  }
  WindData extra(1);
  EXPECT_EQ(wind.AddSource(kWindLevelKey, WindKind::kSphere, extra.data, nullptr, nullptr, &centre), -1);
  EXPECT_EQ(wind.usedSlots, 63);
  // The table is emptied first so that the next refusal can only come from the node count. A
  // refused source must take neither a slot nor some of its nodes.
  wind.Reset();
  WindData twenty(20);
  EXPECT_EQ(wind.AddSource(kWindLevelKey, WindKind::kSphere, twenty.data, nullptr, nullptr, &centre), -1);
  EXPECT_EQ(wind.usedSlots, 0);
  EXPECT_EQ(wind.nodesInUse, 0);
}

// A null data pointer removes whatever is registered under the key. Three nodes of strength 2 add
// up to 6. After removal the mask is the valid bit alone, which means looked up with nothing
// found, unlike 0.
TEST_F(WindSystemTest, RemovalFreesTheNodesAndAlwaysAsksForARecompute) {
  wind.RemoveSources(42, nullptr);
  EXPECT_EQ(wind.recompute, 1) << "even when nothing matched";
  wind.recompute = 0;
  WindData unit(3);
  AddUnitWind(42, unit.data, nullptr, nullptr, 0);
  EXPECT_EQ(wind.nodesInUse, 3);
  EXPECT_NE(wind.FindSources(42, At(1e6f, 0)) & 1u, 0u) << "unit-wide wind has no falloff";
  EXPECT_FLOAT_EQ(wind.SumWind(1, At(0, 0)).x, 6.0f) << "the chain's nodes add up";
  RemoveUnitWind(42);
  EXPECT_EQ(wind.nodesInUse, 0);
  EXPECT_EQ(wind.usedSlots, 0);
  EXPECT_EQ(wind.recompute, 1);
  EXPECT_EQ(wind.FindSources(42, At(0, 0)), WindSystem::kValidBit);
}

// The unit's wind has slot 0 and the volume slot 1, so their bits are 1 and 2. Inside the sphere
// the unit's bit is dropped; at the origin, 50 away from a radius of 10, only the unit's bit is
// left.
TEST_F(WindSystemTest, AVolumeThatOverridesUnitWindHidesItWhereItActs) {
  WindData unit(1);
  WindData volume(1);
  volume.data->overridesUnitWide = 1;
  AddUnitWind(9, unit.data, nullptr, nullptr, 0);
  const Vector3 centre = At(50, 0);
  AddObjectWind(WindKind::kSphere, volume.data, &centre);
  EXPECT_EQ(wind.FindSources(9, At(50, 1)), WindSystem::kValidBit | 2u);
  EXPECT_EQ(wind.FindSources(9, At(0, 0)), WindSystem::kValidBit | 1u);
  EXPECT_EQ(wind.FindSources(0, At(50, 1)), WindSystem::kValidBit) << "a key below 1 finds nothing";
}

// Setting the mask to 0 clears its valid bit, so the first query must search and store its result.
TEST_F(WindSystemTest, AnInstanceWithoutAUnitFeelsOnlyEffectWinds) {
  WindData unit(1);
  AddUnitWind(5, unit.data, nullptr, nullptr, 0);
  Instance instance;
  instance.position = At(0, 0);
  instance.previousPosition = instance.position;
  InstanceWindMask(instance) = 0;
  EXPECT_EQ(GetWindAtInstance(instance, nullptr).x, 0.0f);
  EXPECT_EQ(InstanceWindMask(instance), WindSystem::kValidBit);
  // Equal strengths leave the random draw no room: the gust is 8 x 0.25 = 2. Three of the radius
  // of 10 away leaves 0.7 of it, blowing outwards along -y. The node becomes active although its
  // record says 0, and adding the source must make the instance search again.
  WindData gust(1);
  gust.Node(0).active = 0;
  gust.Node(0).strengthA = 0.25f;  // its gusts blow at 8 x 0.25
  gust.Node(0).strengthB = 0.25f;
  AddEffectWind(gust.data, instance);
  EXPECT_EQ(gust.Node(0).stateActive, 1);
  wind.Update(1);
  const Vector3 beside = At(0, -3);
  EXPECT_FLOAT_EQ(GetWindAtInstance(instance, &beside).y, -2.0f * 0.7f) << "the effect's sphere, found anew";
  wind.RemoveSources(kWindEffectKey, gust.data);
  EXPECT_EQ(GetWindAtInstance(instance, &beside).y, 0.0f);
}

TEST_F(WindSystemTest, ASourceLaidOverItsOwnNodeKeepsTheNodesItWasRegisteredWith) {
  // Loaded data may put the source's words inside its node's state, which registering writes:
  // its count and node pointer then read back as the node's radius and interval.
  constexpr size_t kSourceInNode = 52;
  auto* block = static_cast<uint8_t*>(GameHeap().Alloc(sizeof(WindNodeRecord), kMemMisc));
  std::memset(block, 0, sizeof(WindNodeRecord));
  auto& node = *reinterpret_cast<WindNodeRecord*>(block);
  node.active = 1;
  node.outerRadius = 10.0f;
  node.innerRadius = 3.0f;
  node.intervalB = 7.0f;
  node.strength = 2.0f;
  auto* source = reinterpret_cast<WindSourceData*>(block + kSourceInNode);
  // These words go in after the node's fields because they share its memory. Once registration has
  // changed them, the node pointer and count can only come from the copies kept in the slot.
  source->nodeCount = 1;
  source->nodes = &node;
  const Vector3 centre = At(0.0f, 0.0f);
  const int slot = wind.AddSource(kWindLevelKey, WindKind::kSphere, source, nullptr, nullptr, &centre);
  ASSERT_GE(slot, 0);
  EXPECT_NE(source->nodeCount, 1u) << "the registration overwrote the source's own words";
  EXPECT_EQ(wind.Slot(slot).nodes, &node);
  EXPECT_EQ(wind.Slot(slot).nodeCount, 1u);
  wind.Update(wind.clock + 10);
  EXPECT_EQ(wind.nodesInUse, 1);
  // Removal has to give back the one node counted at registration; the overwritten count in the
  // source would free a wrong number.
  wind.RemoveSources(kWindLevelKey, nullptr);
  EXPECT_EQ(wind.nodesInUse, 0);
  GameHeap().Free(block);
}

}  // namespace
}  // namespace zyn
