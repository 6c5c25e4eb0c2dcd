#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/instance/Instance.h"
#include "game/player/markup/PlayerMarkupTests.h"
#include "game/shell/data/GeneralBank.h"
#include "game/shell/markup/VNMarkupManager.h"
#include "tests/support/MarkupFixtures.h"

namespace zyn {
namespace {

// A segment of length 1 that rises by `pitchDegrees` in the engine's pitch sense (PitchOf:
// rising directions have pitches just below 2pi, so a rise reads as a negative pitch).
::test::MarkupDataBlock SegmentRising(float degrees) {
  const float radians = degrees * 3.14159265f / 180.0f;
  return ::test::MarkupDataBlock({{0, 0, 0}, {std::cos(radians), 0, std::sin(radians)}});
}

bool AcceptAll(const Markup&) { return true; }

TEST(MarkupSegmentTest, UsableByTypeAndSlope) {
  struct Case {
    uint32_t typeWord;
    float riseDegrees;
    uint32_t state;
    bool usable;
  } cases[] = {
      {0x40000000, 10, 0, true},   {0x40000000, 20, 0, false},  {0x40000000, -14, 0, true},
      {0x40000, 29, 0, true},      {0x40000, -31, 0, false},    {0x20000, 60, 1, true},
      {0x20000, 60, 2, false},     {0x20000, 25, 2, true},      {0x2000, 0, 2, true},
      {0x2000, 0, 1, false},       {0x800000, 80, 0, true},     {0x80000, 90, 0, true},
      {0x1000000, -45, 0, true},   {0x10, -90, 0, true},        {0x10, -75, 0, false},
      {0x10, 90, 0, false},        {0x8000, 0, 0, false},       {0x40000 | 0x10, 0, 0, false},
      {0x40000 | 0x4000, 0, 0, true},  // 0x4000 is outside the mask
  };
  for (const Case& c : cases) {
    ::test::MarkupDataBlock segment = SegmentRising(c.riseDegrees);
    Markup markup = ::test::MarkupOver(segment, c.typeWord);
    markup.userState = c.state;
    EXPECT_EQ(IsMarkupSegmentUsable(markup, 0), c.usable)
        << std::hex << c.typeWord << std::dec << " rising " << c.riseDegrees << " state " << c.state;
  }
}

TEST(MarkupSegmentTest, InactiveMissingSegmentAndType9OwnDirection) {
  ::test::MarkupDataBlock flat = SegmentRising(0);
  Markup markup = ::test::MarkupOver(flat, 0x80000);
  EXPECT_TRUE(IsMarkupSegmentUsable(markup, 0));
  EXPECT_TRUE(IsMarkupSegmentUsable(markup, 1));  // past the last segment: the last one
  markup.flags |= Markup::kDisabled;
  EXPECT_FALSE(IsMarkupSegmentUsable(markup, 0));
  markup.flags = 0x1000000;
  EXPECT_TRUE(IsMarkupSegmentUsable(markup, 0));
  markup.segmentCount = 0;  // no segment at all (type 11 would ask its owner for one)
  EXPECT_FALSE(IsMarkupSegmentUsable(markup, 0));

  // Type 9 looks at its own direction (first point to second), not the segment asked.
  ::test::MarkupDataBlock plane({{0, 0, 0}, {1, 0, 0.1f}, {1, 0, 5}});
  const Markup type9 = ::test::MarkupOver(plane, 0x400000);
  EXPECT_TRUE(IsMarkupSegmentUsable(type9, 1));
}

TEST(MarkupSegmentTest, SpecialMarkupsNeedAPlayerTest) {
  ::test::MarkupDataBlock flat = SegmentRising(0);
  Markup markup = ::test::MarkupOver(flat, 0x8000000);
  EXPECT_FALSE(IsSpecialMarkup(markup));
  EXPECT_FALSE(IsMarkupSegmentUsable(markup, 0));
  SetPlayerMarkupTests(nullptr, AcceptAll);
  EXPECT_TRUE(IsSpecialMarkup(markup));
  EXPECT_TRUE(IsMarkupSegmentUsable(markup, 0));
  markup.flags = 0x10;
  EXPECT_FALSE(IsSpecialMarkup(markup));
  SetPlayerMarkupTests(nullptr, nullptr);
}

TEST(MarkupAttachOffsetTest, OffsetsIntoTheGeneralBank) {
  std::vector<uint8_t> bank(192);
  SetGeneralBank(bank.data(), static_cast<uint32_t>(bank.size()));
  auto offsetOf = [&](const Markup& markup) {
    const float* at = GetMarkupAttachOffset(markup);
    return at == nullptr ? -1 : static_cast<int>(reinterpret_cast<const uint8_t*>(at) - bank.data());
  };
  struct Case {
    uint32_t typeWord;
    int offset;
  } cases[] = {
      {0x10, 48},         {0x2000, 72},      {0x40000, 72},     {0x20000, 84},      {0x80000, 60},
      {0x100000, 156},    {0x400000, 108},   {0x800000, 96},    {0x1000000, 132},   {0x4000000, 36},
      {0x8000000, 120},   {0x2000000, 120},  {0x20000000, 168}, {0x40000000, 144},  {0x10 | 0x2000, 144},
      {0x10 | 0x100, 48},  // bits below 0x2000 other than 0x10 are ignored
  };
  for (const Case& c : cases) {
    Markup markup;
    markup.flags = c.typeWord;
    EXPECT_EQ(offsetOf(markup), c.offset) << std::hex << c.typeWord;
  }

  Markup special;
  special.flags = 0x8000000;
  SetPlayerMarkupTests(AcceptAll, nullptr);
  EXPECT_EQ(offsetOf(special), 36);
  SetPlayerMarkupTests(nullptr, nullptr);

  ObjectData objectType17;
  objectType17.objectType = 17;
  Instance owner;
  owner.objectData = &objectType17;
  special.owner = &owner;
  EXPECT_EQ(offsetOf(special), 180);

  // A bank too short for the offset, or none, gives no offset.
  SetGeneralBank(bank.data(), 191);
  EXPECT_EQ(offsetOf(special), -1);
  SetGeneralBank(nullptr, 0);
  EXPECT_EQ(offsetOf(special), -1);
}

}  // namespace
}  // namespace zyn
