/*
 * Tests the D3D11 state manager, mostly by driving its setters and then reading the recorded
 * context calls, its getters or the CPU copies of its constant buffers. Buffers, shaders and
 * render targets reach the context as they are set, while depth, rasterizer, blend and stage slot
 * changes wait for ApplyState, which sends only what is dirty. The fixture builds a device
 * manager, a separate state manager on top of it, and helpers that create D3D objects and release
 * them at the end. The hash and blend word tests need no device.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <vector>

#include "FullHdMachineTest.h"
#include "engine/core/math/Matrix.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/state/BlendWord.h"
#include "engine/render/dx11/state/MurmurHash2.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11BaseTexture.h"
#include "engine/render/scene/SceneProjections.h"
#include "platform/d3d/RecordingContext.h"
#include "tools/packer/shaders/ShaderContainerWriter.h"

namespace zyn {
namespace {

using platform::d3d::ContextCall;
using platform::d3d::ContextOp;
using platform::d3d::ShaderStage;
using platform::d3d::StateKind;

/// A texture with chosen views, addressing and filter.
class FakeTexture final : public PCDX11BaseTexture {
 public:
  FakeTexture(platform::d3d::View* view, uint32_t address, uint32_t filter)
      : view_(view), address_(address), filter_(filter) {}
  // The resource is the one behind the view, so a fake made on a target texture's shader view
  // names the same resource as that texture's render target view.
  platform::d3d::Resource* GetResource() override { return view_ != nullptr ? view_->GetResource() : nullptr; }
  platform::d3d::View* GetShaderResourceView() override { return view_; }
  platform::d3d::View* GetUnorderedAccessView() override { return nullptr; }
  uint32_t GetAddressFlags() const override { return address_; }
  uint32_t GetFilterCode() const override { return filter_; }

 private:
  // Borrowed: the fixture holds the reference, and the fake must not outlive it.
  platform::d3d::View* view_;
  // Bits 0, 1 and 2 ask for wrapping along U, V and W; a clear bit clamps, as the sampler test
  // checks.
  uint32_t address_;
  uint32_t filter_;
};

class PCDX11StateManagerTest : public FullHdMachineTest {
 protected:
  void SetUp() override {
    FullHdMachineTest::SetUp();
    manager_ = std::make_unique<PCDX11DeviceManager>(Settings());
    ASSERT_TRUE(manager_->Init(0, Settings()));
    // The device manager has a state manager of its own as well; this one is separate and is built
    // after Init, when there is a device to use.
    states_ = std::make_unique<PCDX11StateManager>(manager_.get());
    // Setup makes calls too, and the tests count calls exactly.
    Context()->ClearLog();
  }
  void TearDown() override {
    // The test's objects go first, while their device still exists. The state manager follows, and
    // the device manager, to which it was given a plain pointer, goes last.
    for (platform::d3d::RecordedObject* object : objects_) object->Release();
    states_.reset();
    manager_.reset();
    FullHdMachineTest::TearDown();
  }
  platform::d3d::Device* Device() const { return manager_->GetDevice(); }
  platform::d3d::DeviceContext* Context() const { return manager_->GetImmediateContext(); }
  // Returns copies in the order they were recorded, so the result stays usable after the log is
  // cleared.
  std::vector<ContextCall> Calls(ContextOp op) const {
    std::vector<ContextCall> calls;
    for (const ContextCall& call : Context()->GetLog()) {
      if (call.op == op) calls.push_back(call);
    }
    return calls;
  }
  // Takes over the reference that creation returned; TearDown releases it, so a test must not
  // release the object itself.
  template <typename T>
  T* Keep(T* object) {
    objects_.push_back(object);
    return object;
  }
  platform::d3d::Resource* Buffer(uint32_t bytes) {
    platform::d3d::Resource* buffer = nullptr;
    const platform::d3d::BufferDescription description{bytes, platform::d3d::kUsageDefault,
                                                       platform::d3d::kBindVertexBuffer, 0, 0, 0};
    // EXPECT rather than ASSERT in these helpers, because ASSERT returns without a value and works
    // only in void functions.
    EXPECT_TRUE(platform::d3d::Succeeded(Device()->CreateBuffer(description, nullptr, &buffer)));
    return Keep(buffer);
  }
  /// A 64 x 32 texture that is both a colour target and a shader resource (or a depth buffer).
  platform::d3d::Resource* TargetTexture(bool depth = false) {
    platform::d3d::TextureDescription description{};
    description.width = 64;
    description.height = 32;
    description.mipLevels = 1;
    description.arraySize = 1;
    description.format = depth ? 45 : 28;  // D24_UNORM_S8_UINT, R8G8B8A8_UNORM
    description.sampleCount = 1;
    description.bindFlags = depth ? platform::d3d::kBindDepthStencil
                                  : platform::d3d::kBindRenderTarget | platform::d3d::kBindShaderResource;
    platform::d3d::Resource* texture = nullptr;
    EXPECT_TRUE(platform::d3d::Succeeded(Device()->CreateTexture2D(description, nullptr, &texture)));
    return Keep(texture);
  }
  platform::d3d::View* View(platform::d3d::ViewKind kind, platform::d3d::Resource* resource) {
    platform::d3d::View* view = nullptr;
    EXPECT_TRUE(platform::d3d::Succeeded(Device()->CreateView(kind, resource, 0, &view)));
    return Keep(view);
  }
  platform::d3d::Shader* Shader(ShaderStage stage) {
    packer::ShaderContainerSource source;
    source.stage = stage;
    // Hull and domain shaders exist only from shader model 5 on, so one model serves the stages
    // asked for here.
    source.modelMajor = 5;
    const std::vector<uint8_t> blob = packer::WriteShaderContainer(source);
    platform::d3d::Shader* shader = nullptr;
    EXPECT_TRUE(platform::d3d::Succeeded(Device()->CreateShader(stage, blob.data(), blob.size(), &shader)));
    return Keep(shader);
  }
  /// The register of an uber buffer's CPU copy.
  std::vector<float> Register(int32_t buffer, int32_t index) const {
    // A register is four floats, so register 2 starts at float 8. This reads the CPU copy, which
    // shows a value before ApplyState has uploaded it.
    const float* values = reinterpret_cast<const float*>(states_->GetUberConstantBuffer(buffer)->GetData()) + 4 * index;
    return {values[0], values[1], values[2], values[3]};
  }
  // T must be the description type the state object was made from; comparing the sizes catches a
  // mix-up. The bytes are copied out, so their alignment does not matter.
  template <typename T>
  static T DescriptionOf(const void* state) {
    T description;
    const auto& bytes = static_cast<const platform::d3d::StateObject*>(state)->Description();
    EXPECT_EQ(bytes.size(), sizeof(T));
    std::memcpy(&description, bytes.data(), sizeof(T));
    return description;
  }

  std::unique_ptr<PCDX11DeviceManager> manager_;
  std::unique_ptr<PCDX11StateManager> states_;
  // One reference is held for each entry.
  std::vector<platform::d3d::RecordedObject*> objects_;
};

TEST(MurmurHash2Test, HashesWholeWordsWithTheSeedAndLength) {
  const uint32_t words[3] = {1, 2, 3};
  // The fixed results pin the algorithm and the seed: a change to either shows up here.
  EXPECT_EQ(MurmurHash2(words, sizeof(words), kStateHashSeed), 0xFD714B8Fu);
  // With length 0 no word is read, so the result comes from the seed alone.
  EXPECT_EQ(MurmurHash2(words, 0, kStateHashSeed), 0x6F4778DBu);
  EXPECT_NE(MurmurHash2(words, sizeof(words), 5), MurmurHash2(words, sizeof(words), kStateHashSeed));
}

TEST(BlendWordTest, WordsTranslateToTargetDescriptions) {
  struct Case {
    uint32_t word;
    uint32_t mask;
    // In D3D11 numbers: enable, then source, destination and operation for colour, the same three
    // for alpha, and the write mask.
    PCDX11TargetBlendDesc expected;
  };
  // Source alpha over: colour op ADD (0), SRC_ALPHA (4), INV_SRC_ALPHA (5).
  const uint32_t over = kBlendOnBit | (4u << kBlendColourSourceShift) | (5u << kBlendColourDestinationShift);
  // Additive colour (ONE, ONE) with separate alpha REV_SUBTRACT (2), DEST_ALPHA (6), BLEND_FACTOR (10).
  const uint32_t separate = kBlendOnBit | (1u << kBlendColourSourceShift) | (1u << kBlendColourDestinationShift) |
                            kBlendSeparateAlphaBit | (2u << kBlendAlphaOpShift) | (6u << kBlendAlphaSourceShift) |
                            (10u << kBlendAlphaDestinationShift);
  // MIN (3) of DEST_COLOR (6) and INV_DEST_COLOR (7): alpha takes DEST_ALPHA and INV_DEST_ALPHA.
  const uint32_t colourFactors = kBlendOnBit | (3u << kBlendColourOpShift) | (6u << kBlendColourSourceShift) |
                                 (7u << kBlendColourDestinationShift);
  // Word codes are not D3D11 values. Source alpha over has codes 4 and 5, which become SRC_ALPHA
  // (5) and INV_SRC_ALPHA (6), but BLEND_FACTOR goes from 10 to 14. In the last case colour gets
  // DEST_COLOR (9) and INV_DEST_COLOR (10) while alpha gets 7 and 8, since D3D11 does not accept
  // colour factors for alpha.
  const Case cases[] = {
      {0, kColourWriteAll, {0, 2, 1, 1, 2, 1, 1, 0xF, {}}},
      {0, 0x7, {0, 2, 1, 1, 2, 1, 1, 0x7, {}}},  // a narrowed mask alone keeps the colour as written
      {over, kColourWriteAll, {1, 5, 6, 1, 5, 6, 1, 0xF, {}}},
      {separate, kColourWriteAll, {1, 2, 2, 1, 7, 14, 3, 0xF, {}}},
      {colourFactors, 0x8, {1, 9, 10, 4, 7, 8, 4, 0x8, {}}},
  };
  for (const Case& c : cases) {
    const PCDX11TargetBlendDesc target = BlendTargetFromWord(c.word, c.mask);
    // The comparison covers the whole struct, so the bytes after the mask must be zero, as the
    // trailing braces make them in the expected values.
    EXPECT_EQ(std::memcmp(&target, &c.expected, sizeof(target)), 0) << "word " << std::hex << c.word;
  }
  // Codes not used above have fixed results too: factor 12 gives ZERO (1), factor 15 gives
  // INV_SRC_ALPHA (6) and operation 7 gives REV_SUBTRACT (3).
  EXPECT_EQ(BlendColourFactor(12), 1);
  EXPECT_EQ(BlendColourFactor(15), 6);
  EXPECT_EQ(BlendOperation(7), 3);
}

TEST_F(PCDX11StateManagerTest, VertexBufferRebindsOnlyWhenBufferOrStrideChanges) {
  platform::d3d::Resource* first = Buffer(256);
  platform::d3d::Resource* second = Buffer(256);
  // Of the six calls four reach the context: the first bind, the new stride, the other slot and
  // the other buffer. The exact repeat and the slot out of range are dropped.
  states_->SetVertexBuffer(0, first, 32);
  states_->SetVertexBuffer(0, first, 32);
  states_->SetVertexBuffer(0, first, 16);
  states_->SetVertexBuffer(1, first, 16);
  states_->SetVertexBuffer(0, second, 16);
  states_->SetVertexBuffer(kInputSlotCount, second, 16);  // past the slots: nothing
  const std::vector<ContextCall> calls = Calls(ContextOp::SetVertexBuffer);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].args[1], 16u) << "the new stride";
  EXPECT_EQ(calls[2].args[0], 1u) << "another slot";
  EXPECT_EQ(calls[3].object, second);
  for (const ContextCall& call : calls) EXPECT_EQ(call.args[2], 0u) << "offset 0";

  states_->SetIndexBuffer(first);
  states_->SetIndexBuffer(first);
  const std::vector<ContextCall> indices = Calls(ContextOp::SetIndexBuffer);
  // Index buffers skip repeats in the same way, and the format is 16 bits without being asked for.
  ASSERT_EQ(indices.size(), 1u);
  EXPECT_EQ(indices[0].args[0], kIndexFormatR16);
}

TEST_F(PCDX11StateManagerTest, TriangleListsBecomePatchesUnderAHullShaderAndOtherTopologiesDropIt) {
  platform::d3d::Shader* hull = Shader(ShaderStage::Hull);
  platform::d3d::Shader* domain = Shader(ShaderStage::Domain);
  // With no hull shader bound the triangle list is kept as given. The change to patches happens
  // inside SetPrimitiveTopology, so binding the hull shader later does not convert it; the
  // topology has to be set again, as it is further down.
  states_->SetPrimitiveTopology(kTopologyTriangleList);
  EXPECT_EQ(states_->GetPrimitiveTopology(), kTopologyTriangleList);
  states_->SetHullShader(hull);
  states_->SetDomainShader(domain);
  states_->SetHullShader(hull);
  // Three calls were made, but the second bind of the same hull shader is dropped.
  EXPECT_EQ(Calls(ContextOp::SetShader).size(), 2u) << "a bound shader is not set again";
  states_->SetPrimitiveTopology(kTopologyTriangleList);
  EXPECT_EQ(states_->GetPrimitiveTopology(), kTopologyThreePointPatchList);
  EXPECT_EQ(states_->GetHullShader(), hull);

  Context()->ClearLog();
  constexpr uint32_t kTriangleStrip = 5;
  // A hull shader works only on patch lists, and a strip is not turned into one, so both
  // tessellation stages must be unbound for it to draw.
  states_->SetPrimitiveTopology(kTriangleStrip);
  EXPECT_EQ(states_->GetPrimitiveTopology(), kTriangleStrip);
  EXPECT_EQ(states_->GetHullShader(), nullptr);
  EXPECT_EQ(states_->GetDomainShader(), nullptr);
  const std::vector<ContextCall> unbinds = Calls(ContextOp::SetShader);
  ASSERT_EQ(unbinds.size(), 2u);
  // The unbinds go out at once, hull before domain, without waiting for ApplyState.
  EXPECT_EQ(unbinds[0].args[0], static_cast<uint32_t>(ShaderStage::Hull));
  EXPECT_EQ(unbinds[1].args[0], static_cast<uint32_t>(ShaderStage::Domain));
  for (const ContextCall& call : unbinds) EXPECT_EQ(call.object, nullptr);
}

TEST_F(PCDX11StateManagerTest, DepthStencilStatesAreMadeOncePerDescription) {
  // Taken before the first apply, so the total at the end counts the default state and the ALWAYS
  // state.
  const uint32_t before = Device()->GetStateCreationCount(StateKind::DepthStencil);
  states_->ApplyState();
  ASSERT_EQ(Calls(ContextOp::SetDepthStencilState).size(), 1u);
  const void* defaults = Calls(ContextOp::SetDepthStencilState)[0].object;
  const auto description = DescriptionOf<PCDX11DepthStencilDesc>(defaults);
  EXPECT_EQ(description.depthEnable, 1);
  EXPECT_EQ(description.depthFunction, kComparisonLess);
  EXPECT_EQ(description.stencilReadMask, 0xFF);

  states_->ApplyState();
  EXPECT_EQ(Calls(ContextOp::SetDepthStencilState).size(), 1u) << "nothing dirty: no call";

  // A test that always passes and writes nothing has no effect, so the depth test can be switched
  // off altogether.
  states_->SetDepthState(kComparisonAlways, false);
  states_->ApplyState();
  const void* always = Calls(ContextOp::SetDepthStencilState).back().object;
  EXPECT_NE(always, defaults);
  EXPECT_EQ(DescriptionOf<PCDX11DepthStencilDesc>(always).depthEnable, 0) << "ALWAYS without writes tests nothing";

  states_->SetDepthState(kComparisonLess, true);
  states_->ApplyState();
  // The same pointer comes back, which shows that the state was found by its description and not
  // made again.
  EXPECT_EQ(Calls(ContextOp::SetDepthStencilState).back().object, defaults) << "the first object again";
  EXPECT_EQ(Device()->GetStateCreationCount(StateKind::DepthStencil), before + 2);

  states_->LockDepthState(true);
  // While locked the setter has no effect on the description, for the function as well as for the
  // writes.
  states_->SetDepthState(kComparisonAlways, true);
  EXPECT_EQ(states_->GetDepthStencilDesc().depthFunction, kComparisonLess) << "locked";
}

TEST_F(PCDX11StateManagerTest, RasterizerFollowsCullModeAndDepthBiasUnlessLocked) {
  // A freshly reset manager is dirty, so this apply sends the default rasterizer state.
  states_->ApplyState();
  const auto defaults = DescriptionOf<PCDX11RasterizerDesc>(Calls(ContextOp::SetRasterizerState)[0].object);
  EXPECT_EQ(defaults.cullMode, kCullBack);
  EXPECT_EQ(defaults.depthClipEnable, 1);
  EXPECT_FLOAT_EQ(defaults.depthBiasClamp, 1.0f);
  EXPECT_EQ(defaults.multisampleEnable, 0) << "one sample";

  // Mode 2 culls front faces, and the flag makes counter-clockwise triangles the front ones.
  states_->SetCullMode(2, true);
  states_->SetDepthBias(12);
  states_->ApplyState();
  const auto changed = DescriptionOf<PCDX11RasterizerDesc>(Calls(ContextOp::SetRasterizerState).back().object);
  EXPECT_EQ(changed.cullMode, kCullFront);
  EXPECT_EQ(changed.frontCounterClockwise, 1);
  EXPECT_EQ(changed.depthBias, 12);

  states_->LockDepthBias(true);
  // The bias of 3 is dropped under the lock and 12 stays in the description.
  states_->SetDepthBias(3);
  EXPECT_EQ(states_->GetRasterizerDesc().depthBias, 12);
  const size_t calls = Calls(ContextOp::SetRasterizerState).size();
  // Repeats the mode already set, so the apply that follows has nothing to send.
  states_->SetCullMode(2, true);
  states_->ApplyState();
  EXPECT_EQ(Calls(ContextOp::SetRasterizerState).size(), calls) << "the same key changes nothing";
}

TEST_F(PCDX11StateManagerTest, BlendModeSetsFactorAlphaReferenceAndOverride) {
  const uint32_t noAlphaTest = kAlphaTestNone << kBlendAlphaTestShift;
  // The colour is packed as alpha, red, green, blue from the top byte down: 0x80FF0000 gives red
  // 255 / 255 = 1 and alpha 128 / 255. The 128 passed as alpha reference is ignored, because the
  // word asks for no alpha test.
  states_->SetBlendMode(noAlphaTest, 128, 0x80FF0000u);
  EXPECT_EQ(states_->GetAlphaReference(), 0u) << "no alpha test: reference 0";
  EXPECT_EQ(Register(kUberDrawValues, kAlphaReferenceRegister), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(states_->GetBlendFactor()[0], 1.0f);
  EXPECT_FLOAT_EQ(states_->GetBlendFactor()[1], 0.0f);
  EXPECT_FLOAT_EQ(states_->GetBlendFactor()[3], 128.0f / 255.0f);

  // A zero word has a zero alpha test field, which is not the value for no test, so the reference
  // counts: 51 / 255 = 0.2.
  states_->SetBlendMode(0, 51, 0x80FF0000u);
  EXPECT_FLOAT_EQ(Register(kUberDrawValues, kAlphaReferenceRegister)[0], 0.2f);

  // The override replaces the alpha source factor and gives the word separate alpha.
  const uint32_t over = kBlendOnBit | (4u << kBlendColourSourceShift) | (5u << kBlendColourDestinationShift);
  states_->SetAlphaOverride(true, 1);
  states_->SetBlendMode(over, 0, 0);
  // The alpha destination comes from the colour destination, 5, since the word given had no
  // separate alpha of its own.
  EXPECT_EQ(states_->GetBlendWord(),
            over | kBlendSeparateAlphaBit | (1u << kBlendAlphaSourceShift) | (5u << kBlendAlphaDestinationShift));
  states_->ApplyState();
  const auto description = DescriptionOf<PCDX11BlendDesc>(Calls(ContextOp::SetBlendState).back().object);
  EXPECT_EQ(description.targets[0].sourceBlendAlpha, 2) << "ONE";
  EXPECT_EQ(description.targets[0].destinationBlendAlpha, 6) << "INV_SRC_ALPHA";
  // The sample mask lets all samples through.
  EXPECT_EQ(Calls(ContextOp::SetBlendState).back().args[0], 0xFFFFFFFFu);

  const uint32_t blends = Device()->GetStateCreationCount(StateKind::Blend);
  states_->SetColorWriteMask(0x7);
  states_->ApplyState();
  states_->SetColorWriteMask(0xF);
  states_->ApplyState();
  // Mask 0x7 needs a new object; going back to 0xF finds the one already made for this word, so
  // the count rises by one and not by two.
  EXPECT_EQ(Device()->GetStateCreationCount(StateKind::Blend), blends + 1) << "one per (word, mask)";
}

TEST_F(PCDX11StateManagerTest, SamplersFollowTheTexturesFilterAddressingAndComparison) {
  struct Case {
    uint32_t filter;
    uint32_t limit;
    uint32_t address;
    uint32_t expectedFilter;
    uint32_t expectedAnisotropy;
  };
  // The limit caps the texture's own filter code: 18 under a limit of 18 gives an anisotropy of
  // 16, while 6 under a limit of 4 gives 2. Codes 0 to 2 give point, linear with point mips, and
  // full linear, and code 5 falls back to point.
  const Case cases[] = {
      {0, 18, 0x7, kFilterPoint, 1},          {1, 18, 0x1, kFilterLinearMipPoint, 1},
      {2, 18, 0x2, kFilterLinear, 1},         {18, 18, 0x4, kFilterAnisotropic, 16},
      {6, 4, 0x0, kFilterAnisotropic, 2},     {5, 18, 0x7, kFilterPoint, 1},
  };
  platform::d3d::View* view = View(platform::d3d::ViewKind::ShaderResource, TargetTexture());
  StageBindings& pixel = states_->GetStage(kStagePixel);
  for (const Case& c : cases) {
    FakeTexture texture(view, c.address, c.filter);
    pixel.SetTexture(0, &texture, c.limit, false, false);
    // SetTexture picks the sampler itself, so it can be read without an ApplyState.
    const auto sampler = DescriptionOf<PCDX11SamplerDesc>(pixel.GetSampler(0));
    EXPECT_EQ(sampler.filter, c.expectedFilter) << "code " << c.filter;
    EXPECT_EQ(sampler.maxAnisotropy, c.expectedAnisotropy) << "code " << c.filter;
    EXPECT_EQ(sampler.addressU, (c.address & 1) != 0 ? kAddressWrap : kAddressClamp);
    EXPECT_EQ(sampler.addressV, (c.address & 2) != 0 ? kAddressWrap : kAddressClamp);
    EXPECT_EQ(sampler.addressW, (c.address & 4) != 0 ? kAddressWrap : kAddressClamp);
    EXPECT_EQ(sampler.comparison, kComparisonNever);
    EXPECT_EQ(sampler.maxLod, FLT_MAX);
    // The fakes share one view and may even share an address, so a slot left filled could take the
    // next one for the texture already bound. It also keeps no pointer to a fake about to go.
    pixel.SetTexture(0, nullptr, 0, false, false);
  }

  FakeTexture shadow(view, 0, 2);
  // The fourth argument asks for a comparison sampler, as shadow maps need.
  pixel.SetTexture(1, &shadow, 18, true, false);
  EXPECT_EQ(DescriptionOf<PCDX11SamplerDesc>(pixel.GetSampler(1)).filter, kFilterComparisonLinearMipPoint);
  manager_->GetSettings()->shadowMode = 2;
  // The shadow mode is looked at when a texture is set, and setting a bound texture again does
  // nothing, so the slot is emptied first for the new mode to show.
  pixel.SetTexture(1, nullptr, 0, false, false);
  pixel.SetTexture(1, &shadow, 18, true, false);
  const auto point = DescriptionOf<PCDX11SamplerDesc>(pixel.GetSampler(1));
  EXPECT_EQ(point.filter, kFilterComparisonPoint);
  EXPECT_EQ(point.comparison, kComparisonLess);

  FakeTexture plain(view, 0, 18);
  StageBindings& vertex = states_->GetStage(kStageVertex);
  // The stage's code 2 takes the place of the texture's 18, so the sampler comes out linear
  // instead of anisotropic.
  vertex.SetAnisotropy(2);
  vertex.SetTexture(0, &plain, 18, false, false);
  EXPECT_EQ(DescriptionOf<PCDX11SamplerDesc>(vertex.GetSampler(0)).filter, kFilterLinear) << "the stage's own code";
}

TEST_F(PCDX11StateManagerTest, StagesFlushOnlyTheirDirtyRanges) {
  states_->ApplyState();  // the reset's whole ranges
  // After a reset the whole range of every stage is dirty, so the first apply sends each slot
  // once.
  EXPECT_EQ(Calls(ContextOp::SetShaderResource).size(), kStageSlotCount * kStageCount);
  Context()->ClearLog();

  platform::d3d::View* view = View(platform::d3d::ViewKind::ShaderResource, TargetTexture());
  FakeTexture texture(view, 0x7, 2);
  StageBindings& pixel = states_->GetStage(kStagePixel);
  pixel.SetTexture(3, &texture, 18, false, false);
  pixel.SetTexture(5, &texture, 18, false, false);
  pixel.SetTexture(5, &texture, 18, false, false);  // bound: nothing
  // Dirty slots are kept as one range from the lowest to the highest, so slots 3 and 5 bring slot
  // 4 along.
  EXPECT_EQ(pixel.GetViewRange().first, 3u);
  EXPECT_EQ(pixel.GetViewRange().last, 5u);
  states_->ApplyState();
  const std::vector<ContextCall> views = Calls(ContextOp::SetShaderResource);
  ASSERT_EQ(views.size(), 3u) << "slots 3 to 5 of the pixel stage";
  EXPECT_EQ(views[0].args[0], static_cast<uint32_t>(ShaderStage::Pixel));
  EXPECT_EQ(views[0].args[1], 3u);
  EXPECT_EQ(views[0].object, view);
  // Slot 4 was not set; it is sent as empty only because it lies inside the range.
  EXPECT_EQ(views[1].object, nullptr);
  // The samplers cover the same three slots.
  EXPECT_EQ(Calls(ContextOp::SetSampler).size(), 3u);
  Context()->ClearLog();
  states_->ApplyState();
  EXPECT_TRUE(Context()->GetLog().empty()) << "clean: no calls";
}

TEST_F(PCDX11StateManagerTest, ReadingTheColourTargetUnbindsItKeepingTheDepth) {
  platform::d3d::Resource* texture = TargetTexture();
  platform::d3d::View* colour = View(platform::d3d::ViewKind::RenderTarget, texture);
  platform::d3d::View* shaderView = View(platform::d3d::ViewKind::ShaderResource, texture);
  platform::d3d::View* other = View(platform::d3d::ViewKind::RenderTarget, TargetTexture());
  platform::d3d::View* depth = View(platform::d3d::ViewKind::DepthStencil, TargetTexture(true));
  PCDX11TargetPair pair{colour, depth, false};
  ASSERT_TRUE(states_->SetRenderTargets(pair, false));
  // The pair is already bound, so no second call goes out.
  states_->SetRenderTargets(pair, false);
  EXPECT_EQ(Calls(ContextOp::SetRenderTargets).size(), 1u);

  FakeTexture read(shaderView, 0, 2);
  // D3D11 does not let one resource be written as a target and read by a shader together. Setting
  // the texture therefore unbinds the colour target at once, in whichever stage it is read; the
  // domain stage stands in here for the less usual ones.
  states_->GetStage(kStageDomain).SetTexture(0, &read, 18, false, false);
  const std::vector<ContextCall> binds = Calls(ContextOp::SetRenderTargets);
  ASSERT_EQ(binds.size(), 2u);
  EXPECT_EQ(binds[1].args[0], 0u) << "no colour target";
  EXPECT_EQ(binds[1].object, depth) << "the depth stays";
  EXPECT_EQ(states_->GetRenderTargets().colour, nullptr);
  EXPECT_EQ(states_->GetRenderTargets().depth, depth);

  // Binding it as the target again takes it out of the stage's slots.
  states_->SetRenderTargets(pair, false);
  EXPECT_EQ(states_->GetStage(kStageDomain).GetView(0), nullptr);

  // The stack restores the pair saved.
  states_->PushAndSetRenderTargets(PCDX11TargetPair{other, nullptr, false});
  EXPECT_EQ(states_->GetRenderTargets().colour, other);
  EXPECT_EQ(states_->GetTargetStackDepth(), 1);
  states_->PopRenderTargets();
  EXPECT_EQ(states_->GetRenderTargets().colour, colour);
  states_->PopRenderTargets();  // empty: nothing
  EXPECT_EQ(states_->GetTargetStackDepth(), 0);
}

TEST_F(PCDX11StateManagerTest, ViewportScalesToTheTargetAndWritesItsConstants) {
  platform::d3d::View* colour = View(platform::d3d::ViewKind::RenderTarget, TargetTexture());
  states_->SetRenderTargets(PCDX11TargetPair{colour, nullptr, false}, false);
  // Given as fractions of the 64 x 32 target: half of the width from the middle on is 32 x 32
  // pixels starting at x 32.
  states_->SetViewport(0.5f, 0.0f, 0.5f, 1.0f);
  states_->SetDepthRange(0.0f, 1.0f);
  states_->ApplyViewport();
  EXPECT_EQ(Calls(ContextOp::SetViewport).size(), 1u);
  EXPECT_EQ(Register(kUberFrame, kViewportSizeRegister), (std::vector<float>{32.0f, 32.0f, 0.0f, 0.0f}));
  // The first two values are minus the start over the size, -32 / 32 = -1 and 0; the last two are
  // one over the width and height in pixels.
  EXPECT_EQ(Register(kUberFrame, kViewportOffsetRegister), (std::vector<float>{-1.0f, 0.0f, 1.0f / 32, 1.0f / 32}));
  // The first value is the span of the depth range and the second its start. The normal layer
  // stops at 0.98 although 1 was asked for, which leaves room for the far one.
  EXPECT_FLOAT_EQ(Register(kUberFrame, kViewportDepthRegister)[0], 0.98f);
  // Rewrites the depth register at once, without another ApplyViewport. The far layer runs from
  // 0.98 to 1, so its span is 0.02.
  states_->SetFarDepthSlice(true);
  EXPECT_FLOAT_EQ(Register(kUberFrame, kViewportDepthRegister)[1], 0.98f) << "the far layer";
  EXPECT_NEAR(Register(kUberFrame, kViewportDepthRegister)[0], 0.02f, 1e-6f);
  float nearDepth = 0.0f;
  float farDepth = 0.0f;
  states_->GetDepthRange(&nearDepth, &farDepth);
  // The getter still gives the far end of the normal layer, even with the far layer switched on.
  EXPECT_FLOAT_EQ(farDepth, 0.98f);
}

TEST_F(PCDX11StateManagerTest, ResetWritesTheDrawValuesAndApplyUploadsTheUberBuffers) {
  EXPECT_EQ(Register(kUberDrawValues, 0), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
  // The reset reference of 255 is stored as a fraction of 255.
  EXPECT_EQ(Register(kUberDrawValues, kAlphaReferenceRegister)[0], 1.0f) << "reference 255";
  EXPECT_EQ(Register(kUberDrawValues, kFirstFadeRegister + kFadeVectorCount - 1)[3], 1.0f);
  // With this plane the distance of a point is its own w, which is 1 for a world position, so
  // nothing is clipped.
  EXPECT_EQ(Register(kUberFrame, kClipPlaneRegister), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
  const float plane[4] = {0.0f, 1.0f, 0.0f, 5.0f};
  states_->SetClipPlane(true, plane);
  EXPECT_EQ(Register(kUberFrame, kClipPlaneRegister), (std::vector<float>{0.0f, 1.0f, 0.0f, 5.0f}));
  states_->SetClipPlane(false, plane);
  EXPECT_EQ(Register(kUberFrame, kClipPlaneRegister)[3], 1.0f) << "disabled: the default plane";

  states_->ApplyState();
  // On the first apply every uber buffer is dirty and is mapped once.
  EXPECT_EQ(Calls(ContextOp::Map).size(), static_cast<size_t>(kUberConstantBufferCount));
  platform::d3d::Resource* drawValues = states_->GetUberConstantBuffer(kUberDrawValues)->GetBuffer();
  ASSERT_NE(drawValues, nullptr);
  float uploaded[4];
  // A register is 16 bytes, so this reads the same register from the device buffer that the CPU
  // copy was checked for above.
  std::memcpy(uploaded, drawValues->GetSubresource(0)->bytes.data() + 16 * kAlphaReferenceRegister, sizeof(uploaded));
  EXPECT_EQ(uploaded[0], 1.0f) << "the alpha reference reached the device buffer";

  Context()->ClearLog();
  // No register is written here: the new count alone changes how many units the per-instance
  // buffers hold and makes them upload again. Buffer 7 is not one of them and keeps a single unit.
  states_->SetInstanceCount(3);
  states_->ApplyState();
  EXPECT_EQ(Calls(ContextOp::Map).size(), 4u) << "the four per-instance buffers";
  EXPECT_EQ(states_->GetUberConstantBuffer(0)->GetCurrentUnits(), 3);
  EXPECT_EQ(states_->GetUberConstantBuffer(7)->GetCurrentUnits(), 1);
}

TEST_F(PCDX11StateManagerTest, AnotherHullShaderForgetsTheTopologyAndAnEmptyPopUnbinds) {
  platform::d3d::Shader* hull = Shader(ShaderStage::Hull);
  platform::d3d::Shader* other = Shader(ShaderStage::Hull);
  states_->SetHullShader(hull);
  states_->SetPrimitiveTopology(kTopologyTriangleList);
  states_->SetHullShader(hull);
  EXPECT_EQ(states_->GetPrimitiveTopology(), kTopologyThreePointPatchList) << "the same shader keeps it";
  // A different hull shader clears the remembered topology, so the caller has to set the topology
  // again before drawing.
  states_->SetHullShader(other);
  EXPECT_EQ(states_->GetPrimitiveTopology(), kTopologyUnknown);

  platform::d3d::View* colour = View(platform::d3d::ViewKind::RenderTarget, TargetTexture());
  states_->SetRenderTargets(PCDX11TargetPair{colour, nullptr, false}, false);
  Context()->ClearLog();
  // Nothing was pushed, so there is no pair to restore, and the pop unbinds the target that is
  // bound instead of leaving it.
  states_->PopRenderTargets();
  const std::vector<ContextCall> binds = Calls(ContextOp::SetRenderTargets);
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_EQ(binds[0].args[0], 0u);
  EXPECT_EQ(binds[0].object, nullptr) << "no colour target, no depth";
}

TEST_F(PCDX11StateManagerTest, FramesRenewStereoAndFilterAndEndUnbindingEveryResource) {
  manager_->GetSettings()->stereoEnabled = true;
  manager_->GetSettings()->stereoDepth = 0.5f;
  manager_->GetSettings()->stereoStrength = 0.25f;
  manager_->GetSettings()->bestTextureFilter = 256;
  // BeginFrame takes over the settings, so they have to be in place before it.
  states_->BeginFrame();
  EXPECT_TRUE(states_->IsStereo());
  EXPECT_TRUE(states_->IsProjectionChanged());

  Matrix projection;
  projection.SetIdentity();
  // These two entries make the resulting w equal to z, so the matrix counts as a perspective. An
  // identity is treated as screen space, as a later test shows.
  projection.m[2][3] = 1.0f;  // a perspective's fourth column
  projection.m[3][3] = 0.0f;
  Matrix expected = projection;
  // The settings 0.5 and 0.25 should come out as the 60 and 2.5 passed here directly.
  ApplyStereoOffset(&expected, 0, 60.0f, 2.5f);
  // Makes sure that the shift changes the matrix at all; otherwise the comparison after it would
  // pass without any stereo.
  ASSERT_NE(std::memcmp(&expected, &projection, sizeof(Matrix)), 0);
  Matrix shifted = projection;
  states_->ApplyStereo(&shifted);
  EXPECT_EQ(std::memcmp(&shifted, &expected, sizeof(Matrix)), 0) << "the settings' separation and convergence";
  // The override takes precedence over the settings' values.
  states_->SetStereoOverride(0.0f, 0.0f);
  Matrix unshifted = projection;
  states_->ApplyStereo(&unshifted);
  EXPECT_EQ(std::memcmp(&unshifted, &projection, sizeof(Matrix)), 0) << "separation 0: unchanged";

  // The adapter's best filter leaves each texture its own.
  platform::d3d::View* view = View(platform::d3d::ViewKind::ShaderResource, TargetTexture());
  FakeTexture texture(view, 0, 2);
  states_->GetStage(kStagePixel).SetTexture(0, &texture, 18, false, false);
  EXPECT_EQ(DescriptionOf<PCDX11SamplerDesc>(states_->GetStage(kStagePixel).GetSampler(0)).filter, kFilterLinear);

  const float fog[4] = {0.5f, 0.25f, 0.125f, 1.0f};
  states_->SetFogColor(fog);
  EXPECT_EQ(Register(kUberDrawValues, kFogColourRegister), (std::vector<float>{0.5f, 0.25f, 0.125f, 1.0f}));
  states_->SetDepthClip(false);
  EXPECT_EQ(states_->GetRasterizerDesc().depthClipEnable, 0);

  Context()->ClearLog();
  // The unbinds are sent right away and include the extra slots of the domain stage, beyond the
  // count the stages share.
  states_->EndFrame();
  const std::vector<ContextCall> unbinds = Calls(ContextOp::SetShaderResource);
  EXPECT_EQ(unbinds.size(), kStageSlotCount * kStageCount + kDomainExtraSlots);
  for (const ContextCall& call : unbinds) EXPECT_EQ(call.object, nullptr);
  EXPECT_EQ(states_->GetStage(kStagePixel).GetView(0), nullptr);
  // The slots are marked dirty again from 0 on, so the next apply sends them anew.
  EXPECT_EQ(states_->GetStage(kStagePixel).GetViewRange().first, 0u) << "the whole range dirty";
}

TEST_F(PCDX11StateManagerTest, TheDeviceManagersOwnFollowsItsDevice) {
  // This is the instance the device manager made for itself, not the fixture's.
  PCDX11StateManager* own = manager_->GetStateManager();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetD3DDevice(), Device());
  // Releasing the device has to take its state objects along, since they belong to that device;
  // the state manager itself stays and can be asked.
  manager_->ReleaseDevice(kDeviceStatusIdle);
  EXPECT_EQ(own->GetD3DDevice(), nullptr);
  EXPECT_EQ(own->GetCachedStateCount(), 0u);
}

TEST_F(PCDX11StateManagerTest, ReleasingTheDeviceReleasesEveryCachedState) {
  states_->SetDepthState(kComparisonAlways, false);
  states_->ApplyState();
  states_->SetDepthState(kComparisonLess, true);
  states_->ApplyState();
  // The two depth states plus the rasterizer and blend states sent by the first apply make at
  // least four.
  EXPECT_GE(states_->GetCachedStateCount(), 4u);
  const int32_t live = Device()->GetLiveChildCount();
  const size_t cached = states_->GetCachedStateCount();
  states_->OnDestroyDevice();
  EXPECT_EQ(states_->GetCachedStateCount(), 0u);
  // Says that at least as many children went as states were cached: with 20 live and 5 cached, no
  // more than 15 may be left.
  EXPECT_LT(Device()->GetLiveChildCount(), live - static_cast<int32_t>(cached) + 1);
}


namespace transforms {

// Points into the CPU copy itself, unlike the fixture's Register, which returns a copy of the
// values.
const float* Registers(PCDX11StateManager* states, int32_t uber, int32_t first) {
  return reinterpret_cast<const float*>(states->GetUberConstantBuffer(uber)->GetData()) + first * 4;
}
// Compares bit for bit, so an expected matrix has to be worked out by the same operations in the
// same order as in the state manager.
bool HoldsMatrix(PCDX11StateManager* states, int32_t uber, int32_t first, const Matrix& m) {
  return std::memcmp(Registers(states, uber, first), &m, sizeof(Matrix)) == 0;
}
Matrix Translation(float x, float y, float z) {
  Matrix m;
  m.BuildTranslation({x, y, z, 1.0f});
  return m;
}
// Returns the same values on each call, so a test can build its expected matrices from it exactly.
Matrix Perspective() {
  Matrix m;
  BuildPerspectiveMatrix(&m, 1.0f, 1.5f, 5.0f, 1000.0f);
  return m;
}

}  // namespace transforms

TEST_F(PCDX11StateManagerTest, TransformConstantsAreWrittenWhereTheyChangedAndForEveryInstanceAboveZero) {
  using namespace transforms;
  const Matrix world = Translation(1.0f, 2.0f, 3.0f);
  const Matrix view = Translation(0.0f, 0.0f, 10.0f);
  // The inverse of the view: the view moves the world by +10 along z, so the eye stands at -10.
  const Matrix camera = Translation(0.0f, 0.0f, -10.0f);
  const Matrix projection = Perspective();
  // The setters only note the change; the registers are written by UpdateTransformConstants.
  states_->SetWorldMatrix(world);
  states_->SetViewMatrices(view, camera);
  states_->SetProjection(projection);
  states_->UpdateTransformConstants(0);

  Matrix viewProjection;
  MatrixMultiply(&viewProjection, projection, view);  // view first, then the projection
  Matrix worldViewProjection;
  MatrixMultiply(&worldViewProjection, viewProjection, world);
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberInstance, kWorldViewProjectionRegister, worldViewProjection));
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberInstance, kWorldRegister, world));
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberInstance, kViewProjectionRegister, viewProjection));
  // The view projection is kept twice, per instance and per frame.
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberFrame, kFrameViewProjectionRegister, viewProjection));
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberFrame, kFrameViewRegister, view));
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberFrame, kFrameCameraRegister, camera));
  EXPECT_EQ(Registers(states_.get(), kUberFrame, kFrameEyeRegister)[2], -10.0f) << "the camera's position";

  // Nothing changed: the world register keeps whatever it holds.
  const float marker[4] = {7.0f, 7.0f, 7.0f, 7.0f};
  // The marker is planted behind the manager's back: if the next update wrote the register, the 7
  // would be gone.
  states_->SetUberRegister(kUberInstance, kWorldRegister, marker);
  states_->SetUberRegister(kUberFrame, kFrameViewRegister, marker);
  // Setting an equal matrix does not count as a change.
  states_->SetWorldMatrix(world);
  states_->UpdateTransformConstants(0);
  EXPECT_EQ(Registers(states_.get(), kUberInstance, kWorldRegister)[0], 7.0f);
  EXPECT_EQ(Registers(states_.get(), kUberFrame, kFrameViewRegister)[0], 7.0f);

  // Instance 2 gets its whole unit though nothing changed, and unit 0 is still owed a change.
  const Matrix moved = Translation(5.0f, 0.0f, 0.0f);
  states_->SetWorldMatrix(moved);
  states_->UpdateTransformConstants(2);
  // Each instance has its own block of registers, so instance 2 starts two blocks in.
  const int32_t unit = 2 * kInstanceTransformRegisters;
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberInstance, unit + kWorldRegister, moved));
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberInstance, unit + kViewProjectionRegister, viewProjection));
  // The update of instance 2 must not use up the change still due to unit 0, or the update of unit
  // 0 that follows would skip the moved matrix.
  EXPECT_EQ(Registers(states_.get(), kUberInstance, kWorldRegister)[0], 7.0f);
  states_->UpdateTransformConstants(0);
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberInstance, kWorldRegister, moved));
}

TEST_F(PCDX11StateManagerTest, AProjectionReplacementAndStereoShiftTheViewProjection) {
  using namespace transforms;
  const Matrix view = Translation(0.0f, 0.0f, 10.0f);
  states_->SetViewMatrices(view, Translation(0.0f, 0.0f, -10.0f));
  states_->SetProjection(Perspective());
  Matrix replacement = Perspective();
  // Twice the horizontal scale, so the result cannot be mistaken for one made with the projection
  // set above.
  replacement.m[0][0] *= 2.0f;
  states_->SetProjectionReplacement(&replacement);
  states_->UpdateTransformConstants(0);
  Matrix expected;
  MatrixMultiply(&expected, replacement, view);
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberInstance, kViewProjectionRegister, expected));

  manager_->GetSettings()->stereoEnabled = true;
  manager_->GetSettings()->stereoDepth = 0.5f;
  manager_->GetSettings()->stereoStrength = 0.25f;
  states_->BeginFrame();
  // Null takes the replacement away, and the projection set earlier counts again.
  states_->SetProjectionReplacement(nullptr);
  states_->SetViewMatrices(view, Translation(0.0f, 0.0f, -10.0f));
  states_->UpdateTransformConstants(0);
  // The shift belongs to the projection and is applied before the view is multiplied in, so the
  // expected matrix is built in that order.
  Matrix shifted = Perspective();
  states_->ApplyStereo(&shifted);
  MatrixMultiply(&expected, shifted, view);
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberInstance, kViewProjectionRegister, expected)) << "a perspective";

  // Screen space: a pure sideways shift of a point at the draw's stereo depth.
  const Matrix identity = kIdentityTransform;
  states_->SetViewMatrices(identity, identity);
  // An identity projection marks the draw as screen space, where the perspective shift would not
  // fit; the reference projection supplies the shift instead.
  states_->SetProjection(identity);
  states_->SetStereoReferenceProjection(Perspective());
  states_->UpdateTransformConstants(0);
  EXPECT_TRUE(HoldsMatrix(states_.get(), kUberInstance, kViewProjectionRegister, identity)) << "no stereo depth";
  states_->SetStereoDepth(100.0f);
  states_->UpdateTransformConstants(0);
  Matrix reference = Perspective();
  states_->ApplyStereo(&reference);
  // Sends the point (0, 0, 100, 1) through the shifted reference projection. Only the z and w rows
  // contribute, so x is 100 times m[2][0] plus m[3][0], and dividing by w gives the sideways shift
  // on the screen.
  const float x = 100.0f * reference.m[2][0] + reference.m[3][0];
  const float w = 100.0f * reference.m[2][3] + reference.m[3][3];
  // The fourth register of the matrix holds the translation, where the shift has to end up.
  const float* row3 = Registers(states_.get(), kUberInstance, kViewProjectionRegister + 3);
  EXPECT_FLOAT_EQ(row3[0], x / w);
  EXPECT_NE(row3[0], 0.0f);
  // The diagonal stays 1: the image is moved but not scaled.
  EXPECT_EQ(Registers(states_.get(), kUberInstance, kViewProjectionRegister)[0], 1.0f);
}


TEST_F(PCDX11StateManagerTest, ADepthCopyDrawsIntoTheCopyAloneAndRestoresTheTargets) {
  platform::d3d::Resource* colourTexture = TargetTexture();
  platform::d3d::View* colour = View(platform::d3d::ViewKind::RenderTarget, colourTexture);
  platform::d3d::View* depth = View(platform::d3d::ViewKind::DepthStencil, TargetTexture(true));
  platform::d3d::View* copy = View(platform::d3d::ViewKind::DepthStencil, TargetTexture(true));
  // The source is the texture bound as colour target, so it can be read only once the copy has
  // replaced that target.
  FakeTexture source(View(platform::d3d::ViewKind::ShaderResource, colourTexture), 0, 0);
  // Four vertices with the stride of 12 passed below.
  platform::d3d::Resource* quad = Buffer(48);
  states_->SetRenderTargets({colour, depth, false}, false);
  // Differs from what the copy itself needs for writing depth, so the checks at the end can tell
  // whether it was put back.
  states_->SetDepthState(kComparisonLess, false);
  Context()->ClearLog();

  states_->CopyDepth(&source, copy, quad, 12, 4);
  const std::vector<ContextCall> log = Context()->GetLog();
  // Only binds and draws are kept, to show that the draw falls between binding the copy and
  // restoring the pair.
  std::vector<ContextOp> order;
  for (const ContextCall& call : log) {
    if (call.op == ContextOp::SetRenderTargets || call.op == ContextOp::Draw) order.push_back(call.op);
  }
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[1], ContextOp::Draw);
  const std::vector<ContextCall> binds = Calls(ContextOp::SetRenderTargets);
  EXPECT_EQ(binds[0].args[0], 0u) << "no colour target";
  EXPECT_EQ(binds[0].object, copy);
  EXPECT_EQ(binds[1].args[0], 1u);
  EXPECT_EQ(binds[1].object, colour) << "the bound pair again";
  EXPECT_EQ(states_->GetRenderTargets().depth, depth);
  // Whatever was saved for the copy has been taken off again.
  EXPECT_EQ(states_->GetTargetStackDepth(), 0);
  const std::vector<ContextCall> draws = Calls(ContextOp::Draw);
  EXPECT_EQ(draws[0].args[0], 4u);
  const std::vector<ContextCall> topologies = Calls(ContextOp::SetPrimitiveTopology);
  ASSERT_EQ(topologies.size(), 1u);
  EXPECT_EQ(topologies[0].args[0], kTopologyTriangleStrip);

  // The source was read at pixel slot 0 and is unbound after.
  std::vector<const void*> slotZero;
  // No ApplyState is called in this test, so the slot changes seen here were sent by the copy
  // itself.
  for (const ContextCall& call : Calls(ContextOp::SetShaderResource)) {
    if (call.args[0] == static_cast<uint32_t>(ShaderStage::Pixel) && call.args[1] == 0) slotZero.push_back(call.object);
  }
  ASSERT_EQ(slotZero.size(), 2u);
  EXPECT_EQ(slotZero[0], source.GetShaderResourceView());
  EXPECT_EQ(slotZero[1], nullptr);
  EXPECT_EQ(states_->GetDepthStencilDesc().depthFunction, kComparisonLess) << "the depth state as before";
  // Depth writes are off again, as before the copy, which had to write depth.
  EXPECT_EQ(states_->GetDepthStencilDesc().depthWriteMask, 0);
}

}  // namespace
}  // namespace zyn
