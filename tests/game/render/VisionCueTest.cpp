// The vision cue table and the vision blend into the instance layer's level table.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/instance/drawing/VisionLevels.h"
#include "game/render/vision/VisionCue.h"

namespace zyn {
namespace {

// Both tables are reached through free functions and outlive a test, so TearDown switches off the
// two cues through their word indices, 0 and 3, and writes 0 to each level entry. The blend test
// needs this, as it expects entry 1, which it doesn't write, to read 0.
class VisionCueTest : public testing::Test {
 protected:
  void TearDown() override {
    SetVisionCue(0, 0.0f, 0);
    SetVisionCue(3, 0.0f, 0);
    for (int32_t i = 0; i < kVisionLevelEntries; ++i) SetVisionLevelEntry(i, 0.0f);
  }
};

TEST_F(VisionCueTest, WordIndicesZeroAndThreeAddressTheTwoEntries) {
  struct Case {
    int32_t wordIndex;
    float speed;
    uint32_t id;
    uint32_t entry;
    VisionCue expected;
  };
  // The rows run in order on the same table: the third switches off the entry the first one
  // filled, and its speed of 2000 is stored as 0.
  const Case cases[] = {
      {0, 2000.0f, 0x10, 0, {1u, 2000.0f, 0x10}},
      {3, 1500.0f, 0x20, 1, {1u, 1500.0f, 0x20}},
      {0, 2000.0f, 0, 0, {0u, 0.0f, VisionCue::kNoId}},  // id 0 switches the cue off
  };
  for (const Case& c : cases) {
    SetVisionCue(c.wordIndex, c.speed, c.id);
    const VisionCue& cue = GetVisionCue(c.entry);
    EXPECT_EQ(cue.active, c.expected.active) << c.wordIndex << "/" << c.id;
    EXPECT_EQ(cue.speed, c.expected.speed);
    EXPECT_EQ(cue.id, c.expected.id);
  }
  EXPECT_EQ(GetVisionCue(1).id, 0x20u) << "the second entry kept";
}

TEST_F(VisionCueTest, SlotsThatStartNoEntryChangeNothing) {
  SetVisionCue(0, 2000.0f, 7);
  SetVisionCue(3, 2000.0f, 8);
  // An entry spans three words. 1, 2 and 4 fall inside an entry, 6 and 9 would start entries past
  // the second, and the negatives lie before the first.
  for (const int32_t wordIndex : {-3, -1, 1, 2, 4, 6, 9}) SetVisionCue(wordIndex, 1.0f, 99);
  EXPECT_EQ(GetVisionCue(0).id, 7u);
  EXPECT_EQ(GetVisionCue(1).id, 8u);
}

TEST_F(VisionCueTest, TheBlendLandsInTheLevelTableAndOutsideItIsDropped) {
  SetVisionBlend(0, 0.25f);
  SetVisionBlend(3, 0.75f);
  SetVisionBlend(-1, 1.0f);
  // The entry count is one past the last valid index.
  SetVisionBlend(kVisionLevelEntries, 1.0f);
  EXPECT_EQ(GetVisionLevelEntry(0), 0.25f);
  EXPECT_EQ(GetVisionLevelEntry(3), 0.75f);
  EXPECT_EQ(GetVisionLevelEntry(1), 0.0f);
  EXPECT_EQ(GetVisionLevelEntry(-1), 0.0f);
  EXPECT_EQ(GetVisionLevelEntry(kVisionLevelEntries), 0.0f);
}

}  // namespace
}  // namespace zyn
