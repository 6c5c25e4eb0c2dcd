/*
 * Checks a state cache that sits in front of a Direct3D 9 device: requests go through the state
 * manager, and the recording device shows which calls got through and what state they left. Most
 * tests make a request, read the device's state, then repeat the request and expect no further
 * call. The cache must match the device, so the tests also cover the moments when it has to be
 * dropped: an explicit forget, a device reset, a recovery after an error and a texture being drawn
 * into. State that depends on other state, such as depth on a bound buffer or the near layer on
 * partitioning, is tested in the order in which it becomes valid.
 */
#include "engine/render/dx9/PCStateManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShaderManager.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/States9.h"

namespace zyn {
namespace {

using namespace platform::d3d;

// Packs a blend request into the one word that SetBlendState compares. Source, destination and
// operation are zero-based codes, not Direct3D's own values, which start at 1.
constexpr uint32_t BlendKey(bool on, uint32_t op, uint32_t source, uint32_t destination, uint32_t alphaTest) {
  return (on ? kBlendOn : 0u) | op << kBlendOpShift | source << kBlendSourceShift |
         destination << kBlendDestinationShift | alphaTest << kAlphaTestShift;
}

// Gives each test its own device manager on a freshly reset fake system. states_ and device_ are
// borrowed from the manager; surfaces_ holds what the fixture has to release itself.
class PCStateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetD3DSystem();
    GetD3DSystem().adapters[0].refusedFormats9.clear();  // the vendor's depth-bounds test is there
    manager_ = AcquirePCDeviceManager(RenderDeviceSettings{});
    ASSERT_NE(manager_, nullptr);
    // The settings have to be applied before the state manager and the device are fetched from the
    // manager in the lines below.
    ASSERT_TRUE(manager_->ApplySettings(1, settings_));
    states_ = manager_->GetStateManager();
    ASSERT_NE(states_, nullptr);
    device_ = manager_->GetDevice();
    // Bringing the device up sends all the default states. Clearing the record here lets the tests
    // count from zero.
    device_->ClearCalls();
  }
  void TearDown() override {
    // The surfaces belong to the device, so they are released while the manager still holds it,
    // and the system is reset last.
    for (Surface9* surface : surfaces_) surface->Release();
    ReleasePCDeviceManager();
    ResetD3DSystem();
  }
  // Makes a square target whose surface the fixture releases at the end. The state manager is
  // given the address of the returned struct, so a test has to keep it in a named local for as
  // long as it is bound.
  PCBoundTarget Target(uint16_t side, bool srgb = false) {
    Surface9* surface = nullptr;
    EXPECT_EQ(device_->CreateRenderTarget(side, side, kFormat9A8R8G8B8, 0, 0, false, &surface), kOk);
    surfaces_.push_back(surface);
    return PCBoundTarget{surface, side, side, kFormat9A8R8G8B8, srgb, nullptr};
  }
  // Counts render states alone. Sampler, texture and constant calls have their own counters and
  // don't disturb comparisons made with this one.
  uint32_t RenderStateCalls() const { return device_->CountCalls(Call9::SetRenderState); }

  RenderDeviceSettings settings_{};
  PCDeviceManager* manager_ = nullptr;
  PCStateManager* states_ = nullptr;
  Device9* device_ = nullptr;
  std::vector<Surface9*> surfaces_;
};

TEST_F(PCStateManagerTest, ANewDeviceGetsTheDefaultsOnEverySampler) {
  // Tries both ends of the two sampler ranges: 0 to 15 for pixel shaders and 257 to 260, where
  // Direct3D 9 numbers its vertex samplers.
  for (const uint32_t sampler : {0u, 15u, 257u, 260u}) {
    EXPECT_EQ(device_->GetSamplerState(sampler, kSamplerState9AddressU), kTextureAddress9Clamp) << sampler;
    EXPECT_EQ(device_->GetSamplerState(sampler, kSamplerState9AddressW), kTextureAddress9Clamp) << sampler;
  }
  EXPECT_EQ(device_->GetFVF(), kFvf9Xyz);
  EXPECT_EQ(device_->GetRenderState(kRenderState9Lighting), 0u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9FogTableMode), kFogMode9Linear);
  EXPECT_EQ(device_->GetTextureStageState(0, kStageState9ColourArg1), kStageArg9Texture);
  EXPECT_EQ(device_->GetTextureStageState(4, kStageState9AlphaOp), kStageOp9Disable);
  // The filter starts as unknown and not as some default, so the first filter requested for a
  // sampler differs from the cache and is sent.
  EXPECT_EQ(states_->GetSamplerFilter(0), kFilterUnknown);
}

TEST_F(PCStateManagerTest, ForgettingTheCacheSendsTheNextRequestOfEachStateAgain) {
  // Setting bit 0 of the second word makes the key differ from the initial one. With the initial
  // key itself, the first request could match the cache and send nothing.
  StencilKey twoSided = kInitialStencilKey;
  twoSided[1] |= 1;
  // The same five requests are run three times: to fill the cache, to show that it swallows
  // repeats, and to show that forgetting it lets them through again.
  const auto set = [&] {
    states_->SetRenderState(kRenderState9DepthBias, 7);
    states_->SetBlendState(0x06540541, 1, 0);
    states_->SetCullMode(1, false);
    states_->SetStencilState(twoSided);
    states_->SetAddressMode(2, 3);
  };
  set();
  device_->ClearCalls();
  set();
  EXPECT_EQ(device_->CountCalls(Call9::SetRenderState) + device_->CountCalls(Call9::SetSamplerState), 0u);
  states_->ForgetCachedState();
  set();
  EXPECT_GT(device_->CountCalls(Call9::SetRenderState), 4u) << "bias, blend, cull and stencil again";
  EXPECT_EQ(device_->CountCalls(Call9::SetSamplerState), 3u) << "the three address modes again";
}

TEST_F(PCStateManagerTest, RepeatedBlendKeysCallNothingAndAlphaTestFollowsItsCode) {
  const uint32_t key = BlendKey(true, 0, 4, 5, kAlphaTestOff);
  states_->SetBlendState(key, 0x180, 0);
  EXPECT_EQ(device_->GetRenderState(kRenderState9AlphaBlendEnable), 1u);
  // The key's codes are one below Direct3D's blend values: source 4 becomes 5 (SRCALPHA) and
  // destination 5 becomes 6 (INVSRCALPHA).
  EXPECT_EQ(device_->GetRenderState(kRenderState9SourceBlend), 5u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9DestinationBlend), 6u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9SeparateAlphaBlendEnable), 0u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9AlphaTestEnable), 0u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9AlphaReference), 0x80u) << "the low 8 bits";
  const uint32_t calls = RenderStateCalls();
  states_->SetBlendState(key, 0x180, 0);
  EXPECT_EQ(RenderStateCalls(), calls) << "the same key twice";

  // Alpha test is selected by a code of its own in the key: 4 turns the test on with GREATER,
  // whose Direct3D value is 5. Blending is off here, so the two don't depend on each other.
  states_->SetBlendState(BlendKey(false, 0, 0, 0, 4), 0x80, 0);
  EXPECT_EQ(device_->GetRenderState(kRenderState9AlphaBlendEnable), 0u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9AlphaTestEnable), 1u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9AlphaFunction), kCompare9Greater);

  // With the override on, the alpha channel gets its own source factor while the destination
  // follows the colour's: code 1 gives ONE (2), and destination 3 gives 4.
  states_->blendOverride = true;
  states_->blendOverrideAlphaSource = 1;
  states_->SetBlendState(BlendKey(true, 1, 2, 3, kAlphaTestOff), 0, 0);
  EXPECT_EQ(device_->GetRenderState(kRenderState9SeparateAlphaBlendEnable), 1u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9SourceBlendAlpha), 2u) << "the override's ONE";
  EXPECT_EQ(device_->GetRenderState(kRenderState9DestinationBlendAlpha), 4u) << "the colour destination";
  EXPECT_EQ(device_->GetRenderState(kRenderState9BlendOpAlpha), 1u);
  states_->lockBlend = true;
  const uint32_t locked = RenderStateCalls();
  // Key and reference both differ from what is set, so a cache hit can't explain the silence; the
  // lock alone holds the states.
  states_->SetBlendState(BlendKey(false, 0, 0, 0, 1), 9, 9);
  EXPECT_EQ(RenderStateCalls(), locked);
}

TEST_F(PCStateManagerTest, FiltersFollowTheSettingTheTextureAndTheRequest) {
  manager_->GetSettings()->bestTextureFilter = 10;
  Texture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 0, 0, kFormat9A8R8G8B8, kPool9Managed, &texture), kOk);
  // The binding carries the texture's own filter limit, 18, its sRGB flag and a mip bias of 0.5,
  // and SetTexture combines these with the request.
  const PCBoundTexture bound{texture, 18, true, 0.5f};
  states_->SetTexture(2, &bound, kFilterBest, 0.25f);
  EXPECT_EQ(device_->GetTexture(2), texture);
  EXPECT_EQ(device_->GetSamplerState(2, kSamplerState9MinFilter), kTextureFilter9Anisotropic);
  // An anisotropic filter code is the sample count plus 2: the setting of 10 gives 8, and the 18
  // further down gives 16. The texture's own 18 doesn't raise the result above the setting.
  EXPECT_EQ(device_->GetSamplerState(2, kSamplerState9MaxAnisotropy), 8u);
  EXPECT_EQ(device_->GetSamplerState(2, kSamplerState9SrgbTexture), 1u);
  // Texture bias 0.5 and request bias 0.25 are added. Direct3D takes the sum as the float's bit
  // pattern in an integer state.
  EXPECT_EQ(device_->GetSamplerState(2, kSamplerState9MipLodBias), 0x3F400000u) << "0.75";
  const uint32_t sets = device_->CountCalls(Call9::SetTexture);
  states_->SetTexture(2, &bound, kFilterBest, 0.25f);
  EXPECT_EQ(device_->CountCalls(Call9::SetTexture), sets) << "already bound";

  states_->SetFilter(3, kFilterBilinear);
  EXPECT_EQ(device_->GetSamplerState(3, kSamplerState9MagFilter), kTextureFilter9Linear);
  EXPECT_EQ(device_->GetSamplerState(3, kSamplerState9MipFilter), kTextureFilter9Point);
  manager_->GetSettings()->bestTextureFilter = kFilterBest;  // the adapter's best: 18
  states_->SetFilter(4, kFilterBest);
  EXPECT_EQ(device_->GetSamplerState(4, kSamplerState9MaxAnisotropy), 16u);
  // Logical samplers run on without a gap: 0 to 15 are the pixel samplers, and 16 is translated to
  // Direct3D's 257.
  states_->SetFilter(16, kFilterPoint);
  EXPECT_EQ(device_->GetSamplerState(257, kSamplerState9MipFilter), kTextureFilter9None) << "the first vertex sampler";

  // The low three bits choose wrap for U, V and W in turn. In 0xD they are 1, 0, 1, hence wrap,
  // clamp, wrap.
  states_->SetAddressMode(2, 0xD);
  EXPECT_EQ(device_->GetSamplerState(2, kSamplerState9AddressU), kTextureAddress9Wrap);
  EXPECT_EQ(device_->GetSamplerState(2, kSamplerState9AddressV), kTextureAddress9Clamp);
  EXPECT_EQ(device_->GetSamplerState(2, kSamplerState9AddressW), kTextureAddress9Wrap);
  // Unbound before the release, so that neither the device nor the cache is left with a texture
  // this test no longer owns. UnbindTexture finds the sampler from the binding's address.
  states_->UnbindTexture(&bound);
  EXPECT_EQ(device_->GetTexture(2), nullptr);
  texture->Release();
}

TEST_F(PCStateManagerTest, DepthStateNeedsADepthBufferAndDepthBoundsAreOffAtZeroToOne) {
  const uint32_t calls = RenderStateCalls();
  // Dropped, and not recorded as current either: the same function 4 is sent once a depth buffer
  // is bound, which a cached value would prevent.
  states_->SetDepthState(4, 1);
  EXPECT_EQ(RenderStateCalls(), calls) << "no depth buffer bound";
  Surface9* surface = nullptr;
  ASSERT_EQ(device_->CreateDepthStencilSurface(4, 4, kFormat9D24S8, 0, 0, false, &surface), kOk);
  surfaces_.push_back(surface);
  const PCBoundDepthBuffer depth{surface};
  ASSERT_TRUE(states_->SetDepthBuffer(&depth));
  EXPECT_EQ(device_->GetDepthStencilSurface(), surface);
  EXPECT_EQ(device_->GetRenderState(kRenderState9ZEnable), 1u);
  // The comparison goes through as given, while the write flag 0x101 reaches the device as a plain
  // 1.
  states_->SetDepthState(4, 0x101);
  EXPECT_EQ(device_->GetRenderState(kRenderState9ZFunction), 4u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9ZWriteEnable), 1u);

  ASSERT_TRUE(manager_->IsDepthBoundsTestSupported());
  // The range 0 to 1 excludes nothing and stands for "test off". As the test is off already, not
  // even the disabling value is sent and the state still reads as unknown.
  states_->SetDepthBounds(0.0f, 1.0f);
  EXPECT_EQ(device_->GetRenderState(kRenderState9AdaptiveTessX), kUnknownState9) << "off stays off";
  states_->SetDepthBounds(0.0f, 0.99f);
  // The vendor's depth-bounds test is driven through the tessellation states: the format code in X
  // switches it on, a 0 there switches it off, and W carries the upper bound as float bits.
  EXPECT_EQ(device_->GetRenderState(kRenderState9AdaptiveTessX), kFormat9Nvdb);
  EXPECT_EQ(device_->GetRenderState(kRenderState9AdaptiveTessW), 0x3F7D70A4u) << "0.99's bits";
  states_->SetDepthBounds(0.0f, 1.0f);
  EXPECT_EQ(device_->GetRenderState(kRenderState9AdaptiveTessX), 0u);

  device_->ClearCalls();
  manager_->Clear(kClear9Target | kClear9ZBuffer | kClear9Stencil, 0xFF00FF00u, 1.0f, 0);
  ASSERT_EQ(device_->CountCalls(Call9::Clear), 1u);
  EXPECT_EQ(device_->GetCalls().back().a, kClear9Target | kClear9ZBuffer | kClear9Stencil) << "D24S8 has stencil";
  states_->SetDepthBuffer(nullptr);
  // The manager trims the clear flags to what is bound. With no depth buffer both flags fall away
  // and the call is skipped; in the next clear the target flag survives alone.
  manager_->Clear(kClear9ZBuffer | kClear9Stencil, 0, 1.0f, 0);
  EXPECT_EQ(device_->CountCalls(Call9::Clear), 1u) << "nothing left to clear without a depth buffer";
  manager_->Clear(kClear9Target | kClear9Stencil, 0, 1.0f, 0);
  EXPECT_EQ(device_->GetCalls().back().a, kClear9Target);
}

TEST_F(PCStateManagerTest, StencilKeysAndCullModes) {
  // Front: on, comparison 2 (EQUAL), pass REPLACE, reference 5; back: two-sided, comparison 7.
  const StencilKey key = {1u | 2u << 1 | 2u << 4 | 5u << 16 | 0xFFu << 24, 1u | 7u << 1, 0x0F, 0};
  states_->SetStencilState(key);
  EXPECT_EQ(device_->GetRenderState(kRenderState9StencilEnable), 1u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9StencilFunction), 3u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9StencilPass), 3u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9StencilReference), 5u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9StencilWriteMask), 0x0Fu);
  EXPECT_EQ(device_->GetRenderState(kRenderState9TwoSidedStencilMode), 1u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9CcwStencilFunction), kCompare9Always);
  const uint32_t calls = RenderStateCalls();
  // Keys are compared by their first three words, so a change in the fourth is not a change of
  // state.
  StencilKey same = key;
  same[3] = 99;  // not compared
  states_->SetStencilState(same);
  EXPECT_EQ(RenderStateCalls(), calls);
  states_->SetStencilState(kInitialStencilKey);
  EXPECT_EQ(device_->GetRenderState(kRenderState9StencilEnable), 0u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9TwoSidedStencilMode), 0u);

  struct Case {
    uint32_t mode;
    bool mirrored;
    uint32_t cull;
  } cases[] = {{0, true, kCull9None}, {1, false, kCull9CounterClockwise}, {1, true, kCull9Clockwise},
               {2, false, kCull9Clockwise}, {2, true, kCull9CounterClockwise}};
  for (const Case& c : cases) {
    states_->SetCullMode(c.mode, c.mirrored);
    EXPECT_EQ(device_->GetRenderState(kRenderState9CullMode), c.cull) << c.mode << c.mirrored;
  }
}

// Target sets are remembered by the address of each bound struct. The checks against &a work for
// that reason, and a, b and c have to stay alive throughout.
TEST_F(PCStateManagerTest, FewerTargetsClearTheRestAndTheStackRefusesASeventeenthPush) {
  const PCBoundTarget a = Target(8);
  const PCBoundTarget b = Target(8, true);
  const PCBoundTarget c = Target(8);
  ASSERT_TRUE(states_->SetRenderTargets(&a, &b, &c, nullptr, 3));
  EXPECT_EQ(device_->GetRenderTarget(2), c.surface);
  EXPECT_EQ(device_->GetRenderState(kRenderState9ColourWriteEnable2), 15u);
  // Only b is an sRGB target, yet the state is on: sRGB writing is one state for the whole set. It
  // goes off below once b is unbound.
  EXPECT_EQ(device_->GetRenderState(kRenderState9SrgbWriteEnable), 1u);
  ASSERT_TRUE(states_->SetRenderTargets(&a, nullptr, nullptr, nullptr, 1));
  EXPECT_EQ(device_->GetRenderTarget(1), nullptr);
  EXPECT_EQ(device_->GetRenderTarget(2), nullptr);
  // The write masks of the slots left empty go to 0 along with their surfaces, so that a later set
  // must switch them on again.
  EXPECT_EQ(device_->GetRenderState(kRenderState9ColourWriteEnable1), 0u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9ColourWriteEnable2), 0u);
  EXPECT_EQ(device_->GetRenderState(kRenderState9SrgbWriteEnable), 0u);
  states_->SetColourWriteMask(0x7);
  EXPECT_EQ(device_->GetRenderState(kRenderState9ColourWriteEnable), 7u);

  EXPECT_FALSE(states_->PopRenderTargets()) << "nothing saved";
  // Each push saves the set bound before it. The first saves a, bound above; even pushes then bind
  // b and odd ones a, so after sixteen, numbered 0 to 15, a is bound.
  for (uint32_t push = 0; push < kRenderTargetStackDepth; ++push) {
    ASSERT_TRUE(states_->PushRenderTargets(push % 2 == 0 ? &b : &a, nullptr, nullptr, nullptr, 1)) << push;
  }
  EXPECT_FALSE(states_->PushRenderTargets(&c, nullptr, nullptr, nullptr, 1)) << "the seventeenth";
  EXPECT_EQ(states_->GetRenderTargetStackDepth(), kRenderTargetStackDepth);
  EXPECT_EQ(states_->GetRenderTarget(0), &a) << "the refused push binds nothing";
  // Sixteen pops undo sixteen pushes. The refused one saved nothing, so it must not be matched by
  // a pop.
  for (uint32_t pop = 0; pop < kRenderTargetStackDepth; ++pop) ASSERT_TRUE(states_->PopRenderTargets());
  EXPECT_EQ(states_->GetRenderTarget(0), &a) << "the first saved set";
  EXPECT_EQ(states_->GetRenderTargetCount(), 1u);
  // A binding the device refuses (a first target without a surface) still saves the set, so
  // the caller's pop keeps the stack level.
  PCBoundTarget noSurface = a;
  noSurface.surface = nullptr;
  EXPECT_TRUE(states_->PushRenderTargets(&noSurface, nullptr, nullptr, nullptr, 1));
  EXPECT_EQ(states_->GetRenderTargetStackDepth(), 1u);
  ASSERT_TRUE(states_->PopRenderTargets());
  EXPECT_EQ(states_->GetRenderTargetStackDepth(), 0u);
  EXPECT_EQ(states_->GetRenderTarget(0), &a);

  Texture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, kUsage9RenderTarget, kFormat9A8R8G8B8, kPool9Default, &texture), kOk);
  const PCBoundTexture drawn{texture, 2, false, 0.0f};
  // The last field names the texture this target draws into. It is how the state manager learns
  // that binding the target clashes with a sampler.
  const PCBoundTarget intoTexture{a.surface, 8, 8, kFormat9A8R8G8B8, false, &drawn};
  states_->SetTexture(0, &drawn, kFilterBest, 0.0f);
  ASSERT_TRUE(states_->SetRenderTargets(&b, &intoTexture, nullptr, nullptr, 2));
  const uint32_t sets = device_->CountCalls(Call9::SetTexture);
  states_->SetTexture(0, &drawn, kFilterBest, 0.0f);
  // Sampler 0 held this same texture with the same filter and bias, so an intact cache entry would
  // have made the call disappear.
  EXPECT_EQ(device_->CountCalls(Call9::SetTexture), sets + 1) << "the binding was forgotten when drawn into";
  states_->UnbindTexture(&drawn);
  texture->Release();
}

// A shader object exists without a device shader until it is bound. This lets shaders survive the
// loss of the device, because the next bind makes the device part anew.
TEST_F(PCStateManagerTest, ShadersAreMadeAtTheFirstBindAndARefusalIsADeviceError) {
  const uint32_t good[] = {0xFFFF0300u, kShaderEndToken9};
  bool created = false;
  PCPixelShader* shader = manager_->GetShaderManager()->FindOrCreatePixelShader(
      reinterpret_cast<const uint8_t*>(good), false, false, &created, sizeof(good));
  states_->SetPixelShader(shader);
  ASSERT_NE(shader->GetDeviceShader(), nullptr);
  EXPECT_EQ(device_->GetPixelShader(), shader->GetDeviceShader());
  states_->SetPixelShader(shader);
  // One call for two binds: the second finds the shader current.
  EXPECT_EQ(device_->CountCalls(Call9::SetPixelShader), 1u);
  states_->SelectFixedFunctionBlock(1);
  EXPECT_EQ(device_->GetPixelShader(), nullptr) << "fixed function unbinds the pixel shader";
  EXPECT_EQ(device_->GetTextureStageState(0, kStageState9ColourOp), kStageOp9Modulate);
  // The block is cached by its index, so selecting it again applies nothing. Index 0 then replaces
  // it with a different alpha operation.
  states_->SelectFixedFunctionBlock(1);
  EXPECT_EQ(device_->CountCalls(Call9::ApplyStateBlock), 1u);
  states_->SelectFixedFunctionBlock(0);
  EXPECT_EQ(device_->GetTextureStageState(0, kStageState9AlphaOp), kStageOp9Modulate2X);

  // The token stream lacks the end token, so the device refuses to create a shader from it. The
  // failure shows at the bind, not at FindOrCreateVertexShader.
  const uint32_t noEnd[] = {0xFFFE0300u, 0};
  PCVertexShader* broken = manager_->GetShaderManager()->FindOrCreateVertexShader(
      reinterpret_cast<const uint8_t*>(noEnd), false, false, &created, sizeof(noEnd));
  states_->SetVertexShader(broken);
  EXPECT_EQ(manager_->GetStatus(), kD3D9StatusDeviceError);
  EXPECT_EQ(shader->GetDeviceShader(), nullptr) << "the release dropped the device shader";
  // Recovery brings up a new device. The device_ pointer was read in SetUp, so nothing after this
  // line goes through it; the last check looks at the shader object.
  ASSERT_TRUE(manager_->RecoverDevice());
  states_->SetPixelShader(shader);
  EXPECT_NE(shader->GetDeviceShader(), nullptr) << "made again on the new device";
}

TEST_F(PCStateManagerTest, BoolConstantsWriteTheChangedRunAndTransformsGoRelativeToTheCamera) {
  states_->SetPixelShaderBoolConstants(0b0100100);
  // Bits 2 and 5 changed, and a single call covers the run from 2 to 5. Registers 3 and 4 lie
  // between them and are rewritten with their current 0.
  ASSERT_EQ(device_->CountCalls(Call9::SetPixelShaderConstantB), 1u);
  EXPECT_EQ(device_->GetCalls().back().a, 2u);
  EXPECT_EQ(device_->GetCalls().back().b, 4u) << "bits 2 to 5";
  EXPECT_EQ(device_->GetPixelShaderConstantB(5), 1);
  EXPECT_EQ(device_->GetPixelShaderConstantB(3), 0);
  states_->SetPixelShaderBoolConstants(0b0100100);
  EXPECT_EQ(device_->CountCalls(Call9::SetPixelShaderConstantB), 1u);

  Matrix identity{};
  identity.SetIdentity();
  states_->SetProjection(identity);
  // Positions are uploaded relative to the camera, which keeps the numbers small far from the
  // world's origin. The object at (11, 22, 33) with the camera at (10, 20, 30) ends up as (1, 2,
  // 3).
  states_->SetCamera(identity, Vector3{10.0f, 20.0f, 30.0f, 1.0f});
  states_->SetObject(identity, Vector3{11.0f, 22.0f, 33.0f, 1.0f});
  // The setters above just record matrices and positions. The constants reach the device here, so
  // a draw has to be preceded by a commit.
  states_->CommitTransforms();
  const float* objectRow3 = device_->GetVertexShaderConstantF(3);
  EXPECT_FLOAT_EQ(objectRow3[0], 1.0f);
  EXPECT_FLOAT_EQ(objectRow3[1], 2.0f);
  EXPECT_FLOAT_EQ(objectRow3[2], 3.0f);
  EXPECT_FLOAT_EQ(device_->GetVertexShaderConstantF(11)[0], -10.0f) << "the view's translation";
  EXPECT_FLOAT_EQ(device_->GetPixelShaderConstantF(11)[2], -30.0f);
  EXPECT_FLOAT_EQ(device_->GetVertexShaderConstantF(24)[1], 20.0f) << "the camera position";
  const uint32_t uploads = device_->CountCalls(Call9::SetVertexShaderConstantF);
  states_->CommitTransforms();
  EXPECT_EQ(device_->CountCalls(Call9::SetVertexShaderConstantF), uploads) << "nothing changed";
  // Object minus camera is now (0, 0, 1). Camera and projection didn't change, so two uploads are
  // enough where the first commit sent more.
  states_->SetObject(identity, Vector3{10.0f, 20.0f, 31.0f, 1.0f});
  states_->CommitTransforms();
  EXPECT_EQ(device_->CountCalls(Call9::SetVertexShaderConstantF), uploads + 2) << "the object and the camera row";
  EXPECT_FLOAT_EQ(device_->GetVertexShaderConstantF(3)[2], 1.0f);
}

TEST_F(PCStateManagerTest, AResetForgetsTheCacheAndClipPlanesNeedBothFlags) {
  const uint32_t key = BlendKey(true, 0, 1, 0, kAlphaTestOff);
  states_->SetBlendState(key, 0, 0);
  // Marks the fake system's device as lost. CheckDeviceLost then resets the same device object, so
  // device_ remains usable, unlike after RecoverDevice.
  GetD3DSystem().deviceLost = true;
  manager_->CheckDeviceLost();
  ASSERT_EQ(manager_->GetStatus(), kD3D9StatusCreated);
  EXPECT_EQ(device_->GetRenderState(kRenderState9AlphaBlendEnable), kUnknownState9) << "the reset device forgot it";
  // The same key as before the loss. If the cache had outlived the reset, this request would be
  // taken for a repeat and blending would stay unset.
  states_->SetBlendState(key, 0, 0);
  EXPECT_EQ(device_->GetRenderState(kRenderState9AlphaBlendEnable), 1u) << "and so did the cache";

  states_->UpdateClipPlaneState(true, false);
  EXPECT_EQ(device_->GetRenderState(kRenderState9ClipPlaneEnable), 0u);
  states_->UpdateClipPlaneState(true, true);
  EXPECT_EQ(device_->GetRenderState(kRenderState9ClipPlaneEnable), 1u);
  const uint32_t calls = RenderStateCalls();
  // The clip plane state goes through the same cache as other render states, so setting the value
  // that UpdateClipPlaneState just wrote sends nothing.
  states_->SetCachedRenderState(kRenderState9ClipPlaneEnable, 1);
  EXPECT_EQ(RenderStateCalls(), calls);
}

TEST_F(PCStateManagerTest, TheViewportPlacesItsRectangleOnTheTargetAndPartitionsTheNearLayer) {
  const PCBoundTarget target = Target(200);
  ASSERT_TRUE(states_->SetRenderTargets(&target, nullptr, nullptr, nullptr, 1));
  // The rectangle is in fractions of the target: on a side of 200, x = 0.25 starts at 50 and width
  // 0.5 covers 100 pixels.
  states_->SetViewportRect(0.25f, 0.0f, 0.5f, 1.0f);
  states_->SetDepthRange(0.0f, 1.0f);
  states_->ApplyViewport(false);
  EXPECT_EQ(device_->GetViewport().x, 50u);
  EXPECT_EQ(device_->GetViewport().width, 100u);
  EXPECT_EQ(device_->GetViewport().height, 200u);
  const float* half = device_->GetPixelShaderConstantF(3);
  // Register 3 turns a pixel position into a 0 to 1 coordinate within the viewport. The offset is
  // (0.5 - 50) / 100 = -0.495 and the scale is 1 / 100 = 0.01, so pixel 50 gives 0.005, the middle
  // of the first pixel.
  EXPECT_FLOAT_EQ(half[0], (0.5f - 50.0f) / 100.0f);
  EXPECT_FLOAT_EQ(half[1], 0.5f / 200.0f);
  EXPECT_FLOAT_EQ(half[2], 0.01f);
  EXPECT_FLOAT_EQ(device_->GetPixelShaderConstantF(23)[0], 1.0f);

  // Partitioned with n 0 and f 1: the near layer gets [0.98, 1], the others [0, 0.98].
  struct Case {
    bool nearLayer;
    float minimum, maximum;
  };
  states_->SetDepthPartition(true);
  for (const Case c : {Case{true, 0.98f, 1.0f}, Case{false, 0.0f, 0.98f}}) {
    states_->SetNearLayer(c.nearLayer);
    // Passing true applies the depth range alone, so switching layers leaves the rectangle as it
    // is.
    states_->ApplyViewport(true);
    EXPECT_FLOAT_EQ(device_->GetViewport().minZ, c.minimum) << c.nearLayer;
    EXPECT_FLOAT_EQ(device_->GetViewport().maxZ, c.maximum) << c.nearLayer;
    EXPECT_EQ(device_->GetViewport().x, 50u) << "a depth-only apply keeps the rectangle";
    // The shader gets the partition as scale and offset: 0.02 and 0.98 for the near layer, 0.98
    // and 0 for the others. They have to follow the viewport, or depth would be read back in the
    // wrong range.
    EXPECT_FLOAT_EQ(device_->GetPixelShaderConstantF(23)[0], c.maximum - c.minimum);
    EXPECT_FLOAT_EQ(device_->GetPixelShaderConstantF(23)[1], c.minimum);
  }
  states_->SetDepthPartition(false);
  states_->ApplyViewport(true);
  EXPECT_FLOAT_EQ(device_->GetViewport().minZ, 0.0f);
  EXPECT_FLOAT_EQ(device_->GetViewport().maxZ, 1.0f);
}

TEST_F(PCStateManagerTest, TheNearLayerSwitchesOnlyWhilePartitionedAndTurnsUserClipPlanesOff) {
  const PCBoundTarget target = Target(64);
  ASSERT_TRUE(states_->SetRenderTargets(&target, nullptr, nullptr, nullptr, 1));
  const float plane[4] = {0.0f, 1.0f, 0.0f, -2.0f};
  // Clipping needs a plane and permission, and both are given here, so a 0 in the steps below can
  // come from the near layer alone.
  states_->SetClipPlane(plane);
  states_->SetClippingAllowed(true);
  states_->ApplyClipPlaneEnable();
  states_->SetDepthRange(0.0f, 1.0f);
  states_->ApplyViewport(false);
  EXPECT_FALSE(states_->SwitchNearLayer(true)) << "unpartitioned there is no near layer";
  EXPECT_FLOAT_EQ(device_->GetViewport().maxZ, 1.0f);

  states_->SetDepthPartition(true);
  states_->ApplyViewport(true);
  // One call to SwitchNearLayer with its expected answer, depth range and clip state. The steps
  // run in order and each starts from the state the one before it left.
  struct Step {
    bool nearLayer;
    bool switches;
    float minimum, maximum;
    uint32_t clipping;
  };
  // The second step asks for the layer already active and is answered false with nothing changed.
  // The third leaves the near layer, and the clip plane comes back without being set again.
  for (const Step step : {Step{true, true, 0.98f, 1.0f, 0}, Step{true, false, 0.98f, 1.0f, 0},
                          Step{false, true, 0.0f, 0.98f, 1}}) {
    EXPECT_EQ(states_->SwitchNearLayer(step.nearLayer), step.switches) << step.nearLayer;
    EXPECT_FLOAT_EQ(device_->GetViewport().minZ, step.minimum) << step.nearLayer;
    EXPECT_FLOAT_EQ(device_->GetViewport().maxZ, step.maximum) << step.nearLayer;
    EXPECT_EQ(device_->GetRenderState(kRenderState9ClipPlaneEnable), step.clipping) << step.nearLayer;
  }
  // Outside the near layer the render states' switch still decides.
  states_->SetClippingAllowed(false);
  states_->ApplyClipPlaneEnable();
  EXPECT_EQ(device_->GetRenderState(kRenderState9ClipPlaneEnable), 0u);
  states_->SetDepthPartition(false);
}

TEST_F(PCStateManagerTest, AViewportRectanglePastTheTargetIsCutToIt) {
  const PCBoundTarget target = Target(64);
  ASSERT_TRUE(states_->SetRenderTargets(&target, nullptr, nullptr, nullptr, 1));
  // On a side of 64 the rectangle starts at (32, 48) and would run to (96, 112). What remains
  // inside is 32 wide and 16 high; the origin stays and only the size is cut.
  states_->SetViewportRect(0.5f, 0.75f, 1.0f, 1.0f);
  states_->ApplyViewport(false);
  EXPECT_EQ(device_->GetViewport().x, 32u);
  EXPECT_EQ(device_->GetViewport().width, 32u);
  EXPECT_EQ(device_->GetViewport().y, 48u);
  EXPECT_EQ(device_->GetViewport().height, 16u);
}

}  // namespace
}  // namespace zyn
