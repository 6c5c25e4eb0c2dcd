#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/player/FootEffects.h"

namespace foot_effects_test {

// Appends an entry {head, key at byte 4, instruction words} to a table.
void Entry(std::vector<uint8_t>& table, uint16_t head, uint8_t key) {
  const size_t at = table.size();
  table.resize(at + 8 + 4u * (head >> 12));
  std::memcpy(table.data() + at, &head, sizeof(head));
  table[at + 4] = key;
}

void End(std::vector<uint8_t>& table) { table.insert(table.end(), {0xFF, 0xFF}); }

TEST(FootEffectsTest, EntriesOfTheKeyAndSidePlayWithTheirAlarmValue) {
  std::vector<uint8_t> table;
  Entry(table, 0x0050 | 0x1000, 3);  // kind 0, group 5, side 0, one extra word
  Entry(table, 0x0054, 3);           // disabled
  Entry(table, 0x0451, 3);           // kind 1, group 5, side 1
  Entry(table, 0x0050, 4);           // another key
  End(table);
  zyn::FootEffectPlay plays[4];
  const uint32_t n = zyn::CollectFootEffects(table.data(), static_cast<uint32_t>(table.size()), {3, 2, 0, 0}, plays, 4);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(plays[0].value, ((2u << 12 | 5u) << 4) | 0u);
  EXPECT_EQ(plays[0].instruction, table.data() + 8);
  EXPECT_EQ(plays[0].instructionBytes, 4u);

  EXPECT_EQ(zyn::CollectFootEffects(table.data(), static_cast<uint32_t>(table.size()), {3, 2, 0x400, 0}, plays, 4), 1u);
  EXPECT_EQ(plays[0].value & 0x3, 1u);
  EXPECT_EQ(zyn::CollectFootEffects(table.data(), static_cast<uint32_t>(table.size()), {3, 2, 0x400, -1}, plays, 4), 0u)
      << "a kind-1 entry needs a direction that is not negative";
  EXPECT_EQ(zyn::CollectFootEffects(table.data(), static_cast<uint32_t>(table.size()), {255, 2, 0, 0}, plays, 4), 0u)
      << "key 255 plays nothing";
}

TEST(FootEffectsTest, TheWalkStopsAtTheEndOfTheTableAsLoaded) {
  std::vector<uint8_t> table;
  Entry(table, 0x0050, 3);
  Entry(table, 0xF050, 3);  // claims 68 bytes
  table.resize(table.size() - 20);  // cut inside the second entry, and no end head
  zyn::FootEffectPlay plays[4];
  EXPECT_EQ(zyn::CollectFootEffects(table.data(), static_cast<uint32_t>(table.size()), {3, 0, 0, 0}, plays, 4), 1u);
  std::vector<uint8_t> odd = {0x50, 0x00, 0, 0, 3, 0, 0, 0, 0x50};  // a lone byte after an entry
  EXPECT_EQ(zyn::CollectFootEffects(odd.data(), static_cast<uint32_t>(odd.size()), {3, 0, 0, 0}, plays, 4), 1u);
  EXPECT_EQ(zyn::CollectFootEffects(nullptr, 0, {3, 0, 0, 0}, plays, 4), 0u);
}

}  // namespace foot_effects_test
