// The hair's shared GPU objects on the recording device: the constant group with its buffers,
// states, quad and layout made once; the screen group sized by the target (or a surround
// mode's centre display) and made again only when the size changes; and a failed creation
// that turns "HairQuality" off and keeps nothing of its group; both groups kept from frame
// to frame while hair runs and released at the take-over after "HairQuality" leaves 1; and
// the game's profiles taking effect only at a take-over.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/IPCDeviceManager.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/state/PCDX11StateDescriptions.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingDevice.h"
#include "tests/engine/render/dx11/hair/HairDeviceTest.h"

namespace zyn {
namespace {

// Copies the raw bytes a state object keeps back into the structure it was made from. The size
// check catches a T that does not match the kind of state.
template <typename T>
T DescriptionOf(const platform::d3d::StateObject* state) {
  T description;
  EXPECT_EQ(state->Description().size(), sizeof(T));
  std::memcpy(&description, state->Description().data(), sizeof(T));
  return description;
}

class PCDX11HairDataTest : public HairDeviceTest {};

TEST_F(PCDX11HairDataTest, TheConstantGroupIsMadeOnceWithItsBuffersStatesAndQuad) {
  ASSERT_TRUE(Hair()->InitConstantData());
  EXPECT_EQ(Hair()->GetFlags(), PCDX11HairData::kConstantObjects);
  // The constant group alone is enough to count as ready; the flags above show that no screen
  // group came with it.
  EXPECT_TRUE(Hair()->HairDataReady());
  // Direct3D 11 wants constant buffer sizes in multiples of 16 bytes: 480 is 30 x 16, and the 464
  // below is 29 x 16.
  EXPECT_EQ(Hair()->GetPerSceneBuffer()->Buffer().byteWidth, 480u);
  EXPECT_EQ(Hair()->GetSimulationBuffer()->Buffer().byteWidth, 464u);
  EXPECT_EQ(Hair()->GetSimulationBuffer()->Buffer().bindFlags, platform::d3d::kBindConstantBuffer);
  const platform::d3d::Subresource* quad = Hair()->GetQuadBuffer()->GetSubresource(0);
  ASSERT_EQ(quad->bytes.size(), 96u);
  float corner[6];
  // A corner is four position floats and two texture floats, 24 bytes, so the fourth begins at
  // byte 72. Its texture pair sits at floats 4 and 5, the byte offset 16 that the layout gives for
  // TEXCOORD.
  std::memcpy(corner, quad->bytes.data() + 3 * 24, sizeof(corner));  // the strip's last corner
  EXPECT_EQ(corner[0], 1.0f);
  EXPECT_EQ(corner[1], -1.0f);
  EXPECT_EQ(corner[4], 1.0f);
  EXPECT_EQ(corner[5], 1.0f);
  ASSERT_NE(Hair()->GetQuadLayout(), nullptr);
  ASSERT_EQ(Hair()->GetQuadLayout()->Elements().size(), 2u);
  EXPECT_EQ(Hair()->GetQuadLayout()->Elements()[1].semantic, "TEXCOORD");
  EXPECT_EQ(Hair()->GetQuadLayout()->Elements()[1].byteOffset, 16u);

  const auto resolve = DescriptionOf<PCDX11BlendDesc>(Hair()->GetBlendState(2));
  // Without independent blending Direct3D applies target 0's settings to all targets, and the
  // unblended second target would be blended as well.
  EXPECT_EQ(resolve.independentBlend, 1);
  EXPECT_EQ(resolve.targets[0].destinationBlend, kBlendFactorSourceAlpha);
  EXPECT_EQ(resolve.targets[1].blendEnable, 0);
  EXPECT_EQ(DescriptionOf<PCDX11BlendDesc>(Hair()->GetBlendState(1)).targets[0].writeMask, 0u);
  EXPECT_EQ(DescriptionOf<PCDX11BlendDesc>(Hair()->GetBlendState(3)).targets[1].writeMask, 0u);
  const auto gather = DescriptionOf<PCDX11DepthStencilDesc>(Hair()->GetDepthState(1));
  // Strands are tested against the scene's depth but do not write their own, so hair behind the
  // scene drops out while overlapping strands do not hide each other from the fragment lists.
  EXPECT_EQ(gather.depthWriteMask, kDepthWriteNone);
  EXPECT_EQ(gather.depthFunction, kComparisonLessEqual);
  EXPECT_EQ(gather.frontFace.passOp, kStencilOpReplace);
  EXPECT_EQ(gather.backFace.failOp, kStencilOpReplace);
  const auto clearMarks = DescriptionOf<PCDX11DepthStencilDesc>(Hair()->GetDepthState(6));
  // The test looks at bit value 2 alone, and the zero is written through mask 3. A pixel holding
  // 0xCA that passes becomes 0xC8: the two low bits go and the upper six stay.
  EXPECT_EQ(clearMarks.stencilReadMask, 2u);
  EXPECT_EQ(clearMarks.stencilWriteMask, 3u);
  EXPECT_EQ(clearMarks.frontFace.passOp, kStencilOpZero);
  EXPECT_EQ(clearMarks.frontFace.function, kComparisonEqual);
  EXPECT_EQ(DescriptionOf<PCDX11DepthStencilDesc>(Hair()->GetDepthState(5)).depthFunction, kComparisonAlways);
  // Depth states are numbered from 1, so the loop includes the count itself.
  for (uint32_t i = 1; i <= PCDX11HairData::kDepthStateCount; ++i) EXPECT_NE(Hair()->GetDepthState(i), nullptr);
  const auto rasterizer = DescriptionOf<PCDX11RasterizerDesc>(Hair()->GetRasterizerState());
  EXPECT_EQ(rasterizer.cullMode, kCullNone);
  EXPECT_EQ(rasterizer.depthClipEnable, 0);
  EXPECT_EQ(DescriptionOf<PCDX11SamplerDesc>(Hair()->GetLinearSampler()).filter, kFilterLinearMipPoint);
  EXPECT_EQ(DescriptionOf<PCDX11SamplerDesc>(Hair()->GetPointSampler()).maxAnisotropy, 16u);

  platform::d3d::Resource* first = Hair()->GetPerSceneBuffer();
  ASSERT_TRUE(Hair()->InitConstantData());
  EXPECT_EQ(Hair()->GetPerSceneBuffer(), first);  // kept
}

TEST_F(PCDX11HairDataTest, TheScreenGroupFollowsTheTargetSize) {
  ASSERT_TRUE(Hair()->EnsureHairScreenData(640, 480));
  EXPECT_EQ(Hair()->GetFlags(), PCDX11HairData::kScreenObjects);
  // Eight entries a pixel make 2,457,600 entries here, and at 12 bytes each the list takes
  // 29,491,200 bytes.
  EXPECT_EQ(Hair()->GetFragmentCount(), 8u * 640 * 480);
  const platform::d3d::BufferDescription& list = Hair()->GetFragmentBuffer()->Buffer();
  EXPECT_EQ(list.byteWidth, 12u * 8 * 640 * 480);
  EXPECT_EQ(list.structureByteStride, 12u);
  EXPECT_EQ(list.bindFlags, platform::d3d::kBindShaderResource | platform::d3d::kBindUnorderedAccess);
  EXPECT_EQ(Hair()->GetHeadBuffer()->Buffer().byteWidth, 640u * 480 * 4);
  EXPECT_EQ(Hair()->GetHeadAccessView()->Format(), 39u);  // raw
  EXPECT_EQ(Hair()->GetHeadShaderView()->Format(), 42u);
  EXPECT_EQ(Hair()->GetDepthTexture()->Texture().format, 41u);
  EXPECT_NE(Hair()->GetDepthTargetView(), nullptr);

  // The same size must hand back the same buffer, since making the lists anew each frame would be
  // costly; the other size below has to replace it.
  platform::d3d::Resource* heads = Hair()->GetHeadBuffer();
  ASSERT_TRUE(Hair()->EnsureHairScreenData(640, 480));
  EXPECT_EQ(Hair()->GetHeadBuffer(), heads);
  ASSERT_TRUE(Hair()->EnsureHairScreenData(320, 200));
  EXPECT_EQ(Hair()->GetHeadBuffer()->Buffer().byteWidth, 320u * 200 * 4);
  Hair()->ReleaseHairScreenData();
  EXPECT_FALSE(Hair()->HairDataReady());
}

TEST(PCDX11HairFragments, ASurroundModeKeepsTwelveFragmentsAPixelOfItsCentreDisplay) {
  const SurroundViewport surround{1, 0, 1920, 0, 1920, 1080, 5760, 1080};
  // The centre display gets 24,883,200 entries. Eight a pixel over the full 5760 width would be
  // twice that, 49,766,400.
  EXPECT_EQ(PCDX11HairData::FragmentCountOf(5760, 1080, &surround), 12u * 1920 * 1080);
  const SurroundViewport none{};
  EXPECT_EQ(PCDX11HairData::FragmentCountOf(1920, 1080, &none), 8u * 1920 * 1080);
  EXPECT_EQ(PCDX11HairData::FragmentCountOf(1920, 1080, nullptr), 8u * 1920 * 1080);
  // 16384 x 16384 x 8 is 2^31 entries, which still fits 32 bits, but at 12 bytes each the byte
  // size does not. The answer is 0, not a wrapped number.
  EXPECT_EQ(PCDX11HairData::FragmentCountOf(16384, 16384, nullptr), 0u);  // too large for the buffer
}

TEST_F(PCDX11HairDataTest, AFailedCreationTurnsHairOffAndKeepsNothingOfItsGroup) {
  using platform::d3d::CallKind;
  struct Case {
    CallKind failing;
    bool screen;
  };
  // The first buffer of each group, and the last objects each makes after its buffers.
  const Case cases[] = {{CallKind::CreateBuffer, false}, {CallKind::CreateInputLayout, false},
                        {CallKind::CreateState, false},  {CallKind::CreateBuffer, true},
                        {CallKind::CreateTexture, true}, {CallKind::CreateView, true}};
  for (const Case& c : cases) {
    const int32_t index = static_cast<int32_t>(c.failing);
    // The failure in the row before has left the setting at 0, so it is turned on again for each
    // row.
    manager_->GetSettings()->hairQuality = kHairQualityOn;
    // Taken before the attempt: the same count afterwards proves that objects made ahead of the
    // failing call were released too.
    const int32_t live = manager_->GetDevice()->GetLiveChildCount();
    platform::d3d::InjectFailure(c.failing, platform::d3d::kErrorOutOfMemory);
    const bool made = c.screen ? Hair()->InitVolatileData(64, 64) : Hair()->InitConstantData();
    platform::d3d::ClearInjectedFailures();
    EXPECT_FALSE(made) << index << c.screen;
    EXPECT_EQ(manager_->GetSettings()->hairQuality, 0) << index << c.screen;
    EXPECT_FALSE(Hair()->HairDataReady()) << index << c.screen;
    EXPECT_EQ(manager_->GetDevice()->GetLiveChildCount(), live) << index << c.screen;
  }
  // Made again once creations succeed.
  EXPECT_TRUE(Hair()->InitConstantData());
}

TEST_F(PCDX11HairDataTest, TheGroupsStayWithTheDeviceUntilATakeOverFindsHairOff) {
  ASSERT_TRUE(Hair()->InitConstantData());
  ASSERT_TRUE(Hair()->EnsureHairScreenData(64, 64));
  // No hair is drawn in these frames, so the groups are kept by the setting and not by use.
  RunFrames(2);
  EXPECT_EQ(Hair()->GetFlags(), PCDX11HairData::kConstantObjects | PCDX11HairData::kScreenObjects)
      << "no model's hair releases them";
  const int32_t made = manager_->GetDevice()->GetLiveChildCount();

  manager_->GetSettings()->hairQuality = 2;
  // Changing the setting does not touch the objects by itself. They go at the take-over, so a
  // frame that is still being drawn keeps what it uses.
  EXPECT_TRUE(Hair()->HairDataReady()) << "not before the frame boundary";
  RunFrames(1);
  EXPECT_FALSE(Hair()->HairDataReady());
  EXPECT_LT(manager_->GetDevice()->GetLiveChildCount(), made);

  manager_->GetSettings()->hairQuality = kHairQualityOn;
  EXPECT_TRUE(Hair()->InitConstantData()) << "made again when hair is back on";
}

TEST_F(PCDX11HairDataTest, HandedOverProfilesTakeEffectAtTheNextTakeOverTheLastOneWinning) {
  const float startUp = Hair()->GetProfile(2).shadingA;
  HairProfile first{};
  HairProfile last{};
  for (uint32_t i = 0; i < kHairProfileCount; ++i) {
    // The first set is 1 throughout and the last counts 2, 3, 4 and so on by section, so both a
    // stale set and a mixed-up section would show.
    first.sections[i].shadingA = 1.0f;
    last.sections[i].shadingA = 2.0f + static_cast<float>(i);
  }
  Hair()->SetProfiles(first);
  Hair()->SetProfiles(last);
  EXPECT_EQ(Hair()->GetProfile(2).shadingA, startUp) << "the drawing side still has the old ones";
  RunFrames(1);
  for (uint32_t i = 0; i < kHairProfileCount; ++i) EXPECT_EQ(Hair()->GetProfile(i).shadingA, 2.0f + static_cast<float>(i));
  Hair()->SetProfiles(first);
  // Called directly to stand for the boundary: it takes the waiting set, and what is handed over
  // after it stays pending, so section 0 reads 1 and not 2.
  Hair()->OnFrameTaken();
  Hair()->SetProfiles(last);  // after the boundary: waits for the next
  EXPECT_EQ(Hair()->GetProfile(0).shadingA, 1.0f);
}

}  // namespace
}  // namespace zyn
