// The goal-driven AI's script natives: side and approach points, the waypoint set followed,
// the replan threshold, and the behaviour slots with their defaults, their sound refusal of
// an index outside them, and their neutral answers without an AI.
#include "game/shell/scripts/natives/GoapAiNatives.h"
#include "tests/game/shell/scripts/GoapAiNativesFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/script/natives/game/NsGameBase.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "tests/game/shell/scripts/NativeWords.h"

namespace test {
namespace {

// Calls the natives by position on script objects and checks the words they return or what they
// changed in the NPC, its agent or the current action parameters. Arguments are raw 32-bit words:
// a float by its bits, a position or value by its address, a slot by a signed index. The fixture
// puts 0xDEAD in the first result word before each call, so a native that writes nothing can be
// told from one that answers 0. Slot -1 names the fixture's current parameters.
TEST_F(GoapAiNativesTest, TheControllersOwnGameObjectReachesItsNpc) {
  // The controller's script object is a game object bound to no instance: it still names the
  // NPC, and an object of no controller names none.
  auto* own = new zyn::NsGameBase(types->Find(kBoundTypeId));
  held.emplace_back(own);
  EXPECT_EQ(GoapAiNpcOf(own), nullptr);
  ai->scriptObject.Assign(own);
  EXPECT_EQ(GoapAiNpcOf(own), npc);
  EXPECT_EQ(GoapAiNpcOf(bound), npc) << "an object bound to the NPC's instance still does";
  // The controller lets go of the object here, before the fixture releases its references and the
  // types.
  ai->scriptObject.Assign(nullptr);
}

TEST_F(GoapAiNativesTest, TheSidePointStandsBesideTheWayByItsMode) {
  // The NPC is at the origin, so the way to p runs along +y and left is -x. Modes 1 and 2 go half
  // and all of the way and take the height along: mode 1 with side 2 gives (-2, 5, 2). Modes 3 and
  // -3 go 3 units and stay at the NPC's height, z 0. A positive side is to the left, except in
  // mode -3, which mirrors it.
  const uint32_t p = Position(0.0f, 10.0f, 4.0f);
  const struct {
    int32_t mode;
    float side;
    float x, y, z;
    const char* why;
  } cases[] = {
      {0, 5.0f, 0.0f, 0.0f, 0.0f, "mode 0: the NPC itself, whatever the side"},
      {-3, 1.0f, 1.0f, 3.0f, 0.0f, "3 towards p, 1 to the right"},
      {3, 1.0f, -1.0f, 3.0f, 0.0f, "3 towards p, 1 to the left"},
      {1, 2.0f, -2.0f, 5.0f, 2.0f, "half way"},
      {2, -2.0f, 2.0f, 10.0f, 4.0f, "at p, 2 to the right"},
  };
  for (const auto& c : cases) {
    Call(13, {p, FloatWord(c.side), static_cast<uint32_t>(c.mode)});
    EXPECT_FLOAT_EQ(Result(0), c.x) << c.why;
    EXPECT_FLOAT_EQ(Result(1), c.y) << c.why;
    EXPECT_FLOAT_EQ(Result(2), c.z) << c.why;
  }
}

TEST_F(GoapAiNativesTest, TheApproachPointLiesTowardsTheNpcOrAlongItsFacingOnThePoint) {
  Call(28, {Position(30.0f, 40.0f, 0.0f), FloatWord(0.0f)});
  EXPECT_FLOAT_EQ(Result(0), 30.0f) << "d = 0 gives p";
  EXPECT_FLOAT_EQ(Result(1), 40.0f);
  // p is 50 from the NPC, so 10 back towards it leaves 40/50 of p: (24, 32).
  Call(28, {Position(30.0f, 40.0f, 0.0f), FloatWord(10.0f)});
  EXPECT_FLOAT_EQ(Result(0), 24.0f);
  EXPECT_FLOAT_EQ(Result(1), 32.0f);
  // Only height separates the two points, which gives no flat direction to follow, so the NPC's
  // facing, here +y, is used in its place.
  Call(28, {Position(0.0f, 0.0f, 0.01f), FloatWord(10.0f)});
  EXPECT_FLOAT_EQ(Result(0), 0.0f) << "on the point: along the second row of its frame";
  EXPECT_FLOAT_EQ(Result(1), 10.0f);
  EXPECT_EQ(Call(28, {0, FloatWord(10.0f)}), 0xDEADu) << "no position: nothing";
}

TEST_F(GoapAiNativesTest, AnEmptySetValueIsTheSetFollowedWhileTheNpcFollowsNone) {
  EXPECT_EQ(Truth(41, {Value({0, 0})}), 1u);
  // A set value is two words: the address of a block that holds the unit id, then the set's index.
  // A zero address makes the value empty.
  const uint32_t initial = Value({5u});  // unit 5
  EXPECT_EQ(Truth(41, {Value({initial, 2})}), 0u) << "a set it does not follow";
  // The set is written straight into the NPC with no unit 5 loaded, as native 41 only compares the
  // ids.
  npc->markers.waypointSet = {5, 2};
  EXPECT_EQ(Truth(41, {Value({initial, 2})}), 1u);
  EXPECT_EQ(Truth(41, {Value({0, 0})}), 0u);
  EXPECT_EQ(Call(41, {0}), 0xDEADu) << "no value: nothing";
}

TEST_F(GoapAiNativesTest, TheLookTargetSetIsTheOneAnswered) {
  zyn::Instance& other = world.AddInstance(20, {5.0f, 0.0f, 0.0f, 0.0f});
  auto* object = new zyn::NsInstance(types->Find(kBoundTypeId));
  held.emplace_back(object);
  object->BindInstance(&other);
  Call(11, {zyn::Ptr32<zyn::ScriptObject>(object).Word()});
  EXPECT_EQ(npc->lookAtTarget, other.handle);
  EXPECT_EQ(Call(18), 0u) << "an instance without a script component answers no object";
  Call(11, {0});
  EXPECT_EQ(npc->lookAtTarget, (zyn::InstanceHandle{0, 0})) << "null looks at nothing";
  EXPECT_EQ(WordFloat(Call(14, {zyn::Ptr32<zyn::ScriptObject>(object).Word()})), 0.0f) << "no player there";
}

TEST_F(GoapAiNativesTest, AWaypointSetGivenIsFollowedFromItsStart) {
  constexpr int16_t kUnit = 14;
  // The set has three nodes, 0 to 2, so the start index 2 given to native 40 below is its last
  // one.
  AiUnit unit{kUnit, "waypoints 0 0 0 0 500 0 0 1000 0 0\n"};
  unit.Load(5);
  zyn::RegisterUnitAiData({kUnit, &unit.Ai(), &zyn::GetStreamUnits()[5], {}});
  const uint32_t set = Value({Value({static_cast<uint32_t>(kUnit)}), 0});
  EXPECT_EQ(Truth(41, {set}), 0u);
  Call(38, {set});
  EXPECT_EQ(Truth(41, {set}), 1u);
  EXPECT_EQ(npc->markers.waypointIndex, 0);
  Call(40, {set, 1, 2});
  EXPECT_EQ(npc->markers.waypointIndex, 2) << "from the start point given";
  Call(39, {0, 1});
  EXPECT_EQ(npc->markers.waypointIndex, 2) << "no set value: nothing";
  // The registry holds the address of the local unit's data, so it must be emptied before the unit
  // goes out of scope.
  zyn::ClearLoadedAiData();
}

TEST_F(GoapAiNativesTest, TheReplanThresholdOnlyComesDown) {
  ai->Agent()->SetCommitTime(2.0f);
  // The native keeps the smaller time: 3 against 2 leaves 2, then 0.5 against 2 gives 0.5.
  Call(29, {FloatWord(3.0f)});
  EXPECT_FLOAT_EQ(ai->Agent()->CommitTime(), 2.0f);
  Call(29, {FloatWord(0.5f)});
  EXPECT_FLOAT_EQ(ai->Agent()->CommitTime(), 0.5f);
}

TEST_F(GoapAiNativesTest, AResetSlotAnswersItsDefaultsAndEachValueAndFlagIsItsOwn) {
  // The parameters start zeroed, so the nonzero defaults read next can only come from this reset.
  Call(47, {Slot(-1)});
  EXPECT_FLOAT_EQ(WordFloat(Call(56, {Slot(-1)})), -1.0f) << "native 47 then 56";
  EXPECT_FLOAT_EQ(WordFloat(Call(58, {Slot(-1)})), 1.0f);
  EXPECT_FLOAT_EQ(WordFloat(Call(60, {Slot(-1)})), 2.5f);
  const GOAP::MoveRequirement& move = GOAP::MoveRequirementOf(current);
  EXPECT_EQ(move.flags, 3u);
  EXPECT_FLOAT_EQ(move.slowDownOuter, 650.0f);
  EXPECT_EQ(move.markupUnit, -1);
  const struct {
    uint16_t get, set;
  } values[] = {{52, 53}, {54, 55}, {56, 57}, {58, 59}, {60, 61}};
  // All setters run before the first getter, with a different number for each (10 to 14), so two
  // natives that shared a field would give a wrong value.
  for (size_t i = 0; i < std::size(values); ++i)
    Call(values[i].set, {Slot(-1), FloatWord(10.0f + static_cast<float>(i))});
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_FLOAT_EQ(WordFloat(Call(values[i].get, {Slot(-1)})), 10.0f + static_cast<float>(i)) << values[i].get;
  const struct {
    uint16_t get, set;
    // The bit is also checked in the structure itself, since a getter and setter that agreed on a
    // wrong bit would pass on their own.
    const uint8_t GOAP::MoveRequirement::*byte;
    uint8_t bit;
  } flags[] = {{62, 63, &GOAP::MoveRequirement::flags, 1u << 6},  {66, 67, &GOAP::MoveRequirement::flags, 1u << 4},
               {64, 65, &GOAP::MoveRequirement::flags2, 1u << 0}, {68, 69, &GOAP::MoveRequirement::flags2, 1u << 1},
               {70, 71, &GOAP::MoveRequirement::flags2, 1u << 2}};
  for (const auto& f : flags) {
    EXPECT_EQ(Truth(f.get, {Slot(-1)}), 0u) << f.get;
    Call(f.set, {Slot(-1), 1});
    EXPECT_EQ(Truth(f.get, {Slot(-1)}), 1u) << f.get;
    EXPECT_NE(move.*f.byte & f.bit, 0) << f.set;
    Call(f.set, {Slot(-1), 0});
    EXPECT_EQ(move.*f.byte & f.bit, 0) << f.set;
  }
  Call(44, {Slot(-1)});
  EXPECT_FLOAT_EQ(move.giveUpDistance, -1.0f);
  EXPECT_FLOAT_EQ(move.stuckSeconds, 0.0f);
  // A float with all bits set is a NaN and compares unequal even to itself, so the word is
  // compared instead.
  uint32_t speedWord = 0;
  std::memcpy(&speedWord, &move.speedScale, sizeof speedWord);
  EXPECT_EQ(speedWord, 0xFFFFFFFFu);
}

TEST_F(GoapAiNativesTest, TheTargetIsAPositionOrAHandleAndTheSecondTargetAHandle) {
  Call(51, {Slot(-1), Position(1.0f, 2.0f, 3.0f)});
  Call(50, {Slot(-1)});
  EXPECT_FLOAT_EQ(Result(0), 1.0f);
  EXPECT_FLOAT_EQ(Result(2), 3.0f);
  const uint32_t self = zyn::Ptr32<zyn::ScriptObject>(bound).Word();
  Call(49, {Slot(-1), self});
  EXPECT_EQ(GOAP::MoveRequirementOf(current).targetInstance, npc->instance->handle);
  // Native 46 stores a handle over the first bytes of the position, so the test copies those bytes
  // out to read it; native 49 above has a field of its own.
  Call(46, {Slot(-1), self});
  zyn::InstanceHandle inTarget{0, 0};
  std::memcpy(&inTarget, &GOAP::MoveRequirementOf(current).position, sizeof inTarget);
  EXPECT_EQ(inTarget, npc->instance->handle) << "the handle in the target's first two words";
  Call(46, {Slot(-1), 0});
  std::memcpy(&inTarget, &GOAP::MoveRequirementOf(current).position, sizeof inTarget);
  EXPECT_EQ(inTarget, npc->instance->handle) << "a null object changes nothing";
  Call(44, {Slot(-1)});
  std::memcpy(&inTarget, &GOAP::MoveRequirementOf(current).position, sizeof inTarget);
  EXPECT_EQ(inTarget, (zyn::InstanceHandle{0, 0})) << "cleared";
  EXPECT_EQ(Call(45, {Slot(-1)}), 0u);
}

TEST_F(GoapAiNativesTest, ASlotOutsideTheSlotsChangesNothingAndAnswersTheNeutralValue) {
  // The reset gives slot -1 values other than the neutral ones: native 56 would answer -1 there,
  // so an answer of 0 shows that the slot was refused.
  GOAP::MoveRequirementOf(current).Reset();
  const GoapActionParams before = current;
  for (const int32_t index : {-2, 0, 7, 8, 1000}) {
    Call(57, {Slot(index), FloatWord(99.0f)});
    Call(47, {Slot(index)});
    Call(63, {Slot(index), 1});
    EXPECT_EQ(WordFloat(Call(56, {Slot(index)})), 0.0f) << index;
    EXPECT_EQ(Truth(62, {Slot(index)}), 0u) << index;
    EXPECT_EQ(Call(45, {Slot(index)}), 0u) << index;
  }
  // The whole block is compared, so a write through a bad index would show in any field of it.
  EXPECT_EQ(std::memcmp(&before, &current, sizeof current), 0) << "no plan: only -1 names a slot";
  // This object is never bound to an instance, so even the valid slot -1 leads to no AI.
  auto* stray = new zyn::NsInstance(types->Find(kBoundTypeId));
  held.emplace_back(stray);
  EXPECT_EQ(WordFloat(CallOn(stray, 56, {Slot(-1)})), 0.0f) << "an object without an AI";
}

}  // namespace
}  // namespace test
