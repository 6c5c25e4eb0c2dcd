// The Direct3D 9 render light and light manager: frame records with their table slots and
// parameters, view light and shadow lists, caster lists, the light table texture, and the
// shadow atlas made from the adapter's formats and bound after its tiles are rendered.
#include "engine/render/dx9/lights/PCLightManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDeviceTexture.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCRenderLight.h"
#include "engine/render/dx9/lights/PCShadowTileRenderer.h"
#include "engine/render/dx9/materials/PCMaterialDeviceStates.h"
#include "engine/render/dx9/textures/PCDynamicTexture.h"
#include "engine/render/lights/CommonLightResource.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/States9.h"
#include "tests/engine/render/lights/LightRecordFixture.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;
using light_test::LightRecordFixture;

constexpr uint32_t kArenaBytes = 1u << 20;
constexpr int32_t kShadowsOn = 1;

// Stands in for the tile renderer and notes what it sees at the moment of the call. The
// render-target stack depth has to be read there, because the atlas is popped again before
// RenderShadowMaps returns.
class CountingTiles final : public PCShadowTileRenderer {
 public:
  explicit CountingTiles(const PCStateManager* states) : states_(states) {}
  void RenderTiles(const PCShadowAtlasRequests& requests) override {
    ++calls;
    tiles = requests.GetTileCount();
    depthDuringRender = states_->GetRenderTargetStackDepth();
  }
  uint32_t calls = 0;
  uint32_t tiles = 0;
  uint32_t depthDuringRender = 0;

 private:
  const PCStateManager* states_;
};

class PCLightManagerTest : public ::testing::Test {
 protected:
  PCLightManagerTest() : arena_(kArenaBytes, 0, 0, nullptr, "LightManagerTest", 0) {}

  // Called by the tests in place of a SetUp, so that the shadow mode can be chosen before the
  // device exists. The light manager is built last, on top of the other two, and its frame is
  // opened at once because lights get records only inside a frame.
  void Start(int32_t shadowMode) {
    d3d::ResetD3DSystem();
    RenderDeviceSettings settings;
    settings.shadowMode = shadowMode;
    manager_ = AcquirePCDeviceManager(settings);
    ASSERT_NE(manager_, nullptr);
    ASSERT_TRUE(manager_->ApplySettings(1, settings));
    device_ = manager_->GetDevice();
    stages_ = std::make_unique<PCMaterialDeviceStates>(manager_->GetStateManager(), nullptr);
    lights_ = std::make_unique<PCLightManager>(manager_, stages_.get());
    lights_->BeginFrame(&arena_, 0, true);
  }
  // Goes from the lights down to the device manager they depend on. The vectors are emptied and
  // the manager pointer is nulled so that a second run finds nothing to release; the Fetch4 test
  // calls this by hand and the framework calls it again.
  void TearDown() override {
    // With no render device a released light goes at once.
    for (PCRenderLight* light : made_) light->Release();
    for (CommonLightResource* resource : resources_) resource->Release();
    made_.clear();
    resources_.clear();
    lights_.reset();
    stages_.reset();
    if (manager_ != nullptr) ReleasePCDeviceManager();
    manager_ = nullptr;
    d3d::ResetD3DSystem();
  }

  /// A light of a fresh resource of `type`, placed at `x` on the x axis.
  PCRenderLight* Light(uint32_t type, float x = 0.0f, float range = 10.0f) {
    LightRecordFixture record;
    record.Put<uint32_t>(light_data::kType, type);
    record.Put<float>(light_data::kRange, range);
    record.Put<float>(light_data::kIntensity, 2.0f);
    record.Put<uint8_t>(light_data::kColour, 255);
    record.Put<uint8_t>(light_data::kCastsShadows, 1);
    record.Put<float>(light_data::kSpotOuter, 1.0f);
    record.Put<float>(light_data::kSpotInner, 0.5f);
    // The table is a ramp rather than a constant, so an uploaded row can be told from a cleared
    // one.
    for (uint32_t i = 0; i < light_data::kFalloffBytes; ++i) record.Put<uint8_t>(light_data::kFalloff + i, uint8_t(i));
    resources_.push_back(NewCommonLightResource(record.Bytes(), LightRecordFixture::kBlockSize));
    auto* light = new PCRenderLight(resources_.back(), lights_.get());
    Matrix m;
    m.SetIdentity();
    m.m[3][0] = x;
    light->SetMatrix(m);
    made_.push_back(light);
    return light;
  }

  LinearArena arena_;
  PCDeviceManager* manager_ = nullptr;
  d3d::Device9* device_ = nullptr;
  std::unique_ptr<PCMaterialDeviceStates> stages_;
  std::unique_ptr<PCLightManager> lights_;
  std::vector<PCRenderLight*> made_;
  std::vector<CommonLightResource*> resources_;
};

TEST_F(PCLightManagerTest, ALightKeepsThisBackEndsShadowDefaultsAndAnswersForItsFrameRecord) {
  Start(kShadowsOn);
  PCRenderLight* light = Light(kLightTypeSpot);
  EXPECT_FLOAT_EQ(light->GetDepthBias(), 1.52587890625e-05f);
  light->SetShadowBias(true, 0.5f, 3.0f, 1.0f);
  EXPECT_FLOAT_EQ(light->GetSlopeBias(), 3.0f);
  // With `false` the three numbers are ignored and the defaults return. The default depth bias
  // checked above is 1/65536.
  light->SetShadowBias(false, 0.5f, 3.0f, 1.0f);
  EXPECT_FLOAT_EQ(light->GetDepthBias(), PCRenderLight::kDefaultShadowBias);
  EXPECT_FLOAT_EQ(light->GetSlopeBias(), 2.2f);
  EXPECT_FLOAT_EQ(light->GetThirdBias(), 0.0f);
  light->SetFade(true, 100.0f, 50.0f);
  float fades[4];
  // The four values pair up as two ramps over a distance d, 0.02d - 1 and 2 - 0.02d. The first
  // rises from 0 at 50 to 1 at 100, the second falls from 1 to 0 over the same stretch, and both
  // are 0.5 at 75.
  light->GetFadeConstants(fades);
  EXPECT_FLOAT_EQ(fades[0], 0.02f);
  EXPECT_FLOAT_EQ(fades[1], -0.02f);
  EXPECT_FLOAT_EQ(fades[2], -1.0f);
  EXPECT_FLOAT_EQ(fades[3], 2.0f);

  EXPECT_FALSE(light->HasShadowMapThisFrame()) << "no frame record yet";
  light->SetUserWord(0x5EED);
  // Returns the address of the record's parameter rows as an integer, making the record first if
  // the light has none in this frame.
  const uintptr_t parameters = light->GetDrawRecordWord();
  ASSERT_NE(parameters, 0u) << "asking for it makes the record";
  LightFrameRecord* record = light->GetFrameRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(record->parameters), parameters);
  EXPECT_EQ(lights_->PrepareFrameRecord(*light), record) << "one record a frame";
  EXPECT_EQ(record->userWord, 0x5EEDu) << "the light's user word travels with its record";
  // Red is 255 / 255 times intensity 2, so x is 2. Green and blue are zero, so the luminance in w
  // is 0.3 * 2 = 0.6.
  EXPECT_FLOAT_EQ(record->colour.x, 2.0f) << "colour times intensity";
  EXPECT_FLOAT_EQ(record->colour.w, 0.6f) << "0.3 r + 0.6 g + 0.1 b";
  EXPECT_FLOAT_EQ(record->spotNearOffset, 0.0f) << "a spot light of no source width";
  EXPECT_EQ(record->kind, LightKind::Spot);
  EXPECT_EQ(record->faceCount, 1u);
  PCRenderLight* point = Light(kLightTypePoint);
  EXPECT_FLOAT_EQ(lights_->PrepareFrameRecord(*point)->spotNearOffset, -11.0f) << "-range - 1 for a point light";
  // A receiver box half inside the point light's range box widens its light-space bounds by
  // the part inside: x from 5 to the range's end at 10 maps to 0.5 .. 1.
  point->AddReceiverBounds(Vector4{5, -1, -1, 1}, Vector4{20, 1, 1, 1});
  EXPECT_FLOAT_EQ(point->GetFrameRecord()->receiverMin.x, 0.5f);
  EXPECT_FLOAT_EQ(point->GetFrameRecord()->receiverMax.x, 1.0f);
  EXPECT_EQ(light->GetTableSlot(), 0);
  // Slot 0 of 256 rows is addressed at its texel centre: (0 + 0.5) / 256.
  EXPECT_FLOAT_EQ(record->parameters[4].z, 0.5f / 256.0f) << "the light-table coordinate";

  LightFrameRecord* one[1] = {record};
  lights_->InternLightSet(one, 1, 0, 0);
  // With a set and a caster on record the light reports a shadow map; switching its shadows off
  // overrides both in the middle of the frame.
  lights_->AddCaster(*record, nullptr, 0);
  EXPECT_TRUE(light->HasShadowMapThisFrame());
  light->SetShadowsEnabled(false);
  EXPECT_FALSE(light->HasShadowMapThisFrame());

  // Ending the frame detaches the record and the slot from the light. Inside a frame the last
  // check would make a new record, so 0 shows that an open frame is required.
  lights_->EndFrame();
  EXPECT_EQ(light->GetFrameRecord(), nullptr);
  EXPECT_EQ(light->GetTableSlot(), kNoLightTableSlot);
  EXPECT_EQ(light->GetDrawRecordWord(), 0u) << "outside a frame no record is made";
}

TEST_F(PCLightManagerTest, LightsThatOutliveTheirManagerForgetIt) {
  Start(kShadowsOn);
  PCRenderLight* kept = Light(kLightTypeSpot);
  PCRenderLight* gone = Light(kLightTypeSpot);
  lights_->PrepareFrameRecord(*gone);
  EXPECT_EQ(lights_->GetLightCount(), 2u);
  gone->Release();
  // The test has released this light itself, so TearDown must not release it a second time.
  made_.erase(made_.end() - 1);
  EXPECT_EQ(lights_->GetLightCount(), 1u);
  EXPECT_EQ(lights_->GetFrame().GetRecord(0)->renderLight, nullptr) << "the frame forgets a light that went";
  // `kept` is still alive here. The manager has to clear the light's back pointer, because
  // TearDown releases the light afterwards.
  lights_.reset();
  EXPECT_EQ(kept->GetManager(), nullptr);
  EXPECT_EQ(kept->GetDrawRecordWord(), 0u);
}

TEST_F(PCLightManagerTest, The225thLightIsDrawnWithoutATableSlotAndTheFramesListKeepsItsCapacity) {
  Start(kShadowsOn);
  std::vector<PCRenderLight*> lights;
  // `<=` makes 225 lights for 224 slots, numbered 0 to 223, so just the last one goes without.
  for (uint32_t i = 0; i <= kLightTableSlots; ++i) lights.push_back(Light(kLightTypePoint));
  for (PCRenderLight* light : lights) ASSERT_NE(lights_->PrepareFrameRecord(*light), nullptr);
  EXPECT_EQ(lights.back()->GetTableSlot(), kNoLightTableSlot);
  EXPECT_FLOAT_EQ(lights.back()->GetFrameRecord()->parameters[4].z, -1.0f);
  EXPECT_EQ(lights_->GetFrame().GetRefusedSlots(), 1u);
  // Past 1,024 records a light gets none, and nothing is taken for it.
  std::vector<PCRenderLight*> more;
  // Goes from 225 to 1,024 inclusive, which is 800 lights and 1,025 in total: one more than the
  // frame can hold. The refused slots are read before this, as these lights get no slot either.
  for (uint32_t i = lights.size(); i <= kFrameLightCapacity; ++i) more.push_back(Light(kLightTypePoint));
  for (PCRenderLight* light : more) lights_->PrepareFrameRecord(*light);
  EXPECT_EQ(more.back()->GetFrameRecord(), nullptr);
  EXPECT_EQ(lights_->GetFrame().GetDroppedRecords(), 1u);
}

TEST_F(PCLightManagerTest, ViewsListTheirShadowLightsAndCastersGoToTheCascadesOfTheirMask) {
  Start(kShadowsOn);
  PCRenderLight* sun = Light(kLightTypeDirectional);
  PCRenderLight* local = Light(kLightTypeSpot, 5.0f);
  // A local light enters the shadow list only with this flag; `plain` is left without it and stays
  // out.
  local->SetLocalShadowCasting(true);
  PCRenderLight* plain = Light(kLightTypePoint);
  PCRenderLight* view[3] = {sun, local, plain};
  ASSERT_TRUE(lights_->BeginView(view, 3, nullptr, 0, 77, true));
  const PCLightViewRecord* record = lights_->GetCurrentView();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->lightCount, 3u);
  EXPECT_EQ(record->lights[3], nullptr) << "null-ended";
  ASSERT_EQ(record->shadowCount, 2u) << "the directional light and the local shadow caster";
  EXPECT_EQ(record->shadows[0], sun->GetFrameRecord());
  EXPECT_EQ(record->tag, 77u);
  EXPECT_EQ(sun->GetFrameRecord()->faceCount, 4u) << "four cascades";
  EXPECT_GT(local->GetFrameRecord()->spotAngle, 0.0f);

  // Bits 0 and 2 are set, so cascades 0 and 2 get the caster and cascade 1 does not. The spot
  // light has one list and takes the caster once, not once per bit.
  lights_->AddCasterToShadowLights(nullptr, 0b0101);
  const LightFrameRecord& cascades = *sun->GetFrameRecord();
  EXPECT_EQ(cascades.casters[0].count, 1u);
  EXPECT_EQ(cascades.casters[1].count, 0u);
  EXPECT_EQ(cascades.casters[2].count, 1u);
  EXPECT_EQ(local->GetFrameRecord()->casters[0].count, 1u) << "another light's single list";
  EXPECT_FALSE(plain->GetFrameRecord()->hasCasters);
  // Drawn through the light lists: only pass-7 drawables are casters, only of shadow lights.
  LightFrameRecord* affecting[2] = {plain->GetFrameRecord(), local->GetFrameRecord()};
  // Bit 1 alone leaves the count where it was, while bit 7 raises it. `plain` is passed as an
  // affecting light in both calls yet gets nothing, since it is not a shadow light.
  lights_->AddToLightLists(nullptr, nullptr, 1u << 1, 1, affecting, 2);
  EXPECT_EQ(local->GetFrameRecord()->casters[0].count, 1u);
  lights_->AddToLightLists(nullptr, nullptr, 1u << 7, 1, affecting, 2);
  EXPECT_EQ(local->GetFrameRecord()->casters[0].count, 2u);
  EXPECT_EQ(plain->GetFrameRecord()->casters[0].count, 0u);

  // Pass 2 draws the current shadow light's variant.
  EXPECT_EQ(lights_->GetCurrentLightVariantOffset(), 0u);
  // The offset follows the current light: 4 for the spot caster, 8 for the directional light, and
  // 0 for a light without shadows or for no light.
  lights_->SetCurrentLight(local->GetFrameRecord());
  EXPECT_EQ(lights_->GetCurrentLightVariantOffset(), 4u);
  lights_->SetCurrentLight(sun->GetFrameRecord());
  EXPECT_EQ(lights_->GetCurrentLightVariantOffset(), 8u);
  lights_->SetCurrentLight(plain->GetFrameRecord());
  EXPECT_EQ(lights_->GetCurrentLightVariantOffset(), 0u);

  // Starts at 1 because the view opened above already uses a record. None are popped, so the 16
  // records are all in use afterwards.
  for (uint32_t i = 1; i < PCLightManager::kViewRecords; ++i) {
    EXPECT_TRUE(lights_->BeginView(view, 1, nullptr, 0, i, true));
  }
  EXPECT_FALSE(lights_->BeginView(view, 1, nullptr, 0, 17, true)) << "the 17th view";
  EXPECT_EQ(lights_->GetDroppedViews(), 1u);
}

TEST_F(PCLightManagerTest, AnInnerViewOfItsOwnRecordsGivesTheLightsTheirOuterRecordsBackWhenPopped) {
  Start(kShadowsOn);
  PCRenderLight* sun = Light(kLightTypeDirectional);
  PCRenderLight* view[1] = {sun};
  lights_->PopView();  // outside every view: nothing to pop
  ASSERT_TRUE(lights_->BeginView(view, 1, nullptr, 0, 1, false));
  LightFrameRecord* outer = sun->GetFrameRecord();
  ASSERT_NE(outer, nullptr);

  // The light's present record is saved on the light and a new one takes its place until the pop.
  // The last argument decides this: `false` makes own records, `true` reuses the parent's.
  ASSERT_TRUE(lights_->BeginView(view, 1, nullptr, 0, 2, false));
  EXPECT_NE(sun->GetFrameRecord(), outer) << "the inner view makes its own record";
  EXPECT_EQ(lights_->GetCurrentView()->tag, 2u);
  lights_->PopView();
  EXPECT_EQ(sun->GetFrameRecord(), outer);
  EXPECT_EQ(lights_->GetCurrentView()->tag, 1u) << "the outer view is current again";

  // A view sharing its parent's records reuses them and gives nothing back.
  ASSERT_TRUE(lights_->BeginView(view, 1, nullptr, 0, 3, true));
  EXPECT_EQ(sun->GetFrameRecord(), outer);
  lights_->PopView();
  EXPECT_EQ(sun->GetFrameRecord(), outer);
  // The sharing view saved nothing, so its pop must leave this count alone. Were it to pop a save
  // it had not made, the outer view's save would be used up while that view is still current.
  EXPECT_EQ(sun->GetSavedRecordDepth(), 1u) << "only the outer view's save is left";
  lights_->PopView();
  EXPECT_EQ(lights_->GetCurrentView(), nullptr);
  EXPECT_EQ(sun->GetSavedRecordDepth(), 0u);
  EXPECT_EQ(lights_->GetViewCount(), 3u) << "the records of all three views stay for the frame";
}

TEST_F(PCLightManagerTest, LightsSubmittedLaterJoinTheInnermostViewOnceEach) {
  Start(kShadowsOn);
  PCRenderLight* sun = Light(kLightTypeDirectional);
  PCRenderLight* lamp = Light(kLightTypePoint, 3.0f);
  // The null and the repeated sun test the filtering: of 4 entries 2 are listed, and the return
  // value counts those alone.
  PCRenderLight* submitted[4] = {sun, nullptr, lamp, sun};
  EXPECT_EQ(lights_->AddViewLights(submitted, 4), 0u) << "outside every view";
  ASSERT_TRUE(lights_->BeginView(nullptr, 0, nullptr, 0, 1, false));
  EXPECT_EQ(lights_->AddViewLights(submitted, 4), 2u) << "the null entry and the second sun stay out";
  EXPECT_EQ(lights_->AddViewLights(submitted, 1), 0u) << "a light already listed";
  const PCLightViewRecord* view = lights_->GetCurrentView();
  ASSERT_EQ(view->lightCount, 2u);
  EXPECT_EQ(view->lights[0], sun->GetFrameRecord());
  EXPECT_EQ(view->lights[1], lamp->GetFrameRecord());
  EXPECT_EQ(view->lights[2], nullptr) << "null-ended";
  // The point light casts no local shadows, so only the sun joins the shadow list.
  ASSERT_EQ(view->shadowCount, 1u);
  EXPECT_EQ(view->shadows[0], sun->GetFrameRecord());
  // One save for the sun, although it was submitted three times to this view; with more, a single
  // pop would not bring the count back to 0.
  EXPECT_EQ(sun->GetSavedRecordDepth(), 1u) << "saved once, so the pop gives it back";
  lights_->PopView();
  EXPECT_EQ(sun->GetSavedRecordDepth(), 0u);
  EXPECT_EQ(lamp->GetSavedRecordDepth(), 0u);
}

TEST_F(PCLightManagerTest, TheLightTableHoldsEachLightsRowAClearedRowAndTheSceneRows) {
  Start(kShadowsOn);
  PCRenderLight* first = Light(kLightTypePoint);
  PCRenderLight* second = Light(kLightTypePoint);
  // Preparing the records in this order gives the lights slots 0 and 1, which are also their rows
  // in the table. `resources_[1]` is therefore compared with the row one pitch down.
  lights_->PrepareFrameRecord(*first);
  lights_->PrepareFrameRecord(*second);
  std::vector<uint8_t> sceneRow(PCLightManager::kLightRowBytes, 0xAB);
  // Rows 0 to 223 belong to lights and row 224 is kept clear, so the first scene row is 225.
  EXPECT_EQ(lights_->AddSceneRow(sceneRow.data()), 225);
  PCDeviceTexture* written = lights_->GetLightTable()->GetCurrent();
  ASSERT_NE(written, nullptr);
  int32_t pitch = 0;
  // Filled with 0xFF first, so that the zeros found later in row 224 can come only from the
  // upload.
  std::memset(written->LockLevel(0, &pitch), 0xFF, size_t(pitch) * PCLightManager::kLightTableSide);
  written->UnlockLevel(0);
  device_->ClearCalls();
  lights_->UploadLightTable();

  // `written` is kept from before the upload because the ring has moved its current texture on by
  // now. Rows are found by pitch, which may be wider than the row's bytes.
  const uint8_t* bits = written->LockLevel(0, &pitch);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(std::memcmp(bits + pitch, resources_[1]->GetFalloffTable(), PCLightManager::kLightRowBytes), 0);
  const std::vector<uint8_t> zeros(PCLightManager::kLightRowBytes, 0);
  EXPECT_EQ(std::memcmp(bits + pitch * 224, zeros.data(), zeros.size()), 0) << "row 224 cleared";
  EXPECT_EQ(std::memcmp(bits + pitch * 225, sceneRow.data(), sceneRow.size()), 0) << "the scene's row";
  written->UnlockLevel(0);
  EXPECT_EQ(device_->GetTexture(PCLightManager::kLightTableSampler), lights_->GetLightTable()->GetD3DTexture());
  EXPECT_EQ(lights_->GetLightTable()->GetShown(), written) << "the ring moved on";
  EXPECT_EQ(lights_->GetLightTable()->GetCount(), PCLightManager::kLightTableRing);
  EXPECT_EQ(device_->GetPixelShaderConstantB(0), 0);
  lights_->UploadLightTable();
  EXPECT_NE(device_->GetTexture(PCLightManager::kLightTableSampler), written->GetD3DTexture())
      << "the next frame draws the next texture of the ring";
}

TEST_F(PCLightManagerTest, ScenesPastTheTablesLastRowTakeTheClearedRowAndPast64NoRow) {
  Start(kShadowsOn);
  const uint8_t row[PCLightManager::kLightRowBytes] = {};
  int32_t last = 0;
  // Scenes get rows 225 to 255, which is room for 31 of them. The other 33 of the 64 share cleared
  // row 224, and a 65th is refused with -1.
  for (uint32_t i = 0; i < PCLightManager::kSceneRows; ++i) last = lights_->AddSceneRow(row);
  EXPECT_EQ(last, int32_t(kLightTableSlots)) << "past row 255";
  EXPECT_EQ(lights_->AddSceneRow(row), -1);
  EXPECT_EQ(lights_->GetDroppedSceneRows(), 1u);
  lights_->UploadLightTable();
}

TEST_F(PCLightManagerTest, ShadowLightsRenderIntoTheAtlasWhichIsThenBoundClamped) {
  Start(kShadowsOn);
  ASSERT_TRUE(lights_->HasAtlas());
  EXPECT_EQ(lights_->GetShadowMode(), PCShadowMode::HardwareComparison);
  EXPECT_EQ(lights_->GetAtlasColour().format, d3d::kFormat9Null);
  CountingTiles tiles(manager_->GetStateManager());
  // The manager is handed the address of a local object, so it must be detached before the test
  // body ends; TearDown destroys the manager only later.
  lights_->SetShadowTileRenderer(&tiles);
  PCRenderLight* sun = Light(kLightTypeDirectional);
  sun->SetShadowResolution(512);
  PCRenderLight* view[1] = {sun};
  ASSERT_TRUE(lights_->BeginView(view, 1, nullptr, 0, 0, true));
  LightFrameRecord* one[1] = {sun->GetFrameRecord()};
  lights_->InternLightSet(one, 1, 0, 0);

  // Without casters the light is not offered: nothing renders, sampler 14 keeps the default.
  lights_->RenderShadowMaps(1000, 1000, Vector4{0, 0, 0, 1});
  EXPECT_EQ(tiles.calls, 0u);
  EXPECT_EQ(device_->GetTexture(PCLightManager::kShadowSampler), nullptr);
  EXPECT_EQ(device_->GetVertexShaderConstantF(84)[2], -1.0f) << "the shadow defaults' last row";
  EXPECT_EQ(device_->GetPixelShaderConstantF(204)[0], 1.0f);

  lights_->AddCasterToShadowLights(nullptr, 0b1111);
  // Set to a non-zero value, so the later check for 0 proves that the depth bias is cleared by the
  // time RenderShadowMaps returns.
  manager_->GetStateManager()->SetRenderState(d3d::kRenderState9DepthBias, 5);
  lights_->RenderShadowMaps(1000, 1000, Vector4{0, 0, 0, 1});
  EXPECT_EQ(tiles.calls, 1u);
  EXPECT_EQ(tiles.tiles, 4u) << "one tile per cascade";
  EXPECT_EQ(tiles.depthDuringRender, 1u) << "the atlas pushed";
  EXPECT_EQ(manager_->GetStateManager()->GetRenderTargetStackDepth(), 0u) << "and popped";
  EXPECT_NE(device_->GetTexture(PCLightManager::kShadowSampler), nullptr) << "the depth texture";
  EXPECT_EQ(device_->GetSamplerState(PCLightManager::kShadowSampler, d3d::kSamplerState9AddressU),
            d3d::kTextureAddress9Clamp);
  EXPECT_EQ(device_->GetRenderState(d3d::kRenderState9DepthBias), 0u);
  lights_->SetShadowTileRenderer(nullptr);
}

TEST_F(PCLightManagerTest, TheFetch4PathAsksForFetch4AndShadowsOffMakeNoAtlas) {
  Start(2);  // prefers Fetch4
  ASSERT_EQ(lights_->GetShadowMode(), PCShadowMode::Fetch4);
  EXPECT_EQ(lights_->GetAtlasColour().width, 1u) << "a placeholder colour target";
  PCRenderLight* spot = Light(kLightTypeSpot, 0.0f, 50.0f);
  spot->SetLocalShadowCasting(true);
  PCRenderLight* view[1] = {spot};
  ASSERT_TRUE(lights_->BeginView(view, 1, nullptr, 0, 0, true));
  LightFrameRecord* one[1] = {spot->GetFrameRecord()};
  lights_->InternLightSet(one, 1, 0, 0);
  lights_->AddCasterToShadowLights(nullptr, 1);
  lights_->RenderShadowMaps(1000, 1000, Vector4{0, 0, 0, 1});
  EXPECT_EQ(lights_->GetAtlasRequests().GetTileCount(), 1u);
  // Fetch4 has no state of its own in Direct3D 9: it is switched on for a sampler by writing the
  // code GET4 into the mip bias.
  EXPECT_EQ(device_->GetSamplerState(PCLightManager::kShadowSampler, d3d::kSamplerState9MipLodBias),
            d3d::MakeFourCC('G', 'E', 'T', '4'));

  // Run by hand so that a second device with shadows off can be started inside the same test.
  TearDown();
  Start(0);
  EXPECT_FALSE(lights_->HasAtlas());
  EXPECT_EQ(lights_->GetShadowMode(), PCShadowMode::None);
  PCRenderLight* sun = Light(kLightTypeDirectional);
  PCRenderLight* sunView[1] = {sun};
  lights_->BeginView(sunView, 1, nullptr, 0, 0, true);
  lights_->AddCasterToShadowLights(nullptr, 1);
  lights_->RenderShadowMaps(1000, 1000, Vector4{0, 0, 0, 1});
  EXPECT_EQ(lights_->GetAtlasRequests().GetTileCount(), 0u) << "no atlas, no tiles";
}

}  // namespace
}  // namespace zyn
