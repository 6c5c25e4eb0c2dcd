// The Direct3D 9 device's frame records and scenes, and the draws over its own
// vertex and index buffers: records with their viewports, targets and light
// blocks chained per frame and shown the frame after; scenes opened in frame
// memory with their reduced pass masks and queued when they end; indexed draws
// and the matrix draws made into batch drawables; a split view's kept viewport and the
// render-state drawables' states reaching the state manager.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCDeviceBuffer.h"
#include "engine/render/dx9/buffers/PCRenderBuffers.h"
#include "engine/render/dx9/device/PCFrameRecords.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCNGAPrimitive.h"
#include "engine/render/dx9/lights/PCLightFrame.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/passes/PCPassScene.h"
#include "engine/render/dx9/materials/PCMaterialDeviceStates.h"
#include "engine/render/dx9/scene/PCScene.h"
#include "engine/render/dx9/targets/PCDepthBuffers.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "engine/render/dx9/targets/PCTargetFlags.h"
#include "engine/render/params/DrawParamBlock.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/scene/DrawingSceneStates.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/render/world/OcclusionQueryDrawable.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"
#include "tests/engine/render/dx9/PCFrameFixture.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

class PCRenderDeviceScenesTest : public PCFrameFixture {
 protected:
  // Builds a perspective view looking along an identity camera, with the 16:9 shape of the
  // fixture's 640 x 360 context. The other fields are zeroed by the braces, so there is no clip
  // plane unless a test sets one. The pass mask is the caller's wish, and the device may still
  // take passes out of it.
  static SceneViewDesc View(uint32_t passMask) {
    SceneViewDesc view{};
    view.nearDistance = 1.0f;
    view.farDistance = 100.0f;
    view.fieldOfView = 1.0f;
    view.aspect = 16.0f / 9.0f;
    view.camera.SetIdentity();
    view.passMask = passMask;
    return view;
  }
};

TEST(PCFrameRecordsTest, ViewportsTruncateTheirOriginsAndRoundTheirSizesInsideTheContext) {
  struct Case {
    NormalizedRect fractions;
    PCFrameViewport expected;
  };
  // The last case traces both rules: 0.1 of 640 and of 360 give the origin 64, 36, and 0.3 of them
  // gives 192 x 108. The second case fills exactly what is left behind its origin.
  const Case cases[] = {{{0.0f, 0.0f, 1.0f, 1.0f}, {0, 0, 640, 360}},
                        {{0.5f, 0.5f, 0.5f, 0.5f}, {320, 180, 320, 180}},
                        // 0.8 of 640 rounds to 512 but only 480 are left right of x = 160.
                        {{0.25f, 0.0f, 0.8f, 1.0f}, {160, 0, 480, 360}},
                        {{0.1f, 0.1f, 0.3f, 0.3f}, {64, 36, 192, 108}}};
  for (const Case& c : cases) {
    const PCFrameViewport viewport = FrameViewportOf(c.fractions, 640, 360);
    EXPECT_EQ(viewport.x, c.expected.x);
    EXPECT_EQ(viewport.y, c.expected.y);
    EXPECT_EQ(viewport.width, c.expected.width);
    EXPECT_EQ(viewport.height, c.expected.height);
  }
}

TEST(PCFrameRecordsTest, RecordsChainInOrderTakeAClearedLightBlockAndAreShownAfterTheSwap) {
  // Room for four light blocks is more than the two records of this test take, so running out of
  // space is tested on purpose at the end and does not happen by chance before.
  LinearArena arena(4 * PCFrameRecord::kLightBlockBytes, 0, 0, nullptr, "RecordsTest", 0);
  // Filling the arena with 0xFF makes the later check meaningful: a zero word can then come just
  // from Begin clearing it, not from fresh memory.
  std::memset(arena.begin, 0xFF, arena.size);
  PCFrameRecordChain chain;
  const NormalizedRect half{0.0f, 0.0f, 0.5f, 1.0f};
  PCFrameRecord* first = chain.Begin(arena, &half, 640, 360, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->hasViewport);
  EXPECT_EQ(first->viewport.width, 320);
  uint32_t cleared = 1;
  // Copied out with memcpy because the light block is addressed in bytes; reading it through a
  // cast pointer would rest on its type and alignment.
  std::memcpy(&cleared, first->lightBlock + PCFrameRecord::kLightBlockClearedWord, sizeof(cleared));
  EXPECT_EQ(cleared, 0u) << "the word after the first 4,096 bytes starts cleared";
  // A second record links the pending one first; without fractions it has no viewport.
  PCFrameRecord* second = chain.Begin(arena, nullptr, 640, 360, nullptr, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->hasViewport);
  // Beginning the second record linked the first. The second is still being filled, so the count
  // is 1 and not 2.
  EXPECT_EQ(chain.CountLinked(), 1u);
  EXPECT_EQ(chain.GetCurrent(false), second);
  chain.Link();
  // The repeated call guards the link step: appending the same record twice would make it its own
  // successor and the chain endless.
  chain.Link();  // nothing pending: nothing more linked
  EXPECT_EQ(chain.CountLinked(), 2u);
  EXPECT_EQ(first->next, second);
  // Swap turns the linked chain into the shown one and leaves an empty chain for the next frame.
  // GetCurrent(true) reads the shown side, GetCurrent(false) the one being filled.
  chain.Swap();
  EXPECT_EQ(chain.GetShown(), first);
  EXPECT_EQ(chain.GetCurrent(true), first);
  EXPECT_EQ(chain.CountLinked(), 0u) << "the next frame starts its own chain";
  // An arena without room for the record and its light block makes none.
  arena.current = arena.begin + arena.size - PCFrameRecord::kLightBlockBytes;
  EXPECT_EQ(chain.Begin(arena, nullptr, 640, 360, nullptr, nullptr), nullptr);
  EXPECT_EQ(chain.GetFilling(), nullptr);
}

TEST_F(PCRenderDeviceScenesTest, TheDevicesSubFramesAreFrameRecordsShownByTheNextFrame) {
  // The right half: 0.5 of 640 gives x = 320 and width 320, which is told apart from a record
  // without fractions by its x.
  const NormalizedRect right{0.5f, 0.0f, 0.5f, 1.0f};
  EXPECT_FALSE(device_->HasSubFrame());
  ASSERT_TRUE(device_->BeginSubFrame(&right));
  ASSERT_TRUE(device_->HasSubFrame());
  const PCFrameRecord* record = device_->GetFrameTarget(false);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->viewport.x, 320);
  EXPECT_EQ(record->viewport.width, 320);
  // No targets were named for the sub-frame, so its record takes the context's default screen and
  // depth targets.
  const PCContextTargets targets = device_->GetCurrentContext()->GetDefaultTargets();
  EXPECT_EQ(record->target, targets.screen);
  EXPECT_EQ(device_->GetSubFrameColorTarget(false), targets.screen);
  EXPECT_EQ(device_->GetSubFrameDepthTarget(false), targets.depth);
  ASSERT_TRUE(device_->EndSubFrame());
  EXPECT_FALSE(device_->HasSubFrame());
  // A record still being filled is linked when the frame ends.
  ASSERT_TRUE(device_->BeginSubFrame(nullptr));
  // The second sub-frame was not ended by hand. EndFrame links it and then swaps, so the shown
  // chain has two records and the first one's next pointer is set.
  ASSERT_TRUE(device_->EndFrame());
  ASSERT_NE(device_->GetFrameTarget(true), nullptr);
  EXPECT_EQ(device_->GetFrameTarget(true)->viewport.x, 320) << "the shown chain starts with the first record";
  EXPECT_NE(device_->GetFrameTarget(true)->next, nullptr);
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
  EXPECT_EQ(device_->GetFrameRecords().CountLinked(), 0u);
  // The next frame still reads the shown chain, so the memory of its records must not be reused as
  // soon as that frame starts.
  EXPECT_NE(device_->GetFrameTarget(true), nullptr) << "the shown records outlive the next frame's start";
}

TEST(PCScenePassMaskTest, TheViewsPassesLoseThoseTheTargetsCannotServe) {
  // Sixteen set bits, one per pass from 0 to 15, so that whatever is missing in the result was
  // taken out by the reduction.
  constexpr uint32_t kAll = 0xFFFF;
  struct Case {
    PCSceneTargetsInfo targets;
    uint32_t expected;
  };
  // Traced as masks, the three results are 0xF7CE, 0xF7BE and 0x77BF. Bit 0x800, pass 11, goes in
  // each case whatever the targets offer. Pass 0 and pass 15 replace one another: the first two
  // cases drop 0 and keep 15, and the third does the reverse.
  const Case cases[] = {
      // No colour to copy (5), no bloom (4), pass 12 asked so the second depth pass stays and 0 goes.
      {{false, false, false, false}, kAll & ~0x20u & ~0x10u & ~0x1u & ~0x800u},
      // A usable colour target keeps 5, bloom keeps 4, an own depth target drops 6.
      {{true, true, false, true}, kAll & ~0x40u & ~0x1u & ~0x800u},
      // A readable depth target makes the first depth pass suffice: 15 goes.
      {{true, true, true, true}, kAll & ~0x40u & ~0x8000u & ~0x800u},
  };
  for (const Case& c : cases) EXPECT_EQ(ReduceScenePassMask(kAll, c.targets), c.expected);
  // Without pass 12 the second depth pass goes whatever the depth target.
  EXPECT_EQ(ReduceScenePassMask(0x8003u, {true, false, false, true}), 0x3u);
}

/// Records whether the device drew mirrored when it was drawn.
class MirrorProbe final : public IRenderDrawable {
 public:
  // Takes the device and not a flag, because the mirrored state has to be read at the moment of
  // drawing. It is set for the time a scene draws and is gone when the test could look.
  explicit MirrorProbe(const PCRenderDevice* device) : device_(device) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    ++draws;
    mirrored = device_->IsSceneMirrored();
  }
  const PCRenderDevice* device_;
  // Counts draws so that a test can tell a probe that saw an unmirrored scene from one that was
  // never reached; both would leave mirrored false.
  uint32_t draws = 0;
  bool mirrored = false;
};

/// What the screen effects would read of the device's render states while it is drawn.
class SceneStatesProbe final : public IRenderDrawable {
 public:
  explicit SceneStatesProbe(PCRenderDevice* device) : device_(device) {}
  // Copies the whole state block. A reference would show the outer states again by the time the
  // test compares, since the scene restores them when its draw ends.
  void Draw(uint32_t, IRenderDrawable*) override { seen = device_->GetRenderStates(); }
  PCRenderDevice* device_;
  DeviceRenderStates seen;
};

TEST_F(PCRenderDeviceScenesTest, WhileASceneDrawsTheDeviceStatesHoldItsTargetsTexturesAndDepthConversions) {
  // The texture flag is needed here: without a texture of its own the target could not serve as
  // the scene's colour texture.
  auto* target = static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(64, 32, kTargetHasTexture, 0));
  auto* depth = static_cast<PCHeapDepthBuffer*>(device_->CreateDepthBuffer(64, 32, 0, 0));
  ASSERT_NE(target, nullptr);
  ASSERT_NE(depth, nullptr);
  // A reference to the live block, in contrast to the probe's copy. The same variable therefore
  // shows the outer states before the scene and again after it.
  const DeviceRenderStates& states = device_->GetRenderStates();
  EXPECT_EQ(states.boundColourTarget, nullptr) << "the fixture binds the device's own surface";
  SceneViewDesc view = View(0xFFFF);
  // BeginScene returns the general scene interface. The cast reaches the Direct3D 9 scene, and a
  // null result would fail the next line instead of crashing later.
  auto* scene = dynamic_cast<PCScene*>(device_->BeginScene(&view, target, depth, 0, 0, 0));
  ASSERT_NE(scene, nullptr);
  // Made in the frame arena so that it lives as long as the queued scene that points to it.
  SceneStatesProbe& probe = *MakeInArena<SceneStatesProbe>(*device_->GetFrameArena(), device_);
  device_->AddDrawable(&probe, 0x2);
  ASSERT_TRUE(device_->EndScene());
  // Drawn directly instead of through EndFrame, so the states can be compared straight after this
  // one scene.
  scene->Draw(0, nullptr);

  EXPECT_EQ(probe.seen.boundColourTarget, target);
  EXPECT_EQ(probe.seen.boundDepthTarget, depth);
  ASSERT_NE(target->GetRenderTexture(), nullptr);
  EXPECT_EQ(probe.seen.sceneColourTexture, target->GetRenderTexture());
  EXPECT_EQ(probe.seen.sceneDepthTexture, depth->GetRenderTexture());
  // The expected conversion is computed from the scene's own projection matrix, so the test holds
  // for any near and far distance and checks that the right matrix was used.
  const Vector4 toW = DepthToWOf(*scene->GetProjectionMatrix());
  EXPECT_FLOAT_EQ(probe.seen.sceneDepthToW.x, toW.x);
  EXPECT_FLOAT_EQ(probe.seen.sceneDepthToW.y, toW.y);
  // Protects the comparison above: two zero vectors would match too, and zero is also the value
  // the states return to after the draw.
  EXPECT_NE(toW.x, 0.0f) << "a perspective scene";
  EXPECT_FLOAT_EQ(probe.seen.sceneDepthToView.x, DepthToViewOf(*scene->GetProjectionMatrix()).x);

  // Done, the device states are the outer ones again.
  EXPECT_EQ(states.boundColourTarget, nullptr);
  EXPECT_EQ(states.boundDepthTarget, nullptr);
  EXPECT_EQ(states.sceneColourTexture, nullptr);
  EXPECT_EQ(states.sceneDepthTexture, nullptr);
  EXPECT_FLOAT_EQ(states.sceneDepthToW.x, 0.0f);
}

TEST_F(PCRenderDeviceScenesTest, ADrawnSceneBindsItsTargetsUploadsItsViewAndPutsTheTargetsBack) {
  auto* target = static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(64, 32, 0, 0));
  auto* depth = static_cast<PCHeapDepthBuffer*>(device_->CreateDepthBuffer(64, 32, 0, 0));
  ASSERT_NE(target, nullptr);
  ASSERT_NE(depth, nullptr);
  SceneViewDesc view = View(0xFFFF);
  // Row 3 of the camera matrix holds its position, so the camera stands at x = 3. The pixel
  // constant checked further down must show this 3.
  view.camera.m[3][0] = 3.0f;
  auto* scene = dynamic_cast<PCScene*>(device_->BeginScene(&view, target, depth, 0, 0, 0));
  ASSERT_NE(scene, nullptr);
  // In frame memory: the frame's end draws the queued scenes again.
  MirrorProbe& probe = *MakeInArena<MirrorProbe>(*device_->GetFrameArena(), device_);
  device_->AddDrawable(&probe, 0x2);
  ASSERT_TRUE(device_->EndScene());
  d3d_->ClearCalls();
  scene->Draw(0, nullptr);
  EXPECT_EQ(probe.draws, 1u) << "its passes ran";
  EXPECT_FALSE(probe.mirrored);
  const auto targets = Calls(d3d::Call9::SetRenderTarget);
  // One call binds the scene's target and one puts back the target from before. A single call
  // would mean that the scene left its target bound for whoever draws next.
  ASSERT_EQ(targets.size(), 2u) << "its target, then the one bound before";
  EXPECT_EQ(states_->GetDepthBuffer(), &depth_) << "the outer depth buffer is bound again";
  // Compares four floats, one constant register: the first row of the view-projection matrix as
  // the vertex shader sees it.
  EXPECT_EQ(std::memcmp(d3d_->GetVertexShaderConstantF(kSceneViewProjectionRegister),
                        scene->GetViewProjectionMatrix()->m[0], 4 * sizeof(float)),
            0);
  EXPECT_EQ(d3d_->GetPixelShaderConstantF(kSceneCameraPixelRegister)[0], 3.0f) << "the camera's position";

  // A mirrored view draws its drawables mirrored, and only while it draws.
  SceneViewDesc mirroredView = View(0xFFFF);
  // A negative x axis flips the view's handedness, which is what marks the scene as mirrored.
  mirroredView.camera.m[0][0] = -1.0f;
  auto* mirrored = dynamic_cast<PCScene*>(device_->BeginScene(&mirroredView, nullptr, nullptr, 0, 0, 0));
  ASSERT_NE(mirrored, nullptr);
  MirrorProbe& inMirror = *MakeInArena<MirrorProbe>(*device_->GetFrameArena(), device_);
  device_->AddDrawable(&inMirror, 0x2);
  ASSERT_TRUE(device_->EndScene());
  mirrored->Draw(0, nullptr);
  EXPECT_TRUE(inMirror.mirrored);
  EXPECT_FALSE(device_->IsSceneMirrored());
  // Both scenes are still queued, and ending the frame draws them again. The target and the depth
  // buffer may be released after that and not sooner.
  device_->EndFrame();  // drawn with the frame while the targets live
  target->Release();
  depth->Release();
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
}

TEST_F(PCRenderDeviceScenesTest, AScenesWorldClipPlaneBecomesUserClipPlaneZeroInClipSpace) {
  SceneViewDesc view = View(0xFFFF);
  // The plane's value at a point is y - 2: zero on it, positive above it. A point with y = 5 gives
  // 3 and one with y = 0 gives -2, the sides listed below.
  view.clipPlane = Vector4{0.0f, 1.0f, 0.0f, -2.0f};  // y = 2, keeping what lies above
  auto* scene = dynamic_cast<PCScene*>(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0));
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(device_->EndScene());
  scene->Draw(0, nullptr);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ClipPlaneEnable), 1u);
  // Direct3D takes clip planes in clip space when a vertex shader runs, so the plane read back is
  // not the one set on the view. The loop below checks it by what it does to points and not by its
  // numbers.
  const std::array<float, 4>& plane = d3d_->GetClipPlane(0);
  const Matrix& viewProjection = *scene->GetViewProjectionMatrix();
  // Each world point's clip position keeps its side of the plane, and points on it lie on it.
  const struct {
    Vector4 world;
    float side;  // the world plane's distance
  } points[] = {{{0.0f, 2.0f, 10.0f, 1.0f}, 0.0f}, {{1.0f, 5.0f, 20.0f, 1.0f}, 3.0f}, {{-1.0f, 0.0f, 30.0f, 1.0f}, -2.0f}};
  for (const auto& point : points) {
    float clip[4];
    // Multiplies the point as a row vector by the matrix, with the translation in row 3, the order
    // the engine's matrices use.
    for (int column = 0; column < 4; ++column) {
      clip[column] = point.world.x * viewProjection.m[0][column] + point.world.y * viewProjection.m[1][column] +
                     point.world.z * viewProjection.m[2][column] + point.world.w * viewProjection.m[3][column];
    }
    // The plane was transformed so that its product with a clip position equals the world
    // distance. The perspective divide is left out, since it would scale the distance by w.
    const float distance = plane[0] * clip[0] + plane[1] * clip[1] + plane[2] * clip[2] + plane[3] * clip[3];
    EXPECT_NEAR(distance, point.side, 1e-3f);
  }

  // The clip-plane switch of the render states allows clipping or not.
  device_->GetRenderStates().clipPlaneEnable = 0;
  device_->ApplyRenderStates(RenderStateChange::kClipPlanes);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ClipPlaneEnable), 0u);
  device_->GetRenderStates().clipPlaneEnable = 1;
  device_->ApplyRenderStates(RenderStateChange::kClipPlanes);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ClipPlaneEnable), 1u);

  // A view without a plane clips by none.
  const SceneViewDesc plain = View(0xFFFF);
  auto* unclipped = dynamic_cast<PCScene*>(device_->BeginScene(&plain, nullptr, nullptr, 0, 0, 0));
  ASSERT_NE(unclipped, nullptr);
  ASSERT_TRUE(device_->EndScene());
  // The scene before left user clip plane 0 enabled. A scene without a plane has to switch it off
  // itself, or its drawables would be cut by the old one.
  unclipped->Draw(0, nullptr);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ClipPlaneEnable), 0u);
}

// The pass scene's alpha reservation as the device sets it; everything else answers nothing.
class ReservingPassScene final : public PCPassScene {
 public:
  uint32_t GetViewKind() const override { return 0; }
  bool HasBloom() const override { return true; }
  bool IsHighDynamicRange() const override { return false; }
  // Appends instead of overwriting, so the test sees the order and the number of calls as well as
  // the last value.
  void SetAlphaReserved(bool reserved) override { reservations.push_back(reserved); }
  const PCBoundTarget* GetDepthColourTarget() const override { return nullptr; }
  void SetDepthTargetActive(bool) override {}
  bool IsDepthTargetActive() const override { return false; }
  void ResolveDepthColour() override {}
  void BindTargets() override {}
  const PCBoundDepthBuffer* GetDepthBuffer() const override { return nullptr; }
  void ApplyViewport(bool) override {}
  void UpdateClipPlanes() override {}
  void CaptureColour() override {}
  void PrepareDepthTarget() override {}
  const PCBoundTarget* AcquireTemporaryTarget(uint32_t, uint32_t) override { return nullptr; }
  void SetSceneTexture(uint32_t, const PCBoundTarget*) override {}
  void SetSceneDepthTexture(uint32_t) override {}
  std::vector<bool> reservations;
};

TEST_F(PCRenderDeviceScenesTest, TheBloomAlphaSwitchReservesTheScenesAlphaAndTheAdditiveSwitchAddsWhatDoesNotBlend) {
  DeviceRenderStates& kept = device_->GetRenderStates();
  EXPECT_EQ(kept.destinationAlphaCapable, 1u) << "the scene targets carry alpha";
  ReservingPassScene scene;
  // Makes the device talk to this stub in place of a real scene. The stub lives on the stack, so
  // the pointer is taken back before the test ends.
  device_->SetPassScene(&scene);
  kept.useDestinationAlphaForBloom = true;
  // Changing the field does nothing by itself. ApplyRenderStates pushes the named group of states
  // on, so each change of the switch is followed by its own call.
  device_->ApplyRenderStates(RenderStateChange::kDestinationAlpha);
  kept.useDestinationAlphaForBloom = false;
  device_->ApplyRenderStates(RenderStateChange::kDestinationAlpha);
  EXPECT_EQ(scene.reservations, (std::vector<bool>{true, false}));
  device_->SetPassScene(nullptr);

  constexpr uint32_t kOpaque = 0x06000000u;     // no blending, alpha test greater-equal
  constexpr uint32_t kOverBlend = 0x00000541u;  // source alpha, inverse source alpha
  constexpr uint32_t kDeviceOne = 2;            // the device's factor "one"
  constexpr uint32_t kDeviceInverseSourceAlpha = 6;
  kept.offscreenAlphaAdditive = true;
  device_->ApplyRenderStates(RenderStateChange::kOffscreenAlphaAdditive);
  // This word asks for no blending, and normally blending would be off. With the additive switch
  // on it becomes one + one, so the drawing adds to the target instead of replacing it.
  states_->SetBlendState(kOpaque, 128, 0);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9AlphaBlendEnable), 1u);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9SourceBlend), kDeviceOne);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9DestinationBlend), kDeviceOne);
  // A word that already blends keeps its own factors: the destination factor is 6 here, not the 2
  // the switch would give.
  states_->SetBlendState(kOverBlend, 0, 0);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9DestinationBlend), kDeviceInverseSourceAlpha) << "a blending word stays";
  kept.offscreenAlphaAdditive = false;
  device_->ApplyRenderStates(RenderStateChange::kOffscreenAlphaAdditive);
  // The same opaque word as before, now with the switch off, disables blending. This shows that
  // the device kept no trace of the additive mode.
  states_->SetBlendState(kOpaque, 128, 0);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9AlphaBlendEnable), 0u);
}

TEST_F(PCRenderDeviceScenesTest, AHeldDepthBiasBecomesTheDepthBiasStateAndAHeldDepthStateLocksTheDraws) {
  DeviceRenderStates& kept = device_->GetRenderStates();
  kept.ApplyDepthBias(-1024);
  kept.depthBiasLocked = true;
  device_->ApplyRenderStates(RenderStateChange::kDepthBias);
  // Direct3D 9 takes the depth bias as the bits of a float inside a 32-bit word, hence the bit
  // cast. The -1024 given above arrives as -1/8192.
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9DepthBias), std::bit_cast<uint32_t>(-0.0001220703125f))
      << "1024 steps of a 24-bit buffer";
  EXPECT_TRUE(states_->lockDepthBias);
  kept.depthBiasLocked = false;
  // The lock is lifted before the zero bias is applied, and both travel in one ApplyRenderStates
  // call, so the state manager ends up with the device at 0 and the lock open.
  kept.ApplyDepthBias(0);
  device_->ApplyRenderStates(RenderStateChange::kDepthBias);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9DepthBias), 0u);
  EXPECT_FALSE(states_->lockDepthBias);

  // Holding a depth state sets the lock as part of the call, unlike the bias, where the test sets
  // the lock field itself. Releasing it is a plain write to depthLocked.
  kept.HoldDepthState(DepthComparison::kAlways, false);
  device_->ApplyRenderStates(RenderStateChange::kDepthState);
  EXPECT_TRUE(states_->lockDepth) << "the draws keep the held state";
  kept.depthLocked = false;
  device_->ApplyRenderStates(RenderStateChange::kDepthState);
  EXPECT_FALSE(states_->lockDepth);
  EXPECT_FALSE(device_->CopyDepthBuffer(nullptr, nullptr)) << "this back end keeps no depth copies";
}

TEST_F(PCRenderDeviceScenesTest, ASceneClearsWhatItsTargetsHoldUploadsItsUserBlockAndDrawsItsLetterbox) {
  auto* target = static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(64, 32, 0, 0));
  auto* depth = static_cast<PCHeapDepthBuffer*>(device_->CreateDepthBuffer(64, 32, 0, 0));
  ASSERT_NE(target, nullptr);
  ASSERT_NE(depth, nullptr);
  device_->SetLetterbox({true, {8, 4, 56, 28}});
  struct Case {
    bool withDepth;
    uint32_t sceneFlags;
    bool letterboxOn;
    uint32_t expectedClear;
    uint32_t expectedBands;
  };
  // The box 8, 4, 56, 28 leaves a strip on all four sides of the 64 x 32 target, so a letterboxed
  // scene draws four bands. Both the scene flag and the device's setting have to be on for that.
  const Case cases[] = {
      {true, kPCSceneLetterbox, true, d3d::kClear9Target | d3d::kClear9ZBuffer, 4},
      // Without a depth target only the colour clears, though the view asks for depth.
      {false, kPCSceneLetterbox, true, d3d::kClear9Target, 4},
      {true, 0, true, d3d::kClear9Target | d3d::kClear9ZBuffer, 0},
      // Letterboxing off draws no bands even for a flagged scene.
      {true, kPCSceneLetterbox, false, d3d::kClear9Target | d3d::kClear9ZBuffer, 0},
  };
  for (const Case& c : cases) {
    device_->SetLetterbox({c.letterboxOn, {8, 4, 56, 28}});
    const SceneViewDesc view = View(0x2);
    auto* scene = dynamic_cast<PCScene*>(
        device_->BeginScene(&view, target, c.withDepth ? depth : nullptr, 0, 0, c.sceneFlags));
    ASSERT_NE(scene, nullptr);
    // The clear request travels in viewKind and is set after BeginScene. That works because the
    // scene reads its parameters when it is drawn, not when it is opened.
    scene->Parameters().viewKind = kSceneClearTarget | kSceneClearDepth;
    scene->Parameters().clearColour = 0xFF203040;
    // Slot 3 of the scene's user block must arrive in register base + 3 of both shader stages. An
    // off-by-one in either upload would miss the 7 checked below.
    scene->GetStateBlock()->vectorRegisters[3] = Vector4{7.0f, 0.0f, 0.0f, 0.0f};
    // Gives pass 1 something to draw. The view asks for this pass alone, so the pass count rises
    // by exactly one.
    device_->AddDrawable(MakeInArena<MirrorProbe>(*device_->GetFrameArena(), device_), 0x2);
    ASSERT_TRUE(device_->EndScene());
    d3d_->ClearCalls();
    const uint64_t passesBefore = device_->GetCounts().passesDrawn;
    scene->Draw(0, nullptr);
    EXPECT_EQ(device_->GetCounts().passesDrawn, passesBefore + 1) << "its one pass is counted";
    const auto clears = Calls(d3d::Call9::Clear);
    ASSERT_FALSE(clears.empty());
    EXPECT_EQ(clears[0].a, c.expectedClear) << c.withDepth;
    EXPECT_EQ(clears[0].b, 0xFF203040u);
    EXPECT_EQ(scene->GetLetterboxBandsDrawn(), c.expectedBands);
    if (c.expectedBands != 0) {
      // The first clear empties the target, and the second takes all four bands as rectangles of
      // one call. The band count is therefore read from the rectangle list and not from the number
      // of clears.
      ASSERT_EQ(clears.size(), 2u);
      EXPECT_EQ(clears[1].b, kLetterboxBandColour);
      ASSERT_EQ(d3d_->GetLastClearRects().size(), 4u);
      // The lower band runs from the box's bottom edge, 28, to the target's, 32, and over the full
      // width of 64. The corners belong to the upper and lower bands.
      EXPECT_EQ(d3d_->GetLastClearRects()[1], (d3d::Rect9{0, 28, 64, 32})) << "the band below the box";
    } else {
      EXPECT_EQ(clears.size(), 1u);
    }
    EXPECT_EQ(d3d_->GetPixelShaderConstantF(kSceneUserBlockPixelRegister + 3)[0], 7.0f);
    EXPECT_EQ(d3d_->GetVertexShaderConstantF(kSceneUserBlockVertexRegister + 3)[0], 7.0f);
  }
  // Each pass of the loop left a queued scene that points to the target and the depth buffer.
  // Ending the frame draws and drops these scenes, after which the surfaces can be released.
  device_->EndFrame();
  target->Release();
  depth->Release();
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
}

TEST_F(PCRenderDeviceScenesTest, ASourceSurfaceIsStretchedOverTheTargetBeforeTheClears) {
  auto* target = static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(64, 32, 0, 0));
  auto* source = static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(32, 16, 0, 0));
  ASSERT_NE(target, nullptr);
  ASSERT_NE(source, nullptr);
  // Runs once with a source surface and once without, so the second round shows that no stretch is
  // issued when none is given.
  for (IRenderSurface* given : {static_cast<IRenderSurface*>(source), static_cast<IRenderSurface*>(nullptr)}) {
    const SceneViewDesc view = View(0x2);
    auto* scene = dynamic_cast<PCScene*>(device_->BeginScene(&view, target, nullptr, 0, 0, 0));
    ASSERT_NE(scene, nullptr);
    scene->Parameters().sourceSurface = given;
    scene->Parameters().viewKind = kSceneClearTarget;
    ASSERT_TRUE(device_->EndScene());
    d3d_->ClearCalls();
    scene->Draw(0, nullptr);
    // Keeps the two calls of interest and drops the state changes between them, so the comparison
    // is about their order and not about unrelated calls.
    std::vector<d3d::Call9> order;
    for (const d3d::CallRecord9& record : d3d_->GetCalls()) {
      if (record.call == d3d::Call9::StretchRect || record.call == d3d::Call9::Clear) order.push_back(record.call);
    }
    // The stretch has to come first: it covers the target, and a clear that ran before it would
    // have no visible effect.
    const std::vector<d3d::Call9> expected =
        given != nullptr ? std::vector<d3d::Call9>{d3d::Call9::StretchRect, d3d::Call9::Clear}
                         : std::vector<d3d::Call9>{d3d::Call9::Clear};
    EXPECT_EQ(order, expected) << (given != nullptr);
  }
  device_->EndFrame();
  target->Release();
  source->Release();
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
}

TEST_F(PCRenderDeviceScenesTest, TheSceneAskingForOcclusionQueriesIsTheOneWhoseLetterboxIsDrawn) {
  // On this device one scene flag both asks for occlusion queries and letterboxes the scene:
  // a view's world scene, which draws into the frame's own target, gets its bands while
  // letterboxing is on and none while it is off; the overlay scene after it gets neither.
  static_assert(kPCSceneLetterbox == OcclusionQueryDrawable::kSceneQueriesFlag);
  struct Case {
    bool letterboxOn;
    uint32_t sceneFlags;
    uint32_t bands;
  };
  const Case cases[] = {
      {true, OcclusionQueryDrawable::kSceneQueriesFlag, 4},
      {false, OcclusionQueryDrawable::kSceneQueriesFlag, 0},
      {true, 0, 0},
  };
  for (const Case& c : cases) {
    device_->SetLetterbox({c.letterboxOn, {8, 4, 56, 28}});
    const SceneViewDesc view = View(0x2);
    // No target is given, so the scene draws into the frame's own target. The letterbox must work
    // there too and not just for targets a caller made.
    auto* scene = dynamic_cast<PCScene*>(device_->BeginScene(&view, nullptr, nullptr, 0, 0, c.sceneFlags));
    ASSERT_NE(scene, nullptr);
    // The scene must keep the caller's flag unchanged, because the occlusion queries look for it
    // on the scene later. The overlay case, with flags 0, must not gain it.
    EXPECT_EQ((scene->GetFlags() & OcclusionQueryDrawable::kSceneQueriesFlag) != 0, c.sceneFlags != 0)
        << "queries are measured in the world scene alone";
    ASSERT_TRUE(device_->EndScene());
    scene->Draw(0, nullptr);
    EXPECT_EQ(scene->GetLetterboxBandsDrawn(), c.bands) << c.letterboxOn << " " << c.sceneFlags;
  }
}

TEST(PCLetterboxTest, BandsLieOnlyWhereTheBoxLeavesAStrip) {
  // Sized for the largest result, one band per side. LetterboxBands fills the front of the array
  // and returns how many entries are valid; the rest must not be read.
  PCLetterboxRect bands[kMaxLetterboxBands];
  EXPECT_EQ(LetterboxBands({0, 0, 64, 32}, 64, 32, bands), 0u) << "a box over the whole target";
  // The box spans the full width and leaves y 0 to 4 and 28 to 32, so two bands come back, the
  // upper one first. Empty strips at the sides are not returned as bands of zero width.
  ASSERT_EQ(LetterboxBands({0, 4, 64, 28}, 64, 32, bands), 2u);
  EXPECT_EQ(bands[0].bottom, 4);
  EXPECT_EQ(bands[1].top, 28);
  // Full height this time, with strips of 10 at the left and at the right, 54 to 64. As there is
  // no upper or lower band, the side bands move to the front of the array.
  ASSERT_EQ(LetterboxBands({10, 0, 54, 32}, 64, 32, bands), 2u);
  EXPECT_EQ(bands[0].right, 10);
  EXPECT_EQ(bands[1].left, 54);
}

TEST_F(PCRenderDeviceScenesTest, ScenesOpenInFrameMemoryTakeDrawablesAndAreQueuedWhenTheyEnd) {
  const SceneViewDesc view = View(0xFFFF);
  // A null view is refused before anything is opened, so there is no scene that would need an
  // EndScene.
  EXPECT_EQ(device_->BeginScene(nullptr, nullptr, nullptr, 0, 0, 0), nullptr) << "no view, no scene";
  // The scene gets the whole mask 0xFFFF and the bloom flag. Which passes survive is then decided
  // by the targets and flags, as the checks on the mask show.
  IRenderScene* scene = device_->BeginScene(&view, nullptr, nullptr, 1, 2, kPCSceneBloom);
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(device_->HasSubFrame()) << "a scene begins a frame record when none is filled";
  EXPECT_EQ(device_->GetCurrentScene(), scene);
  auto* pcScene = dynamic_cast<PCScene*>(scene);
  ASSERT_NE(pcScene, nullptr);
  EXPECT_EQ(pcScene->GetRenderDevice(), device_);
  EXPECT_EQ(pcScene->GetPassMask() & 0x10u, 0x10u) << "the bloom flag keeps pass 4";
  EXPECT_EQ(pcScene->GetPassMask() & 0x800u, 0u) << "pass 11 is never a scene's";
  // The sorted passes must be a subset of the drawn ones. And-ing with the inverted mask leaves
  // exactly the passes that would break this, so the result has to be 0.
  EXPECT_EQ(pcScene->GetPlacementSortedPasses() & ~pcScene->GetPassMask(), 0u);

  // A nested scene becomes current and gives the outer one back when it ends.
  IRenderScene* inner = device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetParentScene(), scene);
  // The flag belongs to each scene and is not inherited: the outer scene has pass 4 while its
  // child lacks it.
  EXPECT_EQ(dynamic_cast<PCScene*>(inner)->GetPassMask() & 0x10u, 0u) << "no bloom flag, no pass 4";
  ASSERT_TRUE(device_->EndScene());
  EXPECT_EQ(device_->GetCurrentScene(), scene);

  const Vector4 black{0, 0, 0, 1};
  // Pass mask 0x2 is bit 1, so the clear goes to pass 1. Since the inner scene has ended, it lands
  // in the outer one.
  device_->AddClear(kEngineClearColour, 0x2, 0.0f, black, 1.0f, 0);
  EXPECT_FALSE(scene->IsPassEmpty(1)) << "a clear in pass 1 lands in the open scene's list";
  ASSERT_TRUE(device_->EndScene());
  EXPECT_EQ(device_->GetCurrentScene(), nullptr);
  // Ending a scene queues it and does not draw it, so nested scenes are counted alongside their
  // parents until the frame ends.
  EXPECT_EQ(device_->GetFrameScenes().count, 2u) << "both scenes are queued to be drawn with the frame";
  EXPECT_TRUE(device_->EndScene()) << "ending with no scene open changes nothing";
}

TEST_F(PCRenderDeviceScenesTest, ARefusedFrameOpensNoScene) {
  ASSERT_TRUE(device_->EndFrame());
  device_->GetCurrentContext()->SetLostFrames(3);
  EXPECT_FALSE(device_->BeginFrame(1.0f / 30.0f));
  const SceneViewDesc view = View(0xFFFF);
  // The refused frame is still open, so it is the skipped state that BeginScene has to test.
  // Callers must therefore cope with a null scene and not draw into it.
  EXPECT_EQ(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
}

TEST_F(PCRenderDeviceScenesTest, EndFrameDrawsTheQueuedScenesInsideOneDirect3DScene) {
  const SceneViewDesc view = View(0xFFFF);
  ASSERT_NE(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  const Vector4 grey{0.5f, 0.5f, 0.5f, 1.0f};
  device_->AddClear(kEngineClearColour | kEngineClearDepth, 0x2, 0.0f, grey, 1.0f, 0);
  ASSERT_TRUE(device_->EndScene());
  const uint32_t framesBefore = device_->GetCounts().framesDrawn;
  d3d_->ClearCalls();
  ASSERT_TRUE(device_->EndFrame());
  // The log also holds state changes, so it is reduced to the three calls whose nesting matters.
  // Direct3D 9 requires draws to lie between BeginScene and EndScene.
  std::vector<d3d::Call9> order;
  for (const d3d::CallRecord9& record : d3d_->GetCalls()) {
    if (record.call == d3d::Call9::BeginScene || record.call == d3d::Call9::Clear ||
        record.call == d3d::Call9::EndScene) {
      order.push_back(record.call);
    }
  }
  const std::vector<d3d::Call9> expected = {d3d::Call9::BeginScene, d3d::Call9::Clear, d3d::Call9::EndScene};
  EXPECT_EQ(order, expected) << "the scene's clear is drawn between BeginScene and EndScene";
  EXPECT_EQ(Calls(d3d::Call9::Clear)[0].a, d3d::kClear9Target | d3d::kClear9ZBuffer);
  // Taken as a difference, because the counter runs on from frames drawn before this test's own.
  EXPECT_EQ(device_->GetCounts().framesDrawn, framesBefore + 1);
  EXPECT_FALSE(d3d_->IsInScene());

  // A refused frame draws nothing, and its ending opens no Direct3D scene.
  device_->GetCurrentContext()->SetLostFrames(3);
  EXPECT_FALSE(device_->BeginFrame(1.0f / 30.0f));
  d3d_->ClearCalls();
  // Ending the refused frame succeeds and yet issues no BeginScene. The drawn-frame counter stays
  // where it was, so it counts drawn frames and not ended ones.
  ASSERT_TRUE(device_->EndFrame());
  EXPECT_TRUE(Calls(d3d::Call9::BeginScene).empty());
  EXPECT_EQ(device_->GetCounts().framesDrawn, framesBefore + 1);
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
}

TEST_F(PCRenderDeviceScenesTest, AScenesPassesDrawWithTheDepthPartitionedOutsideTheNearLayer) {
  // Records the partition and the device's depth range while a pass draws it.
  struct PartitionProbe final : IRenderDrawable {
    PartitionProbe(const PCStateManager& states, const d3d::Device9& device) : states(states), device(device) {}
    // Samples the three values during the draw. They have changed back by the time EndFrame
    // returns, as the check on the partition after it shows.
    void Draw(uint32_t, IRenderDrawable*) override {
      partitioned = states.IsDepthPartitioned();
      inNearLayer = states.InNearLayer();
      maxZ = device.GetViewport().maxZ;
    }
    const PCStateManager& states;
    const d3d::Device9& device;
    bool partitioned = false;
    // Starts as the opposite of what the test expects, and so does partitioned. A probe that was
    // never drawn would then fail the checks instead of passing them.
    bool inNearLayer = true;
    float maxZ = 0.0f;
  };
  // The probe lives on the test's stack and not in frame memory. That holds because the one frame
  // that uses it is ended before the test returns.
  PartitionProbe probe{*states_, *d3d_};
  const SceneViewDesc view = View(0x2);
  ASSERT_NE(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  device_->AddDrawable(&probe, 0x2);
  ASSERT_TRUE(device_->EndScene());
  // Set after the scene was built and before it is drawn, so the scene has to clear the near layer
  // itself when its draw starts.
  states_->SetNearLayer(true);  // left over from elsewhere
  ASSERT_TRUE(device_->EndFrame());
  EXPECT_TRUE(probe.partitioned);
  EXPECT_FALSE(probe.inNearLayer) << "a scene starts outside the near layer";
  // Distant geometry gets the range up to 0.98, and the rest of the depth range stays free for the
  // near layer. The viewport is what carries this split to the device.
  EXPECT_FLOAT_EQ(probe.maxZ, 0.98f) << "the far part of the scene's [0, 1]";
  EXPECT_FALSE(states_->IsDepthPartitioned()) << "the partition ends with the scene";
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
}

TEST_F(PCRenderDeviceScenesTest, ThePassCallbacksReachTheDrawnSceneItsTargetsAndItsSceneTextures) {
  // Records what a pass's drawables see of the scene the callbacks prepared.
  struct PassProbe final : IRenderDrawable {
    PassProbe(PCRenderDevice& device, PCStateManager& states, const d3d::Device9& d3d)
        : device(device), states(states), d3d(d3d) {}
    void Draw(uint32_t, IRenderDrawable*) override {
      passScene = &device.GetPassScene();
      const PCMaterialDeviceStates& stages = device.GetMaterials().GetStageStates();
      normals = stages.GetSceneTarget(6);
      light = stages.GetSceneTarget(7);
      // Asks for all four channels. The device's answer then tells whether the scene is
      // withholding alpha: 15 means no, 7 means it is.
      states.SetColourWriteMask(15);
      colourWrites = d3d.GetRenderState(d3d::kRenderState9ColourWriteEnable);
      target = d3d.GetRenderTarget(0);
      ++draws;
    }
    PCRenderDevice& device;
    PCStateManager& states;
    const d3d::Device9& d3d;
    const PCPassScene* passScene = nullptr;
    const PCBoundTexture* normals = nullptr;
    const PCBoundTexture* light = nullptr;
    uint32_t colourWrites = 0;
    const d3d::Surface9* target = nullptr;
    int draws = 0;
  };
  auto* colour = static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(64, 32, kTargetHasTexture, 0));
  ASSERT_NE(colour, nullptr);
  // One probe per pass, because each pass sees different textures and targets and a shared probe
  // would keep just the last values.
  PassProbe inNormals{*device_, *states_, *d3d_};
  PassProbe inLighting{*device_, *states_, *d3d_};
  PassProbe inComposite{*device_, *states_, *d3d_};
  // Bits 12, 14 and 1: the normals, the lighting and an ordinary pass. The two preparing passes
  // have to be asked for here, or their callbacks would not run.
  const SceneViewDesc view = View(0x1000 | 0x4000 | 0x2);
  auto* scene = dynamic_cast<PCScene*>(device_->BeginScene(&view, colour, nullptr, 0, 0, kPCSceneBloom));
  ASSERT_NE(scene, nullptr);
  device_->AddDrawable(&inNormals, 0x1000);
  device_->AddDrawable(&inLighting, 0x4000);
  device_->AddDrawable(&inComposite, 0x2);
  ASSERT_TRUE(device_->EndScene());
  // Noted before the frame is drawn. The pass callbacks push a temporary target, and an unequal
  // depth afterwards would mean that one was not popped.
  const uint32_t targetDepth = states_->GetRenderTargetStackDepth();
  ASSERT_TRUE(device_->EndFrame());
  EXPECT_EQ(states_->GetRenderTargetStackDepth(), targetDepth) << "the normal target comes off with the scene";

  ASSERT_EQ(inNormals.draws, 1);
  EXPECT_EQ(inNormals.passScene, scene) << "the callbacks draw for the scene being drawn";
  EXPECT_NE(inNormals.target, colour->GetSurface()) << "the normals go to a temporary target";
  ASSERT_EQ(inLighting.draws, 1);
  // The lighting probe sees a texture that pass 12 registered, so this also shows that pass 12 is
  // drawn before pass 14.
  EXPECT_NE(inLighting.normals, nullptr) << "pass 12 registered its target as scene texture 6";
  EXPECT_NE(inLighting.light, nullptr) << "pass 14 registered its light target as scene texture 7";
  ASSERT_EQ(inComposite.draws, 1);
  // 7 is red, green and blue. The probe asked for 15, so the alpha bit was taken out by the bloom
  // scene and not by the caller.
  EXPECT_EQ(inComposite.colourWrites, 7u) << "a bloom scene keeps the alpha channel for its mask";
  // Outside a draw the device answers with a shared do-nothing scene, never null, so code that
  // asks for the pass scene needs no null test.
  EXPECT_EQ(&device_->GetPassScene(), &LeastPCPassScene()) << "no scene once the draw ends";
  EXPECT_EQ(device_->GetMaterials().GetStageStates().GetSceneTarget(6), nullptr);
  // A target is bound again first, so that the write mask set next goes to a device in a usual
  // state.
  states_->SetRenderTargets(&target_, nullptr, nullptr, nullptr, 1);  // the frame unbound its target
  states_->SetColourWriteMask(15);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ColourWriteEnable), 15u) << "the alpha channel is free again";
  // The frame that drew into this target has ended, so no queued scene refers to it any more.
  colour->Release();
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
}

TEST_F(PCRenderDeviceScenesTest, ThePreDrawListIsDrawnFirstInsideTheFramesDirect3DScene) {
  // Draws when the drawing side reaches it, and records whether a Direct3D scene was open.
  struct InSceneProbe final : IRenderDrawable {
    explicit InSceneProbe(const d3d::Device9& device) : device(device) {}
    void Draw(uint32_t, IRenderDrawable*) override {
      inScene = device.IsInScene();
      // Notes how long the call log was on arrival. As the log is cleared just before EndFrame,
      // the number tells what the device did ahead of this drawable.
      callsBefore = device.GetCalls().size();
      ++draws;
    }
    const d3d::Device9& device;
    bool inScene = false;
    size_t callsBefore = 0;
    int draws = 0;
  };
  InSceneProbe probe{*d3d_};
  const SceneViewDesc view = View(0xFFFF);
  ASSERT_NE(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  device_->AddClear(kEngineClearColour, 0x2, 0.0f, Vector4{}, 1.0f, 0);
  ASSERT_TRUE(device_->EndScene());
  // Queued after the scene, yet it has to be drawn before it. The order of drawing follows from
  // the kind of list and not from the order of the calls.
  ASSERT_TRUE(device_->QueuePreDraw(&probe));
  EXPECT_EQ(probe.draws, 0) << "nothing is drawn while the frame is built";
  d3d_->ClearCalls();
  ASSERT_TRUE(device_->EndFrame());
  EXPECT_EQ(probe.draws, 1);
  EXPECT_TRUE(probe.inScene);
  EXPECT_EQ(probe.callsBefore, 1u) << "only BeginScene came before it";
  // A refusal instead of a silent queue: between frames there is no list that would be drawn and
  // then dropped.
  EXPECT_FALSE(device_->QueuePreDraw(&probe)) << "no frame is open";

  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
  // The second frame queues nothing. If the list were not emptied with its frame, the probe would
  // be drawn again and the count would be 2.
  ASSERT_TRUE(device_->EndFrame());
  EXPECT_EQ(probe.draws, 1) << "a frame's list goes with it";
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
}

TEST_F(PCRenderDeviceScenesTest, ScenesOpenLightViewsThatCloseWhenTheyEndAndTakeTheClearedRowWithoutLights) {
  PCLightManager& lights = device_->GetLightManager();
  const SceneViewDesc view = View(0x2);
  auto* outer = dynamic_cast<PCScene*>(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0));
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(outer->GetLightView(), nullptr);
  EXPECT_EQ(lights.GetCurrentView(), outer->GetLightView());
  // The child flag makes the inner scene's light view share records with the outer view, so nested
  // scenes need not gather the same lights twice.
  auto* inner = dynamic_cast<PCScene*>(device_->BeginScene(&view, nullptr, nullptr, 0, 0, CommonScene::kChildSceneFlag));
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(inner->GetLightView()->sharesRecords);
  // Light views form a stack that follows the scenes: two open scenes give depth 2, and each
  // EndScene pops one. An unbalanced pop would give later scenes the wrong lights.
  EXPECT_EQ(lights.GetViewDepth(), 2u);
  ASSERT_TRUE(device_->EndScene());
  EXPECT_EQ(lights.GetCurrentView(), outer->GetLightView()) << "the inner view popped";
  ASSERT_TRUE(device_->EndScene());
  EXPECT_EQ(lights.GetViewDepth(), 0u);
  // Without lights or shadows the scenes take row 224 and leave the scene rows free.
  EXPECT_EQ(lights.AddSceneRow(nullptr), int32_t(kLightTableFirstSceneRow));
  ASSERT_TRUE(device_->EndFrame());
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
}

TEST_F(PCRenderDeviceScenesTest, EachSceneRendersItsShadowMapsBeforeItDraws) {
  const SceneViewDesc view = View(0x2);
  ASSERT_NE(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  device_->AddDrawable(MakeInArena<MirrorProbe>(*device_->GetFrameArena(), device_), 0x2);
  ASSERT_TRUE(device_->EndScene());
  // Gives the bias a value that differs from the default, so putting it back needs a real device
  // call. With the bias already at 0 there might be none to find in the log.
  states_->SetRenderState(d3d::kRenderState9DepthBias, 5);
  d3d_->ClearCalls();
  ASSERT_TRUE(device_->EndFrame());
  // The shadow step puts the depth biases back before the scene's passes run.
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9DepthBias), 0u);
  std::vector<d3d::Call9> order;
  for (const d3d::CallRecord9& record : d3d_->GetCalls()) {
    // For a SetRenderState record the first operand is the state's number, which singles out the
    // depth bias among the other state changes.
    const bool bias = record.call == d3d::Call9::SetRenderState && record.a == d3d::kRenderState9DepthBias;
    if (bias) order.push_back(record.call);
    if (record.call == d3d::Call9::SetRenderTarget) order.push_back(record.call);
  }
  ASSERT_FALSE(order.empty());
  // The bias call coming first shows that the shadow step ran before the scene bound its target.
  // Run later, it would disturb the target the scene's passes draw into.
  EXPECT_EQ(order.front(), d3d::Call9::SetRenderState) << "shadows first, then the scene binds its target";
  ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
}

TEST_F(PCRenderDeviceScenesTest, ASplitViewsSceneDrawsIntoItsRectangleAndTheNextSceneIntoTheWholeTarget) {
  // The fractions are turned into pixels of the context: 0.5 of 640 and of 360 give an origin of
  // 320, 180 and the same size.
  device_->SetViewport({0.5f, 0.5f, 0.5f, 0.5f});  // the lower right quarter of 640 x 360
  SceneViewDesc view = View(0xFFFF);
  auto* quarter = dynamic_cast<PCScene*>(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0));
  ASSERT_NE(quarter, nullptr);
  ASSERT_TRUE(device_->EndScene());
  // Reset while neither scene has been drawn. The first scene must have stored its rectangle when
  // it was opened, since the device's own viewport is the whole target by the time it draws.
  device_->ResetViewport();
  auto* whole = dynamic_cast<PCScene*>(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0));
  ASSERT_NE(whole, nullptr);
  ASSERT_TRUE(device_->EndScene());
  const auto rectangle = [this] {
    const d3d::Viewport9& v = d3d_->GetViewport();
    return std::vector<uint32_t>{v.x, v.y, v.width, v.height};
  };
  // The small scene is drawn first, so the whole-target scene after it has to set its viewport
  // again and cannot rely on the one left on the device.
  quarter->Draw(0, nullptr);
  EXPECT_EQ(rectangle(), (std::vector<uint32_t>{320, 180, 320, 180}));
  whole->Draw(0, nullptr);
  EXPECT_EQ(rectangle(), (std::vector<uint32_t>{0, 0, 640, 360}));
}

TEST_F(PCRenderDeviceScenesTest, RenderStatesTheDrawablesLeftReachTheStateManagerWithTheirLocks) {
  DeviceRenderStates& kept = device_->GetRenderStates();
  constexpr uint32_t kAdditive = 0x00000111u | (7u << 24);  // one + one, no alpha test
  constexpr uint32_t kOpaque = 7u << 24;
  constexpr uint32_t kBlendOne = 2;                         // the device's "one" factor
  kept.ApplyBlend(kAdditive, 0, 0);
  // The lock is set before the states are applied, so the additive blend and its lock reach the
  // state manager in the same call.
  kept.blendLocked = true;
  device_->ApplyRenderStates(RenderStateChange::kBlend);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9SourceBlend), kBlendOne);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9DestinationBlend), kBlendOne);
  // Asks for an opaque blend as a material would. Blending stays on because the locked state wins
  // and the request is not carried out.
  states_->SetBlendState(kOpaque, 0, 0);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9AlphaBlendEnable), 1u) << "a material's blend while locked";

  const StencilRecord marked = {{0x8080000Bu, 0x8080000Bu, 0x0000FF80u, 0u}};
  kept.ApplyStencil(marked);
  kept.stencilLocked = true;
  device_->ApplyRenderStates(RenderStateChange::kStencil);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9StencilEnable), 1u);
  // The initial key would switch the stencil off. While the lock holds, the device keeps the
  // marked stencil state.
  states_->SetStencilState(kInitialStencilKey);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9StencilEnable), 1u) << "a material's stencil while locked";

  kept.ApplyColourWriteMask(0x7);
  // The forced mask limits later masks instead of replacing them: a draw asking for 0xF gets 0xF
  // and 0x7, which is 0x7.
  kept.forcedColourWriteMask = kept.colourWriteMask;
  device_->ApplyRenderStates(RenderStateChange::kColourWrite);
  states_->SetColourWriteMask(0xF);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ColourWriteEnable), 0x7u) << "later draws only drop channels";

  kept.materialTextureMipBias = 0.5f;
  device_->ApplyRenderStates(RenderStateChange::kMipBias);
  EXPECT_FLOAT_EQ(device_->GetMaterials().GetStageStates().GetGlobalMipBias(), 0.5f);

  // The restores drop the locks; a stale cache sends the next draw's state to the device.
  kept.blendLocked = false;
  kept.ApplyBlend(kOpaque, 0, 0);
  device_->ApplyRenderStates(RenderStateChange::kBlend);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9AlphaBlendEnable), 0u);
  const uint32_t sets = d3d_->GetRenderStateSets(d3d::kRenderState9AlphaBlendEnable);
  // The opaque blend is already set, so the state manager would have no reason to send it again.
  // Marking its cache stale makes the next call go through to the device, and the set count rises
  // by one although the value is the same.
  device_->ApplyRenderStates(RenderStateChange::kCachedState);
  states_->SetBlendState(kOpaque, 0, 0);
  EXPECT_EQ(d3d_->GetRenderStateSets(d3d::kRenderState9AlphaBlendEnable), sets + 1);
}

// Adds a closed vertex buffer with six vertices and an index buffer with nine indices to the frame
// fixture. The tests draw from them and compare the batch record's buffers with theirs, so nothing
// is copied into the frame's pools.
class PCBufferDrawsTest : public PCFrameFixture {
 protected:
  void SetUp() override {
    PCFrameFixture::SetUp();
    const std::vector<BatchVertex> data = Vertices(6);
    vertices_ = std::make_unique<PCRenderVertexBuffer>(device_, 6, sizeof(BatchVertex), false);
    vertices_->Write(data.data(), 6 * sizeof(BatchVertex), 0);
    // Writing ends with Close, and the buffers are used for drawing after that. The index buffer
    // follows the same order.
    vertices_->Close();
    // Three triangles over six vertices. The third one, 0 2 4, reuses vertices, so nine indices
    // are more than the vertex buffer could serve without them.
    const uint16_t indices[9] = {0, 1, 2, 3, 4, 5, 0, 2, 4};
    indices_ = std::make_unique<PCRenderIndexBuffer>(device_, 9, false);
    indices_->Write(indices, sizeof(indices), 0);
    indices_->Close();
  }
  // The buffers were made with the device, so they are dropped before the base fixture takes it
  // down.
  void TearDown() override {
    indices_.reset();
    vertices_.reset();
    PCFrameFixture::TearDown();
  }
  std::unique_ptr<PCRenderVertexBuffer> vertices_;
  std::unique_ptr<PCRenderIndexBuffer> indices_;
};

TEST_F(PCBufferDrawsTest, IndexedDrawsDrawTheCallersBuffersFromTheirFirstIndex) {
  DrawParams params(true, device_);
  ASSERT_NE(params.block, nullptr);
  params.SetVertexBuffer(static_cast<RenderResource*>(vertices_.get()));
  params.SetIndexBuffer(static_cast<RenderResource*>(indices_.get()));
  params.SetVertexDecl(device_->GetBuiltInFormat(0));
  params.passMask = 0xFFFF;
  // Starts at index 3 and takes two triangles, so indices 3 to 8 are used, up to the very end of
  // the buffer.
  device_->DrawIndexed(&params, 3, 2, 0.0f);
  const auto batches = captured_.Of<PCNGAPrimitive>();
  ASSERT_EQ(batches.size(), 1u);
  const PCBatchRecord& record = *batches[0]->GetRecord();
  EXPECT_EQ(record.vertices, vertices_->GetDeviceBuffer());
  EXPECT_EQ(record.indices, indices_->GetDeviceBuffer());
  EXPECT_EQ(record.firstIndex, 3u);
  EXPECT_EQ(record.primitiveCount, 2u);

  // Drawn, it starts at the buffer's base plus the first index.
  d3d_->ClearCalls();
  batches[0]->DrawInPass(1);
  const auto draws = Calls(d3d::Call9::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].b, 2u);
  // The device buffer may hold this buffer's indices at an offset, so its base index is added to
  // the caller's 3. Leaving it out would draw another buffer's indices.
  EXPECT_EQ(draws[0].c, indices_->GetDeviceBuffer()->GetBaseIndex() + 3u);

  // Triangles past the index buffer, buffers not this device's kind and a count of 0 draw
  // nothing.
  captured_.drawables.clear();
  // Two triangles from index 4 would need indices 4 to 9, but the last one is 8, so the draw is
  // refused as a whole and not shortened.
  device_->DrawIndexed(&params, 4, 2, 0.0f);
  device_->DrawIndexed(&params, 0, 0, 0.0f);
  // The index buffer is put where the vertex buffer belongs. The device has to recognise the kind
  // before it uses the buffer as vertices.
  params.SetVertexBuffer(static_cast<RenderResource*>(indices_.get()));
  device_->DrawIndexed(&params, 0, 1, 0.0f);
  EXPECT_TRUE(captured_.drawables.empty());
  params.Release();
}

TEST_F(PCBufferDrawsTest, ScreenQuadBuffersDrawWithTheImmediateParameters) {
  Matrix identity;
  identity.SetIdentity();
  // Three triangles take all nine indices. The flags hold 0x400000, which doubles the first
  // parameter from 1 to 2, and the shared-block bit, which must not survive.
  device_->DrawScreenQuadBuffers(&identity, nullptr, vertices_.get(), 0, indices_.get(), 3,
                                 0x400000u | kPrimitiveSharedBlock | 2u, 0.0f);
  const auto batches = captured_.Of<PCNGAPrimitive>();
  ASSERT_EQ(batches.size(), 1u);
  const PCBatchRecord& record = *batches[0]->GetRecord();
  EXPECT_EQ(record.format, device_->GetBuiltInFormat(0));
  EXPECT_EQ(record.flags, 0x400000u | 2u) << "the shared block never reaches an immediate draw";
  const Vector4 doubled{2, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&record.parametersA[0], &doubled, sizeof(Vector4)), 0);
  EXPECT_EQ(batches[0]->GetMaterial(), device_->GetMaterials().GetBuiltIns().GetDefault(DefaultMaterialIndex(2u)));
  // Without an index buffer the vertices must hold the primitives: six make two triangles.
  captured_.drawables.clear();
  // Three triangles without indices would need nine vertices, and the buffer has six. Two need
  // exactly six, so the call after it is the largest that passes.
  device_->DrawScreenQuadBuffers(&identity, nullptr, vertices_.get(), 0, nullptr, 3, 0, 0.0f);
  EXPECT_TRUE(captured_.drawables.empty());
  device_->DrawScreenQuadBuffers(&identity, nullptr, vertices_.get(), 0, nullptr, 2, 0, 0.0f);
  EXPECT_EQ(captured_.Of<PCNGAPrimitive>().size(), 1u);
}

TEST_F(PCBufferDrawsTest, TheMatrixDrawsUseTheTexturedAndTheColouredNormalFormats) {
  Matrix identity;
  identity.SetIdentity();
  // 64 zero bytes are set aside per vertex for three vertices, and both matrix draws read from the
  // same block. The contents do not matter, since the test looks at the formats alone.
  std::vector<uint8_t> vertices(3 * 64, 0);
  device_->DrawWithMatrixA(&identity, nullptr, vertices.data(), 3, 0, 0.0f, nullptr, 0xFFFF);
  device_->DrawWithMatrixB(&identity, nullptr, vertices.data(), 3, 0, 0.0f, nullptr, 0xFFFF);
  // The null matrix has to be refused without a crash and without a batch, which is why two
  // batches come out of three calls.
  device_->DrawWithMatrixA(nullptr, nullptr, vertices.data(), 3, 0, 0.0f, nullptr, 0xFFFF);
  const auto batches = captured_.Of<PCNGAPrimitive>();
  ASSERT_EQ(batches.size(), 2u) << "no matrix, no draw";
  // Both calls have the same arguments, so the built-in format, 2 for one and 3 for the other, is
  // what tells the two draws apart.
  EXPECT_EQ(batches[0]->GetRecord()->format, device_->GetBuiltInFormat(2));
  EXPECT_EQ(batches[1]->GetRecord()->format, device_->GetBuiltInFormat(3));
}

}  // namespace
}  // namespace zyn
