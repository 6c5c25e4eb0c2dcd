// The use-interaction statements of object sources: a use place and a turret written into the
// interact block and read back as NPCs read their use entries in place, with their lists
// inside the section; an interaction's character types and start state; the statements'
// refusals of malformed lines.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/variables/VariableRecords.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractUseEntry.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tools/packer/objects/items/InteractBlockWriter.h"

namespace packer {
namespace use_interaction_sources_test {

using UseRecord = zyn::InteractUseEntry;

// Statements apply to the interaction most recently opened, so their order matters: everything up
// to "interaction-start disabled" belongs to the first use-interaction, and the turret lines after
// the second one must leave the first untouched.
constexpr const char* kBenchAndTurret =
    "id 94\n"
    "use-interaction 20 0 80 30\n"
    "use-manner 0x14 0x8 1 3\n"
    "use-limits 2 1 4 6 300 7\n"
    "use-point 3\n"
    "use-point 5\n"
    "use-animations enter 701\n"
    "use-animations use 702 703\n"
    "use-animations use 704\n"
    "use-animations exit 705\n"
    "use-condition >= npc_rested 2 int 1\n"
    "use-assign first npc_seated 2 bool 1\n"
    "use-assign last npc_rested 2 int 2\n"
    "interaction-character-types 3 -2\n"
    "interaction-start disabled\n"
    "use-interaction 2 50 150 180\n"
    "use-turret 200 2400 0.5 3 1 10 90 45\n"
    "use-animations reload 801\n"
    "use-animations secondary 802\n";

/// The interact block of the source, laid out and placed as the section loader leaves it.
struct PlacedBlock {
  // The initialisers look independent but are not: appending the block fills layout and yields at,
  // and placed is then built from the filled layout.
  explicit PlacedBlock(const InteractBlockContents& contents)
      : at(AppendInteractBlock(layout, contents)), placed(layout) {}
  const zyn::InteractBlock& Block() const { return *placed.As<const zyn::InteractBlock>(at); }
  // The index is not checked against interactionCount, so callers assert the count first.
  const zyn::InteractionRecord& Record(uint32_t i) const { return Block().interactions.Get()[i]; }

  // Members are initialised in the order they are declared here, whatever the constructor's list
  // says. Moving placed above layout or at would place a layout that has not been filled yet.
  ByteLayout layout;
  uint32_t at;
  test::PlacedLayout placed;
};

TEST(UseInteractionSources, AUsePlaceAndATurretAreWrittenAsTheNpcsReadTheirUseEntries) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource(kBenchAndTurret, "bench", &object, &error)) << error;
  ASSERT_TRUE(object.interact.has_value()) << "the use statements make the interact block";
  const PlacedBlock placed(*object.interact);
  ASSERT_EQ(placed.Block().interactionCount, 2u);
  // Null means no fault. The placed bytes and their size are passed along so that the check can
  // tell whether the entry's lists lie inside the section, before the code below follows them.
  for (uint32_t i = 0; i < 2; ++i)
    EXPECT_EQ(zyn::UseEntryFault(placed.Record(i), placed.placed.data(), placed.placed.size()), nullptr) << i;

  const zyn::InteractionRecord& benchRecord = placed.Record(0);
  // The start state goes into the record's flags, which a use place and a turret share with other
  // kinds of interaction.
  EXPECT_EQ(benchRecord.flags, zyn::InteractionRecord::kStartsDisabled);
  ASSERT_EQ(benchRecord.characterTypeCount, 2u);
  EXPECT_EQ(benchRecord.characterTypes.Get()[1], -2);
  const UseRecord* bench = zyn::UseEntryOf(&benchRecord);
  ASSERT_NE(bench, nullptr);
  EXPECT_EQ(bench->kind, UseRecord::kUsePlace);
  EXPECT_FLOAT_EQ(bench->bandMinimum, 0.0f);
  EXPECT_FLOAT_EQ(bench->useRadius, 80.0f);
  EXPECT_FLOAT_EQ(bench->facingDegrees, 30.0f);
  // The first number of use-manner, 0x14, combines two flag bits, 0x10 and 0x4. The other three
  // numbers fill the place flags, the approach type and the attach mode in that order.
  EXPECT_EQ(bench->useFlags, UseRecord::kRandomUse | UseRecord::kUseFollowsPoint);
  EXPECT_EQ(bench->placeFlags, UseRecord::kLeaveOnHighAlert);
  EXPECT_EQ(bench->approachType, UseRecord::kNoFacingApproach);
  EXPECT_EQ(bench->attachMode, UseRecord::kMoveToObject);
  // The six numbers of "use-limits 2 1 4 6 300 7" are checked from here to usabilityClass, in the
  // order they are written. Distinct values are used so that swapped fields would show.
  EXPECT_EQ(bench->usesBeforeLeaving, 2);
  EXPECT_EQ(bench->usersNeeded, 1);
  EXPECT_FLOAT_EQ(bench->longestWaitSeconds, 4.0f);
  EXPECT_FLOAT_EQ(bench->cooldownSeconds, 6.0f);
  EXPECT_FLOAT_EQ(bench->threatRadius, 300.0f);
  EXPECT_EQ(bench->usabilityClass, 7);
  ASSERT_EQ(bench->pointCount, 2u);
  // Points keep the order of their statements, so the second use-point line gives index 1.
  EXPECT_EQ(bench->points.Get()[1].bone, 5);
  EXPECT_EQ(bench->enterAnimations.At(0), 701);
  // The lines "use 702 703" and "use 704" join into one list, with 704 last.
  ASSERT_EQ(bench->useAnimations.count, 3u) << "a second statement of a list adds to it";
  EXPECT_EQ(bench->useAnimations.At(2), 704);
  EXPECT_EQ(bench->exitAnimations.At(0), 705);
  EXPECT_EQ(bench->waitAnimations.count, 0u);
  EXPECT_EQ(bench->waitAnimations.ids.Get(), nullptr) << "an empty list points nowhere";
  ASSERT_EQ(bench->conditionCount, 1u);
  const zyn::StoredUseCondition& rested = bench->conditions.Get()[0];
  EXPECT_STREQ(rested.name.Get(), "npc_rested");
  EXPECT_EQ(rested.scope, 2);
  EXPECT_EQ(rested.kind, zyn::VariableCondition::kInt);
  // The comparison is written before the variable's name in the source but stored as an operator
  // code in the condition.
  EXPECT_EQ(rested.op, zyn::VariableCondition::kGreaterOrEqual);
  EXPECT_EQ(rested.value.integer, 1);
  ASSERT_EQ(bench->firstUseCount, 1u);
  EXPECT_STREQ(bench->firstUse.Get()[0].name.Get(), "npc_seated");
  // A bool is read from the byte member of the value and an int from the integer member, so the
  // stored kind decides which one is meaningful.
  EXPECT_EQ(bench->firstUse.Get()[0].value.byte, 1);
  ASSERT_EQ(bench->lastUseCount, 1u);
  // The last-use assignment has its own list: 2 is written to npc_rested there, apart from the
  // first-use write to npc_seated.
  EXPECT_EQ(bench->lastUse.Get()[0].value.integer, 2);

  const zyn::InteractionRecord& turretRecord = placed.Record(1);
  // The disabled statement came before this interaction was opened, so it must not carry over.
  EXPECT_EQ(turretRecord.flags, 0) << "an interaction starts enabled unless its source says otherwise";
  EXPECT_EQ(turretRecord.characterTypeCount, 0u) << "no types named: offered to every type";
  const UseRecord* turret = zyn::UseEntryOf(&turretRecord);
  ASSERT_NE(turret, nullptr);
  // The turret has no use-limits line, so this and the next check see the defaults, not values
  // left over from the bench.
  EXPECT_EQ(turret->usersNeeded, 1) << "one user by default";
  EXPECT_EQ(turret->usesBeforeLeaving, -1) << "no use limit by default";
  // From here to pitchLimitDegrees the fields follow the numbers of "use-turret 200 2400 0.5 3 1
  // 10 90 45" one by one.
  EXPECT_FLOAT_EQ(turret->minRange, 200.0f);
  EXPECT_FLOAT_EQ(turret->maxRange, 2400.0f);
  EXPECT_FLOAT_EQ(turret->primaryIntervalSeconds, 0.5f);
  EXPECT_FLOAT_EQ(turret->secondaryIntervalSeconds, 3.0f);
  EXPECT_EQ(turret->fireMode, 1);
  EXPECT_FLOAT_EQ(turret->aimToleranceDegrees, 10.0f);
  EXPECT_FLOAT_EQ(turret->aimingYawMaxSpeed, 90.0f);
  EXPECT_FLOAT_EQ(turret->pitchLimitDegrees, 45.0f);
  EXPECT_EQ(turret->reloadAnimations.At(0), 801);
  EXPECT_EQ(turret->secondaryAnimations.At(0), 802);
  // The bench's points and conditions must not leak into the turret either; its lists have a zero
  // count and a null pointer.
  EXPECT_EQ(turret->pointCount, 0u);
  EXPECT_EQ(turret->conditionCount, 0u);
  EXPECT_EQ(turret->conditions.Get(), nullptr);
}

TEST(UseInteractionSources, TheTypesAndStartStateApplyToACarryInteractionToo) {
  ObjectContents object;
  std::string error;
  // The two statements follow a carry interaction, which shows that they need some interaction
  // before them but not a use-interaction.
  ASSERT_TRUE(ParseObjectSource("id 95\ncarry-interaction 1 600 20 120 10 0.8 800 200 700 15\n"
                                "interaction-character-types 0 3\ninteraction-start disabled\n",
                                "crate", &object, &error))
      << error;
  const PlacedBlock placed(*object.interact);
  const zyn::InteractionRecord& record = placed.Record(0);
  EXPECT_EQ(record.flags, zyn::InteractionRecord::kStartsDisabled);
  ASSERT_EQ(record.characterTypeCount, 2u);
  EXPECT_EQ(record.characterTypes.Get()[0], 0) << "type 0 is a type like any other";
  // The record is a valid interaction but not a use place or turret, so asking for its use entry
  // gives null. Callers have to test for that before reading use fields.
  EXPECT_EQ(zyn::UseEntryOf(&record), nullptr);
}

TEST(UseInteractionSources, MalformedUseStatementsAreRefusedWithTheirReason) {
  struct Case {
    // When set, kPlace is put in front, so the tested statement has an interaction to apply to and
    // is refused for its own content. When clear, it stands right after the id line, which is how
    // the "needs a" reasons are reached.
    bool afterPlace;  ///< the statement follows a use place
    const char* source;
    const char* reason;
  };
  constexpr const char* kPlace = "use-interaction 20 0 80 30\n";
  // Several cases sit just past a limit: a use count of -2 where -1 means no limit, and 0 users
  // where one is the default. The near-end cases are well formed but out of order, 90 against 80
  // and 2500 against 2400, and so have a reason of their own.
  const Case cases[] = {
      {false, "use-interaction 22 0 80 30\n", "expected use-interaction"},
      {false, "use-interaction 20 0 80\n", "expected use-interaction"},
      {false, "use-interaction 20 -1 80 30\n", "expected use-interaction"},
      {false, "use-interaction 20 0 80 400\n", "expected use-interaction"},
      {false, "use-interaction 20 90 80 30\n", "near end lies beyond"},
      {false, "use-manner 0 0 0 0\n", "needs a use-interaction"},
      {false, "carry-interaction 1 600 20 120 10 0.8 800 200 700 15\nuse-point 1\n", "needs a use-interaction"},
      {false, "interaction-start disabled\n", "needs an interaction"},
      {true, "use-manner 0x1 0 0 0\n", "expected use-manner"},
      {true, "use-manner 0 0x2 0 0\n", "expected use-manner"},
      {true, "use-manner 0 0 2 0\n", "expected use-manner"},
      {true, "use-manner 0 0 0 5\n", "expected use-manner"},
      {true, "use-limits -2 1 4 6 300 7\n", "expected use-limits"},
      {true, "use-limits 2 0 4 6 300 7\n", "expected use-limits"},
      {true, "use-limits 2 5 4 6 300 7\n", "expected use-limits"},
      {true, "use-limits 2 1 inf 6 300 7\n", "expected use-limits"},
      {true, "use-point 70000\n", "expected use-point"},
      {true, "use-animations idle 701\n", "expected use-animations LIST"},
      {true, "use-animations use\n", "non-zero"},
      {true, "use-animations use 0\n", "non-zero"},
      {true, "use-condition => npc_rested 2 int 1\n", "expected use-condition"},
      {true, "use-condition == npc_rested 2 text 1\n", "expected use-condition"},
      {true, "use-assign during npc_seated 2 bool 1\n", "expected use-assign"},
      {true, "use-assign first npc_seated 2 bool 2\n", "expected use-assign"},
      {true, "use-turret 200 2400 0.5 3 4 10 90 45\n", "expected use-turret"},
      {true, "use-turret 200 2400 0.5 3 1 10 90 95\n", "expected use-turret"},
      {true, "use-turret 2500 2400 0.5 3 1 10 90 45\n", "near end lies beyond"},
      {true, "interaction-character-types\n", "expected interaction-character-types"},
      {true, "interaction-character-types 3 x\n", "expected interaction-character-types"},
      {true, "interaction-start open\n", "expected interaction-start"},
  };
  for (const Case& c : cases) {
    const std::string source = std::string("id 94\n") + (c.afterPlace ? kPlace : "") + c.source;
    ObjectContents object;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(source, "bench", &object, &error)) << source;
    // Only a fragment of the message is compared, enough to tell a malformed statement from a
    // misplaced one without fixing the whole wording.
    EXPECT_NE(error.find(c.reason), std::string::npos) << source << " gave: " << error;
  }
}

}  // namespace use_interaction_sources_test
}  // namespace packer
