// Instance component nodes: the capture flag (captures heard, the distance ratio measured
// from a reference the flag no longer holds once the node is gone), and the collision switches
// by id, by primitive kind and of the proxy, each fired input reporting in input order.

#include <gtest/gtest.h>

#include <vector>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/core/events/EventSystem.h"
#include "game/components/flags/FlagComponent.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "tests/engine/collision/components/CollideFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"

namespace nodetest {
namespace component_nodes {

using zyn::AGValue;

// Turns bool values into a list that tests can compare; it reads the low byte of the first word.
// The flag tests place a flag and its home base, capture or measure through the node, and let the
// event system deliver the capture before draining again. The collision tests switch primitives or
// the proxy of one box: primitive switches are queued as rules on the component and are applied by
// the tests before the result is queried. The last test turns a planner obstacle on and off by its
// key.
std::vector<bool> Bools(const std::vector<AGValue>& values) {
  std::vector<bool> bools;
  for (const AGValue& value : values) bools.push_back((value.words[0] & 0xFF) != 0);
  return bools;
}

constexpr uint32_t kFlagId = 50;
constexpr uint32_t kPlayerId = 60;
constexpr uint32_t kHomeBaseId = 70;

class FlagNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  FlagNodeTest() : settings_(Settings()) {
    zyn::InitEventSystem();
    zyn::FlagComponentArray().Construct("FlagComponentArray");
    world.Add(kPlayerId);
    zyn::Instance& base = world.Add(kHomeBaseId);
    // Ten units from the origin, where the flag has its home, which gives the distance ratio an
    // easy scale.
    base.position = {10.0f, 0.0f, 0.0f, 1.0f};
  }
  ~FlagNodeTest() override { zyn::FlagComponentArray().Reset(); }

  static packer::ByteLayout Settings() {
    packer::ByteLayout layout;
    layout.AppendArray(std::vector<zyn::FlagSettings>{{1.0f, 2.0f, 3.0f, 1}});
    return layout;
  }
  /// A flag (not portable) at the origin, its home.
  zyn::FlagComponent& AddFlag() {
    zyn::Instance& instance = world.Add(kFlagId);
    // The component takes its settings as a 32-bit word made from their address, so the settings
    // are a member of the fixture and stay in place for the whole test.
    const uint32_t word = zyn::Ptr32<const zyn::FlagSettings>(settings_.As<const zyn::FlagSettings>(0)).Word();
    zyn::FlagComponent* flag = zyn::CreateFlagComponent(instance.handle.slotIndex, instance.handle.uniqueId, word);
    EXPECT_NE(flag, nullptr);
    return *flag;
  }
  static Record FlagRecord() { return Record().U32(0, kFlagId).U32(4, kPlayerId).U32(8, kHomeBaseId).F32(12, 2.5f); }

  test::InstanceWorld world;

 private:
  test::PlacedLayout settings_;
};

TEST_F(FlagNodeTest, ACaptureByThePlayerIsHeardWithTheFlagsTeamThenTheSignal) {
  zyn::FlagComponent& flag = AddFlag();
  ASSERT_NE(Build(113, FlagRecord(), 7, 3), nullptr);
  Write(2, AGValue::Signal());
  Drain();
  // The first drain performs the capture; this delivers its event to the listening node, and the
  // second drain lets the node send its outputs. Without either step the list below would be
  // empty.
  zyn::UpdateEventSystem(0.0f, 0.0f);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  ASSERT_EQ(On(1).size(), 1u);
  EXPECT_EQ(static_cast<int32_t>(On(1)[0].words[0]), flag.Team());
  EXPECT_EQ(flag.captured, 1u);
}

TEST_F(FlagNodeTest, AFlagBornAfterTheGraphStartedIsStillHeard) {
  ASSERT_NE(Build(113, FlagRecord(), 7, 3), nullptr);
  // The node is already running when the flag appears, so its listening cannot depend on finding
  // the component at the start.
  AddFlag();
  Write(2, AGValue::Signal());
  Drain();
  zyn::UpdateEventSystem(0.0f, 0.0f);
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
}

TEST_F(FlagNodeTest, TheDistanceRatioIsMeasuredFromTheReferenceAndReleasedWithTheNode) {
  zyn::FlagComponent& flag = AddFlag();
  ASSERT_NE(Build(113, FlagRecord(), 7, 3), nullptr);
  // The record already names the home base, yet the ratio is 0: the reference is taken only when
  // an id is written to input 4.
  Write(5, AGValue::Signal());
  Drain();
  EXPECT_EQ(On(2).size(), 1u) << "no reference yet: a ratio of 0 is still sent";
  EXPECT_EQ(On(2)[0].AsFloat(), 0.0f);
  Clear();
  Write(4, AGValue::Unsigned(kHomeBaseId));
  Drain();
  // Moves the flag halfway: 5 of the 10 units between its home and the reference make the expected
  // 0.5.
  flag.owner->position = {5.0f, 0.0f, 0.0f, 1.0f};
  Write(5, AGValue::Signal());
  Write(6, AGValue::Float(7.0f));
  Drain();
  ASSERT_EQ(On(2).size(), 1u);
  EXPECT_FLOAT_EQ(On(2)[0].AsFloat(), 0.5f);
  EXPECT_EQ(flag.graphValue, 7.0f);
  ASSERT_NE(flag.goalPosition, nullptr);
  // Destroys the node that set the reference and starts another on the same flag, which must not
  // leave the flag pointing at the old one.
  Rebuild(113, FlagRecord(), 7, 3);
  EXPECT_EQ(flag.goalPosition, nullptr) << "the destroyed node's reference is no longer the flag's";
}

TEST_F(FlagNodeTest, WithoutAFlagComponentNothingHappens) {
  world.Add(kFlagId);
  ASSERT_NE(Build(113, FlagRecord(), 7, 3), nullptr);
  for (uint32_t input : {1u, 2u, 5u}) Write(input, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
}

// Has to be the id that CollideFixture gives its instance, because the nodes look the box up by
// it.
constexpr uint32_t kBoxId = 100;
constexpr int32_t kGroup = 4;
constexpr int32_t kSubGroup = 6;

class CollisionNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  /// The box: a sphere of group 4 and a capsule of group 4, sub-group 6.
  CollisionNodesTest() {
    zyn::ConstructProxyComponentArray();
    packer::ObjectCollisionSource source;
    packer::PrimFields group;
    group.group = kGroup;
    packer::PrimFields subGroup;
    subGroup.group = kGroup;
    subGroup.subGroup = kSubGroup;
    // Both primitives share group 4, but only the capsule has the sub-group, so a switch by group
    // covers the two and one by kind and sub-group just the capsule.
    source.models.push_back({.segments = {{.prims = {packer::SpherePrim(group), packer::CapsulePrim(1, 4, subGroup)}}}});
    f.SetModels(source);
    collide = f.Create();
  }
  ~CollisionNodesTest() override { zyn::ConstructProxyComponentArray(); }

  void Fire(std::vector<uint32_t> inputs) {
    // Emptied first, so the log holds only what this call caused.
    Clear();
    for (uint32_t input : inputs) Write(input, AGValue::Signal());
    Drain();
  }

  test::CollideFixture f;
  zyn::CollideComponent* collide = nullptr;
};

TEST_F(CollisionNodesTest, SwitchesByIdQueueRulesAndEachFiredInputReports) {
  ASSERT_NE(collide, nullptr);
  ASSERT_NE(Build(101, Record().U32(0, kBoxId).I32(4, kGroup), 8, 3), nullptr);
  Fire({4});
  EXPECT_EQ(Bools(On(0)), (std::vector<bool>{true}));
  Fire({2});
  EXPECT_EQ(Bools(On(0)), (std::vector<bool>{false}));
  ASSERT_EQ(collide->ruleCount, 1u);
  EXPECT_EQ(collide->rules[0].kind, zyn::CollidePrimRule::kGroup);
  EXPECT_EQ(collide->rules[0].value, kGroup);
  // The switch reported false at once but only queued its rule; after the rules are applied the
  // query itself sees the group off.
  collide->ApplyPrimRules();
  Fire({4});
  EXPECT_EQ(Bools(On(0)), (std::vector<bool>{false}));
  // Without a proxy the proxy switches still report, and its query says false.
  const struct {
    uint32_t input;
    bool state;
  } cases[] = {{3, true}, {5, false}, {6, true}, {7, false}};
  for (const auto& c : cases) {
    Fire({c.input});
    EXPECT_EQ(Bools(On(0)), (std::vector<bool>{c.state})) << c.input;
  }
  // All six inputs go into one drain and report on the same output, so one value remains there:
  // the false of input 7, after the true of input 6.
  Fire({2, 3, 4, 5, 6, 7});
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "outputs 1 and 2 never fire";
  EXPECT_EQ(Bools(On(0)), (std::vector<bool>{false})) << "the last fired input (the proxy query) reports last";
}

TEST_F(CollisionNodesTest, IdMinusOneQueriesTheWholeComponent) {
  ASSERT_NE(Build(101, Record().U32(0, kBoxId).I32(4, -1), 8, 3), nullptr);
  // Set directly on the component, so the query with id -1 must read this flag and not the state
  // of a single primitive.
  collide->flags |= zyn::CollideComponent::kCollisionOff;
  Fire({4});
  EXPECT_EQ(Bools(On(0)), (std::vector<bool>{false}));
  collide->flags &= ~zyn::CollideComponent::kCollisionOff;
  Fire({4});
  EXPECT_EQ(Bools(On(0)), (std::vector<bool>{true}));
}

TEST_F(CollisionNodesTest, TheProxyMaskBitIsSwitchedAndQueried) {
  zyn::ProxyComponent* proxy = zyn::CreateProxyComponent(f.instance(), nullptr);
  ASSERT_NE(proxy, nullptr);
  ASSERT_NE(Build(101, Record().U32(0, kBoxId).I32(4, kGroup), 8, 3), nullptr);
  Fire({5});
  EXPECT_EQ(Bools(On(0)), (std::vector<bool>{false}));
  // Switching off sets bit 3, a mask of 8, and switching on clears it again.
  EXPECT_EQ(proxy->mask, 1u << 3);
  Fire({7});
  EXPECT_EQ(Bools(On(0)), (std::vector<bool>{true})) << "a masked proxy";
  Fire({6});
  EXPECT_EQ(proxy->mask, 0u);
  // Locks the proxy by hand after its mask became 0, to show that the query weighs the lock as
  // well as the mask.
  proxy->flags |= zyn::ProxyComponent::kLocked;
  Fire({7});
  EXPECT_EQ(Bools(On(0)), (std::vector<bool>{false})) << "a locked proxy with an empty mask";
  zyn::RemoveProxyComponent(f.instance());
}

TEST_F(CollisionNodesTest, SwitchesByKindAndSubGroup) {
  // On this node input 1 switches off, 2 switches on and 3 queries; the record gives the primitive
  // kind at 4 and the sub-group at 8.
  ASSERT_NE(Build(102, Record().U32(0, kBoxId).I32(4, zyn::kPrimCapsule).I32(8, kSubGroup), 4, 3), nullptr);
  Fire({1});
  ASSERT_EQ(collide->ruleCount, 1u);
  EXPECT_EQ(collide->rules[0].kind, zyn::CollidePrimRule::kKindAndSubGroup);
  collide->ApplyPrimRules();
  Fire({3});
  EXPECT_EQ(Bools(On(0)), (std::vector<bool>{false}));
  Fire({2});
  // Applied again so that the query sees the second rule; until then the capsule would still be
  // off from the first.
  collide->ApplyPrimRules();
  Fire({3});
  EXPECT_EQ(Bools(On(0)), (std::vector<bool>{true}));
}

TEST_F(CollisionNodesTest, AnInstanceWithoutACollideComponentGetsNothing) {
  ASSERT_NE(Build(101, Record().U32(0, kBoxId + 1).I32(4, kGroup), 8, 3), nullptr);
  Fire({2, 3, 4, 5, 6, 7});
  EXPECT_TRUE(sent.empty());
}

TEST(PlannerObstacleNodeTest, SwitchesTheObstacleItsSettingsKeyWithTheId) {
  test::CollideFixture f;
  zyn::CollideComponent* collide = f.Create(f.SetSettings(
      {.flags = zyn::CollideSettings::kObstacleKeyed, .obstacleMode = zyn::CollideSettings::kShapeObstacle, .obstacleKey = 44}));
  // Declared after the collision fixture and so destroyed before it, while the component its node
  // works on still exists.
  NodeHarness h;
  ASSERT_NE(h.Build(151, Record().U32(0, kBoxId).U32(4, 44).U8(8, 1), 4, 2), nullptr);
  // The second pass asks for a state already reached: both outputs fire again, but the planner
  // must still have one registration.
  for (int twice = 0; twice < 2; ++twice) {
    h.Write(0, AGValue::Signal());
    h.Drain();
  }
  EXPECT_NE(collide->obstacle, nullptr);
  EXPECT_EQ(f.planner.registrations.size(), 1u) << "an obstacle already on is not registered again";
  EXPECT_EQ(h.Outputs(), (std::vector<uint32_t>{0, 1, 0, 1}));
  h.Clear();
  // The bool is written before the signal, so the same activation uses it in place of the 1 in the
  // record and takes the obstacle away.
  h.Write(3, AGValue::Bool(false));
  h.Write(0, AGValue::Signal());
  h.Drain();
  EXPECT_EQ(collide->obstacle, nullptr);
  EXPECT_EQ(Bools(h.On(1)), (std::vector<bool>{false}));
  h.Clear();
  // Replaces the record's key 44 with 45, which the settings do not carry, so even the report is
  // left out.
  h.Write(2, AGValue::Unsigned(45));
  h.Write(0, AGValue::Signal());
  h.Drain();
  EXPECT_TRUE(h.sent.empty()) << "no obstacle of that id: nothing fires";
}

}  // namespace component_nodes
}  // namespace nodetest
