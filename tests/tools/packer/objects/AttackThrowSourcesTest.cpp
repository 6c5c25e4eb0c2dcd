// The attack interaction's throw statements: what a kind-21 interaction asks of things thrown
// at it (its alliance, object count, conditions on the thrower and the named variable),
// written behind its use entry and read back as NPCs read it in place, the load check's
// refusal of a condition list that runs out of the section, and the statements' refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/components/interact/AttackInteraction.h"
#include "game/components/interact/InteractData.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tools/packer/objects/items/InteractBlockWriter.h"

namespace packer {
namespace attack_throw_sources_test {

// An object source with an attack interaction is parsed, its interact block is appended to a byte
// layout, and a placed copy of that layout is read through the game's own structs.
// InteractBlockFits has to accept the block before its pointers are followed. The first test then
// alters the placed copy to see the same check refuse it, the second covers an interaction without
// throw statements, and the third the parser's refusals. This post is the full example: an
// alliance, a count, a variable with its scope, and two conditions.
constexpr char kPost[] =
    "id 30\n"
    "use-interaction 21 0 60 180\n"
    "attack-throws 3 1 npc_throw_this 2\n"
    "attack-throw-condition == npc_may_throw 2 bool 1\n"
    "attack-throw-condition >= npc_rage 2 int 4\n";

TEST(AttackThrowSources, AnAttackInteractionsThrowWordsAreWrittenAsTheNpcsReadThemInPlace) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource(kPost, "post", &object, &error)) << error;
  ByteLayout layout;
  const uint32_t at = AppendInteractBlock(layout, *object.interact);
  // AppendInteractBlock returns an offset, not a pointer. The layout has to be placed before the
  // block at that offset can be read as a struct with working pointers.
  const test::PlacedLayout placed(layout);
  const auto* block = placed.As<const zyn::InteractBlock>(at);
  const char* why = nullptr;
  ASSERT_TRUE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why)) << why;
  const zyn::InteractionRecord& record = block->interactions.Get()[0];
  // A record may be viewed as an AttackInteraction only if its id says so; the id is checked
  // before the cast because the throw fields belong to that kind.
  ASSERT_EQ(record.id, zyn::kAttackInteractionId);
  auto& attack = const_cast<zyn::AttackInteraction&>(  // the placed copy is the test's own
      reinterpret_cast<const zyn::AttackInteraction&>(record));
  EXPECT_EQ(attack.throwAlliance, 3);
  EXPECT_EQ(attack.throwObjectCount, 1u);
  ASSERT_NE(attack.throwVariable.Get(), nullptr);
  EXPECT_STREQ(attack.throwVariable.Get(), "npc_throw_this");
  EXPECT_EQ(attack.throwVariableScope, 2);
  ASSERT_EQ(attack.ThrowConditionCount(), 2u);
  // The second condition is the one examined: finding npc_rage at index 1 shows that the list
  // keeps the order of the statements and that its entries have the size the game expects.
  const zyn::StoredUseCondition& rage = attack.throwConditions.Get()[1];
  EXPECT_STREQ(rage.name.Get(), "npc_rage");
  EXPECT_EQ(rage.op, zyn::VariableCondition::kGreaterOrEqual);
  EXPECT_EQ(rage.value.integer, 4);

  // A count of 1 << 20 makes the condition list run far past the section, while the list's pointer
  // itself stays good. The refusal thus has to come from the count.
  attack.throwConditionCount = 1u << 20;
  EXPECT_FALSE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why));
  EXPECT_NE(std::string(why).find("throw conditions"), std::string::npos) << why;
  // The written count is restored first, so that the next refusal can only come from the
  // variable's name.
  attack.throwConditionCount = 2;
  static const char kOutside[] = "outside";
  // The string is well formed but lives outside the placed bytes, so the check has to refuse it
  // for its address, not its content.
  attack.throwVariable = kOutside;
  EXPECT_FALSE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why)) << "a name outside the section";
  EXPECT_NE(std::string(why).find("throw variable"), std::string::npos) << why;
}

TEST(AttackThrowSources, WithoutTheStatementsAnAttackInteractionAsksForNothing) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 30\nuse-interaction 21 0 60 180\n", "post", &object, &error)) << error;
  ByteLayout layout;
  const uint32_t at = AppendInteractBlock(layout, *object.interact);
  const test::PlacedLayout placed(layout);
  const auto* block = placed.As<const zyn::InteractBlock>(at);
  const auto& attack = reinterpret_cast<const zyn::AttackInteraction&>(block->interactions.Get()[0]);
  // A count of zero and null pointers are how the record says that nothing is asked, so a reader
  // has to test them before use.
  EXPECT_EQ(attack.throwObjectCount, 0u);
  EXPECT_EQ(attack.ThrowConditionCount(), 0u);
  EXPECT_EQ(attack.throwVariable.Get(), nullptr);
}

TEST(AttackThrowSources, MalformedThrowStatementsAreRefusedWithTheirReason) {
  // The first two cases lack a kind-21 interaction to attach to, once with none at all and once
  // with kind 20. The others are malformed themselves: a missing or negative count, a variable
  // without its scope, a surplus word, and =< as an operator.
  const struct {
    const char* lines;
    const char* reason;
  } cases[] = {
      {"attack-throws 3 0\n", "needs a use-interaction 21"},
      {"use-interaction 20 0 60 30\nattack-throws 3 0\n", "needs a use-interaction 21"},
      {"use-interaction 21 0 60 180\nattack-throws 3\n", "expected attack-throws"},
      {"use-interaction 21 0 60 180\nattack-throws 3 -1\n", "expected attack-throws"},
      {"use-interaction 21 0 60 180\nattack-throws 3 1 npc_throw_this\n", "expected attack-throws"},
      {"use-interaction 21 0 60 180\nattack-throws 3 1 npc_throw_this 2 9\n", "expected attack-throws"},
      {"use-interaction 21 0 60 180\nattack-throw-condition =< npc_rage 2 int 4\n", "expected attack-throw-condition"},
  };
  for (const auto& c : cases) {
    ObjectContents object;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(std::string("id 30\n") + c.lines, "post", &object, &error)) << c.lines;
    // The test looks for the reason inside the message, so the text around it may change without
    // breaking the test.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.lines << " gave: " << error;
  }
}

}  // namespace attack_throw_sources_test
}  // namespace packer
