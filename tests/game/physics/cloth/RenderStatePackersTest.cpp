/*
 * Checks how stencil face settings are packed into three 32-bit words, and that draw submissions
 * are forwarded to whichever device is currently installed.
 */
#include "game/physics/cloth/RenderStatePackers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both face words and the low half of the shared third word start non-zero, so a packer that
// failed to clear old bits would show up.
constexpr zyn::StencilState kDrawStart{{0xFF00000Eu, 0xFF00000Eu, 0x0000FFFFu}};

TEST(StencilPackersTest, FacesPackIntoTheirWordsCutToTheirFieldWidths) {
  zyn::StencilState state = kDrawStart;
  // The enable flag is bit 0, function 5 becomes 0xA from bit 1, the 3 lands at bit 12, the 1 at
  // bit 16 and 255 in the top byte: 0xFF01300B.
  zyn::SetStencilFirstFace(&state, {true, 5, 0, 0, 3, 1, 255, 255});
  EXPECT_EQ(state.words[0], 0xFF01300Bu);
  EXPECT_EQ(state.words[2] & 0xFF, 255u);
  zyn::SetStencilSecondFace(&state, {false, 7, 0, 0, 0, 128, 255, 255});
  EXPECT_EQ(state.words[1], 0xFF80000Eu);
  EXPECT_EQ((state.words[2] >> 8) & 0xFF, 255u);

  zyn::StencilState cut{};
  // Values too large for their field are masked, so they cannot spill into neighbouring bits.
  zyn::SetStencilFirstFace(&cut, {true, 9, 17, 0, 0, 300, 0, 300});
  EXPECT_EQ((cut.words[0] >> 1) & 0x7, 1u) << "function 9 -> 1";
  EXPECT_EQ((cut.words[0] >> 4) & 0xF, 1u) << "operation 17 -> 1";
  EXPECT_EQ((cut.words[0] >> 16) & 0xFF, 44u) << "byte 300 -> 44";
  EXPECT_EQ(cut.words[2], 44u);
}

TEST(StencilPackersTest, EitherPackerClearsTheUpperHalfAndKeepsTheOtherFacesThirdByte) {
  zyn::StencilState state{{0, 0, 0xABCD1234u}};
  zyn::SetStencilFirstFace(&state, {false, 0, 0, 0, 0, 0, 0, 0x56});
  EXPECT_EQ(state.words[2], 0x00001256u);
  // Restored because the first call cleared the upper half. The second face replaces 0x12 with
  // 0x78 and keeps 0x34.
  state.words[2] = 0xABCD1234u;
  zyn::SetStencilSecondFace(&state, {false, 0, 0, 0, 0, 0, 0, 0x78});
  EXPECT_EQ(state.words[2], 0x00007834u);
}

// The render core's device as the draw paths see it: what they hand it, kept.
class RecordingDevice final : public zyn::DrawParamDevice {
 public:
  void SetFlags(zyn::DrawParams*, uint32_t) override {}
  void SetMaterial(zyn::DrawParams*, zyn::Material*) override {}
  void SetStreamWord(zyn::DrawParams*, uint32_t) override {}
  void SetDepthRange(zyn::DrawParams*, float, float) override {}
  void SubmitDraw(zyn::DrawParams* params, uint32_t word, uint32_t count, float sort) override {
    submitted.push_back({params, word, count, sort});
  }
  struct Submission {
    zyn::DrawParams* params;
    uint32_t word;
    uint32_t count;
    float sort;
  };
  std::vector<Submission> submitted;
};

TEST(DrawParamDeviceTest, SubmissionsReachTheDeviceInForceAndNothingIsDrawnBeforeOne) {
  auto* params = reinterpret_cast<zyn::DrawParams*>(uintptr_t{0x1000});  // only passed along
  zyn::SubmitDraw(params, 0, 3, 0.5f);  // the device before one is installed: nothing happens
  zyn::DrawParamDeviceSlot().Get().SetDepthRange(params, 0.0f, 1.0f);
  {
    RecordingDevice device;
    // Declared after the device, so it is undone before the device is destroyed.
    zyn::ScopedService<zyn::DrawParamDevice> use{zyn::DrawParamDeviceSlot(), device};
    zyn::SubmitDraw(params, 0, 3, 0.5f);
    // Exactly one entry: the draw submitted before installation was dropped, not queued.
    ASSERT_EQ(device.submitted.size(), 1u);
    EXPECT_EQ(device.submitted[0].params, params);
    EXPECT_EQ(device.submitted[0].word, 0u);
    EXPECT_EQ(device.submitted[0].count, 3u);
    EXPECT_EQ(device.submitted[0].sort, 0.5f);
  }
}

}  // namespace
