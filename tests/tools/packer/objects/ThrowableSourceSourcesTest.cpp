// The throwable-source statement of object sources: a kind-12 interaction with its flag word
// and object ids, written into the interact block and read back as NPCs read it in place; the
// statement's refusals of malformed lines.
#include <gtest/gtest.h>

#include <string>

#include "game/components/interact/InteractData.h"
#include "game/components/interact/ThrowableSourceInteraction.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tools/packer/objects/items/InteractBlockWriter.h"

namespace packer {
namespace throwable_source_sources_test {

TEST(ThrowableSourceSources, AThrowableSourceIsWrittenAsTheNpcsReadItInPlace) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 29\nthrowable-source 1 88 65535\ninteraction-character-types 7\n", "stones", &object,
                                &error))
      << error;
  ASSERT_TRUE(object.interact.has_value());
  ByteLayout layout;
  const uint32_t at = AppendInteractBlock(layout, *object.interact);
  const test::PlacedLayout placed(layout);
  const auto* block = placed.As<const zyn::InteractBlock>(at);
  const char* why = nullptr;
  ASSERT_TRUE(zyn::InteractBlockFits(block, placed.data(), placed.size(), &why)) << why;
  ASSERT_EQ(block->interactionCount, 1u);
  const zyn::InteractionRecord& record = block->interactions.Get()[0];
  EXPECT_EQ(record.id, zyn::kThrowableSourceInteractionId);
  ASSERT_EQ(record.characterTypeCount, 1u) << "the character types name the source's last interaction";
  EXPECT_EQ(record.characterTypes.Get()[0], 7);
  const auto& source = reinterpret_cast<const zyn::ThrowableSourceInteraction&>(record);
  EXPECT_TRUE(source.CanBeTaken());
  EXPECT_NE(source.sourceFlags & zyn::ThrowableSourceInteraction::kRunToSource, 0u);
  ASSERT_EQ(source.ThrowableCount(), 2u);
  EXPECT_EQ(source.throwables.Get()[0], 88);
  EXPECT_EQ(source.throwables.Get()[1], 65535);
}

TEST(ThrowableSourceSources, MalformedThrowableSourceStatementsAreRefusedWithTheirReason) {
  const char* const cases[] = {
      "throwable-source\n",         // no flags
      "throwable-source 0\n",       // no object id
      "throwable-source 1 0\n",     // id 0 names no object
      "throwable-source 1 65536\n",  // past a 16-bit id
      "throwable-source 1 88 x\n",
      "throwable-source -1 88\n",
  };
  for (const char* source : cases) {
    ObjectContents object;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(std::string("id 29\n") + source, "stones", &object, &error)) << source;
    EXPECT_NE(error.find("expected throwable-source"), std::string::npos) << source << " gave: " << error;
  }
}

}  // namespace throwable_source_sources_test
}  // namespace packer
