/*
 * Checks how the flags of a markup are turned into one kind bit and into a pointer to a profile
 * inside the player record. The fixture installs two switchable pole tests and fills the record's
 * table of profile pointers so that the address returned reveals the slot that was read. Kind and
 * profile follow different rules for mixed flags, and the tests cover them separately. The last
 * tests damage the record or its pointers and expect no profile.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/world/markup/Markup.h"
#include "game/player/markup/PlayerMarkupKinds.h"
#include "game/player/markup/PlayerMarkupTests.h"
#include "game/player/records/PlayerRecord.h"
#include "tests/game/player/PlayerFixtures.h"

namespace player_markup_kinds_test {

// The pole tests are installed as plain function pointers and cannot carry state, so their answers
// come from these globals, which SetUp resets.
bool g_vertical = false;
bool g_horizontal = false;
bool VerticalTest(const zyn::Markup&) { return g_vertical; }
bool HorizontalTest(const zyn::Markup&) { return g_horizontal; }

class PlayerMarkupKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_vertical = g_horizontal = false;
    zyn::SetPlayerMarkupTests(&VerticalTest, &HorizontalTest);
    // Each profile word points at twice its own offset inside the record, so an answer tells
    // which slot was read.
    for (uint32_t offset = zyn::PlayerRecordField::kMarkupProfiles; offset < 1952; offset += 4)
      record.Set<uint32_t>(offset, ProfileWordAt(kProfileSpread * offset));
  }
  // The installed tests are shared by the process, so they are taken out again and do not answer
  // for later tests.
  void TearDown() override { zyn::SetPlayerMarkupTests(nullptr, nullptr); }

  static zyn::Markup WithFlags(uint32_t flags) {
    zyn::Markup markup;
    markup.flags = flags;
    return markup;
  }
  // Turns the profile's address back into the offset of the slot it came from. A result of 0 means
  // no profile, since no slot lies at offset 0.
  uint32_t ProfileSlot(uint32_t flags) const {
    const zyn::PlayerRecordView data(record.Bytes(), zyn::kPlayerRecordSize);
    const auto* profile = reinterpret_cast<const uint8_t*>(zyn::GetMarkupProfile(WithFlags(flags), data));
    return profile != nullptr ? static_cast<uint32_t>(profile - record.Bytes()) / kProfileSpread : 0;
  }
  // The record stores 32-bit words, so the address goes through Ptr32 to get the form the reader
  // expects. The words refer to this record's own bytes.
  uint32_t ProfileWordAt(uint32_t offset) const {
    return zyn::Ptr32<const uint8_t>(record.Bytes() + offset).Word();
  }

  static constexpr uint32_t kProfileSpread = 2;
  test_player::PlayerRecordBytes record;
};

TEST_F(PlayerMarkupKindsTest, KindBitIsTheFirstFlagInRankOrder) {
  struct Case {
    uint32_t flags;
    uint32_t bit;
  };
  // Rank does not follow the size of the bit: 0x10 wins over 0x2000, but 0x400000 wins over
  // 0x40000. A pole flag whose tests fail gives way to the next kind, so 0x4000000 with 0x8000
  // gives 0x8000.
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

// Whichever pole flag is set, a passing test reports the kind as 0x8000000. The first case gives
// that bit although the markup carries 0x2000000 and not 0x8000000 itself.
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
  // Unlike the kind bit, the profile has no ranking: 0x10 with 0x2000 gets the default slot 1888.
  // The mask 0x1FEF holds the low thirteen bits except 0x10, and setting them all does not move
  // 0x10 from slot 1900.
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
  // Both tests pass from here on. Slot 1892 and not 1904 shows which answer wins when they do.
  g_vertical = true;
  EXPECT_EQ(ProfileSlot(0x8000000), 1892u) << "the vertical test is asked first";
}

TEST_F(PlayerMarkupKindsTest, NoProfileWithoutAValidRecord) {
  const test_player::PlayerRecordBytes shortRecord(100);
  const zyn::PlayerRecordView data(shortRecord.Bytes(), 100);
  EXPECT_EQ(zyn::GetMarkupProfile(WithFlags(0x10), data), nullptr);
  EXPECT_EQ(zyn::GetMarkupProfile(WithFlags(0x10), zyn::PlayerRecordView()), nullptr);
}

// Profiles are data: one that does not lie whole inside the record, or whose grab-offset ids do
// not, is no profile.
TEST_F(PlayerMarkupKindsTest, AProfileOrItsIdsOutsideTheRecordIsNone) {
  // The view reads the record's bytes in place, so the writes below show through it without a new
  // view.
  const zyn::PlayerRecordView data(record.Bytes(), zyn::kPlayerRecordSize);
  const uint32_t inside = 4000;
  record.Set<uint32_t>(1900, ProfileWordAt(inside));
  EXPECT_NE(zyn::GetMarkupProfile(WithFlags(0x10), data), nullptr);
  // The profile keeps the pointer to its grab-offset ids at +40 and their count at +44.
  const uint32_t kGrabCount = inside + 44, kGrabIds = inside + 40;
  record.Set<int32_t>(kGrabCount, 2);
  // Ids take 4 bytes each, so two need 8. Starting at the record size minus 4 the second begins at
  // the very end and is refused; starting at minus 8 both just fit.
  record.Set<uint32_t>(kGrabIds, ProfileWordAt(zyn::kPlayerRecordSize - 4));
  EXPECT_EQ(zyn::GetMarkupProfile(WithFlags(0x10), data), nullptr) << "the second id lies past the record";
  record.Set<uint32_t>(kGrabIds, ProfileWordAt(zyn::kPlayerRecordSize - 8));
  EXPECT_NE(zyn::GetMarkupProfile(WithFlags(0x10), data), nullptr);
  record.Set<int32_t>(kGrabCount, -1);
  EXPECT_EQ(zyn::GetMarkupProfile(WithFlags(0x10), data), nullptr) << "a negative count";
  // The count goes back to zero so that the refusals below come from the place of the profile and
  // not from its ids.
  record.Set<int32_t>(kGrabCount, 0);
  record.Set<uint32_t>(1900, ProfileWordAt(zyn::kPlayerRecordSize - 100));
  EXPECT_EQ(zyn::GetMarkupProfile(WithFlags(0x10), data), nullptr) << "the profile runs past the record";
  // Address 4001 lies well inside the record, so alignment is what refuses it.
  record.Set<uint32_t>(1900, ProfileWordAt(inside + 1));
  EXPECT_EQ(zyn::GetMarkupProfile(WithFlags(0x10), data), nullptr) << "a misaligned profile";
}

}  // namespace player_markup_kinds_test
