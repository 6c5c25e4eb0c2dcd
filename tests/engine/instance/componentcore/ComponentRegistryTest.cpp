// Component keys and the object's component block.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/instance/componentcore/ComponentRegistry.h"

namespace zyn {
namespace {

// Checks how component names become keys, how the static table leads from a key to a word, and how
// an entry list fills a component block. Keys are the link: the table is sorted by them, and
// Assign uses an entry's key to choose the word that gets its definition. An entry whose key the
// table lacks still adds to the count but fills no word.
TEST(ComponentRegistryTest, KeysAreCaseInsensitiveHashesUnderTheEmptyScope) {
  EXPECT_EQ(ComponentKey("DrawableComponent"), 0xFE9DE240u);
  EXPECT_EQ(ComponentKey("drawablecomponent"), 0xFE9DE240u);
}

TEST(ComponentRegistryTest, TheTypeTableIsSortedAndNamesDistinctWords) {
  const ComponentTypeRow* rows = ComponentTypeRows();
  EXPECT_TRUE(std::is_sorted(rows, rows + kRegisteredComponentTypes,
                             [](const ComponentTypeRow& a, const ComponentTypeRow& b) { return a.key < b.key; }));
  // Indexed by word, so a second row naming the same word meets a flag that is already set.
  bool used[static_cast<uint32_t>(ComponentWord::kCount)] = {};
  for (uint32_t i = 0; i < kRegisteredComponentTypes; ++i) {
    // Asserted, because the word indexes the array on the next line.
    ASSERT_LT(rows[i].word, static_cast<uint32_t>(ComponentWord::kCount));
    EXPECT_FALSE(used[rows[i].word]) << rows[i].word;
    used[rows[i].word] = true;
  }
  EXPECT_FALSE(used[static_cast<uint32_t>(ComponentWord::kStats)]) << "read by position only";
  EXPECT_FALSE(used[static_cast<uint32_t>(ComponentWord::kCapabilities)]);
}

TEST(ComponentRegistryTest, AssignFillsTheWordsOfKnownKeysAndKeepsTheLaterOfTwins) {
  static const int health = 1, healthAgain = 2, script = 3, unknown = 4;
  const ComponentDefinitionEntry entries[] = {
      {ComponentKey("HealthComponent"), 0, &health},
      {ComponentKey("NoSuchComponent"), 0, &unknown},
      {ComponentKey("scriptcomponent"), 0, &script},
      {ComponentKey("HealthComponent"), 0, &healthAgain},
  };
  ComponentBlock block;
  EXPECT_EQ(block.Assign(4, entries), 0u);
  EXPECT_EQ(block.count, 4u);
  EXPECT_EQ(block.Definition(ComponentWord::kHealth), &healthAgain);
  EXPECT_EQ(block.Definition(ComponentWord::kScript), &script);
  int filled = 0;
  for (const void* word : block.words) filled += word != nullptr;
  EXPECT_EQ(filled, 2) << "the unknown key changes nothing";

  ComponentBlock empty;
  empty.Assign(0, nullptr);
  EXPECT_EQ(empty.count, 0u);
  EXPECT_TRUE(std::all_of(std::begin(empty.words), std::end(empty.words), [](const void* w) { return w == nullptr; }));

  // The raw list is searched from the front, so the twin entries answer with the first here, while
  // the block kept the second.
  EXPECT_EQ(FindEntryByNameHash(entries, 4, "healthcomponent"), &health) << "the first match";
  EXPECT_EQ(FindEntryByNameHash(entries, 4, "AnimatedComponent"), nullptr);
}

}  // namespace
}  // namespace zyn
