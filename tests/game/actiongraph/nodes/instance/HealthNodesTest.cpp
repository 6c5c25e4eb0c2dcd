// Health nodes: the reads and changes of every health mode against one component, the kill
// and the damage record (also without a health component), the life test of a missing
// instance, the health states with their injured switch, and the last-damage filter.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/CollideComponent.h"
#include "tests/engine/collision/components/CollideFixture.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/engine/instance/components/RecordingHealthHost.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace nodetest {
namespace health_nodes {

using zyn::AGValue;

// Drives one node type, whose first word picks a mode, through its reads, changes, kill and
// damage, and two further types for health states and the last damage. Most tests create a crate
// with known health, build the node on its id, fire input 0 and check both the outputs and the
// component itself. A second fixture aims the damage at single collision primitives of a door. The
// component array and the random generator are global, so the fixtures empty the first and the
// main one restores the second.
constexpr uint32_t kCrateId = 40;
constexpr uint32_t kShooterId = 41;
constexpr uint32_t kBareId = 42;
constexpr uint32_t kMissingId = 99;

class HealthNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // Copies the global generator before any test code can draw from it; the destructor writes the
  // copy back, so other tests see the same sequence whether or not these ran.
  HealthNodesTest() : savedRandom_(zyn::GlobalRandom()) {
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    world.Add(kShooterId);
    world.Add(kBareId);
  }
  ~HealthNodesTest() override {
    zyn::HealthComponentArray().RemoveAll();
    zyn::GlobalRandom() = savedRandom_;
  }
  /// A crate of maximum 100 at `current`, with states at 50% and 0% (and the same injured).
  zyn::HealthComponent& Crate(int32_t current, uint32_t id = kCrateId) {
    packer::HealthDataContents contents;
    contents.states = {packer::HealthStateAt(0.5f), packer::HealthStateAt(0.0f)};
    contents.alternateStates = contents.states;
    packer::ByteLayout layout;
    packer::AppendHealthData(layout, contents);
    // Held by pointer, so a growing vector moves only the pointers and the data that earlier
    // components were created from stay at their address.
    data_.push_back(std::make_unique<test::PlacedLayout>(layout));
    zyn::HealthComponent* health = zyn::CreateHealthComponent(world.Add(id), data_.back()->As<zyn::HealthData>(0));
    // An EXPECT, because the fatal ASSERT macros return without a value and cannot be used in a
    // function that returns a reference.
    EXPECT_NE(health, nullptr);
    health->currentHealth = current;
    // The health was written directly, so the current state has to be brought in line with it: 80
    // gives state 0, from 50 to 100, and 30 would give state 1.
    health->UpdateStateFromHealth();
    return *health;
  }
  static Record Mode(uint32_t mode, uint32_t target = kCrateId) { return Record().U32(0, mode).U32(4, target).Size(52); }
  void Act() {
    Write(0, AGValue::Signal());
    Drain();
  }
  std::vector<int32_t> Ints(uint32_t output) const {
    std::vector<int32_t> ints;
    // The word is unsigned in the value; the cast brings negative numbers back.
    for (const AGValue& value : On(output)) ints.push_back(static_cast<int32_t>(value.words[0]));
    return ints;
  }

  test::FakeDamageServices game;
  test::InstanceWorld world;
  test::RecordingHealthHost host;

 private:
  zyn::Random savedRandom_;
  std::vector<std::unique_ptr<test::PlacedLayout>> data_;
};

TEST_F(HealthNodesTest, ReadingModesSendTheirValueThenDone) {
  zyn::HealthComponent& health = Crate(80);
  struct Case {
    uint32_t mode;
    int32_t value;
  };
  // 80 of 100 lies in state 0 (50..100): 30 / 50 of the band.
  for (const Case& c : {Case{0, 80}, Case{1, 80}, Case{2, 100}, Case{10, 60}, Case{13, 0}, Case{14, 2}}) {
    SCOPED_TRACE(c.mode);
    Rebuild(90, Mode(c.mode), 2, 2);
    Act();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(Ints(1), std::vector<int32_t>{c.value});
  }
  EXPECT_EQ(health.currentHealth, 80);
}

TEST_F(HealthNodesTest, ChangingModesApplyTheirDeltaAndClearTheLastDamage) {
  struct Case {
    uint32_t mode;
    int32_t input;
    int32_t after;
  };
  // Mode 4 with 50 at 80 of 100 applies -30; mode 6 adds 10% of the maximum.
  for (const Case& c : {Case{3, 35, 35}, Case{4, 50, 50}, Case{5, -15, 65}, Case{6, 10, 90}, Case{11, 50, 75}}) {
    SCOPED_TRACE(c.mode);
    // A separate id for each mode, from 143 to 151, gives each case a fresh crate at 80 in the
    // same world.
    const uint32_t id = kCrateId + 100 + c.mode;
    zyn::HealthComponent& health = Crate(80, id);
    // A leftover amount, so that the zero expected below proves the change cleared it.
    health.lastDamage.amount = 7;
    Rebuild(90, Mode(c.mode, id).I32(8, c.input), 4, 1);
    Act();
    EXPECT_EQ(health.currentHealth, c.after);
    EXPECT_EQ(health.lastDamage.amount, 0);
    EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  }
}

TEST_F(HealthNodesTest, TheLifeTestAnswersForTheLivingTheDeadAndTheMissing) {
  zyn::HealthComponent& health = Crate(1);
  Rebuild(90, Mode(15), 2, 4);
  Act();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2, 1, 0}));
  // Only the number is changed, without updating the state, so the life test must go by the
  // current health.
  health.currentHealth = 0;
  Clear();
  Act();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 1, 0}));
  EXPECT_EQ(On(1)[0].words[0] & 0xFF, 0u);
  // No instance has this id, so neither output 2 nor 3 may fire, and the done signal on output 0
  // is missing as well.
  Rebuild(90, Mode(15, kMissingId), 2, 4);
  Act();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{1}) << "false, and neither alive nor dead";
  // Other modes on a missing instance or one without health stay silent.
  Rebuild(90, Mode(0, kBareId), 2, 2);
  Act();
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(HealthNodesTest, TheKillTakesTheMaximumAndNamesTheKillerOnlyForANamedTarget) {
  zyn::HealthComponent& health = Crate(60);
  Rebuild(90, Mode(7).U32(8, kShooterId), 3, 1);
  Act();
  // A bound instead of an equality, since taking the maximum of 100 from 60 may end at or below
  // zero.
  EXPECT_LT(health.currentHealth, 1);
  EXPECT_EQ(health.lastDamage.damageType, 21);
  EXPECT_EQ(zyn::GetInstance(health.lastDamage.source), zyn::FindInstanceByIntroID(kShooterId));
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
}

TEST_F(HealthNodesTest, DamageBuildsItsRecordAndReachesAnInstanceWithoutHealth) {
  zyn::HealthComponent& health = Crate(90);
  // The fields are the amount at 8, the damage type at 12, the source at 16, the direction's x at
  // 28 and the collision id at 40, where -1 names no primitive.
  Record damage = Mode(8).I32(8, 25).I32(12, 3).U32(16, kShooterId).F32(28, 1.0f).I32(40, -1);
  Rebuild(90, damage, 9, 1);
  Act();
  EXPECT_EQ(health.currentHealth, 65);
  EXPECT_EQ(health.lastDamage.damageType, 3);
  EXPECT_FLOAT_EQ(health.lastDamage.direction.x, 1.0f);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  Rebuild(90, Mode(8, kBareId).I32(8, 25).U32(16, kShooterId), 9, 1);
  Act();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0}) << "the hit notice goes out without health too";
}

TEST_F(HealthNodesTest, RegenerationPauseAndTimerModesChangeTheComponent) {
  zyn::HealthComponent& health = Crate(80);
  Rebuild(90, Mode(12).U8(8, 1), 3, 1);
  Act();
  EXPECT_NE(health.flagWord & zyn::HealthComponent::kRegenerationPaused, 0u);
  // Left waiting until Act writes input 0, so both arrive in one activation and the input's false
  // overrides the 1 in the record.
  Write(2, AGValue::Bool(false));
  Act();
  EXPECT_EQ(health.flagWord & zyn::HealthComponent::kRegenerationPaused, 0u);
  Rebuild(90, Mode(16).F32(8, 2.0f), 3, 1);
  Act();
  EXPECT_TRUE(health.TimerRunning());
}

TEST_F(HealthNodesTest, HealthStatesAreSetThroughTheInjuredListAndTested) {
  zyn::HealthComponent& health = Crate(80);
  // Word 0 at 0 sets a state, the byte at 12 turns the injured list on and the word at 16 is the
  // state wanted. State 1 is expected although a health of 80 belongs to state 0.
  Rebuild(134, Record().U32(0, 0).U32(4, kCrateId).U32(8, 0).U8(12, 1).I32(16, 1).Size(24), 2, 1);
  Act();
  EXPECT_NE(health.flagWord & zyn::HealthComponent::kInjured, 0u);
  EXPECT_EQ(health.currentState, 1u);
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  struct Case {
    int32_t state;
    std::vector<uint32_t> outputs;
  };
  // Relies on state 1 from above: asking for 1 matches on output 1, asking for 0 fails on output
  // 2. The crate has two states, so 2 and -1 are out of range and send nothing.
  for (const Case& c : {Case{1, {0, 1}}, Case{0, {0, 2}}, Case{2, {}}, Case{-1, {}}}) {
    SCOPED_TRACE(c.state);
    Rebuild(134, Record().U32(0, 1).U32(4, kCrateId).I32(16, c.state).Size(24), 2, 3);
    Act();
    EXPECT_EQ(Outputs(), c.outputs);
  }
}

TEST_F(HealthNodesTest, TheLastDamageIsReportedWithItsFilter) {
  zyn::HealthComponent& health = Crate(80);
  health.lastDamage.amount = 12;
  health.lastDamage.damageType = 4;
  health.lastDamage.SetSourceInstance(zyn::FindInstanceByIntroID(kShooterId));
  struct Case {
    Record record;
    bool matches;
  };
  // The base record filters nothing: all ones at 4 and 8 and -1 at 16 accept anything, and the
  // unset word at 12 asks for no least amount. Against the amount of 12, a least amount of 13
  // fails.
  const Record base = Record().U32(0, kCrateId).U32(4, 0xFFFFFFFF).U32(8, 0xFFFFFFFF).I32(16, -1).Size(29);
  const std::vector<Case> cases = {
      {base, true},
      {Record(base).I32(12, 13), false},
      {Record(base).I32(16, 4), true},
      {Record(base).I32(16, 5), false},
      {Record(base).U32(4, kShooterId), true},
      {Record(base).U32(4, kBareId), false},
      {Record(base).U32(4, kMissingId), true},  // a source that no longer lives matches
      {Record(base).U8(28, 1), true},           // the fourth word 0 forced to match 0
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    Rebuild(105, cases[i].record, 5, 12);
    Act();
    // Apart from the choice between 1 and 2, the same outputs are sent whether or not the filter
    // matches; output 4 stays silent in all cases.
    const std::vector<uint32_t> expected = {0, cases[i].matches ? 1u : 2u, 3, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(Outputs(), expected);
    EXPECT_EQ(On(3)[0].words[0], kShooterId);
  }
}

constexpr int32_t kHingeId = 5;
constexpr int32_t kHingeSubGroup = 6;

// The damage of mode 8 on a door whose current model has a sphere of collision id 4 and a
// capsule of id 5, sub group 6.
class DamageOnPrimitivesTest : public ::testing::Test, public NodeHarness {
 protected:
  DamageOnPrimitivesTest() {
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::ObjectCollisionSource source;
    packer::PrimFields panel;
    panel.group = 4;
    packer::PrimFields hinge;
    hinge.group = kHingeId;
    hinge.subGroup = kHingeSubGroup;
    source.models.push_back({.segments = {{.prims = {packer::SpherePrim(panel), packer::CapsulePrim(1, 4, hinge)}}}});
    f.SetModels(source);
    collide = f.Create();
    // Created without data, so the test itself sets the maximum and current health.
    health = zyn::CreateHealthComponent(f.instance(), nullptr);
  }
  // Empties the global array while the fixture's instance, which owns the component, still exists;
  // the members are destroyed after this body.
  ~DamageOnPrimitivesTest() override { zyn::HealthComponentArray().RemoveAll(); }

  test::FakeDamageServices game;
  test::RecordingHealthHost host;
  test::CollideFixture f;
  zyn::CollideComponent* collide = nullptr;
  zyn::HealthComponent* health = nullptr;
};

TEST_F(DamageOnPrimitivesTest, TheHitPrimitiveIsFoundByItsIdWithKindAndSubGroupOrTheIdStandsAlone) {
  ASSERT_NE(collide, nullptr);
  ASSERT_NE(health, nullptr);
  const zyn::CollisionSet& set = *collide->GetCollisionSet(0);
  const zyn::CollisionPrimRef* capsule = nullptr;
  for (uint32_t i = 0; i < set.count; ++i) {
    // Keeps the address of the set's own entry, because the damage record is later compared by
    // pointer and a copy would not match.
    if (set.entries[i].Kind() == zyn::kPrimCapsule) capsule = &set.entries[i];
  }
  ASSERT_NE(capsule, nullptr);
  struct Case {
    int32_t id;
    const void* primitive;
    int32_t kind, subGroup;
  };
  const std::vector<Case> cases = {
      {kHingeId, capsule, zyn::kPrimCapsule, kHingeSubGroup},
      {7, nullptr, -1, -1},   // no primitive carries it
      {-1, nullptr, -1, -1},  // none named
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The component is shared by the cases, so it is refilled each time and 10 points of damage
    // lead to 90 again.
    health->maximumHealth = 100;
    health->currentHealth = 100;
    Rebuild(90, Record().U32(0, 8).U32(4, f.instance().uniqueId).I32(8, 10).I32(40, c.id).Size(52), 9, 1);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(health->currentHealth, 90);
    EXPECT_EQ(health->lastDamage.primitive, c.primitive);
    EXPECT_EQ(health->lastDamage.partIndices[0], c.kind);
    EXPECT_EQ(health->lastDamage.partIndices[1], c.subGroup);
    // The id is recorded as given even if no primitive carries it: 7 leaves the primitive null and
    // both part indices at -1, but is still kept here.
    EXPECT_EQ(health->lastDamage.collisionGroup, c.id);
  }
}

}  // namespace health_nodes
}  // namespace nodetest
