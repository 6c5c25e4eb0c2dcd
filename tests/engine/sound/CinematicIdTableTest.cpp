// The id table a cinematic stream reads from its side file: ids by index, bone lists per
// actor, and blocks whose counts or lengths leave them refused.
#include "engine/cinematic/CinematicIdTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zyn::test::cinematic_id_table {

std::vector<uint8_t> Bytes(const std::vector<uint32_t>& words) {
  std::vector<uint8_t> bytes(words.size() * sizeof(uint32_t));
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

TEST(CinematicIdTableTest, IdsMapByIndexAndActorsKeepTheirBoneLists) {
  // Two ids (length 12 with its own word), two actor lists of 2 and 0 bones.
  const std::vector<uint8_t> block = Bytes({12, 4000, 4100, 2, 2, 0x10007, 0x20009, 0});
  const char* why = nullptr;
  const auto table = CinematicIdTable::Build(block.data(), static_cast<uint32_t>(block.size()), &why);
  ASSERT_NE(table, nullptr) << why;
  EXPECT_EQ(table->IdCount(), 2u);
  const struct {
    int32_t value;
    int32_t id;
  } cases[] = {{0, 4000}, {1, 4100}, {2, -1}, {-1, -1}, {-7, -7}};
  for (const auto& c : cases) EXPECT_EQ(table->MapId(c.value), c.id) << c.value;
  ASSERT_EQ(table->ActorCount(), 2u);
  EXPECT_EQ(table->BoneIds(0), (std::vector<uint32_t>{0x10007, 0x20009}));
  EXPECT_TRUE(table->BoneIds(1).empty());
  EXPECT_TRUE(table->BoneIds(5).empty());
}

TEST(CinematicIdTableTest, BlocksWhoseCountsLeaveThemAreRefused) {
  const struct {
    const char* name;
    std::vector<uint32_t> words;
    const char* why;
  } cases[] = {
      {"empty", {}, "no id list length"},
      {"length below its own word", {0, 0}, "an id list length outside the block"},
      {"length not in words", {6, 0}, "an id list length outside the block"},
      {"length past the block", {400, 1, 0}, "an id list length outside the block"},
      {"no list count", {8, 1}, "no actor list count"},
      {"more lists than words", {4, 0x40000000}, "actor lists past the block"},
      {"bones past the block", {4, 1, 0x3FFFFFFF, 1}, "bone ids past the block"},
      {"a list without its count", {4, 2, 0}, "actor lists past the block"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> block = Bytes(c.words);
    const uint8_t none = 0;  // an empty block still has an address: only its size is 0
    const uint8_t* data = block.empty() ? &none : block.data();
    const char* why = nullptr;
    EXPECT_EQ(CinematicIdTable::Build(data, static_cast<uint32_t>(block.size()), &why), nullptr) << c.name;
    EXPECT_STREQ(why, c.why) << c.name;
  }
}

}  // namespace zyn::test::cinematic_id_table
