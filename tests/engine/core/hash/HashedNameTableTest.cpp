// Entries found by the CRC-32 of a name: the first of equal hashes, none in an empty table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Crc32.h"
#include "engine/core/hash/HashedNameTable.h"

namespace {

// A table block as data holds it: the count, then the entries.
std::vector<uint32_t> TableOf(const std::vector<zyn::HashedNameEntry>& entries) {
  std::vector<uint32_t> words(1 + entries.size() * 4);
  words[0] = uint32_t(entries.size());
  if (!entries.empty()) std::memcpy(&words[1], entries.data(), entries.size() * sizeof(zyn::HashedNameEntry));
  return words;
}

const zyn::HashedNameTable& AsTable(const std::vector<uint32_t>& words) {
  return *reinterpret_cast<const zyn::HashedNameTable*>(words.data());
}

TEST(HashedNameTable, FindsTheFirstEntryWithTheNamesCrc) {
  static uint32_t health = 100;
  static uint32_t speed = 7;
  static uint32_t later = 1;
  const uint32_t healthHash = zyn::Crc32("health", 6);
  EXPECT_EQ(healthHash, zyn::Crc32Of("health"));
  const std::vector<uint32_t> words = TableOf({{zyn::Crc32("speed", 5), 0, &speed, 0},
                                               {healthHash, 0, &health, 0},
                                               {healthHash, 0, &later, 0}});
  const zyn::HashedNameEntry* found = AsTable(words).Find("health");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found->value, 100u);
  EXPECT_EQ(found, &AsTable(words).At(1));
  EXPECT_EQ(*AsTable(words).Find("speed")->value, 7u);
  EXPECT_EQ(AsTable(words).Find("Health"), nullptr);  // the hash sees every byte as it is
  EXPECT_EQ(AsTable(words).Find(""), nullptr);
}

TEST(HashedNameTable, AnEmptyTableFindsNothingAndAnEmptyNameHashesToZero) {
  const std::vector<uint32_t> empty = TableOf({});
  EXPECT_EQ(AsTable(empty).Find("health"), nullptr);
  const std::vector<uint32_t> zero = TableOf({{0, 0, nullptr, 0}});
  EXPECT_EQ(AsTable(zero).Find(""), &AsTable(zero).At(0));
}

}  // namespace
