/*
 * Draws terrain through the device's registered draw functions and checks the recorded context
 * calls, the bound state and the constant buffers. A packed block becomes a terrain, the terrain
 * an instance, and the instance's batches a drawable that a function set draws after MaterialSetup
 * has bound its material. MaterialSetup is one process-wide cache, so tests invalidate it wherever
 * state changed without its knowledge or a bound resource is about to go. The fixture keeps a
 * frame open for the whole test. The last test needs no fixture and checks the view services
 * against a small test device.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/PCDX11StaticBuffers.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/draws/MaterialSetup.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/constants/PCDX11UberConstantBuffer.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/state/StageBindings.h"
#include "engine/render/dx11/terrain/PCDX11RenderTerrain.h"
#include "engine/render/dx11/terrain/PCDX11TerrainDrawable.h"
#include "engine/render/dx11/terrain/PCDX11TerrainRenderServices.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "engine/render/models/TextureReadiness.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"
#include "tests/engine/render/dx11/scene/BareDrawingScene.h"
#include "tests/support/PlacedMaterialSection.h"
#include "tests/support/RenderMeshLoading.h"
#include "tests/support/TestRenderDevice.h"
#include "tools/packer/materials/MaterialWriter.h"
#include "tools/packer/models/TerrainBlockWriter.h"

namespace zyn {
namespace {

constexpr uint32_t kStoneId = 9600;
// Function set numbers passed to the draw and compare functions; sets 1 and 4 represent the depth
// and the lit kind of setup in these tests.
constexpr uint32_t kDepthSet = 1;
constexpr uint32_t kLitSet = 4;

using platform::d3d::ContextCall;
using platform::d3d::ContextOp;

/// Answers "still loading" for one texture.
class OneTextureLoading final : public TextureReadiness {
 public:
  bool IsReady(const RenderTexture* texture) const override { return texture != loading; }
  const RenderTexture* loading = nullptr;
};

// Keeps the resources of a draw alive until the frame is closed: shader libraries, terrains,
// instances and the batch pointers the drawables are given.
class PCDX11TerrainDrawTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    ASSERT_TRUE(CreateBuiltInResources(&libraries_, BuiltInShaderSectionBytes(), manager_->GetShaderManager(),
                                       platform::d3d::kFeatureLevel11_0, 0));
    // The cache outlives a single test, so it is emptied before the first draw here and again in
    // TearDown, where it could otherwise refer to materials of the libraries being released.
    MaterialSetup::Invalidate();
    // Left open on purpose; the tests draw inside this frame and TearDown ends it.
    ASSERT_TRUE(device_->BeginFrame(0.0f));
    world_.SetIdentity();
  }
  void TearDown() override {
    // The frame is ended and the device idle before anything is released. Instances go before the
    // terrains they refer to, and the libraries last, because the terrains' groups point at their
    // error material.
    device_->EndFrame();
    device_->WaitForIdle();
    for (IRenderTerrainInstance* instance : instances_) instance->Release();
    for (PCDX11RenderTerrain* terrain : terrains_) terrain->Release();
    RunFrames(3);
    MaterialSetup::Invalidate();
    libraries_.Release();
    RenderDeviceOnFullHdTest::TearDown();
  }
  PCDX11Material* Error() const { return libraries_.GetMaterials()->GetErrorMaterial(); }

  /// A terrain of one quad's four vertices and `indexCount` indices over them, whose one node
  /// draws the given (first, count) batches of its one group, drawn with `material`.
  CommonRenderTerrainInstance* Terrain(const std::vector<std::pair<uint32_t, uint16_t>>& batches, uint32_t indexCount,
                                       CommonMaterial* material) {
    packer::TerrainBlockSource source;
    std::string problem;
    for (const char* line : {"material 9600", "buffer", "group 0 0", "node 0 0 0 100 100 10 0", "quad 0 0 0 10 10 0"}) {
      EXPECT_TRUE(packer::ReadTerrainBlockLine(line, &source, &problem)) << problem;
    }
    // The quad line is only wanted for its vertices. Its indices and batch are replaced by the
    // caller's, and i % 4 keeps each index within the four vertices however many indices are asked
    // for.
    source.indices.clear();
    for (uint32_t i = 0; i < indexCount; ++i) source.indices.push_back(static_cast<uint16_t>(i % 4));
    source.nodes[0].batches.clear();
    // Each pair becomes a batch of group 0, in the caller's order. That order decides which ranges
    // are neighbours when they are drawn.
    for (const auto& [first, count] : batches) source.nodes[0].batches.push_back({0, first, count, 0});
    const packer::TerrainBlockData data = packer::WriteTerrainBlock(source);
    auto* terrain = static_cast<PCDX11RenderTerrain*>(
        device_->CreateRenderResource(kRenderResourceTerrain, static_cast<uint32_t>(data.bytes.size())));
    terrains_.push_back(terrain);
    terrain->Fill(data.bytes.data(), static_cast<uint32_t>(data.bytes.size()), 0);
    // The block names its material by id, and relocation puts the caller's material in its place;
    // this must happen before Construct.
    test::RelocateSectionBlock(static_cast<uint8_t*>(terrain->GetData()), data.relocations, {{kStoneId, material}});
    terrain->Construct();
    EXPECT_TRUE(terrain->IsBuilt());
    auto* instance = static_cast<CommonRenderTerrainInstance*>(device_->CreateRenderTerrainInstance(terrain));
    instances_.push_back(instance);
    return instance;
  }
  /// A drawable of all the node's batches.
  PCDX11TerrainDrawable Drawable(CommonRenderTerrainInstance* instance, uint32_t flags = 0) {
    const auto* terrain = static_cast<PCDX11RenderTerrain*>(instance->GetTerrain());
    const TerrainBatchList* list = terrain->GetBatchList(0);
    // The drawable is handed this vector's storage, and the vector is refilled on each call.
    // Drawables used together must therefore come from the same instance: the refill then writes
    // the same pointers into the same memory, as clear() keeps the capacity.
    pointers_.clear();
    for (uint32_t b = 0; b < list->count; ++b) pointers_.push_back(&list->Batches()[b]);
    return PCDX11TerrainDrawable(instance, 0, pointers_.data(), list->count, flags, &world_);
  }
  // Copies the recorded calls of one operation in the order they were made; tests clear the log
  // first to see only their own draws.
  std::vector<ContextCall> Calls(ContextOp op) const {
    std::vector<ContextCall> out;
    for (const ContextCall& call : Context()->GetLog()) {
      if (call.op == op) out.push_back(call);
    }
    return out;
  }
  // Goes through the device's table as a render pass would, so registration is exercised too.
  // `previous` is the drawable drawn just before, or null at the start. A failed assertion here
  // leaves only this helper, not the calling test.
  void Draw(uint32_t functionSet, PCDX11TerrainDrawable& drawable, PCDX11TerrainDrawable* previous = nullptr) {
    RenderDrawFunction draw = device_->GetDrawFunction(device_->GetTerrainDrawableType(), functionSet);
    ASSERT_NE(draw, nullptr);
    draw(functionSet, &drawable, previous);
  }

  PCDX11BuiltInShaderLibs libraries_;
  std::vector<PCDX11RenderTerrain*> terrains_;
  std::vector<IRenderTerrainInstance*> instances_;
  std::vector<const TerrainBatch*> pointers_;
  Matrix world_;
};

TEST_F(PCDX11TerrainDrawTest, TheDeviceRegistersTheTerrainAndPrimitiveTypesTwoAndThree) {
  EXPECT_EQ(device_->GetTerrainDrawableType(), 2u);
  EXPECT_NE(device_->GetPassTable()->GetDrawableTypeMask() & (1u << 3), 0u) << "the primitive drawable's type";
  // Type 0 serves as the reference: an entry equal to type 0's would mean the terrain type had no
  // draw function of its own for that set.
  for (uint32_t set : {1u, 2u, 4u, 5u, 6u, 7u, 10u, 11u}) {
    EXPECT_NE(device_->GetDrawFunction(2, set), device_->GetDrawFunction(0, set)) << "set " << set;
  }
}

TEST_F(PCDX11TerrainDrawTest, TouchingBatchRangesDrawAsOneCallAndGapsSplitThem) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, uint16_t>> batches;
    std::vector<std::pair<uint32_t, uint32_t>> draws;  // (first, count)
  };
  // Ranges merge when one ends exactly where the next begins: 0 + 300 meets 300, so one call draws
  // 600 indices. Starting at 303 leaves three indices undrawn and needs a second call. In the last
  // case 0-5 merge and 9 starts anew. The largest end is 303 + 300, hence the 603 indices in the
  // block.
  const Case cases[] = {
      {"touching", {{0, 300}, {300, 300}}, {{0, 600}}},
      {"a gap", {{0, 300}, {303, 300}}, {{0, 300}, {303, 300}}},
      {"touching then a gap", {{0, 3}, {3, 3}, {9, 3}}, {{0, 6}, {9, 3}}},
  };
  for (const Case& c : cases) {
    CommonRenderTerrainInstance* instance = Terrain(c.batches, 603, Error());
    PCDX11TerrainDrawable drawable = Drawable(instance);
    const auto* terrain = static_cast<PCDX11RenderTerrain*>(instance->GetTerrain());
    Context()->ClearLog();
    Draw(kDepthSet, drawable);
    const std::vector<ContextCall> draws = Calls(ContextOp::DrawIndexed);
    ASSERT_EQ(draws.size(), c.draws.size()) << c.name;
    for (size_t i = 0; i < draws.size(); ++i) {
      // The recorded call has the index count first and the start index second. The start is
      // offset by the buffer's own start index, since the batches count from the beginning of the
      // terrain's indices.
      EXPECT_EQ(draws[i].args[0], c.draws[i].second) << c.name;
      EXPECT_EQ(draws[i].args[1], c.draws[i].first + terrain->GetIndexBuffer()->GetStartIndex()) << c.name;
    }
  }
}

TEST_F(PCDX11TerrainDrawTest, LitSetsBindTheDrawablesLightSetOnlyWhenItChanges) {
  CommonRenderTerrainInstance* instance = Terrain({{0, 3}}, 3, Error());
  PCDX11LightSet first, second;
  const int occlusion = 0;
  PCDX11TerrainDrawable a = Drawable(instance);
  a.lightSet = &first;
  a.occlusion = &occlusion;
  PCDX11TerrainDrawable b = Drawable(instance);
  b.lightSet = &second;
  PCDX11LightManager& lights = device_->GetLightManager();
  struct Step {
    uint32_t set;
    PCDX11TerrainDrawable* drawable;
    const PCDX11LightSet* bound;
    uint32_t newBinds;
  };
  // Set 5 keeps what set 4 bound, and set 6 binds again because the drawable changed. Sets 1 and 7
  // do not touch the light set, so `second` stays bound although `a` is drawn. The last step
  // therefore has to bind `first` once more.
  const Step steps[] = {{4, &a, &first, 1}, {5, &a, &first, 0}, {6, &b, &second, 1}, {1, &a, &second, 0},
                        {7, &a, &second, 0}, {5, &a, &first, 1}};
  for (const Step& step : steps) {
    const uint32_t before = lights.GetLightSetBinds();
    Draw(step.set, *step.drawable);
    EXPECT_EQ(lights.GetBoundLightSet(), step.bound) << "set " << step.set;
    EXPECT_EQ(lights.GetLightSetBinds() - before, step.newBinds) << "set " << step.set;
  }
  // The last step drew `a`, so its occlusion record is the one still bound.
  EXPECT_EQ(lights.GetBoundOcclusion(), &occlusion);
  lights.EndFrame();
  EXPECT_EQ(lights.GetBoundLightSet(), nullptr) << "sets go with the frame";
}

TEST_F(PCDX11TerrainDrawTest, TwoSidedDrawsRepeatEachRangeAndAHullShaderDrawsPatches) {
  CommonRenderTerrainInstance* instance = Terrain({{0, 6}, {12, 6}}, 18, Error());
  PCDX11TerrainDrawable drawable = Drawable(instance);
  PCDX11StateManager* state = manager_->GetStateManager();
  MaterialSetupRequest request;
  request.material = Error();
  request.format = static_cast<PCDX11RenderTerrain*>(instance->GetTerrain())->GetVertexFormat(0);
  // DrawBatches is called directly below, so the material has to be set up by hand first; the
  // returned layout is the one the draw needs.
  PCDX11StreamDecl* layout = MaterialSetup::Get().Setup(kDepthSet, request, device_.get());
  ASSERT_NE(layout, nullptr);
  Context()->ClearLog();
  // Six indices are two triangles. Two ranges that do not touch give four triangles, and the
  // two-sided pass doubles them to eight, in four calls.
  EXPECT_EQ(drawable.DrawBatches(state, layout, true), 8u) << "two ranges of two triangles, twice each";
  EXPECT_EQ(Calls(ContextOp::DrawIndexed).size(), 4u);
  std::vector<ContextCall> topologies = Calls(ContextOp::SetPrimitiveTopology);
  ASSERT_FALSE(topologies.empty());
  EXPECT_EQ(topologies.back().args[0], kTopologyTriangleList);

  // Only the presence of a shader in the hull stage matters here: it makes the draw choose patches
  // of three control points, so the same indices still form triangles.
  PCDX11Shader* hull = BuiltInShader(kScreenQuadVertexLibrary, 0);
  ASSERT_NE(hull, nullptr);
  state->SetHullShader(hull->GetD3DShader());
  Context()->ClearLog();
  drawable.DrawBatches(state, layout, false);
  topologies = Calls(ContextOp::SetPrimitiveTopology);
  ASSERT_FALSE(topologies.empty());
  EXPECT_EQ(topologies.back().args[0], kTopologyThreePointPatchList);
  // The hull stage is emptied again so that later draws with this state manager go back to
  // triangle lists.
  state->SetHullShader(nullptr);
}

TEST_F(PCDX11TerrainDrawTest, TheCacheSkipsARepeatedSetupUntilInvalidated) {
  CommonRenderTerrainInstance* instance = Terrain({{0, 6}}, 6, Error());
  PCDX11TerrainDrawable first = Drawable(instance);
  PCDX11TerrainDrawable second = Drawable(instance);
  // The counter runs on across tests, so the expectations are differences from this value.
  const uint32_t before = MaterialSetup::Get().GetFullSetupCount();
  Draw(kDepthSet, first);
  // Passing the previous drawable lets the draw find that nothing changed, and the full setup is
  // skipped.
  Draw(kDepthSet, second, &first);
  EXPECT_EQ(MaterialSetup::Get().GetFullSetupCount(), before + 1) << "same material, flags and column";
  EXPECT_EQ(MaterialSetup::Get().GetKind(), MaterialSetup::kKindDepth);
  // A shadow map drawn in between binds behind the cache's back.
  MaterialSetup::Invalidate();
  EXPECT_EQ(MaterialSetup::Get().GetKind(), MaterialSetup::kKindInvalid);
  // The arguments equal those of the skipped draw above, yet the setup runs in full: after an
  // invalidation a matching previous drawable is not enough.
  Draw(kDepthSet, second, &first);
  EXPECT_EQ(MaterialSetup::Get().GetFullSetupCount(), before + 2);
  // Another kind starts over too; a mirrored drawable's flags word differs.
  Draw(kLitSet, second);
  EXPECT_EQ(MaterialSetup::Get().GetFullSetupCount(), before + 3);
  // The lit kind reads pass record 3 of the material, which is why the tests below patch that
  // record.
  EXPECT_EQ(MaterialSetup::Get().GetPassRecordIndex(), 3u);
  PCDX11TerrainDrawable mirrored = Drawable(instance, PCDX11TerrainDrawable::kFrontFace);
  Draw(kLitSet, mirrored, &second);
  EXPECT_EQ(MaterialSetup::Get().GetFullSetupCount(), before + 4);
}

/// A material whose pass records 0, 1 and 3 bind `first` at pixel slot 0 and `second` at slot 1;
/// `host` is filled and must outlive it.
std::unique_ptr<PCDX11Material> TwoTextureMaterial(PCDX11BuiltInShaderLibs& libraries, PCDX11DeviceManager* manager,
                                                   PCDX11MaterialHost* host, RenderResource* first,
                                                   RenderResource* second) {
  // These ids mean something only inside this section. The map below resolves them by section type
  // and id: vertex id 1 to built-in library 1, pixel id 2 to built-in library 0, and the two
  // texture ids to the caller's textures.
  constexpr uint32_t kVertexLibrary = 1, kPixelLibrary = 2, kFirstId = 31, kSecondId = 32;
  test::PlacedResources resources = {
      {{packer::kShaderLibSectionType, kVertexLibrary}, static_cast<const ShaderLibrary*>(libraries.GetLibrary(1))},
      {{packer::kShaderLibSectionType, kPixelLibrary}, static_cast<const ShaderLibrary*>(libraries.GetLibrary(0))},
      {{5, kFirstId}, first},
      {{5, kSecondId}, second}};
  packer::MaterialSource source;
  source.id = 78;
  source.name = "stone";
  // The three records get the same shaders and textures, so a setup reading any of them binds the
  // same pair.
  for (uint32_t kind : {0u, 1u, 3u}) {
    packer::MaterialPassSource pass;
    pass.kind = kind;
    pass.vertex = kVertexLibrary;
    pass.pixel = kPixelLibrary;
    packer::MaterialTextureSource a;
    a.texture = kFirstId;
    a.kind = 1;
    a.slot = 0;
    // Copied from `a`, so the two references differ only in texture and slot.
    packer::MaterialTextureSource b = a;
    b.texture = kSecondId;
    b.slot = 1;
    pass.pixelStage.textures = {a, b};
    source.passes.push_back(pass);
  }
  *host = libraries.GetMaterials()->GetHost();
  // The host starts as a copy of the built-in materials' host and then gets this test's manager.
  // The material keeps a pointer to it, so callers declare the host before the material, which
  // makes it the later one to be destroyed.
  host->manager = manager;
  auto material = std::make_unique<PCDX11Material>(host);
  const packer::SectionFileSection section = packer::WriteMaterialSection(source);
  material->SetData(test::PlaceMaterialSection(section, resources), static_cast<uint32_t>(section.data.size()));
  // If the data were refused, the material would fall back to default data and the tests would be
  // looking at the wrong textures.
  EXPECT_FALSE(material->UsesDefaultData());
  return material;
}

TEST_F(PCDX11TerrainDrawTest, ATextureStillLoadingIsDrawnWithTheDefaultTexture) {
  PCDX11Texture* loading = static_cast<PCDX11Texture*>(device_->CreateTexture());
  PCDX11Texture* ready = static_cast<PCDX11Texture*>(device_->CreateTexture());
  PCDX11MaterialHost host;
  std::unique_ptr<PCDX11Material> material = TwoTextureMaterial(libraries_, manager_.get(), &host, loading, ready);
  OneTextureLoading readiness;
  readiness.loading = loading;
  // Installed for the rest of the scope. It is declared after `readiness`, so the service is taken
  // out again before the object it refers to is destroyed.
  ScopedService<TextureReadiness> use(TextureReadinessSlot(), readiness);
  MaterialSetupRequest request;
  request.material = material.get();
  MaterialSetup::Get().Setup(kLitSet, request, device_.get());
  StageBindings& pixel = manager_->GetStateManager()->GetStage(kStagePixel);
  // The choice is made for each reference on its own: slot 0 falls back to white while slot 1 of
  // the same material keeps its texture.
  EXPECT_EQ(pixel.GetView(0), device_->GetDefaultTexture(kDefaultWhite)->GetShaderResourceView());
  EXPECT_EQ(pixel.GetView(1), ready->GetShaderResourceView());
  // The cache is emptied before the textures it last bound are released.
  MaterialSetup::Invalidate();
  loading->Release();
  ready->Release();
}

TEST_F(PCDX11TerrainDrawTest, StagesBindTheScenesTargetsAndCopyTheDrawsConstantRangesIntoTheSlotsBlock) {
  PCDX11Texture* own = static_cast<PCDX11Texture*>(device_->CreateTexture());
  PCDX11Texture* target = static_cast<PCDX11Texture*>(device_->CreateTexture());
  PCDX11MaterialHost host;
  std::unique_ptr<PCDX11Material> material = TwoTextureMaterial(libraries_, manager_.get(), &host, own, own);
  // The lit record's second reference names scene target 0 (texture kind 1); its constant
  // ranges: pixel A (2, 3) and vertex A (4, 3) span registers [2, 7) from register 8, and the
  // second pair (pixel B, vertex B) is empty.
  auto* record = const_cast<MaterialPassRecord*>(material->GetPassRecord(3));
  ASSERT_NE(record, nullptr);
  // References below ownCount are the material's own, and those from there up to sceneEnd come
  // from the scene. With 1 and 2, the first stays the material's and the second becomes a scene
  // reference.
  record->pixelTextures.ownCount = 1;
  record->pixelTextures.sceneEnd = 2;
  // Pairs of (first, count): pixel A covers registers 2-4 and vertex A 4-6, so their union is 2-6.
  // Counted from register 8, that makes 10-14 of the block.
  const uint8_t ranges[8] = {2, 3, 4, 3, 0, 0, 0, 0};
  std::memcpy(record->instanceRanges, ranges, sizeof(ranges));
  float parameters[MaterialSetup::kParameterRegisters * 4];
  // All four components of register r hold r + 1, so a copied value tells which source register it
  // came from, and none of them is 0.
  for (uint32_t i = 0; i < std::size(parameters); ++i) parameters[i] = static_cast<float>(i / 4 + 1);
  PCDX11StateManager* state = manager_->GetStateManager();
  const auto* block = reinterpret_cast<const float*>(state->GetUberConstantBuffer(4)->GetData());
  // Each instance slot has kParameterRegisters registers of four floats, one slot after the other.
  // Only the first component of a register is read.
  const auto registerOf = [&](uint32_t slot, uint32_t r) { return block[(slot * MaterialSetup::kParameterRegisters + r) * 4]; };

  BareDrawingScene drawing(device_.get());
  drawing.scene.PublishTarget(0, target);
  MaterialSetupRequest request;
  request.material = material.get();
  request.parameters = parameters;
  MaterialSetup::Get().Setup(kLitSet, request, device_.get());
  StageBindings& pixel = state->GetStage(kStagePixel);
  EXPECT_EQ(pixel.GetView(0), own->GetShaderResourceView());
  EXPECT_EQ(pixel.GetView(1), target->GetShaderResourceView()) << "the scene's target 0";
  for (uint32_t r = 0; r < MaterialSetup::kParameterRegisters; ++r) {
    // Registers 10-14 receive 11-15, from the same register numbers in the source. All others have
    // to stay 0, which would show a copy that is too wide or shifted.
    const bool copied = r >= 10 && r < 15;
    EXPECT_EQ(registerOf(0, r), copied ? static_cast<float>(r + 1) : 0.0f) << "register " << r;
  }
  // Instance slot 1: its own block; without parameter data the range is zeros.
  request.instanceSlot = 1;
  MaterialSetup::Get().Setup(kLitSet, request, device_.get());
  EXPECT_EQ(registerOf(1, 10), 11.0f);
  EXPECT_EQ(registerOf(1, 15), 0.0f);
  request.parameters = nullptr;
  MaterialSetup::Get().Setup(kLitSet, request, device_.get());
  EXPECT_EQ(registerOf(1, 10), 0.0f);
  EXPECT_EQ(registerOf(0, 10), 11.0f) << "slot 0's block is untouched";

  // No scene target: the slot's default texture.
  drawing.scene.PublishTarget(0, nullptr);
  // The published target changed after the last setup, so the cache is emptied to make the next
  // one look the scene's textures up again.
  MaterialSetup::Invalidate();
  request.instanceSlot = 0;
  MaterialSetup::Get().Setup(kLitSet, request, device_.get());
  EXPECT_EQ(pixel.GetView(1), device_->GetDefaultTexture(kDefaultWhite)->GetShaderResourceView());
  MaterialSetup::Invalidate();
  // The test holds its own references to these textures and drops them only after the cache has
  // been invalidated.
  own->Release();
  target->Release();
}

TEST_F(PCDX11TerrainDrawTest, TheGlobalSlotsEntriesOfTheSceneTableBindTheDevicesGlobalTextures) {
  PCDX11Texture* own = static_cast<PCDX11Texture*>(device_->CreateTexture());
  PCDX11Texture* first = static_cast<PCDX11Texture*>(device_->CreateTexture());
  PCDX11Texture* second = static_cast<PCDX11Texture*>(device_->CreateTexture());
  PCDX11MaterialHost host;
  std::unique_ptr<PCDX11Material> material = TwoTextureMaterial(libraries_, manager_.get(), &host, own, own);
  // The lit record's second reference is a scene reference of kind 19: entry 18, global slot 2.
  auto* record = const_cast<MaterialPassRecord*>(material->GetPassRecord(3));
  ASSERT_NE(record, nullptr);
  record->pixelTextures.ownCount = 1;
  record->pixelTextures.sceneEnd = 2;
  auto* bindings = const_cast<MaterialTextureBinding*>(record->pixelBindings.Get());
  constexpr uint32_t kSlot = 2;
  // A scene reference's kind is its table entry plus one, leaving 0 free. For slot 2 this gives 16
  // + 2 + 1 = 19, which is entry 18.
  bindings[1].kind = static_cast<uint8_t>(DeviceRenderStates::kFirstGlobalSceneEntry + kSlot + 1);
  DeviceRenderStates& globals = device_->GetRenderStates();
  globals.SetGlobalTexture(kSlot, first);

  BareDrawingScene drawing(device_.get());  // publishes nothing at the global slots' entries
  MaterialSetupRequest request;
  request.material = material.get();
  MaterialSetup::Invalidate();
  MaterialSetup::Get().Setup(kLitSet, request, device_.get());
  StageBindings& pixel = manager_->GetStateManager()->GetStage(kStagePixel);
  EXPECT_EQ(pixel.GetView(1), first->GetShaderResourceView());

  // A slot changed between draws binds at the next draw of the same material.
  globals.SetGlobalTexture(kSlot, second);
  // The change takes effect through ApplyRenderStates, with no invalidation of the setup cache:
  // the same request then has to bind the new texture.
  device_->ApplyRenderStates(RenderStateChange::kGlobalTextures);
  MaterialSetup::Get().Setup(kLitSet, request, device_.get());
  EXPECT_EQ(pixel.GetView(1), second->GetShaderResourceView());

  // An empty slot: the reference's default texture.
  globals.SetGlobalTexture(kSlot, nullptr);
  device_->ApplyRenderStates(RenderStateChange::kGlobalTextures);
  MaterialSetup::Get().Setup(kLitSet, request, device_.get());
  EXPECT_EQ(pixel.GetView(1), device_->GetDefaultTexture(kDefaultWhite)->GetShaderResourceView());
  MaterialSetup::Invalidate();
  own->Release();
  first->Release();
  second->Release();
}

TEST_F(PCDX11TerrainDrawTest, EachSetupKindSetsItsBlendDepthAndFadeState) {
  PCDX11StateManager* state = manager_->GetStateManager();
  const MaterialDataHeader* data = Error()->GetMaterialData();
  ASSERT_NE(data, nullptr);
  // The rows called opaque depend on the error material's own blend word being opaque, so this is
  // checked first.
  ASSERT_TRUE(MaterialSetup::IsOpaqueBlendWord(data->blendWord));
  struct Case {
    const char* name;
    uint32_t functionSet;
    float alpha;
    int32_t depthFunction;  // -1: the setup leaves it
    int32_t depthWrites;
    uint32_t blendWord;  // 0: not checked
    float fade[4];
    int32_t depthBias;
  };
  // The fade values fit (|alpha|, sign, alpha - sign, 0): 0.5 gives 0.5, 1, -0.5 and -0.5 gives
  // 0.5, -1, 0.5. A negative alpha also pulls the depth bias to -3, while the other rows leave it
  // 0. Both lit rows turn depth writes off, with different depth functions for sets 4 and 5.
  const Case cases[] = {
      {"depth, opaque", 1, 1.0f, -1, -1, MaterialSetup::kDepthBlendWord, {1, 1, 0, 0}, 0},
      {"depth, fading", 1, 0.5f, -1, -1, 0, {0.5f, 1, -0.5f, 0}, 0},
      {"depth, fading out", 1, -0.5f, -1, -1, 0, {0.5f, -1, 0.5f, 0}, -3},
      {"lit, opaque", 4, 1.0f, 3, 0, MaterialSetup::kDepthBlendWord, {1, 1, 0, 0}, 0},
      {"lit, blended", 5, 1.0f, 4, 0, 0, {1, 1, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty cache and from a depth state that no row expects, with writes
    // on. What an earlier case left behind cannot satisfy a later one.
    MaterialSetup::Invalidate();
    state->SetDepthState(8, true);
    MaterialSetupRequest request;
    request.material = Error();
    request.alpha = c.alpha;
    MaterialSetup::Get().Setup(c.functionSet, request, device_.get());
    EXPECT_EQ(MaterialSetup::Get().GetKind(), MaterialSetup::KindOf(c.functionSet)) << c.name;
    if (c.depthFunction >= 0) {
      EXPECT_EQ(state->GetDepthStencilDesc().depthFunction, c.depthFunction) << c.name;
      EXPECT_EQ(state->GetDepthStencilDesc().depthWriteMask != 0, c.depthWrites != 0) << c.name;
    }
    if (c.blendWord != 0) {
      EXPECT_EQ(state->GetBlendWord(), c.blendWord) << c.name;
    }
    // The fade lands in the draw values buffer at kFirstFadeRegister; registers are four floats
    // wide, hence the factor 4.
    const auto* registers = reinterpret_cast<const float*>(state->GetUberConstantBuffer(kUberDrawValues)->GetData());
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(registers[kFirstFadeRegister * 4 + k], c.fade[k]) << c.name << " " << k;
    EXPECT_EQ(state->GetRasterizerDesc().depthBias, c.depthBias) << c.name;
  }
  MaterialSetup::Invalidate();
}

TEST_F(PCDX11TerrainDrawTest, TheSortOrdersComparePerFunctionSet) {
  CommonRenderTerrainInstance* instance = Terrain({{0, 6}}, 6, Error());
  Matrix other;
  other.SetIdentity();
  PCDX11TerrainDrawable a = Drawable(instance);
  PCDX11TerrainDrawable b = Drawable(instance);
  // Same blend word and record: the transform block decides sets 1 and 2; equal keys keep order.
  b.transform = &world_ < &other ? &other : &world_;
  a.transform = &world_ < &other ? &world_ : &other;
  const uint32_t type = device_->GetTerrainDrawableType();
  for (uint32_t set : {1u, 2u}) {
    RenderCompareFunction compare = device_->GetCompareFunction(type, set);
    EXPECT_TRUE(compare(set, &a, &b)) << set;
    EXPECT_FALSE(compare(set, &b, &a)) << set;
    // The comparison answers "not after" rather than "before": it is true for equal keys, which is
    // how a sort can keep their order. A sort that demands a strict ordering, such as std::sort,
    // must not be given it directly.
    EXPECT_TRUE(compare(set, &a, &a)) << set;
  }
  // Sets 4, 6 and 7 order by the occlusion record after the material; set 10 does not.
  int records[2];
  a.occlusion = &records[0];
  b.occlusion = &records[1];
  for (uint32_t set : {4u, 6u, 7u}) {
    RenderCompareFunction compare = device_->GetCompareFunction(type, set);
    EXPECT_TRUE(compare(set, &a, &b)) << set;
    EXPECT_FALSE(compare(set, &b, &a)) << set;
  }
  RenderCompareFunction byBuffer = device_->GetCompareFunction(type, 10);
  // True in both directions means the keys are equal: set 10 looks at neither the transform nor
  // the occlusion record, and both drawables draw the same instance.
  EXPECT_TRUE(byBuffer(10, &a, &b));
  EXPECT_TRUE(byBuffer(10, &b, &a));
}

TEST(PCDX11TerrainRenderServicesTest, TheServicesSeeAViewWhileTheProcessDeviceDrawsAScene) {
  // One reference serves the whole test while the process device changes, so the services have to
  // look the device up at each call instead of keeping it.
  TerrainRenderServices& services = PCDX11TerrainRenderServices();
  {
    CommonRenderDevice* const before = g_renderDevice;
    // The process device is put back at the end of the block, before the test device is made.
    g_renderDevice = nullptr;
    EXPECT_FALSE(services.IsViewReady()) << "no process device";
    g_renderDevice = before;
  }
  test::TestRenderDevice device;
  device.BeginFrame(test::TestRenderDevice::kFrameSeconds);
  EXPECT_FALSE(services.IsViewReady()) << "in a frame, but no scene";
  // Without a scene the translation reads as zero, so a caller gets a defined value even when the
  // view is not ready.
  EXPECT_EQ(services.ViewTranslation().x, 0.0f);
  SceneViewDesc view;
  // A camera that is a pure translation, so the eye position expected below is simply its three
  // numbers.
  view.camera.BuildTranslation({10.0f, 20.0f, 30.0f, 1.0f});
  ASSERT_NE(device.BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  EXPECT_TRUE(services.IsViewReady());
  const Vector3 eye = services.ViewTranslation();
  EXPECT_EQ(eye.x, 10.0f);
  EXPECT_EQ(eye.y, 20.0f);
  EXPECT_EQ(eye.z, 30.0f);
  TerrainBlendSource source;
  EXPECT_FALSE(services.FindBlendSource(1, 2, source)) << "the game's blend sources stay least";
  // The scene is closed before the frame that contains it, the reverse of how they were opened.
  device.EndScene();
  device.EndFrame();
  EXPECT_FALSE(services.IsViewReady()) << "outside a frame";
}

}  // namespace
}  // namespace zyn
