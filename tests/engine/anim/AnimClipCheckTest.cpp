/*
 * Checks that the clip validator accepts a sound clip and names the right reason for each way of
 * breaking it. A table of cases drives one loop: a fresh good clip is described, optionally
 * changed before it is laid out, placed in memory, optionally patched there, and then checked
 * against a size the case may also have changed. Each case starts from the same good clip and so
 * differs from it in one respect.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/anim/graph/clips/AnimClip.h"
#include "tests/engine/anim/ClipTestSupport.h"

namespace {

using packer::ClipCurve;
using zyn::AnimClipCheck;

// The baseline the cases break. It has four frames, so the variable curve's single length of 3
// just reaches the last frame, 3. The cases index into this layout, so changing the channels,
// curves or hold list means rechecking them.
packer::AnimClipWriter GoodClip() {
  packer::AnimClipWriter clip;
  clip.frameCount = 4;
  clip.holdFrames = {2};
  clip.channels.push_back({1, 0x0003, {ClipCurve::Full({0, 1, 2, 3}, true), ClipCurve::Variable({0, 1}, {3})}});
  clip.extraTracks.push_back({1, 1, ClipCurve::Constant(1.0f)});
  return clip;
}

TEST(AnimClipCheckTest, RefusesEachBrokenCountWithItsReason) {
  // A case uses one of two hooks. The first edits the description, and the layout then follows
  // from it; the second edits the placed bytes or the claimed size, which leaves the rest of the
  // layout as it was.
  const struct {
    const char* what;
    std::function<void(packer::AnimClipWriter&)> writer;
    std::function<void(zyn::AnimClip&, uint32_t&)> placed;
    AnimClipCheck expected;
  } cases[] = {
      {"a good clip", nullptr, nullptr, AnimClipCheck::kGood},
      {"size below the header", nullptr, [](zyn::AnimClip&, uint32_t& size) { size = 0x40; }, AnimClipCheck::kTooSmall},
      {"end past the size", nullptr, [](zyn::AnimClip&, uint32_t& size) { size -= 4; }, AnimClipCheck::kBlockOutside},
      {"a block before the data",
       nullptr,
       [](zyn::AnimClip& c, uint32_t&) { c.masks = zyn::Ptr32<const uint16_t>::FromWord(c.masks.Word() - 0x100); },
       AnimClipCheck::kBlockOutside},
      {"keys off their alignment",
       nullptr,
       [](zyn::AnimClip& c, uint32_t&) { c.keys = zyn::Ptr32<const uint8_t>::FromWord(c.keys.Word() + 2); },
       AnimClipCheck::kMisaligned},
      {"duration 0", [](packer::AnimClipWriter& w) { w.frameDuration = 0; }, nullptr, AnimClipCheck::kBadFrames},
      {"no frames", [](packer::AnimClipWriter& w) { w.frameCount = 0; }, nullptr, AnimClipCheck::kBadFrames},
      {"251 channels", nullptr, [](zyn::AnimClip& c, uint32_t&) { c.channelCount = 251; }, AnimClipCheck::kTooManyChannels},
      {"no bone ids", nullptr, [](zyn::AnimClip& c, uint32_t&) { c.boneIds = nullptr; }, AnimClipCheck::kMissingBlock},
      {"eleven components",
       [](packer::AnimClipWriter& w) { w.channels[0] = {1, 0x07FF, std::vector<ClipCurve>(11, ClipCurve::Constant(1))}; },
       nullptr, AnimClipCheck::kTooManyComponents},
      {"type 3",
       nullptr,
       [](zyn::AnimClip& c, uint32_t&) { const_cast<uint16_t*>(c.types.Get())[0] = 3; },
       AnimClipCheck::kBadType},
      {"a curve short of the last frame",
       [](packer::AnimClipWriter& w) { w.channels[0].curves[1] = ClipCurve::Variable({0, 1}, {2}); },
       nullptr, AnimClipCheck::kShortCurve},
      {"a segment of zero frames",
       [](packer::AnimClipWriter& w) { w.channels[0].curves[1] = ClipCurve::Variable({0, 1, 1}, {0, 3}); },
       nullptr, AnimClipCheck::kShortCurve},
      {"more keys than the record holds",
       nullptr,
       [](zyn::AnimClip& c, uint32_t&) { const_cast<uint16_t*>(c.types.Get())[4] = 0x7FFF; },
       AnimClipCheck::kTruncated},
      {"a ninth custom vector",
       [](packer::AnimClipWriter& w) { w.extraTracks[0].target = 9; },
       nullptr, AnimClipCheck::kBadExtraTarget},
      {"bone 250", [](packer::AnimClipWriter& w) { w.extraTracks[0].target = -250; }, nullptr,
       AnimClipCheck::kBadExtraTarget},
      {"frames too many to lay out for decoding",
       [](packer::AnimClipWriter& w) {
         // About 130 bytes a channel that would decode to 250 x 6000 rows of 48 bytes (72 MB).
         w.frameCount = 6000;
         // 23 lengths of 255 cover 5865 frames and the last one covers 134, which fits a byte.
         // Together they reach 5999, the last frame, so the curve itself is long enough.
         std::vector<uint8_t> lengths(23, 255);
         lengths.push_back(6000 - 1 - 23 * 255);
         // A variable curve takes one key more than it has lengths: the starting value, then one
         // change per segment.
         const ClipCurve slow = ClipCurve::Variable(std::vector<float>(lengths.size() + 1, 0.5f), lengths);
         w.channels.clear();
         // 250 channels stay below the 251 refused above, so the table's size is what gets
         // reported.
         for (uint16_t bone = 0; bone < 250; ++bone) w.channels.push_back({bone, 0x0001, {slow}});
       },
       nullptr, AnimClipCheck::kTableTooLarge},
      {"a hold list without its end",
       nullptr,
       [](zyn::AnimClip& c, uint32_t&) { const_cast<uint32_t*>(c.holdFrames.Get())[1] = 5; },
       AnimClipCheck::kTruncated},
  };
  for (const auto& c : cases) {
    packer::AnimClipWriter writer = GoodClip();
    if (c.writer) c.writer(writer);
    test::PlacedClip placed(writer);
    // A local copy, so a hook can misstate the size without touching the placed clip.
    uint32_t size = placed.Size();
    if (c.placed) c.placed(placed.MutableClip(), size);
    const AnimClipCheck check = zyn::CheckAnimClip(&placed.Clip(), size);
    EXPECT_EQ(check, c.expected) << c.what << ": " << zyn::AnimClipCheckName(check);
  }
}

}  // namespace
