// The player's controller definitions as its object source writes them and the load reads
// them back, a record value read where it was packed, the records the load refuses, and the
// run tallies of the state controls.

#include <gtest/gtest.h>

#include <cstddef>

#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/activities/movement/JumpTuning.h"
#include "game/player/statecontrol/PlayerControllerDefinitions.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControlRunCounters.h"
#include "tests/game/player/statecontrol/StateControlRig.h"
#include "tools/packer/objects/ObjectSources.h"

namespace player_controller_definitions_test {

// Two controllers, the second following the first: 3 + 1 states, 2 + 0 transitions.
constexpr const char* kSource = R"(id 12
record player
control definition default=0
control state          # 0
control   entries 3
control   transitions 0
control state parent=0 # 1
control   transitions 1
control state          # 2, reached only as a transition's target
control transition target=1
control   condition entry=3 operand=15
control transition target=2
control definition default=0 leader=0
control state
)";

// Turns source text into the bytes of the record and the list of its pointers, ready to be placed
// in memory. A failed parse is reported with EXPECT, since ASSERT cannot be used in a function
// that returns a value.
packer::ByteLayout RecordOf(const char* source) {
  packer::ObjectContents object;
  std::string error;
  EXPECT_TRUE(packer::ParseObjectSource(source, "player", &object, &error)) << error;
  packer::ByteLayout record;
  record.bytes = object.record;
  record.pointers = object.recordPointers;
  return record;
}

TEST(PlayerControllerDefinitions, TheObjectSourcesRecordReadsBackWithItsCounts) {
  test::StateControlRig rig;
  // The record refers to its definitions through 32-bit pointers, so it has to be placed at an
  // address that fits in 32 bits.
  const test::LowPlacedLayout placed(RecordOf(kSource));
  const auto* record = placed.As<zyn::PlayerObjectRecord>(0);
  EXPECT_EQ(zyn::FamilyOfRecord(record), 130u);

  zyn::PlayerControllerDefinitions defs;
  const char* why = zyn::ReadPlayerControllerDefinitions(record, static_cast<uint32_t>(placed.size()), &defs);
  // Null means success and any other result is the reason for refusal, so the message is only
  // streamed when there is a text to print.
  ASSERT_EQ(why, nullptr) << why;
  EXPECT_EQ(defs.count, 2u);
  EXPECT_EQ(defs.totals.states, 4u);
  EXPECT_EQ(defs.totals.transitions, 2u);
  // The source names the leader by index; after the load it is a pointer to definition 0 itself. A
  // definition without a leader has null.
  EXPECT_EQ(defs.definitions[1].leader.Get(), &defs.definitions[0]);
  EXPECT_EQ(defs.definitions[0].leader.Get(), nullptr);
  const zyn::StateControlData data(&defs.definitions[0], defs.section);
  ASSERT_NE(data.Transition(0), nullptr);
  EXPECT_EQ(data.Transition(0)->target, 1);
  EXPECT_EQ(data.State(1)->parent, 0);
}

TEST(PlayerControllerDefinitions, ABrokenRecordOrDefinitionLeavesThePlayerWithNone) {
  struct Case {
    const char* what;
    // Changes a record that was good until then, so each case has exactly one thing wrong. outside
    // is an address beyond the record's end.
    void (*breakIt)(zyn::PlayerObjectRecord* r, uint32_t outside);  // null: the size is cut
  };
  const Case cases[] = {
      {"no tag", [](auto* r, uint32_t) { r->head.tag = 0; }},
      {"another family", [](auto* r, uint32_t) { r->head.familyId = 131; }},
      {"no definitions", [](auto* r, uint32_t) { r->controllerDefinitions = nullptr; }},
      {"definitions outside",
       [](auto* r, uint32_t outside) { r->controllerDefinitions = zyn::Ptr32<zyn::StateControlDefinition>::FromWord(outside); }},
      {"misaligned definitions",
       [](auto* r, uint32_t) {
         // An address still inside the record but two bytes off, so only the check of alignment
         // can catch it.
         r->controllerDefinitions =
             zyn::Ptr32<zyn::StateControlDefinition>::FromWord(r->controllerDefinitions.Word() + 2);
       }},
      {"a broken definition", [](auto* r, uint32_t) { r->controllerDefinitions.Get()[1].transitionCount = 9000; }},
      {"a record too short", nullptr},
  };
  for (const Case& c : cases) {
    // Placed anew for each case, because breakIt writes into the record and the damage must not
    // reach the next case.
    test::StateControlRig rig;
    const test::LowPlacedLayout placed(RecordOf(kSource));
    auto* record = placed.As<zyn::PlayerObjectRecord>(0);
    auto size = static_cast<uint32_t>(placed.size());
    // The end of the record plus 64 bytes, so the pointer is clearly outside and not merely at the
    // border.
    const auto outside = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record)) + size + 64;
    if (c.breakIt != nullptr) c.breakIt(record, outside);
    else size = sizeof(zyn::PlayerObjectRecord) - 1;
    zyn::PlayerControllerDefinitions defs;
    EXPECT_NE(zyn::ReadPlayerControllerDefinitions(record, size, &defs), nullptr) << c.what;
    // A refusal leaves nothing half read. In the case with 9000 transitions only the second
    // definition is broken, yet the sound first one is not kept either.
    EXPECT_EQ(defs.count, 0u) << c.what;
    EXPECT_EQ(defs.definitions, nullptr) << c.what;
    EXPECT_EQ(defs.totals.states, 0u) << c.what;
  }
  zyn::PlayerControllerDefinitions none;
  EXPECT_NE(zyn::ReadPlayerControllerDefinitions(nullptr, 0, &none), nullptr);
}

TEST(PlayerControllerDefinitions, ARecordWithoutControllersDefinesNone) {
  test::StateControlRig rig;
  const test::LowPlacedLayout placed(RecordOf("id 12\nrecord player\n"));
  zyn::PlayerControllerDefinitions defs;
  // A record without controllers is valid: the result is null, as for success, and only the count
  // is 0. This differs from a refusal, which also leaves 0 but gives a reason.
  EXPECT_EQ(zyn::ReadPlayerControllerDefinitions(placed.As<uint8_t>(0), static_cast<uint32_t>(placed.size()), &defs),
            nullptr);
  EXPECT_EQ(defs.count, 0u);
}

TEST(StateControlRunCounters, CountStartsUpdatesStatesEnteredAndEventsOfLiveControls) {
  test::StateControlRig rig;
  packer::StateControlDefinitionSource d;
  // State 0 reaches the same transition in two ways, by the ordinary search and by event 100. Its
  // scripted condition is false at first, so neither moves the control yet.
  d.states = {packer::StateSource{.transitions = {0}, .eventTransitions = {0}}, packer::StateSource{}};
  d.transitions = {{.target = 1, .conditions = {packer::Condition(test::kScripted, 0)}}};
  d.eventTransitions = {{.key = 100, .candidates = {0}}};
  zyn::StateControl& sc = rig.Make(rig.Load({d}), 0);
  // Held by reference, so every later read shows the tallies as they stand at that moment.
  const zyn::StateControlRunCounters& counters = zyn::GetStateControlRunCounters();
  sc.SendEvent(100);
  sc.Update();
  EXPECT_EQ(counters.eventsOffered + counters.updates, 0u) << "a control not started counts nothing";
  sc.Start();
  sc.Update();
  sc.SendEvent(100);
  EXPECT_EQ(counters.started, 1u);
  EXPECT_EQ(counters.updates, 1u);
  // The event counts as offered although its transition's condition fails.
  EXPECT_EQ(counters.eventsOffered, 1u);
  // The state a control begins in is not counted; only the move to state 1 further down raises
  // this tally.
  EXPECT_EQ(counters.statesEntered, 0u);
  test::ScriptedConditions()[0] = true;
  sc.Update();
  EXPECT_EQ(counters.statesEntered, 1u);
  EXPECT_EQ(counters.updates, 2u);
}

// The start-up gives the player a started state control per definition of her record, the
// follower wired to its leader; her removal stops and frees them (the rig checks that the
// shared template went with the last).
TEST(PlayerControllerDefinitions, TheStartUpBuildsAndStartsTheRecordsControllersAndRemovalFreesThem) {
  test::StateControlRig rig;
  const test::LowPlacedLayout placed(RecordOf(kSource));
  // The instance gets its family record through this object, which only points into the placed
  // memory. Both are declared before her and must last as long as she uses them.
  zyn::ObjectData object;
  object.familyRecord = placed.As<uint8_t>(0);
  object.familyRecordSize = static_cast<uint32_t>(placed.size());
  zyn::Instance& hero = rig.world.Add(77);
  // Must be done before the creation, which reads the record to build the controllers.
  hero.objectData = &object;
  zyn::GetPlayerList().Clear();
  zyn::Player* player = zyn::PlayerCreation(&hero);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->stateControl, nullptr);
  const zyn::PlayerStateControl& owner = *player->stateControl;
  ASSERT_EQ(owner.Count(), 2u);
  EXPECT_TRUE(owner.Controller(0)->IsReady());
  EXPECT_TRUE(owner.Controller(1)->IsReady());
  // The link is checked from both ends: the record only names the leader, and the follower pointer
  // is added when the controls are wired.
  EXPECT_EQ(owner.Controller(1)->leader, owner.Controller(0));
  EXPECT_EQ(owner.Controller(0)->follower, owner.Controller(1));
  // The index one past the last gives null and not a neighbour's memory.
  EXPECT_EQ(owner.Controller(2), nullptr);
  EXPECT_EQ(zyn::GetStateControlRunCounters().started, 2u);
  // Clearing the list removes the player, after which her instance no longer leads to one.
  zyn::GetPlayerList().Clear();
  EXPECT_EQ(zyn::Player::Of(&hero), nullptr);
}

// A record that is not a full player record gives a player without controllers.
TEST(PlayerControllerDefinitions, APlayerWhoseRecordIsRefusedHasNoControllers) {
  test::StateControlRig rig;
  zyn::Instance& hero = rig.world.Add(78);
  zyn::GetPlayerList().Clear();
  // This instance was given no object data, so there is no record to read. The creation must still
  // succeed, with a state control that has activity data but a count of 0.
  zyn::Player* player = zyn::PlayerCreation(&hero);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->stateControl, nullptr);
  EXPECT_EQ(player->stateControl->Count(), 0u);
  EXPECT_EQ(player->stateControl->Controller(0), nullptr);
  EXPECT_NE(player->stateControl->activityData, nullptr);
  zyn::GetPlayerList().Clear();
}

// A jump state's tuning written as a record value lies inside her object section, where the
// jump activities read it.
TEST(PlayerControllerDefinitions, ARecordValueIsReadInsideHerObjectSection) {
  test::StateControlRig rig;
  const test::LowPlacedLayout placed(RecordOf(R"(id 12
record player
control definition default=0
control state
control   value 103 record 6 0.0 4.0 12.0 1 -1.79
)"));
  zyn::ObjectData object;
  object.familyRecord = placed.As<uint8_t>(0);
  object.familyRecordSize = static_cast<uint32_t>(placed.size());
  zyn::Instance& hero = rig.world.Add(79);
  hero.objectData = &object;
  zyn::GetPlayerList().Clear();
  zyn::Player* player = zyn::PlayerCreation(&hero);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->stateControl, nullptr);
  ASSERT_NE(player->stateControl->Controller(0), nullptr);
  // Reads the tuning through the running controller and not through the packed bytes, so it also
  // depends on the value having been applied by the start.
  const zyn::JumpTuning* jump = zyn::JumpTuningOf(player->stateControl->Controller(0));
  ASSERT_NE(jump, nullptr);
  // The numbers follow the order in the source: 6 is the take-off kind, then come 0.0, the launch
  // values 4.0 and 12.0, the heading kind 1 and the gravity -1.79. Kinds are read as integers and
  // the rest as floats, so a shifted field would show.
  EXPECT_EQ(jump->takeOffKind, 6);
  EXPECT_EQ(jump->launchY, 4.0f);
  EXPECT_EQ(jump->launchZ, 12.0f);
  EXPECT_EQ(jump->headingKind, 1);
  EXPECT_EQ(jump->gravity, -1.79f);
  zyn::GetPlayerList().Clear();
}

}  // namespace player_controller_definitions_test
