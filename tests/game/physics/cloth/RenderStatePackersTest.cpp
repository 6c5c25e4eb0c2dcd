#include "game/physics/cloth/RenderStatePackers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr zyn::StencilState kDrawStart{{0xFF00000Eu, 0xFF00000Eu, 0x0000FFFFu}};

TEST(StencilPackersTest, FacesPackIntoTheirWordsCutToTheirFieldWidths) {
  zyn::StencilState state = kDrawStart;
  zyn::SetStencilFirstFace(&state, {true, 5, 0, 0, 3, 1, 255, 255});
  EXPECT_EQ(state.words[0], 0xFF01300Bu);
  EXPECT_EQ(state.words[2] & 0xFF, 255u);
  zyn::SetStencilSecondFace(&state, {false, 7, 0, 0, 0, 128, 255, 255});
  EXPECT_EQ(state.words[1], 0xFF80000Eu);
  EXPECT_EQ((state.words[2] >> 8) & 0xFF, 255u);

  zyn::StencilState cut{};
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
  state.words[2] = 0xABCD1234u;
  zyn::SetStencilSecondFace(&state, {false, 0, 0, 0, 0, 0, 0, 0x78});
  EXPECT_EQ(state.words[2], 0x00007834u);
}

class RecordingDevice final : public zyn::DrawParamDevice {
 public:
  void MakeWritable(zyn::DrawParamObject* params) override {
    copies.push_back(*params->block);
    params->block = &copies.back();
  }
  void SubmitDraw(zyn::DrawParamObject* params, uint32_t word, uint32_t count, float sort) override {
    submitted.push_back({params, word, count, sort});
  }
  struct Submission {
    zyn::DrawParamObject* params;
    uint32_t word;
    uint32_t count;
    float sort;
  };
  std::vector<zyn::DrawParamBlock> copies = std::vector<zyn::DrawParamBlock>();
  std::vector<Submission> submitted;
  RecordingDevice() { copies.reserve(8); }
};

struct DrawParamSettersTest : ::testing::Test {
  DrawParamSettersTest() {
    shared.depthMin = 0.0f;
    shared.depthMax = 1.0f;
  }
  RecordingDevice device;
  zyn::ScopedService<zyn::DrawParamDevice> use{zyn::DrawParamDeviceSlot(), device};
  zyn::DrawParamBlock shared{};
  zyn::DrawParamObject params{&shared, 0, 1};
};

TEST_F(DrawParamSettersTest, TheStoredValueNeitherCopiesNorMarks) {
  zyn::DrawParamObject::SetFlags(&params, 0);
  zyn::DrawParamObject::SetMaterial(&params, nullptr);
  zyn::DrawParamObject::SetStreamWord(&params, 0);
  zyn::DrawParamObject::SetDepthRange(&params, 0.0f, 1.0f);
  EXPECT_TRUE(device.copies.empty());
  EXPECT_EQ(params.usedSubBlocks, 0);
  EXPECT_EQ(params.block, &shared);
}

TEST_F(DrawParamSettersTest, ATransientObjectIsCopiedOnceBeforeItsFirstChange) {
  static const int material = 0;
  zyn::DrawParamObject::SetFlags(&params, 0x30);
  zyn::DrawParamObject::SetMaterial(&params, &material);
  ASSERT_EQ(device.copies.size(), 1u) << "the second change finds the flag word set";
  EXPECT_EQ(params.block, &device.copies[0]);
  EXPECT_EQ(params.usedSubBlocks, 1);
  EXPECT_EQ(params.block->flags, 0x30u);
  EXPECT_EQ(params.block->material, &material);
  EXPECT_EQ(shared.flags, 0u) << "the shared block stays as it was";
  zyn::DrawParamObject::SetStreamWord(&params, 9);
  EXPECT_EQ(params.block->streamWord, 9u);

  zyn::DrawParamObject owned{&shared, 0, 0};  // not transient: written in place
  zyn::DrawParamObject::SetFlags(&owned, 4);
  EXPECT_EQ(shared.flags, 4u);
  EXPECT_EQ(device.copies.size(), 1u);
}

TEST_F(DrawParamSettersTest, TheDepthRangeStoresBothWhenEitherDiffers) {
  zyn::DrawParamObject::SetDepthRange(&params, 0.0f, 0.98f);
  EXPECT_EQ(params.block->depthMin, 0.0f);
  EXPECT_EQ(params.block->depthMax, 0.98f);
  const size_t copies = device.copies.size();
  zyn::DrawParamObject::SetDepthRange(&params, std::nanf(""), 0.98f);
  EXPECT_TRUE(std::isnan(params.block->depthMin)) << "a NaN differs";
  EXPECT_EQ(device.copies.size(), copies);
  zyn::SubmitDraw(&params, 0, 3, 0.5f);
  ASSERT_EQ(device.submitted.size(), 1u);
  EXPECT_EQ(device.submitted[0].params, &params);
  EXPECT_EQ(device.submitted[0].count, 3u);
  EXPECT_EQ(device.submitted[0].sort, 0.5f);
}

}  // namespace
