/*
 * Runs screen-effect quads and compute dispatches and checks both sides of their work: what was
 * bound when the draw or dispatch ran, read from the context's log, and what the state manager
 * holds afterwards. A test first calls Build, which makes a device, the built-in libraries for a
 * feature level and a source texture, and then empties the log. Tests clear the log again between
 * steps where a count or a look at the first draw must concern one step alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/device/ScreenEffectDraws.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/PCDX11ShaderLib.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"
#include "platform/d3d/RecordedResources.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {
namespace {

using platform::d3d::ContextCall;
using platform::d3d::ContextOp;
using platform::d3d::ShaderStage;

// The built-in library slot whose table the screen-effect library is made over.
constexpr int32_t kDownsampleLibrarySlot = 34;

/// The device with its built-in libraries of a feature level, a source texture and a log.
class PCDX11ScreenEffectDrawsTest : public RenderDeviceOnFullHdTest {
 protected:
  // May be called more than once in a test. The level goes to the built-in libraries alone:
  // MakeDevice is given only a size, and the device's own level stays that of its adapter. A test
  // of 10_0 here is therefore a test of the libraries made for 10_0.
  void Build(uint32_t featureLevel) {
    // What the last device made goes first: its shaders belong to its manager.
    ReleaseBuilt();
    MakeDevice(640, 480);
    ASSERT_TRUE(CreateBuiltInResources(&libraries_, BuiltInShaderSectionBytes(), manager_->GetShaderManager(),
                                       featureLevel, 0));
    source_ = std::make_unique<PCDX11RenderTexture>(64, 32, 0, kRenderTextureColor, device_.get());
    source_->SetFormat(28);
    source_->Realize();
    states_ = manager_->GetStateManager();
    Context()->ClearLog();
  }
  void TearDown() override {
    ReleaseBuilt();
    RenderDeviceOnFullHdTest::TearDown();
  }
  // Runs at the start of Build and again at tear-down. On the first Build there is no source
  // texture yet, hence the null check.
  void ReleaseBuilt() {
    if (source_ != nullptr) source_->Discard();
    source_.reset();
    libraries_.Release();
  }
  std::vector<ContextCall> Calls(ContextOp op) const {
    std::vector<ContextCall> calls;
    for (const ContextCall& call : Context()->GetLog()) {
      if (call.op == op) calls.push_back(call);
    }
    return calls;
  }
  // The buffer bound at a pixel constant slot when the first draw ran.
  const void* PixelConstantsAtDraw(uint32_t slot) const {
    const void* bound = nullptr;
    for (const ContextCall& call : Context()->GetLog()) {
      // Binds after the draw put the caller's buffers back and would hide the one that was drawn
      // with.
      if (call.op == ContextOp::Draw) break;
      if (call.op == ContextOp::SetConstantBuffer && call.args[0] == static_cast<uint32_t>(ShaderStage::Pixel) &&
          call.args[1] == slot)
        bound = call.object;
    }
    return bound;
  }

  PCDX11BuiltInShaderLibs libraries_;
  std::unique_ptr<PCDX11RenderTexture> source_;
  PCDX11StateManager* states_ = nullptr;
};

TEST_F(PCDX11ScreenEffectDrawsTest, TheLibraryIsTheDownsamplingTableOnEveryFeatureLevelMadeOnce) {
  for (uint32_t level : {platform::d3d::kFeatureLevel10_0, platform::d3d::kFeatureLevel11_0}) {
    SCOPED_TRACE(level);
    Build(level);
    ShaderLibrary* library = device_->GetScreenEffectShaderLib();
    ASSERT_NE(library, nullptr) << "made whether or not the device keeps its own downsampling library";
    // The second call must give the same pointer: the library is made once and kept.
    EXPECT_EQ(device_->GetScreenEffectShaderLib(), library);
    const auto* table = dynamic_cast<PCDX11ShaderLib*>(library)->GetTable();
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->GetEntryCount(), kScreenEffectLibrarySlots);
    for (uint32_t slot = 0; slot < kScreenEffectLibrarySlots; ++slot) EXPECT_NE(table->GetShader(slot), nullptr) << slot;
    EXPECT_EQ(device_->GetFeatureLevel(), manager_->GetCurrentAdapter()->featureLevel);
    // The built-in downsampling library is looked into only at 11_0; the screen-effect library has
    // to be there at both levels without relying on it.
    if (level == platform::d3d::kFeatureLevel11_0) {
      EXPECT_EQ(table->GetShader(5)->Bytecode().code,
                libraries_.GetLibrary(kDownsampleLibrarySlot)->GetTable()->GetShader(5)->Bytecode().code)
          << "both over the same blob";
    }
  }
}

TEST_F(PCDX11ScreenEffectDrawsTest, AQuadDrawsTheSlotsProgramWithItsConstantsAndPutsTheStateBack) {
  Build(platform::d3d::kFeatureLevel11_0);
  auto* library = dynamic_cast<PCDX11ShaderLib*>(device_->GetScreenEffectShaderLib());
  ASSERT_NE(library, nullptr);
  const float constantsOfUber[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Blend and colour mask are set on the render states and not on the quad. The draw must leave
  // them as they are, so both are looked up again below.
  device_->GetRenderStates().ApplyBlend(0x07010010u, 128, 0);
  device_->GetRenderStates().ApplyColourWriteMask(0);
  // Register 6 holds an uber buffer, bound when it is first uploaded.
  constexpr int32_t kRegisterSixUber = 5;
  // Ones are written to the uber buffer so that the quad's 0.25 and 0.5, read back later, cannot
  // be mistaken for them.
  states_->SetUberRegister(kRegisterSixUber, 0, constantsOfUber);
  // Clipping has to be on beforehand, or finding it on after a quad that turns it off would prove
  // nothing.
  ASSERT_EQ(states_->GetRasterizerDesc().depthClipEnable, 1);
  const Vector4 constants = {0.25f, 0.5f, 1.0f, 0.0f};
  ScreenEffectQuad quad;
  quad.program = kScreenProgramDepthDownsample;
  quad.constants = &constants;
  quad.constantVectors = 1;
  quad.textures[0] = source_.get();
  quad.depthWrite = true;
  quad.depthClipOff = true;
  device_->DrawScreenEffectQuad(quad);

  EXPECT_EQ(states_->GetPixelShader(), library->GetTable()->GetShader(0)->GetD3DShader());
  ASSERT_EQ(Calls(ContextOp::Draw).size(), 1u);
  EXPECT_EQ(Calls(ContextOp::Draw)[0].args[0], 4u) << "one strip quad";
  // This is the buffer of the moment of the draw. Register 6 already has the uber buffer again, so
  // asking the state manager would give the wrong one.
  const auto* drawnConstants = static_cast<const platform::d3d::Resource*>(PixelConstantsAtDraw(6));
  ASSERT_NE(drawnConstants, nullptr);
  float drawn[4];
  std::memcpy(drawn, drawnConstants->GetSubresource(0)->bytes.data(), sizeof(drawn));
  EXPECT_EQ(drawn[0], 0.25f);
  EXPECT_EQ(drawn[1], 0.5f);
  platform::d3d::Resource* uber = states_->GetUberConstantBuffer(kRegisterSixUber)->GetBuffer();
  ASSERT_NE(uber, nullptr);
  EXPECT_EQ(states_->GetPixelConstantBuffer(kScreenEffectConstantRegister), uber) << "register 6's buffer back";
  const std::vector<ContextCall> binds = Calls(ContextOp::SetConstantBuffer);
  ASSERT_FALSE(binds.empty());
  EXPECT_EQ(binds.back().object, uber) << "bound again after the draw";
  EXPECT_EQ(states_->GetRasterizerDesc().depthClipEnable, 1) << "depth clipping back on";
  EXPECT_EQ(states_->GetDepthStencilDesc().depthFunction, kComparisonAlways);
  EXPECT_EQ(states_->GetDepthStencilDesc().depthWriteMask, kDepthWriteAll);
  EXPECT_EQ(states_->GetBlendWord(), 0x07010010u);
  EXPECT_EQ(states_->GetColorWriteMask(), 0u);

  Context()->ClearLog();
  // The composite's shader comes from built-in library 43 and not from the screen-effect library.
  // The quad's other fields stay as they were.
  quad.program = kScreenProgramBokehComposite;
  device_->DrawScreenEffectQuad(quad);
  EXPECT_EQ(states_->GetPixelShader(), BuiltInD3DShader(43, 0)) << "the device's bokeh composite";
  // One past the composite is a number the device has no program for, so the quad is dropped and
  // not drawn with the shader set before.
  quad.program = kScreenProgramBokehComposite + 1;
  Context()->ClearLog();
  device_->DrawScreenEffectQuad(quad);
  EXPECT_TRUE(Calls(ContextOp::Draw).empty()) << "an unknown program draws nothing";
}

// The description of the sampler bound at a pixel slot when the first draw ran.
PCDX11SamplerDesc PixelSamplerAtDraw(const std::vector<ContextCall>& log, uint32_t slot) {
  const void* bound = nullptr;
  for (const ContextCall& call : log) {
    if (call.op == ContextOp::Draw) break;
    if (call.op == ContextOp::SetSampler && call.args[0] == static_cast<uint32_t>(ShaderStage::Pixel) &&
        call.args[1] == slot)
      bound = call.object;
  }
  PCDX11SamplerDesc description;
  // With no sampler bound, or a description of another size, the caller gets a default-made
  // description, and nothing is read through a null pointer or past the end.
  if (bound == nullptr) return description;
  const auto& bytes = static_cast<const platform::d3d::StateObject*>(bound)->Description();
  if (bytes.size() == sizeof(description)) std::memcpy(&description, bytes.data(), sizeof(description));
  return description;
}

TEST_F(PCDX11ScreenEffectDrawsTest, AQuadSamplesAsItsModesSayAndDrawsUnderTheKeptStencilRecord) {
  Build(platform::d3d::kFeatureLevel11_0);
  ASSERT_NE(device_->GetScreenEffectShaderLib(), nullptr);
  ScreenEffectQuad quad;
  quad.program = kScreenProgramColourCopy;
  quad.textures[0] = source_.get();
  struct Case {
    uint32_t mode;
    uint32_t filter;
  };
  // No mode leaves the texture its own (linear) filter; a mode caps it.
  const Case cases[] = {{0, kFilterLinear}, {1, kFilterLinearMipPoint}, {2, kFilterLinear}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A different texture first, so the slot binds again.
    states_->GetStage(kStagePixel).SetTexture(0, nullptr, 0, false, false);
    Context()->ClearLog();
    quad.samplerModes[0] = c.mode;
    device_->DrawScreenEffectQuad(quad);
    EXPECT_EQ(PixelSamplerAtDraw(Context()->GetLog(), 0).filter, c.filter);
  }
  // The stencil record is kept by the render states and not passed with the quad, so it holds for
  // the quads that follow until another record is applied.
  device_->GetRenderStates().ApplyStencil({{0x8080000Bu, 0xFF00000Eu, 0x0000FF80u, 0u}});
  device_->DrawScreenEffectQuad(quad);
  EXPECT_EQ(states_->GetDepthStencilDesc().stencilEnable, 1);
  EXPECT_EQ(states_->GetDepthStencilDesc().stencilWriteMask, 0x80);
  device_->GetRenderStates().ApplyStencil(DeviceRenderStates::kDefaultStencil);
  device_->DrawScreenEffectQuad(quad);
  EXPECT_EQ(states_->GetDepthStencilDesc().stencilEnable, 0) << "the default record draws without stencil";
  // Three quads from the filter cases, one under the stencil record and one under the default
  // record make 5. Build made a new device, so the count started at 0.
  EXPECT_EQ(device_->GetDrawTotals().screenEffectQuads, 5u) << "the quads drawn, for the log";
}

TEST_F(PCDX11ScreenEffectDrawsTest, TheComputeProgramsWriteTheWorkTargetsUnorderedViewAndUnbindIt) {
  Build(platform::d3d::kFeatureLevel11_0);
  IRenderSurface* workA = device_->GetBokehWorkTarget(kBokehWorkA, 320, 240);
  ASSERT_NE(workA, nullptr);
  EXPECT_EQ(device_->GetBokehWorkTarget(kBokehWorkA, 320, 240), workA) << "kept";
  EXPECT_EQ(static_cast<PCDX11DefaultRenderTarget*>(workA)->GetFormat(), kBokehWorkFormats[kBokehWorkA]);
  IRenderSurface* workB0 = device_->GetBokehWorkTarget(kBokehWorkB0, 320, 240);
  const Vector4 constants[kBokehWorkTargets] = {};
  ScreenEffectDispatch dispatch;
  dispatch.program = kBokehComputeHorizontal;
  dispatch.inputs[0] = workA->GetRenderTexture();
  dispatch.output = workB0;
  dispatch.constants = constants;
  dispatch.constantVectors = 3;
  // Groups across and down. The third count is not set here, and the dispatch runs with 1.
  dispatch.groups[0] = 3;
  dispatch.groups[1] = 120;
  Context()->ClearLog();
  ASSERT_TRUE(device_->DispatchScreenEffect(dispatch));
  const std::vector<ContextCall> dispatches = Calls(ContextOp::Dispatch);
  ASSERT_EQ(dispatches.size(), 1u);
  EXPECT_EQ(dispatches[0].args[0], 3u);
  EXPECT_EQ(dispatches[0].args[1], 120u);
  EXPECT_EQ(dispatches[0].args[2], 1u);
  const std::vector<ContextCall> access = Calls(ContextOp::SetUnorderedAccess);
  // The view is bound for the dispatch, then null takes it off again. D3D11 does not let a texture
  // be read as a shader resource while it is still bound for unordered writes, so without the
  // second call a following pass could not read this target.
  ASSERT_EQ(access.size(), 2u);
  EXPECT_EQ(access[0].args[0], 1u) << "the horizontal pass writes u1";
  EXPECT_EQ(access[0].object, static_cast<PCDX11DefaultRenderTarget*>(workB0)->GetTexture().GetUnorderedAccessView());
  EXPECT_EQ(access[1].object, nullptr);
  const std::vector<ContextCall> shaders = Calls(ContextOp::SetShader);
  ASSERT_FALSE(shaders.empty());
  EXPECT_EQ(shaders[0].object, BuiltInD3DShader(36, 0));

  // Without an output there is no view to write through, so the dispatch is refused and not
  // counted: the total stays at 1.
  dispatch.output = nullptr;
  EXPECT_FALSE(device_->DispatchScreenEffect(dispatch)) << "no output view";
  EXPECT_EQ(device_->GetDrawTotals().screenEffectDispatches, 1u) << "the runs made, for the log";
  // Valid indices run below kBokehWorkTargets, so that number itself is the first one out of range
  // and gives null.
  EXPECT_EQ(device_->GetBokehWorkTarget(kBokehWorkTargets, 320, 240), nullptr);
  // Asks with the same size again, so that the kept targets are the ones discarded. A target not
  // used above is made by this call and then discarded too.
  for (uint32_t which = 0; which < kBokehWorkTargets; ++which) device_->GetBokehWorkTarget(which, 320, 240)->Discard();
}

TEST_F(PCDX11ScreenEffectDrawsTest, BelowFeatureLevel11TheComputeProgramsAreMissing) {
  Build(platform::d3d::kFeatureLevel10_0);
  ScreenEffectDispatch dispatch;
  // An output is given, so the refusal cannot be put down to a missing one: it comes from the
  // compute program, which the libraries made for 10_0 do not have.
  dispatch.output = device_->GetBokehWorkTarget(kBokehWorkA, 16, 16);
  EXPECT_FALSE(device_->DispatchScreenEffect(dispatch));
  EXPECT_TRUE(Calls(ContextOp::Dispatch).empty());
  device_->GetBokehWorkTarget(kBokehWorkA, 16, 16)->Discard();
}

}  // namespace
}  // namespace zyn
