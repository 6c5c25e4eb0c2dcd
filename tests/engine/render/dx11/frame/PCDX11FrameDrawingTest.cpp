// A drawn Direct3D 11 frame: the frame constants, the light-data texture with its falloff and
// fog rows, the lights the views submit, every sub-frame's scenes through their passes, the
// shadow atlas with and without shadow views, the light-set constants of lit draws, and the
// resolve onto the back buffer; asserted on the recording device.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderContext.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/frame/PCDX11LightDataTexture.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightResource.h"
#include "engine/render/dx11/lights/PCDX11LightRecords.h"
#include "engine/render/dx11/lights/PCDX11LightSetConstants.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx11/scene/PCDX11Scene.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/scene/FogVolume.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/FullHdMachineTest.h"
#include "tests/engine/render/lights/LightRecordFixture.h"

namespace zyn {
namespace frame_test {
namespace {

using platform::d3d::ContextOp;

// A drawable whose one effect is to add to a tally, so the tests can tell how many passes or
// shadow maps reached it. The type given at construction is what the device's per-type draw totals
// sort it by.
class Counted final : public IRenderDrawable {
 public:
  explicit Counted(uint16_t drawableType) { type = drawableType; }
  void Draw(uint32_t, IRenderDrawable*) override { ++draws; }
  uint32_t draws = 0;
};

class PCDX11FrameDrawingTest : public FullHdMachineTest {
 protected:
  // The manager comes first because the device is built on its raw pointer. The tests pass 0 to
  // get no shadow maps and 2 for filtered shadows. The device draws on the calling thread, so the
  // tests can read their drawables' tallies as soon as EndFrame returns.
  void Make(int32_t shadowMode = 1) {
    RenderDeviceSettings settings = Settings();
    settings.multiCoreFlushMode = 5;  // inline: the test thread draws
    settings.shadowMode = shadowMode;
    manager_ = std::make_unique<PCDX11DeviceManager>(settings);
    ASSERT_TRUE(manager_->Init(0, settings));
    device_ = std::make_unique<PCDX11RenderDevice>(manager_.get(), 0, 1280, 720, 4);
  }
  // The order matters: render lights go before the resources they were built from, and the device
  // goes before the manager it points to. Some tests call this by hand between cases. It leaves
  // the lists it walks empty and the pointers null, so the fixture's own later call finds nothing
  // to release twice.
  void TearDown() override {
    lights_.clear();
    device_.reset();
    for (PCDX11LightResource* resource : resources_) resource->Release();
    resources_.clear();
    manager_.reset();
    FullHdMachineTest::TearDown();
  }
  // A running total for the immediate context, so callers subtract a reading taken before the
  // frame they measure.
  uint32_t Count(ContextOp op) const { return manager_->GetImmediateContext()->GetCallCount(op); }
  /// A scene of the sub-frame with one drawable in each pass of the mask.
  void SceneWith(uint32_t passMask, Counted* drawable) {
    // Opens and closes the scene itself, so the caller must already be inside a frame and must not
    // have another scene open.
    IRenderScene* scene = device_->BeginScene(&views_.emplace_back(View(passMask)), nullptr, nullptr, 0, 0, 0);
    ASSERT_NE(scene, nullptr);
    scene->AddDrawable(drawable, passMask, false);
    device_->EndScene();
  }
  // Builds a light from a raw record holding a type, a range of 10 and the given falloff. It does
  // not set the shadow flag. The falloff number doubles as a tag: it turns up shifted left by 16
  // in the light's row of the light-data texture. The fixture keeps ownership, so the returned
  // pointer is borrowed until TearDown.
  PCDX11RenderLight* LightOf(uint32_t type, uint8_t falloff) {
    light_test::LightRecordFixture record;
    record.Put<uint32_t>(light_data::kType, type);
    record.Put<float>(light_data::kRange, 10.0f);
    record.Put<uint8_t>(light_data::kFalloff, falloff);
    resources_.push_back(NewPCDX11LightResource(record.Bytes(), light_test::LightRecordFixture::kBlockSize));
    lights_.emplace_back(new PCDX11RenderLight(resources_.back()));
    return lights_.back().get();
  }
  /// The bytes of the constant buffer bound at pixel slot `slot`.
  const std::vector<uint8_t>& PixelConstants(uint32_t slot) const {
    // This refers to the recorded buffer's own bytes and does not copy them. A caller that goes on
    // to bind or write more should take a copy, as the light-set test does.
    return manager_->GetStateManager()->GetPixelConstantBuffer(slot)->GetSubresource(0)->bytes;
  }
  // A spot with its shadow flag set in the record and local shadow casting switched on at the
  // light as well. Its falloff of 77 differs from the numbers given to the other lights here, so
  // its texture row can be recognised.
  PCDX11RenderLight* ShadowingSpot() {
    light_test::LightRecordFixture record;
    record.Put<uint32_t>(light_data::kType, kLightTypeSpot);
    record.Put<float>(light_data::kRange, 100.0f);
    record.Put<float>(light_data::kSpotOuter, 1.0f);
    record.Put<uint8_t>(light_data::kCastsShadows, 1);
    record.Put<uint8_t>(light_data::kFalloff, 77);
    resources_.push_back(NewPCDX11LightResource(record.Bytes(), light_test::LightRecordFixture::kBlockSize));
    lights_.emplace_back(new PCDX11RenderLight(resources_.back()));
    lights_.back()->SetLocalShadowCasting(true);
    return lights_.back().get();
  }

  // Lights are given up through Release and not deleted, so the unique_ptr holds one reference and
  // not the object outright.
  struct LightDeleter {
    void operator()(PCDX11RenderLight* light) const { light->Release(); }
  };
  std::vector<SceneViewDesc> views_ = std::vector<SceneViewDesc>();
  std::vector<PCDX11LightResource*> resources_;
  std::vector<std::unique_ptr<PCDX11RenderLight, LightDeleter>> lights_;
  std::unique_ptr<PCDX11DeviceManager> manager_;
  // Declared after manager_, so even plain member destruction drops the device before the manager
  // it points to.
  std::unique_ptr<PCDX11RenderDevice> device_;
};

TEST_F(PCDX11FrameDrawingTest, EachSubFramesScenesAreDrawnThroughTheirPassesAndCounted) {
  Make();
  Counted model(0), primitive(0), other(0);
  ASSERT_TRUE(device_->BeginFrame(0.25f));
  device_->BeginSubFrame(nullptr);
  // The mask is 0b1010, passes 1 and 3, so this one drawable is drawn twice. With the two
  // single-pass scenes of the next sub-frame that makes 2 + 1 + 1 = 4 drawables and as many passes
  // run.
  SceneWith((1u << 1) | (1u << 3), &model);
  device_->EndSubFrame();
  device_->BeginSubFrame(nullptr);
  SceneWith(1u << 1, &primitive);
  SceneWith(1u << 3, &other);
  device_->EndSubFrame();
  device_->EndFrame();
  EXPECT_EQ(model.draws, 2u) << "in passes 1 and 3";
  EXPECT_EQ(primitive.draws, 1u);
  EXPECT_EQ(other.draws, 1u);
  const PCDX11DrawTotals totals = device_->GetDrawTotals();
  EXPECT_EQ(totals.drawables, 4u);
  EXPECT_EQ(totals.passesRun, 4u);
  // Two sub-frames and three scenes still count as one frame.
  EXPECT_EQ(device_->GetCounts().framesRendered, 1u);
  EXPECT_EQ(device_->GetCounts().framesPresented, 1u);
}

// The device keeps one arena for the frame being built and a second for the frame being drawn. The
// test notes the building arena before EndFrame, then checks from inside a draw that the same
// arena has become the second one and that AllocFrame now takes its memory from there.
TEST_F(PCDX11FrameDrawingTest, WhatTheDrawingSideAllocatesLiesInTheFrameItDraws) {
  Make();
  struct Allocating final : public IRenderDrawable {
    explicit Allocating(PCDX11RenderDevice* owner) : device(owner) {}
    // The arenas are read during the draw because their roles depend on the moment of asking. The
    // values are only stored here and are compared after EndFrame.
    void Draw(uint32_t, IRenderDrawable*) override {
      block = static_cast<unsigned char*>(device->AllocFrame(64, 0));
      drawn = device->GetSecondFrameArena();
      building = device->GetFrameArena();
    }
    PCDX11RenderDevice* device;
    unsigned char* block = nullptr;
    LinearArena* drawn = nullptr;
    LinearArena* building = nullptr;
  } drawable(device_.get());
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  auto* built = static_cast<unsigned char*>(device_->AllocFrame(64, 0));
  LinearArena* buildArena = device_->GetFrameArena();
  // A half-open range check: the block must start at or after the arena's first byte and before
  // its end.
  EXPECT_TRUE(built >= buildArena->begin && built < buildArena->begin + buildArena->size) << "the building side's";
  IRenderScene* scene = device_->BeginScene(&views_.emplace_back(View(1u << 1)), nullptr, nullptr, 0, 0, 0);
  ASSERT_NE(scene, nullptr);
  scene->AddDrawable(&drawable, 1u << 1, false);
  device_->EndScene();
  device_->EndFrame();
  ASSERT_NE(drawable.block, nullptr);
  EXPECT_EQ(drawable.drawn, buildArena) << "the built frame's arena is the drawn one";
  EXPECT_TRUE(drawable.block >= drawable.drawn->begin && drawable.block < drawable.drawn->begin + drawable.drawn->size)
      << "the drawn frame's memory, not the next frame's";
}

// Calls the counting step directly on hand-made lists, with no frame open. Types 1, 2 and 3 each
// have a total of their own, while type 5 shows up in the overall drawable count alone.
TEST_F(PCDX11FrameDrawingTest, DrawsAreCountedByDrawableType) {
  Make();
  Counted model(1), terrain(2), primitive(3), other(5);
  LinearArena arena{1u << 16, 0, 0, nullptr, "count lists", 0};
  PassDrawableLists* lists = device_->GetPassTable()->CreateLists(0, (1u << 1) | (1u << 3), &arena);
  ASSERT_NE(lists, nullptr);
  for (Counted* drawable : {&model, &terrain, &primitive, &other}) lists->Add(drawable, 1u << 1);
  lists->Add(&model, 1u << 3);
  // The mask names the passes that ran. The model's second entry, in pass 3, is therefore left
  // out: models stays at 1, drawables at 4 and passesRun at 1.
  device_->CountSceneDraws(*lists, 1u << 1);  // pass 3 did not run
  const PCDX11DrawTotals totals = device_->GetDrawTotals();
  EXPECT_EQ(totals.drawables, 4u);
  EXPECT_EQ(totals.models, 1u);
  EXPECT_EQ(totals.terrain, 1u);
  EXPECT_EQ(totals.primitives, 1u);
  EXPECT_EQ(totals.passesRun, 1u);
}

// Feeds the light manager by hand, without a scene, and then reads what EndFrame wrote to the
// frame's uber buffer and to the light-data texture.
TEST_F(PCDX11FrameDrawingTest, TheFrameConstantsAndTheLightDataAreWrittenForTheFrame) {
  Make();
  PCDX11RenderLight* spot = ShadowingSpot();
  ASSERT_TRUE(device_->BeginFrame(0.5f));
  PCDX11LightManager& lights = device_->GetLightManager();
  lights.BeginFrame(device_->GetFrameArena(), 0, true);
  lights.SetCurrentLights(&spot, 1, nullptr, 0, kAllCasterBits);
  device_->EndFrame();
  const PCDX11UberConstantBuffer* frame = manager_->GetStateManager()->GetUberConstantBuffer(kUberFrame);
  // The second component of this register carries the seconds handed to BeginFrame.
  const float* time = frame->GetRegister(PCDX11RenderDevice::kFrameTimeRegister);
  EXPECT_FLOAT_EQ(time[1], 0.5f) << "frame seconds";
  const float* first = frame->GetRegister(PCDX11RenderDevice::kFrameFirstRegister);
  EXPECT_FLOAT_EQ(first[0], 3.0f);
  EXPECT_FLOAT_EQ(first[3], 500.0f);
  const uint32_t* texels = device_->GetLightDataTexture()->GetTexels();
  ASSERT_NE(texels, nullptr);
  // Texels are indexed as row * kSize + column, so index 0 is the start of the first light's row.
  // The falloff number sits in bits 16 to 23.
  EXPECT_EQ(texels[0], 77u << 16) << "the resource's falloff row";
  EXPECT_EQ(texels[PCDX11LightDataTexture::kClearedRow * PCDX11LightDataTexture::kSize], 0u);
  EXPECT_EQ(device_->GetDrawTotals().lights, 1u);
}

// Here the lights arrive through the view submissions of an open scene, not through the light
// manager. The test follows them from the de-duplicated list of the frame being built to the rows,
// shadow maps and casters of the drawn one.
TEST_F(PCDX11FrameDrawingTest, TheLightsTheViewsSubmitAreDrawnOnceEachWithTheirRowsAndShadowMaps) {
  Make();
  PCDX11RenderLight* spot = ShadowingSpot();
  PCDX11RenderLight* point = LightOf(kLightTypePoint, 9);

  ASSERT_TRUE(device_->BeginFrame(0.0f));
  IRenderScene* scene = device_->BeginScene(&views_.emplace_back(View(1u << 1)), nullptr, nullptr, 0, 0, 0);
  ASSERT_NE(scene, nullptr);
  // Two drawables' submissions: the point light twice, the spot as a shadow light.
  IRenderLight* first[] = {point};
  IRenderLight* second[] = {point, nullptr};
  IRenderLight* shadows[] = {spot};
  device_->SetViewSubmission(true, first, 1, 0, 0, kAllCasterBits, 0);
  // The shadow lights travel as an integer holding the array's address, followed by their count.
  // The list also holds a null entry, which must add nothing: point, point, null and spot come to
  // two distinct lights.
  device_->SetViewSubmission(true, second, 2, reinterpret_cast<uintptr_t>(shadows), 1, kAllCasterBits, 0);
  EXPECT_EQ(device_->GetBuildingFrameLights().count, 2u) << "each light listed once";
  EXPECT_EQ(spot->GetDrawRecord(), nullptr) << "records are made on the drawing side";
  // A caster the building side made for each light: only the spot's shadows are drawn.
  Counted spotCaster(0), pointCaster(0);
  // Queueing succeeds for both lights, even for the point light that casts no shadow. Whether a
  // caster is drawn is settled later, when the shadow maps are made.
  ASSERT_TRUE(device_->QueueShadowCaster(spot, &spotCaster, kAllCasterBits));
  ASSERT_TRUE(device_->QueueShadowCaster(point, &pointCaster, kAllCasterBits));
  device_->EndScene();
  device_->EndFrame();
  EXPECT_EQ(device_->GetDrawTotals().lights, 2u);
  EXPECT_EQ(device_->GetDrawTotals().shadowMaps, 1u) << "the shadowing spot's map";
  EXPECT_EQ(spotCaster.draws, 1u) << "drawn into the spot's map";
  EXPECT_EQ(pointCaster.draws, 0u) << "the point light casts no shadow";
  const uint32_t* texels = device_->GetLightDataTexture()->GetTexels();
  const uint32_t size = PCDX11LightDataTexture::kSize;
  // Rows follow the order of submission: the point light came first and has row 0, so the spot's
  // row starts one full texture width later.
  EXPECT_EQ(texels[0], 9u << 16) << "the point light's row, drawn first";
  EXPECT_EQ(texels[size], 77u << 16) << "the spot's row";

  // A frame whose views list no lights draws none.
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  device_->EndFrame();
  // The totals run on from frame to frame, so unchanged values mean that the empty frame added no
  // light and no map.
  EXPECT_EQ(device_->GetDrawTotals().lights, 2u);
  EXPECT_EQ(device_->GetDrawTotals().shadowMaps, 1u);
}

// Checks the constant buffer of a light set byte by byte, then how binding reuses it. Eight lights
// compete for six local places and one directional place, so the test also covers a light that
// gets no place.
TEST_F(PCDX11FrameDrawingTest, ALitDrawsLightSetIsWrittenOnceAFrameIntoItsSixtyNineRegisters) {
  using Layout = PCDX11LightSetLayout;
  Make(2);  // filtered shadows
  PCDX11RenderLight* spot = ShadowingSpot();
  PCDX11RenderLight* sun = LightOf(kLightTypeDirectional, 50);
  std::vector<PCDX11RenderLight*> points;
  for (uint8_t i = 0; i < 6; ++i) points.push_back(LightOf(kLightTypePoint, static_cast<uint8_t>(10 + i)));
  Matrix placed;
  placed.SetIdentity();
  // The translation lies in the matrix's fourth row, so this moves the spot to x = 7, which should
  // come back as the position in its block.
  placed.m[3][0] = 7.0f;
  spot->SetMatrix(placed);
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  PCDX11LightManager& lights = device_->GetLightManager();
  lights.BeginFrame(device_->GetFrameArena(), 0, true);
  // The sun between the spot and six points, sort-free: the spot and five points take places
  // 0-5, the sun place 6 and the sixth point none.
  std::vector<PCDX11RenderLight*> all = {spot, sun};
  all.insert(all.end(), points.begin(), points.end());
  // This gives each light its draw record and its texture row in list order: spot 0, sun 1, points
  // 2 to 7. It must come before the set is built and bound, since the expected values below are
  // read from those records.
  lights.SetCurrentLights(all.data(), static_cast<uint32_t>(all.size()), nullptr, 0, kAllCasterBits);
  const PCDX11LightSet* set = lights.GetLightSet(all.data(), static_cast<uint32_t>(all.size()), false, true,
                                                 *device_->GetFrameArena());
  ASSERT_NE(set, nullptr);
  // A second set with a single point light, used further down to displace the first one from the
  // slot.
  const PCDX11LightSet* other = lights.GetLightSet(points.data(), 1, false, true, *device_->GetFrameArena());

  EXPECT_TRUE(BindLightSetForDraw(device_.get(), set));
  // A copy, so the checks below keep reading what the first bind wrote.
  const std::vector<uint8_t> bytes = PixelConstants(Layout::kSlot);
  ASSERT_EQ(bytes.size(), Layout::kBytes);
  PCDX11LightBlock block;
  memcpy(&block, bytes.data(), sizeof(block));
  EXPECT_EQ(block.position.x, 7.0f) << "the spot's place (no source width: no apex shift)";
  EXPECT_EQ(block.position.w, spot->GetDrawRecord()->range);
  // Rows are addressed at their centres, (row + 0.5) / 256, so row 0 becomes 0.5 / 256.
  EXPECT_FLOAT_EQ(block.direction.w, 0.5f / 256.0f) << "the spot's falloff row";
  memcpy(&block, bytes.data() + sizeof(block) * 5, sizeof(block));
  // Place and row differ because the sun uses up a row but none of the local places. The fifth
  // point is entry 6 of the list, so it has row 6 and the coordinate 6.5 / 256, yet it sits at
  // place 5.
  EXPECT_FLOAT_EQ(block.direction.w, 6.5f / 256.0f) << "the fifth point (row 6) at place 5";
  Vector4 sunDirection;
  // The directional place holds a direction in its first vector, where a local light has its
  // position. The sun was given no matrix, so its direction is the plain z axis.
  memcpy(&sunDirection, bytes.data() + sizeof(block) * Layout::kDirectionalIndex, sizeof(sunDirection));
  EXPECT_EQ(sunDirection.z, 1.0f) << "the sun's unit direction at place 6";
  EXPECT_EQ(sunDirection.w, 0.0f);
  Matrix shadow;
  memcpy(&shadow, bytes.data() + Layout::kMatrixBase, sizeof(shadow));
  EXPECT_EQ(memcmp(&shadow, &spot->GetDrawRecord()->shadow, sizeof(shadow)), 0) << "place 0's shadow matrix";
  float terms[4];
  memcpy(terms, bytes.data() + Layout::kShadowTermsBase, sizeof(terms));
  EXPECT_EQ(terms[0], spot->GetDepthBias());
  EXPECT_EQ(terms[1], spot->GetSlopeBias());
  float sunFade[4];
  memcpy(sunFade, bytes.data() + Layout::kDirectionalTermsBase, sizeof(sunFade));
  EXPECT_EQ(sunFade[1], sun->GetFadeOffset()) << "the sun's fade terms after the shadow terms";
  EXPECT_EQ(manager_->GetStateManager()->GetUberConstantBuffer(kUberFrame)->GetRegister(53)[0], 1.0f)
      << "the sun's projector matrix (identity) in uber buffer 2";
  float filter[4];
  memcpy(filter, PixelConstants(7).data(), sizeof(filter));
  EXPECT_EQ(filter[1], -0.1f) << "filtered shadows' constants";

  // Bound again in the frame: the same buffer, not written anew.
  platform::d3d::Resource* written = manager_->GetStateManager()->GetPixelConstantBuffer(Layout::kSlot);
  // The return value tells whether the binding changed: false for the set already in place, true
  // when another set takes over and true again on the way back.
  EXPECT_FALSE(BindLightSetForDraw(device_.get(), set)) << "unchanged";
  EXPECT_TRUE(BindLightSetForDraw(device_.get(), other));
  EXPECT_NE(manager_->GetStateManager()->GetPixelConstantBuffer(Layout::kSlot), written);
  EXPECT_TRUE(BindLightSetForDraw(device_.get(), set));
  EXPECT_EQ(manager_->GetStateManager()->GetPixelConstantBuffer(Layout::kSlot), written) << "its frame's buffer";
  // The empty set keeps nothing: each bind writes its zeros afresh.
  EXPECT_TRUE(BindLightSetForDraw(device_.get(), PCDX11LightManager::GetEmptyLightSet()));
  EXPECT_EQ(PCDX11LightManager::GetEmptyLightSet()->constantBuffer, nullptr);
  device_->EndFrame();
}

// Follows the fog from the scene to the texture: each fogged scene is given a row while the frame
// is built, its constants name that row, and EndFrame writes the row's texels.
TEST_F(PCDX11FrameDrawingTest, EachFoggedSceneGetsItsOwnFogRowAndAnUnfoggedOneTheClearedRow) {
  Make();
  FogVolume near{}, far{};
  near.enabled = far.enabled = 1;
  near.end = far.end = 100.0f;
  // The two volumes fill different tables with opposite ramps, so that rows swapped between the
  // scenes would not compare equal.
  for (uint32_t i = 0; i < FogVolume::kTableSize; ++i) {
    near.tableA[i] = static_cast<uint8_t>(i);
    far.tableB[i] = static_cast<uint8_t>(255 - i);
  }
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  CommonScene* scenes[3] = {};
  const FogVolume* volumes[3] = {nullptr, &near, &far};
  for (int i = 0; i < 3; ++i) {
    scenes[i] = static_cast<CommonScene*>(
        device_->BeginScene(&views_.emplace_back(View(1u << 1)), nullptr, nullptr, 0, 0, 0));
    ASSERT_NE(scenes[i], nullptr);
    // The first volume is null, which leaves its scene without fog and pointing at the cleared row
    // 224. The others take rows 225 and 226 in the order they were added.
    scenes[i]->AddFogVolume(volumes[i], 1.0f);
    device_->EndScene();
  }
  const float expectedRows[3] = {224.5f / 256.0f, 225.5f / 256.0f, 226.5f / 256.0f};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(scenes[i]->GetFogConstants()[1].z, expectedRows[i]) << "scene " << i;
  uint32_t nearRow[FogVolume::kTableSize], farRow[FogVolume::kTableSize];
  // The expected texels come from the scenes themselves and are collected before the frame is
  // drawn.
  scenes[1]->BuildFogTexels(nearRow);
  scenes[2]->BuildFogTexels(farRow);
  device_->EndFrame();
  const uint32_t* texels = device_->GetLightDataTexture()->GetTexels();
  constexpr uint32_t kSize = PCDX11LightDataTexture::kSize;
  // The expected rows are kTableSize long but are read kSize deep, so the fog table must not be
  // shorter than a texture row.
  for (uint32_t i = 0; i < kSize; ++i) {
    ASSERT_EQ(texels[225 * kSize + i], nearRow[i]) << "texel " << i;
    ASSERT_EQ(texels[226 * kSize + i], farRow[i]) << "texel " << i;
    ASSERT_EQ(texels[224 * kSize + i], 0u) << "texel " << i;
  }
  // Guards the comparison above, which would also hold if both the expected row and the written
  // one were all zero.
  EXPECT_NE(texels[225 * kSize + 7], 0u);

  // The next frame's lists start empty: its one fogged scene takes row 225 again.
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  auto* again = static_cast<CommonScene*>(
      device_->BeginScene(&views_.emplace_back(View(1u << 1)), nullptr, nullptr, 0, 0, 0));
  ASSERT_NE(again, nullptr);
  again->AddFogVolume(&far, 1.0f);
  device_->EndScene();
  device_->EndFrame();
  EXPECT_FLOAT_EQ(again->GetFogConstants()[1].z, 225.5f / 256.0f);
  // The texel pointer from the first frame is used again, which relies on the texture keeping its
  // texels at the same address. Row 225 held the near volume's texels a frame ago and must now
  // hold the far one's.
  EXPECT_EQ(texels[225 * kSize], farRow[0]);
}

TEST_F(PCDX11FrameDrawingTest, FogRowsRunOutAfterThirtyOneScenesAndTheRestDrawWithoutFog) {
  Make();
  FogVolume fog{};
  fog.enabled = 1;
  fog.end = 50.0f;
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  std::vector<CommonScene*> scenes;
  // One scene more than there are fog rows. Scenes 0 to 30 take rows 225 to 255, and scene 31
  // falls back to the cleared row 224 without failing.
  for (uint32_t i = 0; i < PCDX11FogScenes::kCapacity + 1; ++i) {
    auto* scene = static_cast<CommonScene*>(
        device_->BeginScene(&views_.emplace_back(View(1u << 1)), nullptr, nullptr, 0, 0, 0));
    ASSERT_NE(scene, nullptr);
    scene->AddFogVolume(&fog, 1.0f);
    device_->EndScene();
    scenes.push_back(scene);
  }
  EXPECT_FLOAT_EQ(scenes[30]->GetFogConstants()[1].z, 255.5f / 256.0f) << "the last row";
  EXPECT_FLOAT_EQ(scenes[31]->GetFogConstants()[1].z, 224.5f / 256.0f) << "no row left: the cleared one";
  device_->EndFrame();
}

TEST_F(PCDX11FrameDrawingTest, AShadowingLightGetsAMapInTheAtlasAndAFrameWithoutOneDrawsNone) {
  struct Case {
    int32_t shadowMode;
    bool light;
    uint64_t maps;
  };
  // A map needs both a shadow mode other than 0 and a submitted light; the second and third cases
  // each take one of these away. The spot is created in every case but is handed to the light
  // manager only when the case asks for it.
  for (const Case& c : {Case{1, true, 1}, Case{1, false, 0}, Case{0, true, 0}}) {
    Make(c.shadowMode);
    PCDX11RenderLight* spot = ShadowingSpot();
    const uint32_t clears = Count(ContextOp::ClearDepthStencil);
    ASSERT_TRUE(device_->BeginFrame(0.0f));
    device_->BeginSubFrame(nullptr);  // the atlas is drawn per sub-frame
    if (c.light) {
      PCDX11LightManager& lights = device_->GetLightManager();
      lights.BeginFrame(device_->GetFrameArena(), 0, true);
      lights.SetCurrentLights(&spot, 1, nullptr, 0, kAllCasterBits);
    }
    device_->EndSubFrame();
    device_->EndFrame();
    EXPECT_EQ(device_->GetDrawTotals().shadowMaps, c.maps) << c.shadowMode << " " << c.light;
    // The map count can stand in for the clear count because no case has more than one map. The
    // clear belongs to the atlas, not to each map, so a case with several maps would need its own
    // expected number.
    EXPECT_EQ(Count(ContextOp::ClearDepthStencil) - clears, c.maps) << "the atlas is cleared once when drawn";
    EXPECT_EQ(device_->GetDrawTotals().atlasRetries, 0u);
    TearDown();
    // Each case gets a new manager and device, so the totals start from zero. The set-up after the
    // last case leaves the fixture ready for the TearDown that the framework calls itself.
    FullHdMachineTest::SetUp();
  }
}

/// A caster that keeps the projection and the near-cascade flag each shadow map draws it with.
class ProjectionCapture final : public IRenderDrawable {
 public:
  explicit ProjectionCapture(PCDX11StateManager* states) : states_(states) {}
  // The state is read at draw time because the next map replaces it. Both lists grow together, so
  // an index means the same map in each.
  void Draw(uint32_t, IRenderDrawable*) override {
    projections.push_back(states_->GetProjection());
    nearFlags.push_back(states_->IsNearCascade());
  }
  std::vector<Matrix> projections;
  std::vector<bool> nearFlags;

 private:
  PCDX11StateManager* states_;
};

// Runs a light through the shadow atlas with a caster that notes the projection in force. A spot's
// projection should be scaled and shifted to fit its receivers, while a directional light should
// give one orthographic projection per cascade.
TEST_F(PCDX11FrameDrawingTest, ASpotsMapNarrowsToItsReceiversAndEachCascadeGetsItsOwnOrthographicBox) {
  struct Case {
    const char* name;
    bool directional;
    bool receivers;
  };
  for (const Case& c : {Case{"spot without receivers", false, false}, Case{"spot with receivers", false, true},
                        Case{"directional", true, false}}) {
    Make();
    PCDX11RenderLight* light = ShadowingSpot();
    if (c.directional) {
      light_test::LightRecordFixture record;
      record.Put<uint32_t>(light_data::kType, kLightTypeDirectional);
      record.Put<float>(light_data::kRange, 5000.0f);
      record.Put<uint8_t>(light_data::kCastsShadows, 1);
      resources_.push_back(NewPCDX11LightResource(record.Bytes(), light_test::LightRecordFixture::kBlockSize));
      lights_.emplace_back(new PCDX11RenderLight(resources_.back()));
      light = lights_.back().get();
    }
    // The caster lives on the stack of one loop turn. That is long enough because EndFrame draws
    // inline before it returns.
    ProjectionCapture caster(manager_->GetStateManager());
    ASSERT_TRUE(device_->BeginFrame(0.0f));
    device_->BeginSubFrame(nullptr);
    IRenderScene* scene = device_->BeginScene(&views_.emplace_back(View(1u << 1)), nullptr, nullptr, 0, 0, 0);
    PCDX11LightManager& lights = device_->GetLightManager();
    lights.BeginFrame(device_->GetFrameArena(), 0, true);
    lights.SetCurrentScene(scene);
    lights.SetCurrentLights(&light, 1, nullptr, 0, kAllCasterBits);
    LightDrawRecord* record = light->GetDrawRecord();
    ASSERT_NE(record, nullptr) << c.name;
    // Taken as a copy before the frame is drawn, so that it stays the full-cone projection the
    // drawn one is measured against.
    const Matrix perspective = record->projection;
    if (c.receivers) {
      // The window is one unit wide and one high inside a clip range that spans two, from -1 to 1,
      // hence a scale of 2. It is centred in x but not in y, so a shift is expected in y.
      record->receiverMin = {-0.5f, -0.25f, 1.0f, 0.0f};
      record->receiverMax = {0.5f, 0.75f, 1.0f, 0.0f};
    }
    lights.AddShadowCaster(&caster, kAllCasterBits);
    lights.SetCurrentScene(nullptr);
    device_->EndScene();
    device_->EndSubFrame();
    device_->EndFrame();
    EXPECT_FALSE(manager_->GetStateManager()->IsNearCascade()) << "cleared after each map";
    if (!c.directional) {
      ASSERT_EQ(caster.projections.size(), 1u) << c.name;
      const Matrix& drawn = caster.projections[0];
      const float scale = c.receivers ? 2.0f : 1.0f;
      EXPECT_FLOAT_EQ(drawn.m[0][0], perspective.m[0][0] * scale) << c.name;
      EXPECT_FLOAT_EQ(drawn.m[1][1], perspective.m[1][1] * scale) << c.name;
      // y window [-0.25, 0.75]: offset -(max + min) / 2 x scale, carried by w = z.
      EXPECT_FLOAT_EQ(drawn.m[2][1], c.receivers ? -0.5f : 0.0f) << c.name;
      EXPECT_FALSE(caster.nearFlags[0]) << "only cascades are near";
    } else {
      const uint32_t cascades = device_->GetCascadeCount();
      ASSERT_EQ(caster.projections.size(), cascades) << "one map per cascade";
      for (size_t i = 0; i < caster.projections.size(); ++i) {
        // Cascades are numbered 4 - count up, nearest first; 0 and 1 are the near ones.
        EXPECT_EQ(caster.nearFlags[i], kLightCascades - cascades + i < 2) << "cascade " << i;
        const Matrix& drawn = caster.projections[i];
        // These two entries decide w. With 0 and 1 it stays 1 at every depth, whereas the spot's
        // perspective takes w from z.
        EXPECT_EQ(drawn.m[2][3], 0.0f) << "orthographic " << i;
        EXPECT_EQ(drawn.m[3][3], 1.0f) << "orthographic " << i;
        if (i > 0) {
          // In an orthographic matrix this entry is 2 / width, so a smaller value means a wider
          // box: 0.2 for a width of 10, 0.05 for a width of 40.
          EXPECT_LT(drawn.m[0][0], caster.projections[i - 1].m[0][0]) << "farther cascades are wider";
        }
      }
    }
    TearDown();
    FullHdMachineTest::SetUp();
  }
}

TEST_F(PCDX11FrameDrawingTest, ThePreDrawListRunsOnceBeforeTheScenesAndIsEmptiedWithTheFrame) {
  Make();
  // Writes its number to a shared log, so one vector shows the order of draws across the pre-draw
  // list and the scenes.
  struct Ordered final : public IRenderDrawable {
    Ordered(std::vector<int>* log, int id) : log_(log), id_(id) {}
    void Draw(uint32_t, IRenderDrawable*) override { log_->push_back(id_); }
    std::vector<int>* log_;
    int id_;
  };
  std::vector<int> order;
  Ordered first(&order, 1), second(&order, 2), scene(&order, 3);
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  for (int sub = 0; sub < 2; ++sub) {
    device_->BeginSubFrame(nullptr);
    IRenderScene* opened = device_->BeginScene(&views_.emplace_back(View(1u << 1)), nullptr, nullptr, 0, 0, 0);
    ASSERT_NE(opened, nullptr);
    opened->AddDrawable(&scene, 1u << 1, false);
    device_->EndScene();
    device_->EndSubFrame();
  }
  // Queued after both sub-frames have been built, so being drawn first cannot come from the order
  // of the calls. The scene's drawable follows once per sub-frame, which gives 1, 2, 3, 3.
  ASSERT_TRUE(device_->QueuePreDraw(&first));
  ASSERT_TRUE(device_->QueuePreDraw(&second));
  device_->EndFrame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 3})) << "in order, before the first sub-frame only";
  order.clear();
  // A second frame with nothing queued and no scene: an entry left over from the first frame would
  // show up in the cleared log.
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  device_->EndFrame();
  EXPECT_TRUE(order.empty()) << "the list went with its frame";
}

TEST_F(PCDX11FrameDrawingTest, TheSceneColourIsResolvedOntoTheBackBuffer) {
  Make();
  // Read after the device is made, so draws recorded during set-up do not count towards the frame.
  const uint32_t draws = Count(ContextOp::Draw);
  ASSERT_TRUE(device_->BeginFrame(0.0f));
  device_->EndFrame();
  EXPECT_EQ(Count(ContextOp::Draw) - draws, 1u) << "one screen quad";
  const auto& log = manager_->GetImmediateContext()->GetLog();
  uint32_t quadVertices = 0;
  // Each draw overwrites the value, which leaves the vertex count of the latest one. The check
  // above has shown that the frame made a single draw, so that one is the resolve.
  for (const auto& call : log)
    if (call.op == ContextOp::Draw) quadVertices = call.args[0];
  EXPECT_EQ(quadVertices, 4u) << "a strip over the back buffer";
  // A depth of 0 means that each target pushed during the frame was popped again; one left behind
  // would still be on the stack for the next frame.
  EXPECT_EQ(manager_->GetStateManager()->GetTargetStackDepth(), 0) << "its target given back";
}

}  // namespace
}  // namespace frame_test
}  // namespace zyn
