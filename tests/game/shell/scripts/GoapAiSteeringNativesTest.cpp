// The goal-driven AI's natives that steer the NPC itself: the times since it was shot at and
// last fired, its first tracked target, its keyed value, its speed factors, weapon and held
// item, its moves and stops, its control event and the next node of its waypoint set.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/shell/scripts/GoapAiNativesFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"

namespace test {
namespace {

// Drives the natives that act on the NPC itself and reads the outcome from its fields, or from a
// recording mover where a move is ordered. The tests set the NPC's state directly, call a native
// by position and check both the change and the cases that must leave things alone. Bool results
// fill one byte of the result word, hence the masks with 0xFF.
class GoapAiSteeringNativesTest : public GoapAiNativesTest {
 protected:
  /// Gives the NPC a recording mover that may run.
  FakeMover& WithMover() {
    auto owned = std::make_unique<FakeMover>();
    // The reference stays good after the move below, because only ownership passes to the NPC and
    // the mover itself stays where it is.
    FakeMover& mover = *owned;
    npc->locomotion.mover = std::move(owned);
    npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
    npc->hasMover = true;
    npc->moveAllowed = true;
    return mover;
  }
  uint32_t Now() const { return world.clock.now; }
};

TEST_F(GoapAiSteeringNativesTest, TheTimeStampsAnswerTheMillisecondsSinceAndZeroForNever) {
  const struct {
    uint16_t position;
    uint32_t NpcComponent::*stamp;
  } cases[] = {{5, &NpcComponent::shotAtTime}, {6, &NpcComponent::shotAtTime}, {7, &NpcComponent::lastShotTime}};
  // Both stamps are cleared for each case, so a time left by the case before cannot answer for
  // this one.
  for (const auto& c : cases) {
    npc->shotAtTime = 0;
    npc->lastShotTime = 0;
    EXPECT_EQ(WordFloat(Call(c.position)), 0.0f) << c.position << ": never";
    // A stamp of 0 means never, so the clock must not stand at exactly 250 here.
    npc->*c.stamp = Now() - 250;
    EXPECT_EQ(WordFloat(Call(c.position)), 250.0f) << c.position;
  }
  npc->shotAtTime = Now() - 100;
  npc->lastShotTime = 0;
  EXPECT_EQ(WordFloat(Call(7)), 0.0f) << "native 7 reads the other stamp";
}

TEST_F(GoapAiSteeringNativesTest, TheFirstTrackedTargetAnswersAnObjectOrNull) {
  EXPECT_EQ(Call(9), 0u) << "an empty list: null";
  npc->targetList[0].handle = npc->instance->handle;
  npc->targetListCount = 1;
  EXPECT_EQ(Call(9), 0u) << "an instance without a script component answers no object";
  // The slot is right but the unique id is one too high, as if the slot had since been given to
  // another instance.
  npc->targetList[0].handle = {npc->instance->handle.slotIndex, npc->instance->handle.uniqueId + 1};
  EXPECT_EQ(Call(9), 0u) << "a stale handle: null";
}

TEST_F(GoapAiSteeringNativesTest, SpeedFactorsAndTheWeaponTestReachTheNpc) {
  Call(32, {FloatWord(0.5f)});
  Call(33, {FloatWord(1.25f)});
  EXPECT_FLOAT_EQ(npc->locomotion.speedFactors[0], 0.5f);
  EXPECT_FLOAT_EQ(npc->locomotion.speedFactors[2], 1.25f);
  EXPECT_FLOAT_EQ(npc->locomotion.speedFactors[1], 1.0f) << "the squad's own factor stays";
  EXPECT_EQ(Call(26) & 0xFFu, 0u) << "no weapon: not a ranged one";
}

TEST_F(GoapAiSteeringNativesTest, TheKeyedValueChangesOnlyAHeldKeyAndNeverToZero) {
  // Native 10 writes key 1 and no other. It is called before the key is defined to show that it
  // does not create it.
  Call(10, {7});
  int32_t value = 0;
  EXPECT_FALSE(npc->keyedValues.Get(1, &value)) << "a key the AI does not hold is not added";
  ASSERT_TRUE(npc->keyedValues.Define(1, 3));
  Call(10, {7});
  ASSERT_TRUE(npc->keyedValues.Get(1, &value));
  EXPECT_EQ(value, 7);
  Call(10, {0});
  npc->keyedValues.Get(1, &value);
  EXPECT_EQ(value, 7) << "0 leaves the value";
}

TEST_F(GoapAiSteeringNativesTest, TheHeldItemTestsReadItsDefinitionsKindAndFlagByte) {
  zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
  EXPECT_EQ(Call(23) & 0xFFu, 0u) << "nothing held";
  EXPECT_EQ(Call(27) & 0xFFu, 0u);
  zyn::ItemDefinition definition{};
  zyn::Instance& item = world.AddInstance(61, {0.0f, 0.0f, 0.0f, 0.0f});
  // The component refers to the local definition, so the loop below can change its kind and flag
  // byte and the natives see that at once.
  ASSERT_NE(zyn::CreateInventoryMemberComponent(item, &definition), nullptr);
  npc->itemHandles[0] = item.handle;
  // Native 23 tests for kind 3 and native 25 for kind 4, while native 27 accepts any nonzero flag
  // byte: 0x80 passes although bit 0 is clear.
  const struct {
    int32_t kind;
    uint8_t flagByte;
    bool kind3, kind4, flagged;
  } cases[] = {{3, 0, true, false, false}, {4, 1, false, true, true}, {-1, 0x80, false, false, true}};
  for (const auto& c : cases) {
    definition.itemKind = c.kind;
    definition.flagByte = c.flagByte;
    EXPECT_EQ((Call(23) & 0xFFu) != 0, c.kind3) << c.kind;
    EXPECT_EQ((Call(25) & 0xFFu) != 0, c.kind4) << c.kind;
    EXPECT_EQ((Call(27) & 0xFFu) != 0, c.flagged) << c.kind;
  }
  npc->itemHandles[0] = {item.handle.slotIndex, item.handle.uniqueId + 1};
  EXPECT_EQ(Call(25) & 0xFFu, 0u) << "a stale held handle: false";
  // Drops the component before the local definition it refers to goes out of scope.
  zyn::InventoryMemberComponentArray().Reset();
}

TEST_F(GoapAiSteeringNativesTest, AMoveIsOrderedOnceAndAStopStopsIt) {
  FakeMover& mover = WithMover();
  // WithMover leaves the mover switched off, so this one call must both start it and send the
  // order.
  Call(30, {Position(300.0f, 0.0f, 0.0f)});
  ASSERT_EQ(mover.gotos.size(), 1u);
  EXPECT_FLOAT_EQ(mover.gotos[0].goal.x, 300.0f);
  EXPECT_TRUE(npc->moverRunning) << "the move switched the mover on";
  Call(30, {Position(300.0f, 0.0f, 0.0f)});
  EXPECT_EQ(mover.gotos.size(), 1u) << "the same order again: nothing new";
  Call(30, {0});
  EXPECT_EQ(mover.gotos.size(), 1u) << "no position: nothing";
  Call(31);
  EXPECT_EQ(npc->locomotion.state, NpcLocomotion::kStopped);
}

TEST_F(GoapAiSteeringNativesTest, TheControlEventIsPostedOnceAndANodeOfTheSetBecomesItsNext) {
  constexpr int16_t kUnit = 14;
  AiUnit unit{kUnit, "waypoints 0 0 0 0 500 0 0 1000 0 0\n"};
  unit.Load(5);
  zyn::RegisterUnitAiData({kUnit, &unit.Ai(), &zyn::GetStreamUnits()[5], {}});
  // Native 43 accepts only nodes of the set being followed, so the NPC must be on set 0 of unit 14
  // first.
  npc->SetWaypointSet({kUnit, 0}, 1.0f, 0, false, true);
  const int32_t before = npc->markers.pendingWaypointIndex;
  // Each row breaks one condition: the set has nodes 0 to 2, so index 3 is the first one past its
  // end. A refusal must also leave the control event unposted.
  const struct {
    int32_t unit, index;
    const char* why;
  } refused[] = {{-1, 1, "a negative unit"}, {kUnit + 1, 1, "another unit"}, {kUnit, 3, "beyond the set"}};
  for (const auto& c : refused) {
    // A node value holds the unit id itself in its first word, unlike a set value, where that word
    // is an address.
    Call(43, {Value({static_cast<uint32_t>(c.unit), static_cast<uint32_t>(c.index)})});
    EXPECT_EQ(npc->markers.pendingWaypointIndex, before) << c.why;
    EXPECT_FALSE(npc->raised) << c.why;
  }
  Call(43, {Value({static_cast<uint32_t>(kUnit), 2})});
  EXPECT_EQ(npc->markers.pendingWaypointIndex, 2);
  EXPECT_TRUE(npc->raised) << "the control event went with it";
  // The flag is lowered so that the next check sees only what native 42 raises.
  npc->raised = false;
  Call(42);
  EXPECT_TRUE(npc->raised);
  zyn::ClearLoadedAiData();
}

TEST_F(GoapAiSteeringNativesTest, WithoutAnAiTheNativesDoNothing) {
  auto* stray = new zyn::NsInstance(types->Find(kBoundTypeId));
  held.emplace_back(stray);
  // The marker 0xDEAD survives, so these natives write no result at all without an AI, where the
  // behaviour slot getters write a neutral value.
  for (const uint16_t position : {5, 7, 9, 26}) EXPECT_EQ(CallOn(stray, position, {}), 0xDEADu) << position;
  CallOn(stray, 32, {FloatWord(0.5f)});
  CallOn(stray, 42, {});
  EXPECT_FLOAT_EQ(npc->locomotion.speedFactors[0], 1.0f);
  EXPECT_FALSE(npc->raised);
}

}  // namespace
}  // namespace test
