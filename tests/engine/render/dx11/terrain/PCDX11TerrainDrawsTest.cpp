/*
 * Builds small terrain blocks, draws them through the DirectX 11 terrain draw builder and checks
 * which drawables come out, in which scene and with what counts. A block source becomes bytes,
 * then a terrain resource, then an instance; a request naming that instance goes to Build, and
 * logging scenes record each drawable with its pass mask. Later tests fill requests from argument
 * words, queue them on the device and follow batches into shadow lists and shadow views.
 * Everything runs inside a device frame that the fixture opens before the test body and closes
 * after it. Tests that change the shared error material's pass word or the builder's shadow views
 * put them back before they end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/terrain/PCDX11RenderTerrain.h"
#include "engine/render/dx11/terrain/PCDX11TerrainDrawable.h"
#include "engine/render/dx11/terrain/PCDX11TerrainDraws.h"
#include "engine/render/lights/CommonLightResource.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"
#include "tests/engine/render/lights/LightRecordFixture.h"
#include "tests/support/RenderMeshLoading.h"
#include "tests/support/QuayTerrainSource.h"
#include "tests/support/TerrainDrawableLog.h"
#include "tools/packer/models/TerrainBlockWriter.h"

namespace zyn {
namespace {

// The material id written in the block sources. TwoNodes spells the same number in its "material
// 9600" line, and Instance binds this id to a real material, so the two have to change together.
constexpr uint32_t kQuayMaterialId = 9600;
// Used as the request's pass word so that the material's own pass word alone decides which passes
// are drawn.
constexpr uint32_t kEveryPass = 0xFFFFFFFF;

/// A light of another back end, as a scene built over another device would hand it.
class OtherBackEndLight final : public CommonRenderLight {
 public:
  using CommonRenderLight::CommonRenderLight;
  // The one light of this type is a local of its test, so Release must not delete it.
  void Release() override {}
  void AddReceiverBounds(const Vector4&, const Vector4&) override {}
  bool HasShadowMapThisFrame() const override { return false; }
  uintptr_t GetDrawRecordWord() const override { return 0; }
  uint32_t GetObjectSize() const override { return 0; }
};

// Owns everything a test makes through Instance and Light, so tests hold plain pointers and
// release nothing themselves. Those pointers stay good until TearDown.
class PCDX11TerrainDrawsTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    // Comes before any Instance call, because the terrain's material pointers are bound to the
    // error material of these libraries.
    ASSERT_TRUE(CreateBuiltInResources(&libraries_, BuiltInShaderSectionBytes(), manager_->GetShaderManager(),
                                       platform::d3d::kFeatureLevel11_0, 0));
    // The frame stays open for the whole test body, which lets tests allocate frame memory, queue
    // draws and read the building frame's lights without starting a frame.
    ASSERT_TRUE(device_->BeginFrame(0.0f));
  }
  // The order matters. The open frame is ended and the device is idle before anything is released;
  // lights go before the resources they were built from, and instances before their terrains. The
  // libraries go last of all, since the terrains hold pointers to their error material.
  void TearDown() override {
    device_->EndFrame();
    device_->WaitForIdle();
    lights_.clear();
    resources_.clear();
    for (IRenderTerrainInstance* instance : instances_) instance->Release();
    for (PCDX11RenderTerrain* terrain : terrains_) terrain->Release();
    RunFrames(3);
    libraries_.Release();
    RenderDeviceOnFullHdTest::TearDown();
  }
  CommonRenderTerrainInstance* Instance(const packer::TerrainBlockSource& source) {
    // The written block holds relocations instead of pointers, so the bytes are first copied into
    // the resource and then patched in place. Construct comes after the patching because it works
    // on the finished block; a block it can't build shows up in the IsBuilt check instead of in a
    // later draw.
    const packer::TerrainBlockData data = packer::WriteTerrainBlock(source);
    auto* terrain = static_cast<PCDX11RenderTerrain*>(
        device_->CreateRenderResource(kRenderResourceTerrain, static_cast<uint32_t>(data.bytes.size())));
    terrains_.push_back(terrain);
    terrain->Fill(data.bytes.data(), static_cast<uint32_t>(data.bytes.size()), 0);
    CommonMaterial* error = libraries_.GetMaterials()->GetErrorMaterial();
    // The id 9600 resolves to the error material, so a test can change the passes of every batch
    // using that id by changing this one material.
    test::RelocateSectionBlock(static_cast<uint8_t*>(terrain->GetData()), data.relocations, {{kQuayMaterialId, error}});
    terrain->Construct();
    EXPECT_TRUE(terrain->IsBuilt());
    auto* instance = static_cast<CommonRenderTerrainInstance*>(device_->CreateRenderTerrainInstance(terrain));
    instances_.push_back(instance);
    return instance;
  }
  // Gives the plainest request: the logging scene as target, no restriction on passes and an
  // identity placement. The remaining fields keep the values of an empty request, so a test sets
  // just the lights, masks, fades or flags it is about.
  PCDX11TerrainDrawRequest Request(CommonRenderTerrainInstance* instance) {
    PCDX11TerrainDrawRequest request{};
    request.terrain = static_cast<PCDX11RenderTerrain*>(instance->GetTerrain());
    request.instance = instance;
    request.scene = &scene_;
    request.passWord = kEveryPass;
    request.transform.SetIdentity();
    return request;
  }
  // Makes a light with a range of 500 and no shadow flag set in its record. The light is built
  // from a raw pointer to its resource, so both are stored in the fixture, where they are given
  // back with Release and not with delete.
  PCDX11RenderLight* Light(uint32_t type = kLightTypePoint) {
    light_test::LightRecordFixture record;
    record.Put<uint32_t>(light_data::kType, type);
    record.Put<float>(light_data::kRange, 500.0f);
    resources_.emplace_back(NewCommonLightResource(record.Bytes(), light_test::LightRecordFixture::kBlockSize),
                            [](CommonLightResource* r) { r->Release(); });
    lights_.emplace_back(new PCDX11RenderLight(resources_.back().get()), [](PCDX11RenderLight* l) { l->Release(); });
    return lights_.back().get();
  }
  uint32_t BatchesOf(uint32_t group, bool batched) const {
    uint32_t batches = 0;
    for (const test::TerrainDrawableLog::Added& added : scene_.added) {
      // True when the mask has no bit outside the batched passes. A single other bit puts the
      // drawable in the unbatched kind, so each drawable counts for exactly one of the two values
      // of the parameter.
      const bool inBatchedPasses = (added.mask & ~kTerrainBatchedPasses) == 0;
      if (added.drawable->group == group && inBatchedPasses == batched) batches += added.drawable->batchCount;
    }
    return batches;
  }

  PCDX11BuiltInShaderLibs libraries_;
  test::TerrainDrawableLog scene_;
  PCDX11TerrainDrawBuilder builder_;
  std::vector<PCDX11RenderTerrain*> terrains_;
  std::vector<IRenderTerrainInstance*> instances_;
  std::vector<std::unique_ptr<CommonLightResource, void (*)(CommonLightResource*)>> resources_;
  // Declared after resources_, so that the lights are also destroyed first when the members go in
  // reverse order.
  std::vector<std::unique_ptr<PCDX11RenderLight, void (*)(PCDX11RenderLight*)>> lights_;
};

TEST_F(PCDX11TerrainDrawsTest, TheQuaysBatchesBecomeRunsOfOneDrawablePerGroupAndPassKind) {
  CommonRenderTerrainInstance* instance = Instance(test::QuayTerrainSource());
  const TerrainDrawCounts counts = builder_.Build(Request(instance), device_.get(), nullptr);
  // Eight paving quads and the kerb; the worn slabs are a layer, not drawn without tessellation.
  EXPECT_EQ(counts.entries, 9u);
  EXPECT_EQ(counts.fadeEntries, 0u);
  ASSERT_FALSE(scene_.added.empty());
  EXPECT_EQ(counts.drawables, scene_.added.size());
  const uint32_t material = libraries_.GetMaterials()->GetErrorMaterial()->GetPassWord();
  const uint32_t paving = material & PCDX11RenderTerrain::kGroupPasses;
  // A batch is drawn once for each kind of pass its material has. The eight quads therefore give 8
  // when the masked word has bits of one kind, 16 when it has both and 0 when it has neither.
  EXPECT_EQ(BatchesOf(0, false) + BatchesOf(0, true), ((paving & ~kTerrainBatchedPasses) != 0 ? 8u : 0u) +
                                                          ((paving & kTerrainBatchedPasses) != 0 ? 8u : 0u));
  EXPECT_EQ(BatchesOf(2, false) + BatchesOf(2, true), 0u);
  for (const test::TerrainDrawableLog::Added& added : scene_.added) {
    EXPECT_EQ(added.drawable->type, PCDX11TerrainDrawable::kTerrainType);
    EXPECT_EQ(added.drawable->drawFlags & PCDX11TerrainDrawable::kFrontFace, 0u);
    EXPECT_NE(added.mask, 0u);
  }
}

/// A block of two nodes, each drawing one quad of group 0 (batch flags as given).
packer::TerrainBlockSource TwoNodes(uint16_t firstFlags = 0, uint16_t secondFlags = 0) {
  packer::TerrainBlockSource source;
  std::string problem;
  for (const char* line : {"material 9600", "buffer", "group 0 0", "node 0 0 0 100 100 10 1"}) {
    EXPECT_TRUE(packer::ReadTerrainBlockLine(line, &source, &problem)) << problem;
  }
  // A quad goes to the node read last, so the order of these calls decides the nodes. The first
  // node gets the quad from x 0 to 10, and the second, read next, gets the one from x 20 to 30.
  packer::AddTerrainQuad(source, 0, {0, 0, 10, 10, 0}, firstFlags);
  EXPECT_TRUE(packer::ReadTerrainBlockLine("node 0 0 0 50 50 10 0", &source, &problem));
  packer::AddTerrainQuad(source, 0, {20, 0, 30, 10, 0}, secondFlags);
  return source;
}

TEST_F(PCDX11TerrainDrawsTest, AMirroredInstanceDrawsWithTheFrontFaceBitAtItsPlacedBoxsDistance) {
  CommonRenderTerrainInstance* instance = Instance(TwoNodes());
  PCDX11TerrainDrawRequest request = Request(instance);
  // Negating one axis makes the determinant negative, which turns the winding of every triangle
  // around. The drawables have to carry the front-face bit to make up for it; the quay test checks
  // that an unmirrored instance does not carry it.
  request.transform.m[0][0] = -1.0f;
  builder_.Build(request, device_.get(), nullptr);
  ASSERT_FALSE(scene_.added.empty());
  for (const test::TerrainDrawableLog::Added& added : scene_.added) {
    EXPECT_NE(added.drawable->drawFlags & PCDX11TerrainDrawable::kFrontFace, 0u);
  }
  // The quads lie between x -30 and 0 once mirrored: an eye at x 40 is 40 from them.
  scene_.added.clear();
  // The eye's y of 5 lies inside the quads' 0 to 10 and its z is theirs, so the distance is along
  // x alone: 40 - 0 = 40. Measured to the box before mirroring, x 0 to 30, it would be 10, so a
  // builder that forgot the transform fails here.
  scene_.camera = {40.0f, 5.0f, 0.0f, 1.0f};
  builder_.Build(request, device_.get(), nullptr);
  ASSERT_FALSE(scene_.added.empty());
  for (const test::TerrainDrawableLog::Added& added : scene_.added) {
    EXPECT_FLOAT_EQ(added.drawable->viewDistance, 40.0f) << "to the placed box of the group";
  }
}

TEST_F(PCDX11TerrainDrawsTest, TheScenesFlagChoosesWhichBatchFlagExcludesABatch) {
  // Each of the two batches carries a different exclusion flag. Whichever flag the scene's choice
  // makes active, one batch drops out and one remains, so both builds expect a single entry.
  CommonRenderTerrainInstance* instance = Instance(TwoNodes(PCDX11TerrainDrawBuilder::kBatchExcludedWithChoice,
                                                            PCDX11TerrainDrawBuilder::kBatchExcludedOtherwise));
  EXPECT_EQ(builder_.Build(Request(instance), device_.get(), nullptr).entries, 1u) << "bit 9 excludes";
  EXPECT_EQ(builder_.Build(Request(instance), device_.get(), nullptr, PCDX11TerrainDrawBuilder::kSceneExclusionChoice)
                .entries,
            1u)
      << "bit 8 excludes";
  PCDX11TerrainDrawRequest none = Request(instance);
  // The request's pass word limits the material's, so zero leaves no pass to draw and both batches
  // vanish, whatever their flags.
  none.passWord = 0;
  EXPECT_EQ(builder_.Build(none, device_.get(), nullptr).entries, 0u) << "no pass of the request";
}

TEST_F(PCDX11TerrainDrawsTest, LayerGroupsFadeByDistanceAndAFadedOutBatchMakesNoEntry) {
  // Layers are drawn only with tessellation on; without this setting the third quad would make no
  // entry in any of the cases.
  manager_->GetSettings()->tessellation = true;
  packer::TerrainBlockSource source = TwoNodes();
  std::string problem;
  // This second group line becomes group 1, the group the far quad is put in and the one the faded
  // drawable must report.
  ASSERT_TRUE(packer::ReadTerrainBlockLine("group 0 0 0 0", &source, &problem));
  packer::AddTerrainQuad(source, 1, {0, 990, 10, 1010, 0}, 0);  // on the second node, 1,000 away
  source.layer = {true, 1, 0};
  CommonRenderTerrainInstance* instance = Instance(source);
  struct Case {
    float fadeStart;
    float fadeEnd;
    uint32_t fadeEntries;
    float fade;
  };
  // The layer quad is 1,000 away. From 500 to 1500 that gives (1500 - 1000) / 1000 = 0.5, a fade
  // entry beside the two ordinary ones. With an end of 900 it is past the range and makes nothing.
  // With a start of 2000 it is not fading yet, so it counts as a third ordinary entry and no fade
  // entry.
  const Case cases[] = {{500.0f, 1500.0f, 1, 0.5f}, {100.0f, 900.0f, 0, 0.0f}, {2000.0f, 3000.0f, 0, 1.0f}};
  for (const Case& c : cases) {
    scene_.added.clear();
    PCDX11TerrainDrawRequest request = Request(instance);
    request.fadeStart = c.fadeStart;
    request.fadeEnd = c.fadeEnd;
    const TerrainDrawCounts counts = builder_.Build(request, device_.get(), nullptr);
    EXPECT_EQ(counts.fadeEntries, c.fadeEntries) << c.fadeStart;
    EXPECT_EQ(counts.entries, c.fade == 1.0f ? 3u : 2u) << c.fadeStart;
    if (c.fadeEntries == 0) continue;
    // The fading layer is expected as the last drawable added, after those of group 0, which is
    // why the end of the log is read.
    const test::TerrainDrawableLog::Added& faded = scene_.added.back();
    EXPECT_EQ(faded.drawable->group, 1u);
    EXPECT_NEAR(faded.drawable->fade, c.fade, 1e-4f);
    EXPECT_NEAR(faded.drawable->sortValue, 1000.0f, 1e-2f) << "depth along the view";
  }
}

TEST_F(PCDX11TerrainDrawsTest, NodesWithTheSameLightBitsShareOneLightSet) {
  CommonRenderTerrainInstance* instance = Instance(TwoNodes());
  PCDX11LightManager lights;
  PCDX11RenderLight* table[3] = {Light(), Light(), Light()};
  struct Case {
    uint16_t first;
    uint16_t second;
    uint32_t sets;
  };
  // Bits 0 and 1 of a node's first word name request lights 0 and 1. Two nodes with 0x1003 both
  // take those lights and share a set; 0x1001 drops light 1, so the second node needs a set of its
  // own. The third light is in the request but in no mask, and adds no set.
  const Case cases[] = {{0x1003, 0x1003, 1}, {0x1003, 0x1001, 2}};
  for (const Case& c : cases) {
    scene_.added.clear();
    // The masks lie node after node, kNodeMaskWords words each, so the second node's first word is
    // at index kNodeMaskWords and not at 1.
    uint16_t masks[2 * PCDX11TerrainDrawRequest::kNodeMaskWords] = {};
    masks[0] = c.first;
    masks[PCDX11TerrainDrawRequest::kNodeMaskWords] = c.second;
    PCDX11TerrainDrawRequest request = Request(instance);
    request.lightCount = 3;
    std::copy_n(table, 3, request.lights);
    request.nodeLightMasks = masks;
    const TerrainDrawCounts counts = builder_.Build(request, device_.get(), &lights);
    EXPECT_EQ(counts.lightSets, c.sets) << std::hex << c.first << " " << c.second;
  }
}

TEST_F(PCDX11TerrainDrawsTest, ALitDrawKeepsAtMost128LightsAndCountsTheRest) {
  CommonRenderTerrainInstance* instance = Instance(TwoNodes());
  // Two more than a request can hold: 128 are kept in order, the last being many[127], and the
  // call returns 130 - 128 = 2 for those left out.
  std::vector<IRenderLight*> many(130, nullptr);
  for (IRenderLight*& light : many) light = Light();
  PCDX11TerrainDrawRequest request = Request(instance);
  // Arrays travel in these words as addresses. The light pointers are copied into the request, but
  // for shadow views and node masks the request keeps the address itself, as the pointer
  // comparisons below show, so those arrays must live as long as the request is used. A word left
  // at zero gives a null pointer.
  TerrainDrawArgs args{};
  args.words[PCDX11TerrainDrawRequest::kLightsArg] = reinterpret_cast<uintptr_t>(many.data());
  args.words[PCDX11TerrainDrawRequest::kLightCountArg] = many.size();
  args.words[PCDX11TerrainDrawRequest::kPassWordArg] = 0x2;
  EXPECT_EQ(FillTerrainDrawRequest(&request, args), 2u);
  EXPECT_EQ(request.lightCount, 128u);
  EXPECT_EQ(request.lights[127], many[127]);
  EXPECT_EQ(request.passWord, 0x2u);
  EXPECT_EQ(request.transform.m[3][3], 1.0f) << "the instance's world matrix";
  EXPECT_EQ(request.nodeShadowViews, nullptr) << "no shadow-view words given";
  const uint32_t views[2] = {0x1, 0x0};
  args.words[PCDX11TerrainDrawRequest::kShadowViewsArg] = reinterpret_cast<uintptr_t>(views);
  FillTerrainDrawRequest(&request, args);
  EXPECT_EQ(request.nodeShadowViews, views) << "the scene's per-node shadow views";
  EXPECT_EQ(request.nodeLightMasks, nullptr) << "no node masks given: every node takes every light";
  const uint16_t masks[2 * PCDX11TerrainDrawRequest::kNodeMaskWords] = {PCDX11TerrainDrawRequest::kOwnMaskBit | 0x1};
  args.words[PCDX11TerrainDrawRequest::kNodeLightMasksArg] = reinterpret_cast<uintptr_t>(masks);
  FillTerrainDrawRequest(&request, args);
  EXPECT_EQ(request.nodeLightMasks, masks) << "the scene's per-node light masks";
}

TEST_F(PCDX11TerrainDrawsTest, AQueuedDrawsLightsGetTheirRecordsWithTheFrameAndOtherBackEndsLightsNone) {
  CommonRenderTerrainInstance* instance = Instance(TwoNodes());
  PCDX11RenderLight* lamp = Light();
  light_test::LightRecordFixture record;
  record.Put<uint32_t>(light_data::kType, kLightTypePoint);
  resources_.emplace_back(NewCommonLightResource(record.Bytes(), light_test::LightRecordFixture::kBlockSize),
                          [](CommonLightResource* r) { r->Release(); });
  OtherBackEndLight foreign(resources_.back().get());
  IRenderLight* handed[] = {&foreign, lamp};
  // A queued request is read again when the queue is built, after the queueing call has returned,
  // so it is placed in the frame's memory and not on the stack like requests handed straight to
  // Build.
  auto* request = new (device_->AllocFrame(sizeof(PCDX11TerrainDrawRequest), 0)) PCDX11TerrainDrawRequest(Request(instance));
  TerrainDrawArgs args{};
  args.words[TerrainDrawArgs::kLightsArg] = reinterpret_cast<uintptr_t>(handed);
  args.words[TerrainDrawArgs::kLightCountArg] = 2;
  EXPECT_EQ(FillTerrainDrawRequest(request, args), 0u);
  // The place is kept because node masks name lights by their index. If the foreign light were
  // dropped, the lamp would slide from index 1 to 0 and its mask bit would name nothing.
  EXPECT_EQ(request->lights[0], nullptr) << "another back end's light keeps its place and lights nothing";
  EXPECT_EQ(request->lights[1], lamp);
  // Taken before queueing so that only this draw's lights are measured: two were handed over, and
  // the empty place must add none, leaving a rise of exactly one.
  const uint32_t before = device_->GetBuildingFrameLights().count;
  device_->QueueTerrainDraw(request, 0);
  const PCDX11FrameLights& frame = device_->GetBuildingFrameLights();
  ASSERT_EQ(frame.count, before + 1);
  EXPECT_EQ(frame.lights[frame.count - 1], lamp);
}

TEST_F(PCDX11TerrainDrawsTest, CastingBatchesReachTheShadowListsOfTheirNodesShadowingLights) {
  CommonRenderTerrainInstance* instance = Instance(test::QuayTerrainSource());
  light_test::LightRecordFixture record;
  // Built by hand because the sun needs the shadow flag, which the Light helper does not set.
  record.Put<uint32_t>(light_data::kType, kLightTypeDirectional);
  record.Put<float>(light_data::kRange, 500.0f);
  record.Put<uint8_t>(light_data::kCastsShadows, 1);
  resources_.emplace_back(NewCommonLightResource(record.Bytes(), light_test::LightRecordFixture::kBlockSize),
                          [](CommonLightResource* r) { r->Release(); });
  lights_.emplace_back(new PCDX11RenderLight(resources_.back().get()), [](PCDX11RenderLight* l) { l->Release(); });
  PCDX11RenderLight* sun = lights_.back().get();
  PCDX11RenderLight* lamp = Light();  // casts no shadow
  LinearArena arena{1u << 20, 0, 0, nullptr, "terrain shadow frame", 0};
  PCDX11LightManager lights;
  // The loop below reads the sun's draw record, so the manager's frame has to be open and the
  // lights made current first. The arena is declared before the manager and so outlives it.
  lights.BeginFrame(&arena, 0, true);
  PCDX11RenderLight* current[] = {sun, lamp};
  lights.SetCurrentLights(current, 2, nullptr, 0, kAllCasterBits);
  ASSERT_NE(sun->GetDrawRecord(), nullptr);
  // The quay's material casts shadows.
  PCDX11Material* error = libraries_.GetMaterials()->GetErrorMaterial();
  // The old pass word is kept to be restored at the end. Adding the caster passes here makes the
  // quay's batches cast, since their material id is bound to this material.
  const uint32_t passes = error->GetPassWord();
  error->SetPassMask(passes | PCDX11RenderTerrain::kShadowCasterPasses, false);

  struct Case {
    const char* name;
    uint32_t flags;
    bool sunOutsideTheNodes;
    bool casts;
  };
  const Case cases[] = {{"near", 0, false, true},
                        {"distant", PCDX11TerrainDrawRequest::kDistant, false, false},
                        {"the nodes' own masks leave the sun out", 0, true, false}};
  const uint32_t nodes = static_cast<PCDX11RenderTerrain*>(instance->GetTerrain())->GetNodeCount();
  std::vector<uint16_t> masks(nodes * PCDX11TerrainDrawRequest::kNodeMaskWords, 0);
  // Bit 1 is set and bit 0 is clear. The sun is request light 0, so under these masks no node
  // takes it, and the lamp at index 1 casts no shadow, which leaves nothing to queue.
  for (uint32_t n = 0; n < nodes; ++n) masks[n * PCDX11TerrainDrawRequest::kNodeMaskWords] = 0x1002;  // the lamp
  for (const Case& c : cases) {
    // All cases run in the same frame and its caster count keeps growing, so each build is judged
    // by the difference.
    const uint32_t queuedBefore = device_->GetBuildingFrameLights().casterCount;
    PCDX11TerrainDrawRequest request = Request(instance);
    request.flags = c.flags;
    request.lightCount = 2;
    request.lights[0] = sun;
    request.lights[1] = lamp;
    if (c.sunOutsideTheNodes) request.nodeLightMasks = masks.data();
    const TerrainDrawCounts counts = builder_.Build(request, device_.get(), &lights);
    // The casters wait for the drawing side, which hands them to the lights' records.
    const PCDX11FrameLights& queued = device_->GetBuildingFrameLights();
    EXPECT_EQ(queued.casterCount - queuedBefore, counts.shadowCasters) << c.name;
    EXPECT_EQ(sun->GetDrawRecord()->casters[0].count, 0u) << c.name << ": not the light's lists yet";
    if (!c.casts) {
      EXPECT_EQ(counts.shadowEntries, 0u) << c.name;
      continue;
    }
    EXPECT_GT(counts.shadowEntries, 0u) << c.name << ": only the sun's shadows are active";
    ASSERT_GT(counts.shadowCasters, 0u) << c.name;
    EXPECT_LE(counts.shadowCasters, counts.shadowEntries) << c.name << ": runs of batches";
    // A caster is a run of batches, so there may be fewer casters than entries. Adding up the
    // batches of the runs must still give the number of entries, which shows that none was lost or
    // queued twice.
    uint32_t batches = 0;
    const PCDX11FrameLights::Caster* caster = queued.casters;
    for (uint32_t i = 0; i < counts.shadowCasters; ++i, caster = caster->next) {
      ASSERT_NE(caster, nullptr);
      EXPECT_EQ(caster->light, sun) << c.name;
      EXPECT_EQ(caster->cascades, 0xFu) << c.name << ": every cascade of the sun";
      batches += static_cast<const PCDX11TerrainDrawable*>(caster->drawable)->batchCount;
    }
    EXPECT_EQ(batches, counts.shadowEntries) << c.name << ": every casting batch once";
  }
  error->SetPassMask(passes, false);
  lights.EndFrame();
}

TEST_F(PCDX11TerrainDrawsTest, NodesCastIntoTheShadowViewsTheirViewWordsName) {
  CommonRenderTerrainInstance* instance = Instance(test::QuayTerrainSource());
  auto* terrain = static_cast<PCDX11RenderTerrain*>(instance->GetTerrain());
  PCDX11Material* error = libraries_.GetMaterials()->GetErrorMaterial();
  const uint32_t passes = error->GetPassWord();
  error->SetPassMask(passes | PCDX11RenderTerrain::kShadowCasterPasses, false);
  test::TerrainDrawableLog nearView, farView;
  IRenderScene* views[] = {&nearView, &farView};
  // Every node casts into the near view; the first node with batches into the far one too.
  std::vector<uint32_t> viewWords(terrain->GetNodeCount(), 0x1);
  // A node without a batch list would cast nothing and leave the far view empty. If no node has
  // batches, the index stops at the node count and the assertion ends the test before viewWords is
  // written out of range.
  uint32_t both = 0;
  while (both < terrain->GetNodeCount() && terrain->GetBatchList(both) == nullptr) ++both;
  ASSERT_LT(both, terrain->GetNodeCount());
  // Bit 0 names the near view and bit 1 the far one, in the order of the views array.
  viewWords[both] = 0x3;
  const auto batchesIn = [](const test::TerrainDrawableLog& view) {
    uint32_t batches = 0;
    for (const test::TerrainDrawableLog::Added& added : view.added) {
      EXPECT_EQ(added.mask, PCDX11RenderTerrain::kShadowCasterPasses) << "drawn as shadow casters only";
      batches += added.drawable->batchCount;
    }
    return batches;
  };
  struct Case {
    const char* name;
    uint32_t views;
    bool words;
  };
  // Casting into a view needs both halves: views set on the builder and view words in the request.
  // The second and third cases take away one half each and expect no shadow-view entries.
  for (const Case& c : {Case{"two views", 2, true}, Case{"no views this frame", 0, true},
                        Case{"no view words", 2, false}}) {
    nearView.added.clear();
    farView.added.clear();
    builder_.SetShadowViews(views, c.views);
    PCDX11TerrainDrawRequest request = Request(instance);
    if (c.words) request.nodeShadowViews = viewWords.data();
    const TerrainDrawCounts counts = builder_.Build(request, device_.get(), nullptr);
    const uint32_t nearBatches = batchesIn(nearView), farBatches = batchesIn(farView);
    EXPECT_EQ(nearBatches + farBatches, counts.shadowViewEntries) << c.name << ": each entry in one drawable";
    EXPECT_EQ(nearView.added.size() + farView.added.size(), counts.shadowViewDrawables) << c.name;
    if (c.views == 0 || !c.words) {
      EXPECT_EQ(counts.shadowViewEntries, 0u) << c.name;
      continue;
    }
    EXPECT_GT(farBatches, 0u) << c.name;
    EXPECT_LT(farBatches, nearBatches) << c.name << ": one node's casting batches against every node's";
    EXPECT_TRUE(scene_.added.size() > 0) << c.name << ": the main view still draws";
  }
  // The two logs are locals of this test, while the builder belongs to the fixture, so it is made
  // to let go of them before they are destroyed.
  builder_.SetShadowViews(nullptr, 0);
  error->SetPassMask(passes, false);
}

TEST_F(PCDX11TerrainDrawsTest, ASpotShadowViewDrawsTheNodesWhoseMasksHoldItsLight) {
  CommonRenderTerrainInstance* instance = Instance(test::QuayTerrainSource());
  auto* terrain = static_cast<PCDX11RenderTerrain*>(instance->GetTerrain());
  PCDX11Material* error = libraries_.GetMaterials()->GetErrorMaterial();
  const uint32_t passes = error->GetPassWord();
  error->SetPassMask(passes | PCDX11RenderTerrain::kShadowCasterPasses, false);
  PCDX11RenderLight* lamp = Light();
  PCDX11RenderLight* spot = Light();  // request light 13: the second word's bit 1
  PCDX11RenderLight* absent = Light();
  // Chosen above 11 so that the light falls in a node's second mask word: the first word holds
  // lights 0 to 11, and 13 - 12 = 1 gives bit 1, the value 0x2.
  constexpr uint32_t kSpotIndex = 13;
  const uint32_t nodes = terrain->GetNodeCount();
  // The batch pointers say which node a drawn batch came from.
  std::map<const TerrainBatch*, uint32_t> nodeOf;
  for (uint32_t n = 0; n < nodes; ++n) {
    const TerrainBatchList* list = terrain->GetBatchList(n);
    for (uint32_t b = 0; list != nullptr && b < list->count; ++b) nodeOf[&list->Batches()[b]] = n;
  }
  test::TerrainDrawableLog sunView, spotView;
  IRenderScene* directional[] = {&sunView};
  // Every node casts into the sun's cascade view.
  const std::vector<uint32_t> viewWords(nodes, 0x1);
  const auto batchesPerNode = [&](const test::TerrainDrawableLog& view) {
    std::vector<uint32_t> perNode(nodes, 0);
    for (const test::TerrainDrawableLog::Added& added : view.added) {
      EXPECT_EQ(added.mask, PCDX11RenderTerrain::kShadowCasterPasses) << "drawn as shadow casters only";
      for (uint32_t b = 0; b < added.drawable->batchCount; ++b) {
        const auto found = nodeOf.find(added.drawable->batches[b]);
        if (found != nodeOf.end()) ++perNode[found->second];
        else ADD_FAILURE() << "a batch of no node";
      }
    }
    return perNode;
  };
  // Draws once with the sun's view and, if a light is given, one spot view for it. The logs are
  // emptied first, so each call leaves only its own drawables. The light count is 14 so that index
  // 13 is inside the list; the places between the lamp and the spot are not filled in.
  const auto draw = [&](PCDX11RenderLight* viewLight, const std::vector<uint16_t>* masks) {
    sunView.added.clear();
    spotView.added.clear();
    const PCDX11SpotShadowView spots[] = {{&spotView, viewLight}};
    builder_.SetShadowViews(directional, 1);
    builder_.SetSpotShadowViews(spots, viewLight != nullptr ? 1 : 0);
    PCDX11TerrainDrawRequest request = Request(instance);
    request.lightCount = kSpotIndex + 1;
    request.lights[0] = lamp;
    request.lights[kSpotIndex] = spot;
    request.nodeShadowViews = viewWords.data();
    request.nodeLightMasks = masks != nullptr ? masks->data() : nullptr;
    const TerrainDrawCounts counts = builder_.Build(request, device_.get(), nullptr);
    EXPECT_EQ(sunView.added.size() + spotView.added.size(), counts.shadowViewDrawables);
    return counts;
  };

  // The sun's cascades alone: what every node casts.
  draw(nullptr, nullptr);
  // The baseline for everything below: a node that casts into a spot view must cast the same
  // batches there as into the sun's view.
  const std::vector<uint32_t> sunAlone = batchesPerNode(sunView);
  std::vector<uint32_t> castingNodes;
  for (uint32_t n = 0; n < nodes; ++n) {
    if (sunAlone[n] > 0) castingNodes.push_back(n);
  }
  // With two casting nodes, the first is marked and the second is not, so both answers are tested.
  // With one there would be no node that has to stay out.
  ASSERT_GE(castingNodes.size(), 2u);

  // Every other casting node holds the spot's bit; the rest only the lamp's.
  std::vector<uint16_t> masks(size_t{nodes} * PCDX11TerrainDrawRequest::kNodeMaskWords, 0);
  std::vector<bool> marked(nodes, false);
  for (size_t i = 0; i < castingNodes.size(); ++i) {
    uint16_t* mask = &masks[size_t{castingNodes[i]} * PCDX11TerrainDrawRequest::kNodeMaskWords];
    // The own-mask bit is set on the unmarked nodes too. Without it a node takes all the request's
    // lights, the spot included, and nothing would tell the two kinds of node apart.
    mask[0] = PCDX11TerrainDrawRequest::kOwnMaskBit | 0x1;
    if (i % 2 == 0) {
      mask[1] = 1u << (kSpotIndex - 12);
      marked[castingNodes[i]] = true;
    }
  }
  struct Case {
    const char* name;
    PCDX11RenderLight* viewLight;
    bool masks;
    bool everyNode;
    bool noNode;
  };
  // The last case gives the view a light that is not in the request. It then has no index and no
  // mask bit, so no node may cast into that view.
  const Case cases[] = {{"the nodes' bits choose", spot, true, false, false},
                        {"nodes without masks of their own take the request's lights", spot, false, true, false},
                        {"a spot whose light the draw has not", absent, true, false, true}};
  for (const Case& c : cases) {
    draw(c.viewLight, c.masks ? &masks : nullptr);
    EXPECT_EQ(batchesPerNode(sunView), sunAlone) << c.name << ": the sun's cascades unchanged";
    const std::vector<uint32_t> inSpot = batchesPerNode(spotView);
    for (const uint32_t n : castingNodes) {
      const bool takes = !c.noNode && (c.everyNode || marked[n]);
      EXPECT_EQ(inSpot[n], takes ? sunAlone[n] : 0u) << c.name << ": node " << n;
    }
  }

  // Without the sun's view the spot view is number 0 and the view words name no view.
  sunView.added.clear();
  spotView.added.clear();
  const PCDX11SpotShadowView spots[] = {{&spotView, spot}};
  builder_.SetShadowViews(nullptr, 0);
  builder_.SetSpotShadowViews(spots, 1);
  PCDX11TerrainDrawRequest request = Request(instance);
  request.lightCount = kSpotIndex + 1;
  request.lights[kSpotIndex] = spot;
  // These words still have bit 0 set for every node, and 0 is now the spot view's number. Unmarked
  // nodes must stay out all the same, because a spot view is chosen by the light masks and not by
  // the view words.
  request.nodeShadowViews = viewWords.data();
  request.nodeLightMasks = masks.data();
  builder_.Build(request, device_.get(), nullptr);
  const std::vector<uint32_t> alone = batchesPerNode(spotView);
  for (const uint32_t n : castingNodes) EXPECT_EQ(alone[n], marked[n] ? sunAlone[n] : 0u) << "alone: node " << n;

  builder_.SetSpotShadowViews(nullptr, 0);
  error->SetPassMask(passes, false);
}

TEST_F(PCDX11TerrainDrawsTest, ASpotLightsShadowViewSceneTakesTheQueuedCastsOfTheNodesItsLightReaches) {
  CommonRenderTerrainInstance* instance = Instance(test::QuayTerrainSource());
  auto* terrain = static_cast<PCDX11RenderTerrain*>(instance->GetTerrain());
  PCDX11Material* error = libraries_.GetMaterials()->GetErrorMaterial();
  const uint32_t passes = error->GetPassWord();
  error->SetPassMask(passes | PCDX11RenderTerrain::kShadowCasterPasses, false);
  PCDX11RenderLight* spot = Light(kLightTypeSpot);
  PCDX11RenderLight* elsewhere = Light(kLightTypeSpot);  // lights nothing the draw lights
  const SceneViewDesc view = View(1u << kPassDepth);
  // Begins a scene and ends it at once, since only its entry among the frame's shadow views
  // matters here. A light makes it a spot view; without one, the flags decide whether it counts as
  // a directional view or as none.
  const auto begin = [&](PCDX11RenderLight* light, uint32_t flags) {
    IRenderScene* scene = light != nullptr ? device_->BeginShadowViewScene(&view, nullptr, nullptr, light, flags)
                                           : device_->BeginScene(&view, nullptr, nullptr, 0, 0, flags);
    EXPECT_NE(scene, nullptr);
    device_->EndScene();
    return scene;
  };
  // Every node casts into the sun's cascades and, having no mask of its own, takes the spot.
  const std::vector<uint32_t> viewWords(terrain->GetNodeCount(), 0x1);
  // Queues a new request in the current frame and returns how many shadow-view drawables building
  // it added. The device's count is read before and after the build, so drawables counted earlier
  // don't matter. The request has to be made anew each time because its memory belongs to the
  // frame.
  const auto queueAndBuild = [&] {
    auto* request =
        new (device_->AllocFrame(sizeof(PCDX11TerrainDrawRequest), 0)) PCDX11TerrainDrawRequest(Request(instance));
    request->lightCount = 1;
    request->lights[0] = spot;
    request->nodeShadowViews = viewWords.data();
    device_->QueueTerrainDraw(request, 0);
    const uint32_t before = device_->GetTerrainDrawCounts().shadowViewDrawables;
    device_->BuildQueuedTerrainDraws();
    return device_->GetTerrainDrawCounts().shadowViewDrawables - before;
  };
  // A reference, so the checks read the views of whichever frame is current at that moment.
  const PCDX11FrameShadowViews& views = device_->GetLightManager().GetFrameShadowViews();
  // Ends one frame and opens the next, so that the following draw meets none of the earlier views
  // and TearDown still finds an open frame to end.
  const auto nextFrame = [&] {
    device_->EndFrame();
    ASSERT_TRUE(device_->BeginFrame(0.0f));
    EXPECT_EQ(views.DirectionalCount() + views.SpotCount(), 0u) << "the frame's views go with it";
  };

  // The sun's view alone.
  begin(nullptr, CommonScene::kShadowViewFlag);
  // How many drawables one directional view receives. The later draw is measured against it: the
  // sun's view and the reaching spot's view each take this many, and the other spot's view takes
  // none.
  const uint32_t sunAlone = queueAndBuild();
  ASSERT_GT(sunAlone, 0u);
  nextFrame();

  IRenderScene* sunView = begin(nullptr, CommonScene::kShadowViewFlag);
  IRenderScene* spotView = begin(spot, 0);
  IRenderScene* elsewhereView = begin(elsewhere, 0);
  begin(nullptr, 0);
  ASSERT_EQ(views.DirectionalCount(), 1u) << "a scene begun with the shadow-view flag is directional";
  EXPECT_EQ(views.Directional()[0], sunView);
  ASSERT_EQ(views.SpotCount(), 2u) << "a plain scene is no shadow view";
  EXPECT_EQ(views.Spots()[0].scene, spotView);
  EXPECT_EQ(views.Spots()[0].light, spot);
  EXPECT_EQ(views.Spots()[1].scene, elsewhereView);
  EXPECT_EQ(views.Spots()[1].light, elsewhere);
  // The spot's view takes what the sun's does; the other spot, whose light the draw lacks,
  // takes nothing.
  EXPECT_EQ(queueAndBuild(), 2 * sunAlone);
  nextFrame();
  error->SetPassMask(passes, false);
}

}  // namespace
}  // namespace zyn
