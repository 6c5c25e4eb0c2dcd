// The carry-interaction statements of object sources: a carry interaction with its lists,
// written into the interact block and read back as NPCs read it in place; the statements'
// refusals of malformed lines.
#include <gtest/gtest.h>

#include <string>

#include "game/components/interact/CarryInteraction.h"
#include "game/components/interact/InteractData.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tools/packer/objects/items/InteractBlockWriter.h"

namespace packer {
namespace carry_interaction_sources_test {

// Feeds text statements for a carry interaction to the object source parser and checks what comes
// out. The accepted source goes the whole way: parsed into the object's contents, appended to a
// byte layout as an interact block, placed in memory and then viewed through the game's own
// structs, with a bounds check at the end. Refused sources stop at the parser, which must return
// false and give a reason that fits the row. The list statements depend on an earlier
// carry-interaction line, so the order of lines in this text matters.
constexpr const char* kCrate =
    "id 28\n"
    "interact-profile open 200\n"
    "carry-interaction 3 600 20 120 10 0.8 800 200 700 15\n"
    "carry-pickup-animations 601\n"
    "carry-throw-animations 602 -603\n"
    "carry-pickup-point 0 7\n"
    "carry-pickup-point 1 9\n"
    "carry-value 2.5\n"
    "carry-assign npc_carries_crate 2 bool 1\n"
    "carry-attach-segment 0 12\n";

TEST(CarryInteractionSources, ACarryInteractionIsWrittenAsTheNpcsReadItInPlace) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource(kCrate, "crate", &object, &error)) << error;
  ASSERT_TRUE(object.interact.has_value());
  ASSERT_EQ(object.interact->profiles.size(), 1u) << "the profile statement still reads into the same block";
  // The writer returns the offset at which the block starts, and the placed copy is viewed at that
  // offset. The interaction, its lists and the assignment's name are then reached through the
  // block's own references, so a wrongly written reference shows up here.
  ByteLayout layout;
  const uint32_t at = AppendInteractBlock(layout, *object.interact);
  const test::PlacedLayout placed(layout);
  const auto* block = placed.As<const zyn::InteractBlock>(at);
  ASSERT_EQ(block->interactionCount, 1u);
  const zyn::InteractionRecord& record = block->interactions.Get()[0];
  EXPECT_EQ(record.id, zyn::kCarryInteractionId);
  // The list holds general interaction records. The id compared above marks this one as the carry
  // kind, which is what allows the same bytes to be viewed as the longer struct.
  const auto& carry = reinterpret_cast<const zyn::CarryInteraction&>(record);
  // The leading 3 of the statement sets both pickup flags at once. A 4 in that place is refused by
  // the other test.
  EXPECT_EQ(carry.pickupFlags, zyn::CarryInteraction::kRunToObject | zyn::CarryInteraction::kNoDistanceRunOnThrow);
  EXPECT_FLOAT_EQ(carry.pickupSearchRadius, 600.0f);
  // The far end of the approach is not read back as written: the accessor takes 0.15 * 100 = 15
  // off the source's 120, leaving 105.
  EXPECT_FLOAT_EQ(carry.PickupApproachMax(), 120.0f - 0.15f * 100.0f);
  EXPECT_FLOAT_EQ(carry.pickupFacingTolerance, 10.0f);
  EXPECT_FLOAT_EQ(carry.throwApproachSpeed, 0.8f);
  EXPECT_FLOAT_EQ(carry.throwReach, 800.0f);
  EXPECT_FLOAT_EQ(carry.throwBandMin, 200.0f);
  EXPECT_FLOAT_EQ(carry.throwBandMax, 700.0f);
  EXPECT_FLOAT_EQ(carry.throwFacingTolerance, 15.0f);
  // Both lists must be present before their elements are read, hence an assertion that stops the
  // test.
  ASSERT_TRUE(carry.HasPickupAnimation() && carry.HasThrowAnimation());
  EXPECT_EQ(carry.pickupAnimations.Get()[0], 601);
  ASSERT_EQ(carry.throwAnimationCount, 2u);
  // The second throw animation is written as -603 and has to keep its sign.
  EXPECT_EQ(carry.throwAnimations.Get()[1], -603);
  ASSERT_EQ(carry.PointCount(), 2u);
  // Points keep the order of their statements: the second line, "1 9", becomes element 1 with
  // first word 1 and marker 9.
  EXPECT_EQ(carry.pickupPoints.Get()[1].word0, 1);
  EXPECT_EQ(carry.pickupPoints.Get()[1].marker, 9);
  EXPECT_FLOAT_EQ(carry.carryValue, 2.5f);
  ASSERT_EQ(carry.AssignmentCount(), 1u);
  EXPECT_STREQ(carry.assignments.Get()[0].name.Get(), "npc_carries_crate");
  // The assignment is written as a bool, so its value is read through the byte member.
  EXPECT_EQ(carry.assignments.Get()[0].value.byte, 1);
  ASSERT_EQ(carry.AttachSegmentCount(), 1u);
  EXPECT_EQ(carry.attachSegments.Get()[0].segment, 12);
  const char* why = nullptr;
  EXPECT_TRUE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why)) << why;
}

// Checks that a refusal comes with a message about the actual mistake, so that a row cannot pass
// because of some unrelated error.
TEST(CarryInteractionSources, MalformedCarryStatementsAreRefusedWithTheirReason) {
  struct Case {
    const char* source;
    const char* reason;
  };
  // The rows vary the accepted line "1 600 20 120 10 0.8 800 200 700 15". The first six break its
  // form: unknown flags, nine numbers, eleven numbers, a negative radius, a facing tolerance of
  // 190 and a value that is not a number. The next two reverse a range, 150 to 120 and 900 to 700.
  // The rest concern the list statements, and one of them shows that an interact-profile does not
  // stand in for the carry-interaction they need.
  const Case cases[] = {
      {"carry-interaction 4 600 20 120 10 0.8 800 200 700 15\n", "expected carry-interaction"},
      {"carry-interaction 1 600 20 120 10 0.8 800 200 700\n", "expected carry-interaction"},
      {"carry-interaction 1 600 20 120 10 0.8 800 200 700 15 9\n", "expected carry-interaction"},
      {"carry-interaction 1 -5 20 120 10 0.8 800 200 700 15\n", "expected carry-interaction"},
      {"carry-interaction 1 600 20 120 190 0.8 800 200 700 15\n", "expected carry-interaction"},
      {"carry-interaction 1 600 20 120 10 nan 800 200 700 15\n", "expected carry-interaction"},
      {"carry-interaction 1 600 150 120 10 0.8 800 200 700 15\n", "near end lies beyond"},
      {"carry-interaction 1 600 20 120 10 0.8 800 900 700 15\n", "near end lies beyond"},
      {"carry-pickup-animations 601\n", "needs a carry-interaction"},
      {"interact-profile open 200\ncarry-pickup-point 0 7\n", "needs a carry-interaction"},
      {"carry-interaction 1 600 20 120 10 0.8 800 200 700 15\ncarry-throw-animations\n", "expected carry-throw"},
      {"carry-interaction 1 600 20 120 10 0.8 800 200 700 15\ncarry-throw-animations 602 0\n", "non-zero"},
      {"carry-interaction 1 600 20 120 10 0.8 800 200 700 15\ncarry-pickup-animations 601 x\n", "non-zero"},
      {"carry-interaction 1 600 20 120 10 0.8 800 200 700 15\ncarry-pickup-point 0 -1\n", "marker of 0 or more"},
      {"carry-interaction 1 600 20 120 10 0.8 800 200 700 15\ncarry-pickup-point 0\n", "expected carry-pickup-point"},
      {"carry-value 2\n", "needs a carry-interaction"},
      {"carry-interaction 1 600 20 120 10 0.8 800 200 700 15\ncarry-value x\n", "expected carry-value"},
      {"carry-interaction 1 600 20 120 10 0.8 800 200 700 15\ncarry-assign npc_x 2 colour 1\n", "expected carry-assign"},
      {"carry-interaction 1 600 20 120 10 0.8 800 200 700 15\ncarry-attach-segment 0 40000\n", "segment of 0 to"},
  };
  for (const Case& c : cases) {
    ObjectContents object;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(std::string("id 28\n") + c.source, "crate", &object, &error)) << c.source;
    // The reason is matched as a part of the message, so the text around it may change without
    // breaking the test.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.source << " gave: " << error;
  }
}

}  // namespace carry_interaction_sources_test
}  // namespace packer
