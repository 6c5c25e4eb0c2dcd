// A family object's animation commands: which entries of its list run by key, now or after
// their delay in the family state's timer table, the command word they run with, the walk's
// stop at the end of the list's bytes, and the family handlers and plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace family_anim_commands_test {

using Log = std::vector<std::string>;
using Entry = ::test::AnimCommandListWriter::Entry;

// Filled by RecordMessage, a plain function pointer with no context argument, so the log has to
// live at namespace scope rather than in the fixture. It outlasts a single test for that reason.
std::vector<uint32_t> g_messages;
void RecordMessage(Instance*, uint32_t id, const void*) { g_messages.push_back(id); }

// The members depend on their order: scene_ must exist before crate_ is added to its world, and
// state_ is read from crate_'s first user-data record, which AddFamilyInstance has just pushed.
class FamilyAnimCommandsTest : public testing::Test {
 protected:
  // Runs after the members are built, so a message sent while crate_ was being added is dropped
  // along with those of an earlier test.
  void SetUp() override { g_messages.clear(); }
  ::test::FamilyScene scene_;
  Instance& crate_ = scene_.AddFamilyInstance(100, &RecordMessage);
  FamilyState& state_ = ::test::FamilyScene::State(crate_);
};

// Each case runs a list of one entry with key 7 and argument 0x1AB, so an empty log means that
// this entry was filtered out.
TEST_F(FamilyAnimCommandsTest, AnEntryRunsByItsKeyAndFiltersWithItsCommandWord) {
  struct Case {
    const char* name;
    Entry entry;
    // The sub-id asked for in the call. An entry with a sub-id of its own needs an equal one, so 5
    // runs for 5 but not for 4, while an entry with sub-id 0 runs even for 9.
    uint32_t subId;
    // A running queue on layer 0 holds the entry back although its key matches.
    bool queueRunning;
    // A negative byte holds back the class 1 entry but not the class 2 entry, which is why the
    // last two cases differ in class alone.
    int8_t requestByte;
    // The decimal words follow from the layout below: 0xAB << 16 is 11206656, class 2 makes it
    // 11206658, and class 3 with sub-id 5 adds 3 + 1280 for 11207939.
    Log expected;
  };
  // Word: class | sub-id << 8 | argument << 16, in 24 bits; argument 0x1AB keeps 0xAB.
  const Case cases[] = {
      {"matching key", {.commandClass = 2, .key = 7}, 0, false, 0, {"class 6 word 11206658"}},
      {"other key", {.commandClass = 2, .key = 8}, 0, false, 0, {}},
      {"disabled", {.commandClass = 2, .disabled = true, .key = 7}, 0, false, 0, {}},
      {"sub-id equal", {.commandClass = 3, .subId = 5, .key = 7}, 5, false, 0, {"class 6 word 11207939"}},
      {"sub-id other", {.commandClass = 3, .subId = 5, .key = 7}, 4, false, 0, {}},
      {"sub-id 0 takes any", {.commandClass = 0, .key = 7}, 9, false, 0, {"class 6 word 11206656"}},
      {"queue running", {.commandClass = 2, .key = 7}, 0, true, 0, {}},
      {"class 1, request byte negative", {.commandClass = 1, .key = 7}, 0, false, -1, {}},
      {"class 2, request byte negative", {.commandClass = 2, .key = 7}, 0, false, -1, {"class 6 word 11206658"}},
  };
  for (const Case& c : cases) {
    ::test::AnimCommandListWriter list;
    list.Add(c.entry);
    // End() returns a view into the writer's own words, not a copy. The writer must outlive the
    // run, and a later Add or End could move the words and leave the view dangling.
    scene_.parts.list = list.End();
    scene_.player.log.clear();
    scene_.player.queueRunning = c.queueRunning;
    scene_.player.requestByte = c.requestByte;
    RunAnimCommandsByKey(crate_, 7, 0x1AB, c.subId);
    EXPECT_EQ(scene_.player.log, c.expected) << c.name;
  }
}

// With argument 1 the words are 1 + 65536 = 65537 for the first entry and 2 + 65536 = 65538 for
// the second, so the log tells which of the two ran.
TEST_F(FamilyAnimCommandsTest, DelaysZeroAndThreeRunInTheCallAndOnTheThirdFrame) {
  ::test::AnimCommandListWriter list;
  list.Add({.commandClass = 1, .key = 7}).Add({.commandClass = 2, .delay = 3, .key = 7});
  scene_.parts.list = list.End();
  RunAnimCommandsByKey(crate_, 7, 1, 0);
  EXPECT_EQ(scene_.player.log, (Log{"class 6 word 65537"})) << "delay 0 runs at once";
  // A timer slot stores the entry's position in the list, here 1 for the second entry, and not a
  // pointer to it. The entry without a delay took no slot.
  EXPECT_EQ(state_.commandTimers[0].index, 1) << "the second entry waits";
  scene_.player.log.clear();
  TickDelayedAnimCommands(crate_, 1.0f);
  TickDelayedAnimCommands(crate_, 1.0f);
  EXPECT_TRUE(scene_.player.log.empty()) << "two frames of three";
  TickDelayedAnimCommands(crate_, 1.0f);
  EXPECT_EQ(scene_.player.log, (Log{"class 6 word 65538"}));
  // The slot is given back once its command has run, which is also what keeps the fourth tick from
  // running it again.
  EXPECT_EQ(state_.commandTimers[0].index, FamilyCommandTimer::kFree);
  TickDelayedAnimCommands(crate_, 1.0f);
  EXPECT_EQ(scene_.player.log.size(), 1u) << "it ran once";
}

TEST_F(FamilyAnimCommandsTest, ANinthDelayedCommandWhileEightWaitIsLost) {
  ::test::AnimCommandListWriter list;
  // One entry more than the table has slots. All share key 7 and a delay of 1, so a single call
  // tries to queue every one of them.
  for (uint32_t i = 0; i < kFamilyCommandTimerCount + 1; ++i) list.Add({.commandClass = 2, .delay = 1, .key = 7});
  scene_.parts.list = list.End();
  RunAnimCommandsByKey(crate_, 7, 0, 0);
  // Slots fill in list order, entry 0 in slot 0 up to entry 7 in slot 7, so it is the last entry
  // that finds no room.
  for (uint32_t i = 0; i < kFamilyCommandTimerCount; ++i) EXPECT_EQ(state_.commandTimers[i].index, int16_t(i));
  // Asks directly for the entry that was dropped, index 8. With the table full the call answers
  // false and overwrites no waiting command, as the count after the tick confirms.
  EXPECT_FALSE(AddDelayedAnimCommand(crate_, 8, 1, 0));
  TickDelayedAnimCommands(crate_, 1.0f);
  EXPECT_EQ(scene_.player.log.size(), kFamilyCommandTimerCount) << "the ninth never runs";
}

// The player goes through three states: absent with no request for one, requested but impossible
// to create, and created on request. The second entry has a delay so that the last state can show
// whether it is queued.
TEST_F(FamilyAnimCommandsTest, WithoutAPlayerNothingRunsUnlessTheObjectMakesOneOnDemandAndKeepsNoDelays) {
  ::test::AnimCommandListWriter list;
  list.Add({.commandClass = 2, .key = 7}).Add({.commandClass = 2, .delay = 2, .key = 7});
  scene_.parts.list = list.End();
  scene_.player.present = false;
  scene_.player.canCreate = false;
  RunAnimCommandsByKey(crate_, 7, 0, 0);
  RunAnimCommand(crate_, 0, 0);
  EXPECT_TRUE(scene_.player.log.empty()) << "no player and none asked for";
  GetObjectComponent(&crate_)->stateFlags |= kObjectPlayerOnDemand;
  RunAnimCommandsByKey(crate_, 7, 0, 0);
  // Two entries match, yet only one creation is tried: after the failure the walk ends instead of
  // trying again for the second entry.
  EXPECT_EQ(scene_.player.log, (Log{"create 1"})) << "one that cannot be made stops the run";
  scene_.player.canCreate = true;
  scene_.player.log.clear();
  RunAnimCommandsByKey(crate_, 7, 0, 0);
  // Creation succeeds once and the player is then present, so there is no second "create 1". The
  // delayed entry neither runs now nor takes a slot.
  EXPECT_EQ(scene_.player.log, (Log{"create 1", "class 6 word 2"}));
  EXPECT_EQ(state_.commandTimers[0].index, FamilyCommandTimer::kFree) << "flag 0x20 keeps no delayed command";
  scene_.player.log.clear();
  // The player made above is still present here, so the empty log comes from the key and not from
  // a missing player.
  RunAnimCommandsByKey(crate_, kNoAnimCommandKey, 0, 0);
  EXPECT_TRUE(scene_.player.log.empty()) << "key 255 runs nothing";
}

TEST_F(FamilyAnimCommandsTest, WalksStopAtTheEndOfTheBytesHoldingAListWithoutItsEndWord) {
  ::test::AnimCommandListWriter list;
  // The first entry takes 8 bytes and the second 8 for its head plus 8 for its body, 24 in all.
  // This test never calls End(), so the words stay in place and the pointers compared below remain
  // valid.
  list.Add({.commandClass = 2, .key = 7}).Add({.commandClass = 3, .key = 7, .body = {1, 2}});
  // No end word, and the last entry cut inside its body: only the first is whole.
  FragmentCommandList cut = list.List();
  // Leaves 20 bytes. The second entry starts at byte 8 and needs to reach byte 24, so its head is
  // readable but its body is not, and the whole entry must be refused.
  cut.size -= 4;
  scene_.parts.list = cut;
  RunAnimCommandsByKey(crate_, 7, 0, 0);
  EXPECT_EQ(scene_.player.log, (Log{"class 6 word 2"}));
  EXPECT_EQ(FindAnimCommand(cut, 0), reinterpret_cast<const FragmentCommandHead*>(cut.bytes));
  EXPECT_EQ(FindAnimCommand(cut, 1), nullptr) << "the cut entry is not there";
  EXPECT_EQ(FindAnimCommand(list.List(), 1), reinterpret_cast<const FragmentCommandHead*>(cut.bytes + 8));
  EXPECT_EQ(FindAnimCommand(list.List(), 2), nullptr) << "the list's bytes end without an end word";
  scene_.player.log.clear();
  RunAnimCommand(crate_, 1, 0);
  // An index far beyond the list, and one that would turn negative if it were narrowed to a signed
  // 16-bit value.
  RunAnimCommand(crate_, 40000, 0);
  EXPECT_TRUE(scene_.player.log.empty());
  // A delayed index past the end of a list that has since changed runs nothing either.
  ASSERT_TRUE(AddDelayedAnimCommand(crate_, 5, 1, 0));
  // Index 5 was accepted when queued although the list has one whole entry, so the bound has to
  // hold here, when the entry is looked up.
  TickDelayedAnimCommands(crate_, 1.0f);
  EXPECT_TRUE(scene_.player.log.empty());
}

// Only the first entry passes both tests: the second has the right key but kind 0x800, the third
// the right kind but key 9. Argument 0x1FF is cut to 0xFF, so the expected word is 16711680 + 2 =
// 16711682.
TEST_F(FamilyAnimCommandsTest, RunByKindSelectsHeaderBitsTenAndElevenAndRunsThroughTheFamilyHandler) {
  ::test::AnimCommandListWriter list;
  list.Add({.commandClass = 2, .kindBits = 0x400, .key = 7})
      .Add({.commandClass = 2, .kindBits = 0x800, .key = 7})
      .Add({.commandClass = 2, .kindBits = 0x400, .key = 9});
  scene_.parts.list = list.End();
  RunAnimCommandsOfKind(crate_, 7, 0x1FF, 0x400);
  // Kind 2 in the word: its bits 8-15 are cleared by the family handler.
  EXPECT_EQ(scene_.player.log, (Log{"class 6 word " + std::to_string((2u | 0xFFu << 16) & ~0xFF00u)}));
}

TEST_F(FamilyAnimCommandsTest, TheReattachInstructionSnapsToTheSameParentAtItsSegmentAndIsDone) {
  HierarchyComponentTable().Construct("HierarchyComponentArray");
  Instance& holder = scene_.world.Add(200);
  HierarchyComponent::Create(holder);
  HierarchyComponent& links = *HierarchyComponent::Create(crate_);
  // Starts at segment 2 with a kind other than kSegmentBone, so the first case shows that both the
  // parent's segment and its kind are rewritten.
  links.AttachTo(&holder, kSegmentModel, 2, kSegmentBone, 1);
  struct Case {
    const char* name;
    std::vector<uint32_t> body;  // the instance action: type | a << 16
    int16_t segment;             // the parent segment afterwards
    Log expected;                // what reaches the player's own handling
  };
  const uint32_t word = 2u | 0x34u << 8 | 0x5u << 16;
  // The cases share one link and depend on their order: the first moves it from 2 to 6, and the
  // other two expect 6 because they must leave it alone. Operand 9 of opcode 110 would show up as
  // segment 9 if it were obeyed.
  const Case cases[] = {
      {"opcode 111 at segment 6", {111u | 6u << 16}, 6, {}},
      {"another opcode", {110u | 9u << 16}, 6, {"class 6 word " + std::to_string(word & ~0xFF00u)}},
      {"no instruction words", {}, 6, {"class 6 word " + std::to_string(word & ~0xFF00u)}},
  };
  for (const Case& c : cases) {
    ::test::AnimCommandListWriter list;
    list.Add({.commandClass = 2, .body = c.body});
    scene_.player.log.clear();
    const FragmentCommandHead* entry = FindAnimCommand(list.End(), 0);
    ASSERT_NE(entry, nullptr);
    FamilyAnimCommandHandler(crate_, kAnimCommandClassInstance, word, entry);
    EXPECT_EQ(scene_.player.log, c.expected) << c.name;
    EXPECT_EQ(links.parent, &holder) << c.name;
    EXPECT_EQ(links.parentSegment, c.segment) << c.name;
    EXPECT_EQ(links.parentSegmentKind, kSegmentBone) << c.name;
    EXPECT_EQ(links.ownSegment, 1) << c.name << ": its own segment stays";
  }
  links.Detach();
  ::test::AnimCommandListWriter list;
  list.Add({.commandClass = 2, .body = {111u | 3u << 16}});
  FamilyAnimCommandHandler(crate_, kAnimCommandClassInstance, word, FindAnimCommand(list.End(), 0));
  EXPECT_EQ(links.parent, nullptr) << "without a parent there is nothing to re-attach to";
  HierarchyComponentTable().Construct("HierarchyComponentArray");
}

// The log is not cleared between the two commands, so the single "class 2 word 5" also proves that
// the finished command was consumed by the handler and never reached the player.
TEST_F(FamilyAnimCommandsTest, TheFamilyHandlersMarkTheEndAndSendTheirMessages) {
  scene_.player.SetCommandHandler(crate_, &FamilyAnimCommandHandler);
  scene_.player.RunLayerCommand(crate_, kAnimCommandClassFinished, 0, nullptr);
  EXPECT_NE(state_.stateFlags & FamilyState::kAnimationFinished, 0u);
  EXPECT_EQ(g_messages, (std::vector<uint32_t>{kEventAnimationDone}));
  scene_.player.RunLayerCommand(crate_, kAnimCommandClassRollOver, 5, nullptr);
  EXPECT_EQ(scene_.player.log, (Log{"class 2 word 5"})) << "the plain handler leaves roll-over to the player";
  g_messages.clear();
  EXPECT_EQ(FamilyAnimCommandHandlerSignal(crate_, kAnimCommandClassRollOver, 5, nullptr), 5u);
  EXPECT_EQ(g_messages, (std::vector<uint32_t>{kEventAnimationRollOver}));
}

TEST_F(FamilyAnimCommandsTest, PlaysOnceAndLoopingAndTheNoAnimationNumber) {
  PlayAnimOnce(crate_, kNoFamilyAnim);
  EXPECT_NE(state_.stateFlags & FamilyState::kAnimationFinished, 0u) << "255 is finished at once";
  EXPECT_TRUE(scene_.player.log.empty());
  PlayAnimLooping(crate_, kNoFamilyAnim);
  EXPECT_NE(state_.stateFlags & FamilyState::kAnimationFinished, 0u) << "looping 255 leaves the flag";
  PlayAnimOnce(crate_, 4);
  EXPECT_EQ(state_.stateFlags & FamilyState::kAnimationFinished, 0u);
  PlayAnimLooping(crate_, 6);
  // The four types give modes 1, 0, 1 and 2 in that order, the last four lines of the log. The
  // plays before them show that the animation is set first and its mode second.
  for (uint32_t type : {1u, 2u, 3u, 9u}) SetAnimModeByType(crate_, type);
  EXPECT_EQ(scene_.player.log, (Log{"play 4 on 0", "mode 1 on 0", "play 6 on 0", "mode 2 on 0", "mode 1 on 0",
                                    "mode 0 on 0", "mode 1 on 0", "mode 2 on 0"}));
}

}  // namespace family_anim_commands_test
}  // namespace zyn
