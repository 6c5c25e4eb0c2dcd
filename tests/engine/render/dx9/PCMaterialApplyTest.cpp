// The per-pass set-ups of Direct3D 9 materials on the recording device, over the render
// device's built-in libraries: which slot a drawable draws, the states each pass sets, one
// bind for two equal drawables, the declaration a pass finds and the flat-colour fallback.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCShaderTable.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/MaterialShaderInputs.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/materials/PCMaterialPassState.h"
#include "engine/render/params/StreamRequestDecl.h"
#include "engine/render/params/VertexDecl.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/States9.h"
#include "tests/engine/render/dx9/LoadedMaterials.h"
#include "tools/packer/materials/MaterialWriter.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kApplyWindow = 1;
constexpr uint32_t kApplyPixelLibrary2 = test::LoadedMaterials::kPixelLibrary2;

// The scene the passes call back into through the context. It counts colour captures and lets a
// test switch the bloom target on.
class TestScene final : public PCMaterialScene {
 public:
  void CaptureColour() override { ++captures; }
  bool HasBloomTarget() const override { return bloom; }
  // Four different values, each exact in a float, so a swapped or missing component shows in a
  // plain comparison.
  Vector4 GetPixelConstant0() const override { return {0.25f, 0.5f, 0.75f, 1.0f}; }
  uint32_t captures = 0;
  bool bloom = false;
};

// Brings up the whole render device for each test and reads results from the recording device
// behind it. The raw pointers are borrowed from the device and its manager; only loaded_ and the
// materials in made_ are given up by the fixture itself.
class PCMaterialApplyTest : public ::testing::Test {
 protected:
  // The order matters: the D3D system is reset before the device is created, and the shader tables
  // must exist before materials are built over them. A failed assertion ends the set-up and skips
  // the test body.
  void SetUp() override {
    d3d::ResetD3DSystem();
    ASSERT_NE(CreateD3D9CommonRenderDevice(kApplyWindow, 640, 360), nullptr);
    device_ = GetPCRenderDevice();
    std::string reason;
    ASSERT_TRUE(device_->CreateBuiltInShaderTables(BuiltInShaderSectionBytes(), &reason)) << reason;
    materials_ = &device_->GetMaterials();
    context_ = &materials_->GetContext();
    // The context belongs to the device's materials but now points into this fixture, so TearDown
    // has to replace the pointer.
    context_->scene = &scene_;
    d3d_ = GetPCDeviceManager()->GetDevice();
    states_ = GetPCDeviceManager()->GetStateManager();
    loaded_ = std::make_unique<test::LoadedMaterials>(device_);
    // Depth and colour-write states reach the device only with a depth buffer and a target.
    ASSERT_TRUE(states_->SetDepthBuffer(&depth_));
    // Wraps the target the device already has bound, so setting it changes nothing but what the
    // state manager knows.
    target_.surface = d3d_->GetRenderTarget(0);
    states_->SetRenderTargets(&target_, nullptr, nullptr, nullptr, 1);
    // The drawables in these tests use this one vertex format; declarations are compared against
    // it.
    format_ = device_->GetBuiltInFormat(0);
  }
  // Goes from users to owners: materials are released while their device still exists, the depth
  // buffer is unbound before depth_ goes away, and the device is destroyed before the D3D system
  // is reset.
  void TearDown() override {
    for (PCMaterial* material : made_) material->Release();
    loaded_.reset();
    states_->SetDepthBuffer(nullptr);
    // The context must not keep pointing at scene_, which is destroyed with the fixture.
    context_->scene = &LeastPCMaterialScene();
    DestroyD3D9CommonRenderDevice();
    d3d::ResetD3DSystem();
  }

  const ShaderLibrary* Library(PCBuiltInLibraryRole role) const { return materials_->GetLibrary(role); }
  // Gives null for an entry the library lacks, so check the entry exists before expecting a match:
  // null would also equal an unbound shader.
  d3d::Shader9* Shader(PCBuiltInLibraryRole role, uint32_t entry) const {
    PCShader* shader = materials_->GetLibrary(role)->GetTable()->GetShader(entry);
    return shader != nullptr ? shader->GetDeviceShader() : nullptr;
  }
  static packer::MaterialPassSource Pass(uint32_t kind, uint32_t pixel = test::LoadedMaterials::kPixelLibrary) {
    return test::LoadedMaterials::Pass(kind, pixel);
  }
  static packer::MaterialSource Source() { return test::LoadedMaterials::Source(); }
  PCMaterial* Make(const packer::MaterialSource& source, uint16_t version = kMaterialDataVersion) {
    return loaded_->Make(source, version);
  }
  // Counts uploads that start at the register. One that starts lower and merely runs across it is
  // not counted.
  uint32_t CountConstantUploads(uint32_t reg) const {
    uint32_t count = 0;
    for (const d3d::CallRecord9& call : d3d_->GetCalls()) {
      if (call.call == d3d::Call9::SetPixelShaderConstantF && call.a == reg) ++count;
    }
    return count;
  }
  // Copies the four floats into a vector so a test can compare a whole register at once and see
  // all of it on failure.
  std::vector<float> PixelConstant(uint32_t reg) const {
    const float* values = d3d_->GetPixelShaderConstantF(reg);
    return {values[0], values[1], values[2], values[3]};
  }
  uint32_t State(uint32_t state) const { return d3d_->GetRenderState(state); }

  PCRenderDevice* device_ = nullptr;
  PCDeviceMaterials* materials_ = nullptr;
  PCMaterialPassContext* context_ = nullptr;
  d3d::Device9* d3d_ = nullptr;
  PCStateManager* states_ = nullptr;
  // The state manager is handed the addresses of this and target_, so both are members and outlive
  // every draw of the test.
  PCBoundDepthBuffer depth_{};
  PCBoundTarget target_{};
  const VertexDecl* format_ = nullptr;
  TestScene scene_;
  std::unique_ptr<test::LoadedMaterials> loaded_;
  // Holds materials whose reference the test itself owns; TearDown releases them. Those from Make
  // come through loaded_ and are not added here.
  std::vector<PCMaterial*> made_;
};

// Pixel constant 100 serves as the marker: it is uploaded once for each full bind of the pixel
// stage, so counting its uploads counts binds.
TEST_F(PCMaterialApplyTest, TwoEqualDrawablesBindShadersAndStagesOnce) {
  PCMaterial* material = Make(Source());
  material->GetPassRecord(0);  // slot 0 draws at full opacity with a plain opaque word
  MaterialInstance a, b;
  a.Init(material);
  b.Init(material);
  // A plain opaque word at full opacity binds only the vertex stage: give the word an alpha
  // test so the pixel stage's own constants show each bind.
  auto* header = const_cast<MaterialDataHeader*>(material->GetMaterialData());
  // Writing into the material's own data needs no cache reset here, because nothing has been
  // applied yet.
  header->blendWord = 0x06010010;
  material->ApplyPass1(*context_, a, nullptr, 0, format_, 0, 1.0f);
  EXPECT_EQ(CountConstantUploads(100), 1u);
  d3d_->ClearCalls();
  material->ApplyPass1(*context_, a, nullptr, 0, format_, 0, 1.0f);
  EXPECT_EQ(CountConstantUploads(100), 0u) << "the same material, key, block and instance";
  // The sum is zero only if neither shader was set again.
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::SetPixelShader) + d3d_->CountCalls(d3d::Call9::SetVertexShader), 0u);
  // The calls were last cleared after the first bind, so the counts from here on add up: 1, 2,
  // then 3.
  material->ApplyPass1(*context_, b, nullptr, 0, format_, 0, 1.0f);
  EXPECT_EQ(CountConstantUploads(100), 1u) << "another instance binds again";
  material->ApplyPass1(*context_, b, nullptr, 0, format_, kMaterialCallerMirrored, 1.0f);
  EXPECT_EQ(CountConstantUploads(100), 2u) << "another key binds again";
  device_->ResetMaterialStateCache();
  // The arguments are those of the call before, so only the reset can cause this third bind.
  material->ApplyPass1(*context_, b, nullptr, 0, format_, kMaterialCallerMirrored, 1.0f);
  EXPECT_EQ(CountConstantUploads(100), 3u) << "a reset cache binds again";
}

// Takes one material through several opacities. The instance's opacity times the call's factor
// decides between drawing opaque, fading, and the word's own treatment.
TEST_F(PCMaterialApplyTest, Pass1PicksItsSlotAndBlendFromOpacityAndWord) {
  packer::MaterialSource source = Source();
  source.translucency = 2;  // fades with the alpha-tested word 0x06010010
  PCMaterial* material = Make(source);
  MaterialInstance instance;
  instance.Init(material);
  // Full opacity, the opaque word 0x07010010: slot 0 with the device's opaque pixel shader.
  material->ApplyPass1(*context_, instance, nullptr, 0, format_, 0, 1.0f);
  EXPECT_EQ(d3d_->GetVertexShader(), Shader(PCBuiltInLibraryRole::ErrorVertex, 0));
  // Asserted first, since the next line reads through the pointer.
  ASSERT_NE(context_->shaders.opaquePixel[0], nullptr);
  EXPECT_EQ(d3d_->GetPixelShader(), context_->shaders.opaquePixel[0]->GetDeviceShader());
  EXPECT_EQ(State(d3d::kRenderState9AlphaReference), 128u);
  EXPECT_EQ(CountConstantUploads(100), 0u) << "a plain opaque word binds no pixel stage";

  // Opacity 0.5 (the factor halves it): the fade word, slot 1, constant 1 = (0.5, 1, -0.5, 0).
  instance.opacity = 0.25f;
  // 0.25 times the factor 2.0 gives the effective opacity of 0.5. The argument 1 after the null
  // picks vertex entry 1.
  material->ApplyPass1(*context_, instance, nullptr, 1, format_, 0, 2.0f);
  EXPECT_EQ(PixelConstant(1), (std::vector<float>{0.5f, 1.0f, -0.5f, 0.0f}));
  EXPECT_EQ(d3d_->GetPixelShader(), Shader(PCBuiltInLibraryRole::Pixel2, 0)) << "slot 1's pixel shader";
  EXPECT_EQ(d3d_->GetVertexShader(), Shader(PCBuiltInLibraryRole::ErrorVertex, 1)) << "variant 1";
  EXPECT_EQ(CountConstantUploads(100), 1u);

  // Opacity -0.5: (0.5, -1, 0.5, 0) and depth bias -1e-6.
  instance.opacity = -0.5f;
  // A negative opacity keeps its size in x and carries its sign in y; z changes sign with it, from
  // -0.5 to 0.5.
  material->ApplyPass1(*context_, instance, nullptr, 0, format_, 0, 1.0f);
  EXPECT_EQ(PixelConstant(1), (std::vector<float>{0.5f, -1.0f, 0.5f, 0.0f}));
  // Render states are 32-bit integers, and depth bias is a float stored by its bits, so it has to
  // be cast back before comparing.
  EXPECT_FLOAT_EQ(std::bit_cast<float>(State(d3d::kRenderState9DepthBias)), -1e-6f);

  // A blending word at full opacity alpha-tests with the reference at 41 instead.
  auto* header = const_cast<MaterialDataHeader*>(material->GetMaterialData());
  header->blendWord = 0x06540541;
  header->alphaReference = 99;
  device_->ResetMaterialStateCache();  // the data changed behind the cache
  instance.opacity = 1.0f;
  material->ApplyPass1(*context_, instance, nullptr, 0, format_, 0, 1.0f);
  // At full opacity there is nothing to mix, so blending is off and the alpha test alone decides
  // which pixels remain.
  EXPECT_EQ(State(d3d::kRenderState9AlphaBlendEnable), 0u);
  // 99 comes from the material's header, set above; a plain opaque word gave 128.
  EXPECT_EQ(State(d3d::kRenderState9AlphaReference), 99u);

  // The depth pre-pass variant draws slot 5 with the alpha threshold in pixel constant 99.
  material->ApplyPass1(*context_, instance, nullptr, 0, format_, kMaterialCallerDepthPrepass, 1.0f);
  // The shader compares alpha as a fraction, so the byte 99 arrives as 99 / 255, about 0.388,
  // while the device's own reference returns to 128.
  EXPECT_FLOAT_EQ(PixelConstant(99)[0], 99.0f / 255.0f);
  EXPECT_EQ(State(d3d::kRenderState9AlphaReference), 128u);
}

// Each case makes its own material because the material flags are written into the data, while
// instance and caller flags are passed at draw time.
TEST_F(PCMaterialApplyTest, AMirroredBackFaceCulledInstanceCullsClockwise) {
  struct Case {
    uint32_t materialFlags;
    uint32_t instanceFlags;
    uint32_t callerFlags;
    uint32_t cull;
  };
  // Mirroring reverses a triangle's winding and swaps the culled side; with front culling as well,
  // the two cancel and counter-clockwise returns. Two-sidedness from either the material or the
  // instance turns culling off, unless the material also asks for two draws.
  const Case cases[] = {
      {0, 0, 0, d3d::kCull9CounterClockwise},
      {0, 0, kMaterialCallerMirrored, d3d::kCull9Clockwise},
      {kMaterialFlagCullFront, 0, kMaterialCallerMirrored, d3d::kCull9CounterClockwise},
      {kMaterialFlagTwoSided, 0, 0, d3d::kCull9None},
      {0, kMaterialInstanceTwoSided, 0, d3d::kCull9None},
      {kMaterialFlagTwoSided | kMaterialFlagTwoDraws, 0, 0, d3d::kCull9CounterClockwise},
  };
  for (const Case& c : cases) {
    packer::MaterialSource source = Source();
    source.flagsA = c.materialFlags;
    PCMaterial* material = Make(source);
    MaterialInstance instance;
    instance.Init(material);
    instance.flags = c.instanceFlags;
    material->ApplyPass1(*context_, instance, nullptr, 0, format_, c.callerFlags, 1.0f);
    EXPECT_EQ(State(d3d::kRenderState9CullMode), c.cull) << c.materialFlags << " " << c.instanceFlags;
  }
}

// A block of another version is not used, yet the material stays drawable: it takes the error
// material's data and still returns a declaration.
TEST_F(PCMaterialApplyTest, AVersion18BlockDrawsWithTheErrorMaterialsShaders) {
  PCMaterial* material = Make(Source(), 18);
  EXPECT_TRUE(material->UsesErrorData());
  MaterialInstance instance;
  instance.Init(material);
  PCStreamDecl* declaration = material->ApplyPass1(*context_, instance, nullptr, 0, format_, 0, 1.0f);
  EXPECT_EQ(d3d_->GetVertexShader(), Shader(PCBuiltInLibraryRole::ErrorVertex, 0));
  ASSERT_NE(declaration, nullptr);
  EXPECT_EQ(declaration->GetKey().hashHigh, 0u) << "fitted to the error record's shader inputs";
}

// Variant 2 is asked of a vertex library with two entries, so no shader inputs are found to fit a
// declaration to. The pass then draws with the built-in shaders in a colour that tells which pass
// it was.
TEST_F(PCMaterialApplyTest, APassWithoutDeclarationDrawsFlatWithTheFallbackShaders) {
  PCMaterial* material = Make(Source());
  MaterialInstance instance;
  instance.Init(material);
  struct Case {
    const char* pass;
    // The lambdas capture the locals by reference, so they must run before this test returns, as
    // the loop below does.
    std::function<PCStreamDecl*()> apply;
    std::vector<float> colour;
  };
  const Case cases[] = {
      {"1", [&] { return material->ApplyPass1(*context_, instance, nullptr, 2, format_, 0, 1.0f); }, {1, 0, 0, 1}},
      {"10", [&] { return material->ApplyPass10(*context_, instance, nullptr, 2, format_, 0, 1.0f); }, {0, 1, 1, 0}},
      {"5", [&] { return material->ApplyTranslucent(*context_, 5, instance, nullptr, 2, format_, 0, 1.0f); },
       {0, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    PCStreamDecl* declaration = c.apply();
    // The fallback returns the cached declaration of the bare vertex format, not one fitted to a
    // shader.
    EXPECT_EQ(declaration, device_->GetStreamDeclCache()->Get(*format_)) << "pass " << c.pass;
    // The colour goes into pixel constant 5: red for pass 1, and cyan for passes 10 and 5, which
    // differ only in alpha.
    EXPECT_EQ(PixelConstant(5), c.colour) << "pass " << c.pass;
    EXPECT_EQ(d3d_->GetPixelShader(), context_->shaders.solidPixel->GetDeviceShader());
    EXPECT_EQ(d3d_->GetVertexShader(), context_->shaders.errorVertex[2]->GetDeviceShader());
  }
}

// Follows a declaration from the vertex shader's inputs through the cache to the instance, then
// checks that a second draw creates nothing new.
TEST_F(PCMaterialApplyTest, APassFindsItsDeclarationOnceAndTheInstanceRemembersIt) {
  PCMaterial* material = Make(Source());
  MaterialInstance instance;
  instance.Init(material);
  PCStreamDecl* first = material->ApplyPass1(*context_, instance, nullptr, 0, format_, 0, 1.0f);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(instance.declarations[0], first);
  // Reads the inputs of the slot's vertex entry 0, the variant the call above used.
  const PCShaderInputs* inputs = context_->inputs->Get(material->GetPassRecord(0)->inputs[0].Get());
  ASSERT_NE(inputs, nullptr);
  EXPECT_EQ(inputs->count, 2u);
  // The request keeps its entries sorted by semantic; each gets its usage code.
  for (uint32_t i = 0; i < 2; ++i) {
    const PCShaderInput& input = inputs->Inputs()[i];
    // Two inputs are expected, Position and Color1. Any that is not Position must have code 7, so
    // Color1 is checked by the else branch.
    EXPECT_EQ(input.usageCode, input.semantic == VertexDecl::SemanticId("Position") ? 1u : 7u);
    EXPECT_EQ(input.alternative, PCShaderInput::kNoAlternative);
  }
  // The entries are sorted by semantic id, so the test does not assume which of the two comes
  // first and looks for Color1 in both places.
  EXPECT_EQ(inputs->Inputs()[0].semantic == VertexDecl::SemanticId("Color1") ? inputs->Inputs()[0].defaultValue[0]
                                                                               : inputs->Inputs()[1].defaultValue[0],
            1.0f)
      << "Color1's default";
  // The cache returns the same object for the same format and inputs, so comparing pointers is
  // enough.
  EXPECT_EQ(first, device_->GetStreamDeclCache()->GetForShader(*format_, *inputs));
  // The fitted declaration is a different object from the one for the bare format, which the flat
  // fallback would return.
  EXPECT_NE(first, device_->GetStreamDeclCache()->Get(*format_));
  EXPECT_EQ(material->ApplyPass1(*context_, instance, nullptr, 0, format_, 0, 1.0f), first);
  // The second draw found the shader's inputs already stored instead of adding another entry.
  EXPECT_EQ(context_->inputs->GetCount(), 1u);
}

TEST_F(PCMaterialApplyTest, Pass2TakesTheDepthShaderForPlainWordsAndTheLightKindForItsVertexVariant) {
  PCMaterial* material = Make(Source());
  MaterialInstance instance;
  instance.Init(material);
  context_->shadowMapPass = true;
  // The caller's mirrored flag is passed on purpose: in pass 1 it would change the cull mode, here
  // it must have no effect.
  material->ApplyPass2(*context_, instance, nullptr, 1, format_, kMaterialCallerMirrored, 1.0f);
  EXPECT_EQ(d3d_->GetPixelShader(), context_->shaders.depthPixel[1]->GetDeviceShader());
  // The vertex entry is the light kind's offset combined with the variant: 0 | 1 = 1.
  EXPECT_EQ(d3d_->GetVertexShader(), Shader(PCBuiltInLibraryRole::ErrorVertex, 1));
  EXPECT_EQ(State(d3d::kRenderState9CullMode), d3d::kCull9None) << "pass 2 never culls";
  // Without the shadow flag slot 2 draws; a spot light's offset picks vertex entry 4 | 0,
  // which the two-entry library lacks.
  context_->shadowMapPass = false;
  context_->lightKindOffset = 4;
  material->ApplyPass2(*context_, instance, nullptr, 0, format_, 0, 1.0f);
  EXPECT_EQ(d3d_->GetPixelShader(), context_->shaders.depthPixel[0]->GetDeviceShader());
  // A missing entry binds no vertex shader; unlike the flat-colour case, the depth pixel shader
  // checked above stays in place.
  EXPECT_EQ(d3d_->GetVertexShader(), nullptr);
  // The offset is kept in the shared context and not in the instance, so it would affect each
  // later draw until put back.
  context_->lightKindOffset = 0;
}

// Shadow casters ignore fading: the instance's opacity is 0.5, yet constant 1 must come out as for
// full opacity.
TEST_F(PCMaterialApplyTest, Pass7DrawsCastersWholeWithTheShadowCasterWord) {
  PCMaterial* material = Make(Source());
  MaterialInstance instance;
  instance.Init(material);
  instance.opacity = 0.5f;
  material->ApplyPass7(*context_, instance, nullptr, 0, format_, 0, 1.0f);
  EXPECT_EQ(PixelConstant(1), (std::vector<float>{1.0f, 1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(State(d3d::kRenderState9AlphaBlendEnable), 1u) << "0x06540541 blends";
  EXPECT_EQ(State(d3d::kRenderState9AlphaReference), 0u);
  EXPECT_EQ(CountConstantUploads(100), 1u) << "both stages";
  // Two-sided stencil from the instance's override turns culling off.
  StencilKey twoSided = kInitialStencilKey;
  // Bit 0 of the key's second word switches two-sided stencil on; the rest keeps its initial
  // value.
  twoSided[1] |= 1;
  // The instance keeps only a pointer, so the key must live until the last draw that uses it.
  instance.stencilOverride = &twoSided;
  material->ApplyPass7(*context_, instance, nullptr, 0, format_, 0, 1.0f);
  // Two-sided stencil gives front and back faces their own operations. A culled face never reaches
  // the stencil test, so culling has to be off for both to count.
  EXPECT_EQ(State(d3d::kRenderState9CullMode), d3d::kCull9None);
  EXPECT_EQ(State(d3d::kRenderState9TwoSidedStencilMode), 1u);
}

// Less-or-equal with depth writes lets the pass lay down its own depth. Equal without writes
// shades just those pixels whose stored depth already matches this surface.
TEST_F(PCMaterialApplyTest, Pass10DepthAndBlendFollowTheWord) {
  struct Case {
    uint32_t word;
    uint32_t flagsA;
    uint32_t depthFunction;
    uint32_t depthWrite;
    uint32_t alphaReference;
  };
  const Case cases[] = {
      {0x07010010, 0, d3d::kCompare9LessEqual, 1, 128},     // plain opaque
      {0x0701001A, 0, d3d::kCompare9Equal, 0, 128},         // the additive-test operation
      {0x06540541, 0x20, d3d::kCompare9LessEqual, 1, 77},   // its own word with flag 0x20
      {0x06540541, 0, d3d::kCompare9Equal, 0, 128},         // else drawn opaque on equal depth
  };
  for (const Case& c : cases) {
    packer::MaterialSource source = Source();
    source.blendWord = c.word;
    source.flagsA = c.flagsA;
    // 77 differs from the default 128, so the alpha reference shows whether the material's own
    // word was used.
    source.alphaReference = 77;
    PCMaterial* material = Make(source);
    MaterialInstance instance;
    instance.Init(material);
    material->ApplyPass10(*context_, instance, nullptr, 0, format_, 0, 1.0f);
    EXPECT_EQ(State(d3d::kRenderState9ZFunction), c.depthFunction) << std::hex << c.word;
    EXPECT_EQ(State(d3d::kRenderState9ZWriteEnable), c.depthWrite) << std::hex << c.word;
    EXPECT_EQ(State(d3d::kRenderState9AlphaReference), c.alphaReference) << std::hex << c.word;
  }
  // Read after the loop, so it shows what the last case's draw left in the register.
  EXPECT_EQ(PixelConstant(0), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f})) << "the scene's constant 0";
}

// Draws one material through passes 4, 5 and 6. The blend word picks the slot, the pass and the
// shadow mode pick the pixel entry, and the scene's counter shows which slots capture.
TEST_F(PCMaterialApplyTest, TranslucentPassesChooseSlotColourWritesAndPixelVariant) {
  packer::MaterialSource source = Source();
  source.blendWord = 0x06540541;
  source.flagsA = 1;  // writes the bloom target's alpha
  source.passes.back().mode = 8;  // slot 8 captures the scene colour first
  PCMaterial* material = Make(source);
  MaterialInstance instance;
  instance.Init(material);
  scene_.bloom = true;
  // The shadow mode becomes the low part of the pixel entry; a pass may add an offset, as pass 4
  // does with 4.
  context_->shadowMode = 1;
  // Pass 4 (bloom): slot 8 because the word blends, alpha written, pixel entry 4 | 1.
  material->ApplyTranslucent(*context_, 4, instance, nullptr, 0, format_, 0, 1.0f);
  EXPECT_EQ(scene_.captures, 1u);
  // The mask has one bit each for red, green, blue and alpha: 15 writes all four, and the 7
  // expected of pass 5 leaves alpha out.
  EXPECT_EQ(State(d3d::kRenderState9ColourWriteEnable), 15u);
  EXPECT_EQ(State(d3d::kRenderState9ZFunction), d3d::kCompare9Equal);
  // 4 | 1 = 5 lies past the library's end, so no pixel shader is bound, but the states checked
  // above are set all the same.
  EXPECT_EQ(d3d_->GetPixelShader(), nullptr) << "entry 5 of a two-entry library";
  // Pass 5 (predator): no alpha writes, pixel entry 1 of slot 8's library, depth by flags.
  instance.flags = kMaterialInstanceDepthGreaterEqual;
  material->ApplyTranslucent(*context_, 5, instance, nullptr, 0, format_, 0, 1.0f);
  EXPECT_EQ(State(d3d::kRenderState9ColourWriteEnable), 7u);
  EXPECT_EQ(d3d_->GetPixelShader(), Shader(PCBuiltInLibraryRole::Pixel2, 1));
  // The instance flag replaces the equal comparison of the draw before; depth writes stay off.
  EXPECT_EQ(State(d3d::kRenderState9ZFunction), d3d::kCompare9GreaterEqual);
  EXPECT_EQ(State(d3d::kRenderState9ZWriteEnable), 0u);
  // An opaque word draws slot 3.
  auto* header = const_cast<MaterialDataHeader*>(material->GetMaterialData());
  header->blendWord = 0x07010010;
  device_->ResetMaterialStateCache();  // the data changed behind the cache
  // With mode 0 and no offset for pass 6, pixel entry 0 of slot 3's library is expected.
  context_->shadowMode = 0;
  material->ApplyTranslucent(*context_, 6, instance, nullptr, 0, format_, 0, 1.0f);
  EXPECT_EQ(d3d_->GetPixelShader(), Shader(PCBuiltInLibraryRole::Pixel1, 0));
  EXPECT_EQ(scene_.captures, 2u) << "slot 3 does not capture; the count is the earlier two draws of slot 8";
}

// Bit i of the mask selects override i: 1 touches the first alone, 3 touches both.
TEST_F(PCMaterialApplyTest, TouchTexturesTellsTheSelectedOverridesAndTheListedTextures) {
  PCMaterial* material = Make(Source());
  RenderResource* first = device_->CreateTexture();
  RenderResource* second = device_->CreateTexture();
  RenderResource* overrides[kMaterialInstanceTextures] = {first, second};
  material->TouchTextures(overrides, 1);
  // CreateTexture returns the general resource type, so the touch counter is reached through a
  // cast.
  EXPECT_EQ(dynamic_cast<PCTexture*>(first)->GetTouchCount(), 1u);
  EXPECT_EQ(dynamic_cast<PCTexture*>(second)->GetTouchCount(), 0u) << "not in the mask";
  material->TouchTextures(overrides, 3);
  EXPECT_EQ(dynamic_cast<PCTexture*>(second)->GetTouchCount(), 1u);
  // The test holds the reference it got from CreateTexture, and TouchTextures does not take it
  // over.
  first->Release();
  second->Release();
}

// Checks which built-in library each default material's slots refer to, then the device's own
// error shader.
TEST_F(PCMaterialApplyTest, TheDeviceMakesMaterialsOverItsBuiltInsAndTheErrorShaderIsItsOwn) {
  auto* material = static_cast<PCMaterial*>(device_->CreateMaterial());
  ASSERT_NE(material, nullptr);
  // A material made by the device starts without data; Make in the other tests supplies a block.
  EXPECT_EQ(material->GetMaterialData(), nullptr);
  // Handed to made_ before the remaining assertions, so TearDown releases it even if one of them
  // ends the test early.
  made_.push_back(material);
  const PCBuiltInMaterials& builtIns = materials_->GetBuiltIns();
  ASSERT_NE(builtIns.GetErrorMaterial(), nullptr);
  EXPECT_EQ(builtIns.GetErrorMaterial()->GetPassRecord(0)->vertex.Get(), Library(PCBuiltInLibraryRole::ErrorVertex));
  EXPECT_EQ(builtIns.GetDefault(4)->GetPassRecord(0)->vertex.Get(), Library(PCBuiltInLibraryRole::Vertex1));
  EXPECT_EQ(builtIns.GetDefault(5)->GetPassRecord(5)->vertex.Get(), Library(PCBuiltInLibraryRole::Vertex4));
  EXPECT_EQ(builtIns.GetDefault(0)->GetPassRecord(5)->pixel.Get(), Library(PCBuiltInLibraryRole::Pixel2));
  // Uses the same pixel constant 5 and the same vertex variants as the flat-colour fallback of a
  // pass.
  device_->UseErrorShader(2, Vector4{0.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_EQ(PixelConstant(5), (std::vector<float>{0, 0, 1, 1}));
  EXPECT_EQ(d3d_->GetVertexShader(), context_->shaders.errorVertex[2]->GetDeviceShader());
}

// Pixel samplers count from 0 and vertex samplers from kMaterialVertexSamplerBase. Each range has
// its own end, and both ends are tried.
TEST_F(PCMaterialApplyTest, TheStageBinderBindsThroughTheStateManagerAndSkipsSamplersPastTheStage) {
  PCMaterialDeviceStates& stages = materials_->GetStageStates();
  PCTexture* black = device_->GetBuiltInTexture(PCBuiltInTexture::Black);
  PCTexture* white = device_->GetBuiltInTexture(PCBuiltInTexture::White);
  stages.BindTexture(3, black, 256, 0.0f);
  EXPECT_EQ(d3d_->GetTexture(3), black->GetDeviceTexture()->GetD3DTexture());
  stages.BindTexture(kMaterialVertexSamplerBase + 1, nullptr, 256, 0.0f);
  EXPECT_EQ(d3d_->GetTexture(kMaterialVertexSamplerBase + 1), white->GetDeviceTexture()->GetD3DTexture())
      << "none binds the default texture";
  // Cleared so that the count below covers just the two binds out of range.
  d3d_->ClearCalls();
  // With n samplers in a stage the last valid index is n - 1, so this call and the next use the
  // first invalid one. Both must be dropped without reaching the device.
  stages.BindTexture(kMaterialPixelSamplers, black, 256, 0.0f);
  stages.BindTexture(kMaterialVertexSamplerBase + kMaterialVertexSamplers, black, 256, 0.0f);
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::SetTexture), 0u);
  const float registers[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Two registers of four floats are written from 41 on, so register 42 holds 5, 6, 7, 8 and its
  // last component is 8.
  stages.SetVertexConstants(41, registers, 2);
  EXPECT_EQ(d3d_->GetVertexShaderConstantF(42)[3], 8.0f);
  stages.SetSceneTexture(11, black);
  EXPECT_EQ(stages.GetSceneTexture(11), black);
  // The category count is one past the last valid category, and asking for it gives null.
  EXPECT_EQ(stages.GetSceneTexture(kMaterialSceneCategories), nullptr);
}

}  // namespace
}  // namespace zyn
