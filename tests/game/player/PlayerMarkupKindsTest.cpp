#include <gtest/gtest.h>

#include <cstdint>

#include "engine/world/markup/Markup.h"
#include "game/player/PlayerMarkupKinds.h"
#include "game/player/PlayerMarkupTests.h"
#include "game/player/PlayerRecord.h"
#include "tests/game/player/PlayerFixtures.h"

namespace player_markup_kinds_test {

bool g_vertical = false;
bool g_horizontal = false;
bool VerticalTest(const zyn::Markup&) { return g_vertical; }
bool HorizontalTest(const zyn::Markup&) { return g_horizontal; }

class PlayerMarkupKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_vertical = g_horizontal = false;
    zyn::SetPlayerMarkupTests(&VerticalTest, &HorizontalTest);
    // Each profile word names its own offset, so an answer tells which slot was read.
    for (uint32_t offset = zyn::PlayerRecordField::kMarkupProfiles; offset < 1952; offset += 4)
      record.Set<uint32_t>(offset, kProfileBase + offset);
  }
  void TearDown() override { zyn::SetPlayerMarkupTests(nullptr, nullptr); }

  static zyn::Markup WithFlags(uint32_t flags) {
    zyn::Markup markup;
    markup.flags = flags;
    return markup;
  }
  uint32_t ProfileSlot(uint32_t flags) const {
    const zyn::PlayerRecordView data(record.Bytes(), zyn::kPlayerRecordSize);
    const auto* profile = zyn::GetMarkupProfile(WithFlags(flags), data);
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(profile)) - kProfileBase;
  }

  static constexpr uint32_t kProfileBase = 0x100000;
  test_player::PlayerRecordBytes record;
};

TEST_F(PlayerMarkupKindsTest, KindBitIsTheFirstFlagInRankOrder) {
  struct Case {
    uint32_t flags;
    uint32_t bit;
  };
  const Case cases[] = {{0x0, 0},
                        {0x2000, 0x2000},
                        {0x2000 | 0x10, 0x10},
                        {0x40000 | 0x400000, 0x400000},
                        {0x1000000 | 0x800000 | 0x20000000, 0x1000000},
                        {0x40000000 | 0x80000, 0x40000000},
                        {0x8000000, 0},  // a pole flag whose pole tests both fail
                        {0x4000000 | 0x8000, 0x8000},
                        {0x1 | 0x4 | 0x8, 0}};
  for (const Case& c : cases) EXPECT_EQ(zyn::GetMarkupKindBit(WithFlags(c.flags)), c.bit) << std::hex << c.flags;
}

TEST_F(PlayerMarkupKindsTest, APoleOutranksEveryOtherKindWhenEitherPoleTestPasses) {
  g_horizontal = true;
  EXPECT_EQ(zyn::GetMarkupKindBit(WithFlags(0x2000000 | 0x1000000)), 0x8000000u);
  g_horizontal = false;
  g_vertical = true;
  EXPECT_EQ(zyn::GetMarkupKindBit(WithFlags(0x4000000)), 0x8000000u);
  EXPECT_EQ(zyn::GetMarkupKindBit(WithFlags(0x1000000)), 0x1000000u) << "no pole bit: the test is not asked";
}

TEST_F(PlayerMarkupKindsTest, ProfileSlotFollowsTheKindWithTheLowBitsIgnored) {
  struct Case {
    uint32_t flags;
    uint32_t offset;
  };
  const Case cases[] = {{0x10, 1900},          {0x2000, 1920},     {0x40000, 1920},     {0x8000, 1948},
                        {0x10000, 1940},       {0x20000, 1924},    {0x80000, 1916},     {0x100000, 1912},
                        {0x400000, 1908},      {0x800000, 1928},   {0x1000000, 1936},   {0x2000000, 1904},
                        {0x4000000, 1896},     {0x20000000, 1932}, {0x10 | 0x1FEF, 1900}, {0x0, 1888},
                        {0x10 | 0x2000, 1888},  // two kinds: the default profile
                        {0x40000000, 1888}};
  for (const Case& c : cases) EXPECT_EQ(ProfileSlot(c.flags), c.offset) << std::hex << c.flags;
}

TEST_F(PlayerMarkupKindsTest, PoleProfileIsChosenByThePoleTests) {
  EXPECT_EQ(ProfileSlot(0x8000000), 1896u) << "neither test";
  g_horizontal = true;
  EXPECT_EQ(ProfileSlot(0x8000000), 1904u);
  g_vertical = true;
  EXPECT_EQ(ProfileSlot(0x8000000), 1892u) << "the vertical test is asked first";
}

TEST_F(PlayerMarkupKindsTest, NoProfileWithoutAValidRecord) {
  const test_player::PlayerRecordBytes shortRecord(100);
  const zyn::PlayerRecordView data(shortRecord.Bytes(), 100);
  EXPECT_EQ(zyn::GetMarkupProfile(WithFlags(0x10), data), nullptr);
  EXPECT_EQ(zyn::GetMarkupProfile(WithFlags(0x10), zyn::PlayerRecordView()), nullptr);
}

}  // namespace player_markup_kinds_test
