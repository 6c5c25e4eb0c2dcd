// The readable form of a character's attack table: its lines, its mistakes, and the player
// record that carries the table (the record's address word and count, and a state value that
// names a record of it).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/instance/Instance.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/combat/MeleeAttackWriter.h"
#include "tools/packer/objects/PlayerRecordWriter.h"

namespace melee_attack_source_test {

// The parsers under test read one line at a time, and the list they fill carries over from line to
// line, so a field line belongs to the attack line before it. Parse stops at the first line that
// fails and leaves the parser's message in `problem`. Checking links between records is a separate
// second step, because a line may name a record that comes later. The last attack test and the
// seize table test go further: they pack the sources into bytes and read them back through the
// engine's own record types, following the stored links.
bool Parse(const std::vector<std::string>& lines, std::vector<packer::MeleeAttackSource>& attacks,
           std::string* problem) {
  for (const std::string& line : lines) {
    std::istringstream in(line);
    if (!packer::ParseMeleeLine(in, attacks, problem)) return false;
  }
  return true;
}

TEST(MeleeAttackSource, LinesFillTheTable) {
  std::vector<packer::MeleeAttackSource> attacks;
  std::string problem;
  // Records are numbered by position: the group is 0 and the two attack lines make 1 and 2. The
  // group can name children 1 and 2 although neither exists when its line is read.
  ASSERT_TRUE(Parse({"group in-order rotate 1 2", "attack 10 5 200", "hit-window 5 9", "sweep 5 9",
                     "shape first 0 150 -100 100 -45 45", "shape last 1 2 3 4 5 6", "interpolate 5 8", "move-id 7",
                     "rehit 2 15", "direction 2", "outside-window", "chain 30 3 8", "hit-event evSwing",
                     "push 50 20 270", "reaction 2 15 -10", "attacker-event evSwung", "selection 1 -1 0 3",
                     "selection 0 5 2 1", "attack 15 0 100"},
                    attacks, &problem))
      << problem;
  ASSERT_EQ(attacks.size(), 3u);
  EXPECT_EQ(attacks[0].record.group, 1);
  EXPECT_EQ(attacks[0].record.inOrder, 1);
  EXPECT_EQ(attacks[0].record.rotate, 1);
  // Children stay plain indices in the source form; they become links when the table is packed.
  EXPECT_EQ(attacks[0].children, (std::vector<int32_t>{1, 2}));
  // The lines between the two attack lines all land in record 1. The reference stays valid because
  // nothing is added to the vector after this point.
  const zyn::MeleeAttack& a = attacks[1].record;
  EXPECT_FLOAT_EQ(a.damage, 10.0f);
  EXPECT_FLOAT_EQ(a.minimumReach, 5.0f);
  // No line sets this field by name: the attack line itself turns the record on.
  EXPECT_EQ(a.enabled, 1);
  EXPECT_EQ(a.hitFrame, 5);
  EXPECT_EQ(a.windowEndFrame, 9);
  // The presence of a sweep line raises the flag, and its second number gives the last frame. The
  // interpolate line works the same way, so "interpolate 5 8" yields 1 and 8.
  EXPECT_EQ(a.sweepEnabled, 1);
  EXPECT_EQ(a.lastSweepFrame, 9);
  // Six numbers follow the word first or last and keep their order, so index 1 of the first shape
  // is 150 and index 5 of the last shape is 6.
  EXPECT_FLOAT_EQ(a.firstShape[1], 150.0f);
  EXPECT_FLOAT_EQ(a.lastShape[5], 6.0f);
  EXPECT_EQ(a.interpolateShape, 1);
  EXPECT_EQ(a.lastInterpolationFrame, 8);
  EXPECT_EQ(a.meleeMoveId, 7);
  EXPECT_EQ(a.rehitMode, 2);
  EXPECT_EQ(a.rehitDelay, 15);
  EXPECT_EQ(a.sweepDirectionKind, 2);
  EXPECT_EQ(a.outsideAngleWindow, 1);
  EXPECT_EQ(a.chainAction, 30);
  EXPECT_EQ(a.chainWindowEnd, 8);
  EXPECT_EQ(a.hitEvent, zyn::MakeEventId("evSwing"));
  // One push line fills two places and selects the modifier kind: 50 and 20 go into the turn
  // modifier, while the yaw of 270 is a field of the attack itself.
  EXPECT_EQ(a.hitModifierKind, zyn::MeleeAttack::kTurnHit);
  EXPECT_FLOAT_EQ(a.hitModifier.turn.impulse, 50.0f);
  EXPECT_FLOAT_EQ(a.hitModifier.turn.pitchDegrees, 20.0f);
  EXPECT_FLOAT_EQ(a.pushYaw, 270.0f);
  EXPECT_EQ(a.reactionDirectionKind, 2);
  EXPECT_FLOAT_EQ(a.reactionYaw, 15.0f);
  EXPECT_FLOAT_EQ(a.reactionPitch, -10.0f);
  EXPECT_EQ(a.attackerEvent, zyn::MakeEventId("evSwung"));
  // Its collision selections, in order: the first carried item's primitives of any group, then
  // its own primitives of kind 5, subgroup 2.
  ASSERT_EQ(attacks[1].selections.size(), 2u);
  // The numbers of a selection line are selector, kind or group, subgroup and target, so "1 -1 0
  // 3" ends with target 3.
  EXPECT_EQ(attacks[1].selections[0].selector, 1u);
  EXPECT_EQ(attacks[1].selections[0].kindOrGroup, -1);
  EXPECT_EQ(attacks[1].selections[0].target, 3u);
  EXPECT_EQ(attacks[1].selections[1].selector, 0u);
  EXPECT_EQ(attacks[1].selections[1].kindOrGroup, 5);
  EXPECT_EQ(attacks[1].selections[1].subgroup, 2);
  // A new attack line starts with an empty list; the selections of the attack before it do not
  // carry over.
  EXPECT_TRUE(attacks[2].selections.empty());
  // Null means no mistake was found: children 1 and 2 both lie inside a table of three records.
  EXPECT_EQ(packer::CheckMeleeTable(attacks), nullptr);
}

TEST(MeleeAttackSource, Mistakes) {
  const std::vector<std::vector<std::string>> cases = {
      {"hit-window 5 9"},                          // a field before its attack
      {"attack 10 0"},                             // a missing reach
      {"group sometimes rotate 1"},                // an unknown order
      {"group in-order rotate"},                   // no children
      {"attack 1 0 1", "shape middle 1 2 3 4 5 6"},
      {"attack 1 0 1", "sweep 5"},
      {"attack 1 0 1", "move-id 3 4"},             // a word too many
      {"attack 1 0 1", "parry 3"},
      {"selection 1 -1 0 3"},                      // a selection before its attack
      {"attack 1 0 1", "selection 1 -1 0"},        // a missing target
      {"attack 1 0 1", "selection 1 -1 0 3 4"},
  };
  for (const std::vector<std::string>& lines : cases) {
    std::vector<packer::MeleeAttackSource> attacks;
    std::string problem;
    EXPECT_FALSE(Parse(lines, attacks, &problem)) << lines.back();
    // A refusal has to come with a message, or whoever wrote the table could not tell what to
    // correct.
    EXPECT_FALSE(problem.empty()) << lines.back();
  }
  std::vector<packer::MeleeAttackSource> attacks;
  std::string problem;
  // The line is well formed, so parsing accepts it. The table ends up with one record, and index 3
  // can be judged only once the whole table is known.
  ASSERT_TRUE(Parse({"group random fixed 0 3"}, attacks, &problem)) << problem;
  EXPECT_NE(packer::CheckMeleeTable(attacks), nullptr) << "record 3 lies past the table";
}

TEST(MeleeAttackSource, PlayerRecordCarriesTheTable) {
  packer::PlayerRecordSource player;
  player.attacks = {packer::MeleeGroup({1, 2}, true, true), packer::MeleeLeaf(10, 0, 200), packer::MeleeLeaf(15, 0, 200)};
  // Record 2 alone gets a selection, so the counts read back below (0 for record 1, 1 for record
  // 2) show that lists are kept per record.
  player.attacks[2].selections = {{1, -1, 0, 3}};
  packer::StateControlDefinitionSource controller;
  packer::StateSource state;
  // The source names the attack by index 2; in the packed record the same value holds an address
  // word.
  state.values = {packer::AttackValue(422, 2)};
  controller.states = {state};
  player.controllers = {controller};
  const test::LowPlacedLayout placed(packer::PlayerRecord(player));
  zyn::ObjectData data;
  // The object data points into `placed` and does not own the bytes, so `placed` has to live as
  // long as the instance is used.
  data.familyRecord = placed.As<uint8_t>(0);
  data.familyRecordSize = static_cast<uint32_t>(placed.size());
  zyn::Instance instance;
  instance.objectData = &data;

  uint32_t count = 0;
  const zyn::MeleeAttack* table = zyn::PlayerAttackTable(&instance, &count);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(count, 3u);
  EXPECT_FLOAT_EQ(table[2].damage, 15.0f);
  EXPECT_EQ(table[0].childCount, 2u);
  ASSERT_EQ(table[2].selectionCount, 1u);
  EXPECT_EQ(table[2].selections.Get()[0].target, 3u) << "the record points at its selections";
  EXPECT_EQ(table[1].selectionCount, 0u);

  const auto* head = placed.As<zyn::PlayerObjectRecord>(0);
  // The controller's states are a list of links, not of records, hence the second Get().
  const zyn::StateControlState* s = head->controllerDefinitions.Get()->states.Get()[0].Get();
  ASSERT_EQ(s->valueCount, 1u);
  const zyn::StateControlValue& value = s->values.Get()[0];
  EXPECT_EQ(value.entryId, 422);
  // The payload word must turn back into the address of the third record, and AttackTableIndex
  // then undoes that, giving 2 again.
  EXPECT_EQ(zyn::Ptr32<const zyn::MeleeAttack>::FromWord(value.payload).Get(), &table[2]);
  EXPECT_EQ(zyn::AttackTableIndex(table, count, &table[2]), 2);

  // Object data without a family record has no table. `count` still holds 3 here, so the zero
  // below proves that the call writes it on this path too.
  zyn::ObjectData none;
  instance.objectData = &none;
  EXPECT_EQ(zyn::PlayerAttackTable(&instance, &count), nullptr);
  EXPECT_EQ(count, 0u);
}

// Works as Parse does for attacks: the moves carry over between lines and the first bad line ends
// the run.
bool ParseSeize(const std::vector<std::string>& lines, std::vector<packer::SeizeMoveSource>& moves,
                std::string* problem) {
  for (const std::string& line : lines) {
    std::istringstream in(line);
    if (!packer::ParseSeizeLine(in, moves, problem)) return false;
  }
  return true;
}

TEST(SeizeMoveSource, LinesFillTheSeizeTableAndItsLayout) {
  std::vector<packer::SeizeMoveSource> moves;
  std::string problem;
  // The group is record 0 and the moves are 1 and 2. The follow-up names record 2 before the last
  // line creates it.
  ASSERT_TRUE(ParseSeize({"group random 1", "move 50 100 0.5 1 3", "id 12", "wait", "timeout 3",
                          "tap defender 4 1 -1 0.25 plain", "buttons defender 11 12", "axes defender 21",
                          "flick defender 0.6", "drain attacker down 2 0.1", "follow-up attacker 2",
                          "events defender evWon -", "move 10 20 0 0"},
                         moves, &problem))
      << problem;
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(packer::CheckSeizeTable(moves), nullptr);
  packer::ByteLayout layout;
  // The attack list is empty, so only seize moves are laid out. The returned offsets tell where a
  // record starts in the bytes.
  const packer::MeleeTableOffsets at = packer::AppendMeleeTables(layout, {}, moves);
  test::LowPlacedLayout placed(layout);
  const zyn::SeizeMove& m = *placed.As<zyn::SeizeMove>(at.SeizeMove(1));
  EXPECT_EQ(m.activeId, 12);
  EXPECT_EQ(m.timed, 1);
  EXPECT_EQ(m.wait, 1);
  EXPECT_FLOAT_EQ(m.duration, 3.0f);
  EXPECT_EQ(m.timeOutResult, 3);
  EXPECT_EQ(m.defender.inputKind, zyn::SeizeSide::kTap);
  EXPECT_FLOAT_EQ(m.defender.input.cooldown, 0.25f);
  EXPECT_EQ(m.defender.input.plainSeconds, 1);
  ASSERT_EQ(m.defender.input.buttonCount, 2u);
  EXPECT_EQ(m.defender.input.buttons.Get()[1], 12);
  EXPECT_EQ(m.defender.input.axes.Get()[0], 21);
  // The flick line adds to the defender's input and leaves the kind chosen by the tap line in
  // place.
  EXPECT_EQ(m.defender.input.flick, 1);
  EXPECT_EQ(m.defender.winEvent, zyn::MakeEventId("evWon"));
  // A dash in an events line stands for no event and is stored as id 0.
  EXPECT_EQ(m.defender.loseEvent, 0u);
  EXPECT_EQ(m.attacker.inputKind, zyn::SeizeSide::kDrain);
  EXPECT_EQ(m.attacker.input.Direction(), 0);
  // The index 2 has become a link to the packed record itself; the defender, which has no
  // follow-up line, keeps a null link.
  EXPECT_EQ(m.attacker.followUp.Get(), placed.As<zyn::SeizeMove>(at.SeizeMove(2)));
  EXPECT_EQ(m.attacker.followUpCount, 1u);
  EXPECT_EQ(m.defender.followUp.Get(), nullptr);
  // The second move has neither a fifth number nor a timeout line, so it is not timed.
  EXPECT_EQ(placed.As<zyn::SeizeMove>(at.SeizeMove(2))->timed, 0);
}

TEST(SeizeMoveSource, MistakesAreNamed) {
  for (const std::vector<std::string>& lines :
       std::vector<std::vector<std::string>>{{"id 3"}, {"move 1 2 3"}, {"move 1 2 3 4", "tap nobody 1 0 0 0 plain"},
                                             {"move 1 2 3 4", "drain attacker sideways 1 1"},
                                             {"move 1 2 3 4", "shout attacker"}, {"group sometimes 1"}}) {
    std::vector<packer::SeizeMoveSource> moves;
    std::string problem;
    EXPECT_FALSE(ParseSeize(lines, moves, &problem)) << lines.back();
    EXPECT_FALSE(problem.empty());
  }
  std::vector<packer::SeizeMoveSource> moves;
  std::string problem;
  // Four numbers are enough for a move. Its follow-up 5 parses, and the table check refuses it
  // because record 0 is the only one.
  ASSERT_TRUE(ParseSeize({"move 1 2 3 4", "follow-up defender 5"}, moves, &problem)) << problem;
  EXPECT_NE(packer::CheckSeizeTable(moves), nullptr);
}

}  // namespace melee_attack_source_test
