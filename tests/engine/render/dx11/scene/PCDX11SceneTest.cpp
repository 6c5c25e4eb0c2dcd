// The Direct3D 11 scene and its passes: the passes the device registers with their
// callbacks, the pass mask a scene draws with, the colour copy of pass 5 (and none for 6),
// the alternate targets of shadow views, depth copies, clears, the deferred shading pass's
// need of the normal pass, the letterbox bands, a split view's kept viewport and the
// render-state drawables' states reaching the state manager; asserted on the recording
// device.

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderContext.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/scene/PCDX11Scene.h"
#include "engine/render/dx11/constants/PCDX11UberConstantBuffer.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11BaseTexture.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11SurfaceViews.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "engine/render/resources/RenderTexture.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassCallback.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/scene/DrawingSceneStates.h"
#include "engine/render/world/OcclusionQueryDrawable.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/FullHdMachineTest.h"

namespace zyn {
namespace scene_test {
namespace {

using platform::d3d::ContextOp;

constexpr uint32_t kInFrame = 0x50;  // in frame memory, the format as the device names it
constexpr uint32_t kR24G8 = 44;

// Makes no context calls of its own, so a test that reads the context log after a draw finds just
// what the scene issued, and draws tells how often the scene reached the drawable.
class NothingDrawn final : public IRenderDrawable {
 public:
  void Draw(uint32_t, IRenderDrawable*) override { ++draws; }
  uint32_t draws = 0;
};

// What the device's render states held for the screen effects when the drawable drew.
class StatesSeen final : public IRenderDrawable {
 public:
  explicit StatesSeen(CommonRenderDevice* device) : device_(device) {}
  // The states are copied by value here, since the scene clears or gives back these fields once it
  // has drawn; a reference would show the test the values after the scene, not those during it.
  void Draw(uint32_t, IRenderDrawable*) override { seen = device_->GetRenderStates(); }
  DeviceRenderStates seen;

 private:
  CommonRenderDevice* device_;
};

// The scene the device's draws were told they draw in, and its target at one entry.
class DrawingSceneSeen final : public IRenderDrawable {
 public:
  explicit DrawingSceneSeen(PCDX11RenderDevice* device) : device_(device) {}
  // The device is asked while the draw runs, because outside a scene's draw GetDrawingScene gives
  // null. That null is passed on as a null target, so a missing scene shows up as a failed
  // expectation and not as a crash.
  void Draw(uint32_t, IRenderDrawable*) override {
    drawing = device_->GetDrawingScene();
    target = drawing != nullptr ? drawing->GetTarget(kEntry) : nullptr;
  }
  // The test publishes its texture at this same entry; the two must stay equal or target reads a
  // different slot.
  static constexpr uint32_t kEntry = 6;
  const PCDX11Scene* drawing = nullptr;
  PCDX11BaseTexture* target = nullptr;

 private:
  PCDX11RenderDevice* device_;
};

// Flips the screen effects' supersampling and destination-alpha switches while its scene
// draws, keeping what the scene did at each step.
class SwitchesSeen final : public IRenderDrawable {
 public:
  SwitchesSeen(PCDX11RenderDevice* device, PCDX11Scene* scene) : device_(device), scene_(scene) {}
  // Goes through on and then off, so one draw shows the move in both directions and leaves the
  // switches off for whatever draws next. A second draw of the same scene appends two more steps,
  // so the test has to check the count before the frame ends.
  void Draw(uint32_t, IRenderDrawable*) override {
    DeviceRenderStates& kept = device_->GetRenderStates();
    for (const bool on : {true, false}) {
      kept.supersampling = on;
      kept.useDestinationAlphaForBloom = on;
      // Setting the fields changes just the kept record; this call carries them over to the device
      // and the drawing scene. The step is read straight after it, with no draw in between, and
      // kept is a reference, so boundColourTarget is the value the call left behind.
      device_->ApplyRenderStates(RenderStateChange::kSupersampling | RenderStateChange::kDestinationAlpha);
      steps.push_back({scene_->IsUsingAlternateTargets(), scene_->GetColorTarget(), kept.boundColourTarget,
                       scene_->ProtectsAlpha()});
    }
  }
  struct Step {
    bool alternate;
    IRenderSurface* colour;
    IRenderSurface* bound;
    bool protectsAlpha;
  };
  std::vector<Step> steps;

 private:
  PCDX11RenderDevice* device_;
  PCDX11Scene* scene_;
};

// Runs the tests on a recording machine. Make creates the manager and device and opens a frame,
// Begin opens a scene in that frame, the test ends the scene and usually draws it by hand, and
// TearDown closes the frame before it frees the device and then the manager. Because the frame end
// draws ended scenes again, drawables are members of the fixture or are moved into it.
class PCDX11SceneTest : public FullHdMachineTest {
 protected:
  // Must run before anything that touches device_ or manager_. An ASSERT_ in a helper returns from
  // the helper alone, so after a failed Init device_ is still null, a case TearDown checks for. A
  // second call in one test needs a TearDown and SetUp first.
  void Make(int32_t antiAliasing = 0, int32_t hairQuality = 0) {
    RenderDeviceSettings settings = Settings();
    settings.antiAliasingMode = antiAliasing;
    settings.hairQuality = hairQuality;
    settings.multiCoreFlushMode = 5;  // inline: the test thread draws
    manager_ = std::make_unique<PCDX11DeviceManager>(settings);
    ASSERT_TRUE(manager_->Init(0, settings));
    // The 1280 by 720 size is the one the tests count on, for instance for a copy source of the
    // same size or the letterbox edges. The device is given the manager as a raw pointer, so the
    // manager has to live longer.
    device_ = std::make_unique<PCDX11RenderDevice>(manager_.get(), 0, 1280, 720, 4);
    ASSERT_TRUE(device_->BeginFrame(0.0f));
  }
  // The order matters: the frame end still draws the ended scenes, the wait lets that work finish,
  // and then the device goes before the manager it points to. It can run with no device, as it
  // does after a test that has already torn down by hand.
  void TearDown() override {
    if (device_ != nullptr) {
      device_->EndFrame();
      device_->WaitForIdle();
    }
    device_.reset();
    manager_.reset();
    SetSuperSampleScale(0);
    FullHdMachineTest::TearDown();
  }
  // With no colour surface the scene takes the targets of the frame. The scene stays open until
  // the test calls EndScene on the device, and views_ holds the view description as a member.
  // BeginScene returns the common scene type; the cast holds because device_ is a Direct3D 11
  // device, and it keeps a null result null.
  PCDX11Scene* Begin(uint32_t passMask, uint32_t flags = 0, IRenderSurface* colour = nullptr) {
    auto* scene = static_cast<PCDX11Scene*>(device_->BeginScene(&views_.emplace_back(View(passMask)), colour,
                                                                nullptr, 0, 0, flags));
    return scene;
  }
  // Counts over the whole log since it was last cleared, which includes what Make and earlier
  // cases recorded. Tests therefore take the count before and after a step and compare the
  // difference.
  uint32_t Count(ContextOp op) const {
    uint32_t n = 0;
    for (const auto& call : manager_->GetImmediateContext()->GetLog()) n += call.op == op ? 1 : 0;
    return n;
  }

  std::vector<SceneViewDesc> views_ = std::vector<SceneViewDesc>();
  // The frame draws its ended scenes again at its end: what they hold outlives them.
  NothingDrawn drawables_[PassDrawableLists::kPassCount];
  // Kept by pointer so that a drawable stays at the address the scene was given when the vector
  // grows or when ownership moves in from the test's body.
  std::vector<std::unique_ptr<StatesSeen>> seen_;
  std::vector<std::unique_ptr<SwitchesSeen>> keptDrawables_;
  std::vector<std::unique_ptr<DrawingSceneSeen>> keptSceneSeen_;
  // Declared ahead of device_ and after the drawables: members are destroyed in reverse order, so
  // the device goes first, then the manager, then what the scenes drew.
  std::unique_ptr<PCDX11DeviceManager> manager_;
  std::unique_ptr<PCDX11RenderDevice> device_;
};

TEST_F(PCDX11SceneTest, TheDevicesPassesRunInTheirOrderWithTheirCallbacks) {
  Make();
  const RenderPassTable& table = *device_->GetPassTable();
  // Passes 2 and 7 are missing from this list: 2 is inactive and 7 has an order list of its own.
  // Pass 12 stands before 14, which refuses to run until 12 has run. The entries are one byte
  // wide, so sizeof is also their count, and the closing -1 is compared too, which catches a list
  // that goes on longer.
  const int8_t expected[] = {0, 15, 12, 8, 13, 14, 1, 9, 11, 10, 3, 4, 6, 5, -1};
  const int8_t* order = table.GetOrderList(0);
  for (uint32_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(order[i], expected[i]) << i;
  EXPECT_EQ(table.GetOrderList(RenderPassTable::kKindOwnOrder)[0], 7);
  EXPECT_EQ(table.GetOrderList(RenderPassTable::kKindOwnOrder)[1], -1);
  for (uint32_t pass = 0; pass < 16; ++pass) {
    const bool none = pass == 2 || pass == 7;
    EXPECT_EQ(table.GetPass(pass).callbacks == nullptr, none) << pass;
  }
  EXPECT_FALSE(table.IsActive(2)) << "left to the game";
  // The pointers are compared, so the two depth ids have to share one callback object, not just
  // one class; the same goes for 5 and 6.
  EXPECT_EQ(table.GetPass(0).callbacks, table.GetPass(15).callbacks);
  EXPECT_EQ(table.GetPass(5).callbacks, table.GetPass(6).callbacks);
}

TEST_F(PCDX11SceneTest, AScenesMaskKeepsOneDepthPassAndDropsWhatItCannotDraw) {
  Make();
  IRenderSurface* own = device_->CreateRenderTarget(64, 64, 0x10, 0);
  struct Case {
    uint32_t mask;
    bool ownTarget;
    uint32_t kept;
  };
  // As a number this is 0x9061. The first case loses bit 0 and keeps 0x9060, the second asks for
  // 0x8061 and keeps 0x0061, and the third loses bits 0 and 6 and keeps 0x9020.
  const uint32_t all = (1u << 0) | (1u << 5) | (1u << 6) | (1u << 12) | (1u << 15);
  const Case cases[] = {
      {all, false, all & ~(1u << 0)},                            // with the normal pass, the second id
      {all & ~(1u << 12), false, all & ~((1u << 12) | (1u << 15))},  // without it, the first
      {all, true, all & ~((1u << 0) | (1u << 6))},               // explicit targets drop pass 6
  };
  for (const Case& c : cases) {
    // The mask is read before the scene is ended and without drawing it, so the trimming has to be
    // done while the scene begins.
    PCDX11Scene* scene = Begin(c.mask, 0, c.ownTarget ? own : nullptr);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetPassMask(), c.kept) << std::hex << c.mask;
    device_->EndScene();
  }
}

TEST_F(PCDX11SceneTest, PassFiveRefreshesTheColourCopyAndPassSixDrawsOverTheOldOne) {
  Make();
  // Pass 6 goes first, so no scene of this test has refreshed a colour copy yet when it is checked
  // for having none.
  for (const uint32_t pass : {6u, 5u}) {
    PCDX11Scene* scene = Begin(1u << pass);
    ASSERT_NE(scene, nullptr);
    NothingDrawn& drawable = drawables_[pass];
    scene->AddDrawable(&drawable, 1u << pass, false);
    device_->EndScene();
    // Drawn by hand so the results can be checked now; the draw at the frame end comes later,
    // which is why exactly one draw is expected here.
    scene->Draw(0, nullptr);
    EXPECT_EQ(drawable.draws, 1u) << pass;
    EXPECT_EQ(scene->GetColorCopy() != nullptr, pass == 5) << pass;
    // A state word holds a texture's address as an integer, so zero means that no texture is
    // published there.
    EXPECT_EQ(scene->GetStateBlock()->stateWords[PCDX11Scene::kResolveTextureWord] != 0, pass == 5) << pass;
    EXPECT_FALSE(scene->ProtectsAlpha()) << "given back after the pass";
  }
}

TEST_F(PCDX11SceneTest, EmptyDepthPassesOfShadowViewsStillTakeTheAlternateTargets) {
  struct Case {
    uint32_t flags;
    int32_t hairQuality;
    bool alternate;
  };
  const Case cases[] = {
      {CommonScene::kShadowViewFlag, 1, true},   // a shadow view with hair quality 1
      {CommonScene::kShadowViewFlag, 0, false},  // forced off in other shadow views
      {kSceneAlternateInDepthPass, 0, true},     // asked for by the view
      {0, 0, false},                             // an empty depth pass is skipped
  };
  // Hair quality is a setting given when the device is made, so the cases cannot share one device.
  // No drawable is added to the scene under test, which makes its depth pass an empty one.
  for (const Case& c : cases) {
    Make(3, c.hairQuality);  // super-sampled: the alternate pair is its own
    ASSERT_NE(device_->GetMainColorTarget(), device_->GetAlternateColorTarget());
    // The first scene of a sub-frame without targets of its own draws into the alternate
    // pair (it is given the flag); the cases are the scenes after it.
    Begin(0);
    device_->EndScene();
    PCDX11Scene* scene = Begin(1u << kPassDepth, c.flags);
    ASSERT_NE(scene, nullptr);
    device_->EndScene();
    scene->Draw(0, nullptr);
    EXPECT_EQ(scene->IsUsingAlternateTargets(), c.alternate) << c.flags << " " << c.hairQuality;
    // Checks the surface as well as the flag: the scene must really hand out the alternate colour
    // target in the cases that take it, and must not in the others. This can tell them apart
    // because the two surfaces were asserted to differ.
    EXPECT_EQ(scene->GetColorTarget() == device_->GetAlternateColorTarget(), c.alternate);
    // Torn down by hand so that the next case can call Make again. The SetUp after it leaves the
    // fixture in the state the framework's own TearDown expects, with device_ null.
    TearDown();
    FullHdMachineTest::SetUp();
  }
}

TEST_F(PCDX11SceneTest, AtScaleOneTheAlternateTargetsAreTheMainOnesAndNeverTaken) {
  Make(0, 1);
  EXPECT_EQ(device_->GetMainColorTarget(), device_->GetAlternateColorTarget());
  // The same flag and hair quality that take the alternate targets on a super-sampled device. Here
  // both names stand for one surface, so the result has to come from the scale and not from the
  // view.
  PCDX11Scene* scene = Begin(1u << kPassDepth, CommonScene::kShadowViewFlag);
  device_->EndScene();
  scene->Draw(0, nullptr);
  EXPECT_FALSE(scene->IsUsingAlternateTargets());
}

TEST_F(PCDX11SceneTest, DepthCopiesCopyTheResourceOrDrawOnceOrNineTimes) {
  Make();
  struct Case {
    uint32_t width, height;
    uint32_t draws;
    uint32_t resourceCopies;
  };
  // The source is 64 by 32. An equal size is a plain resource copy with no draw, halving the
  // height alone takes one draw, and halving both sides takes nine.
  const Case cases[] = {{64, 32, 0, 1}, {64, 16, 1, 0}, {32, 16, 9, 0}};
  for (const Case& c : cases) {
    // Frame surfaces: the device lists what the frame used and discards it at its end.
    auto& source = *static_cast<PCDX11DepthBuffer*>(device_->CreateDepthBuffer(64, 32, kInFrame, kR24G8));
    auto& copy = *static_cast<PCDX11DepthBuffer*>(device_->CreateDepthBuffer(c.width, c.height, kInFrame, kR24G8));
    source.MarkUsed();
    copy.MarkUsed();
    const uint32_t drawsBefore = Count(ContextOp::Draw);
    const uint32_t copiesBefore = Count(ContextOp::CopyResource);
    // CopyFrom returns how many draws it made, so the return value and the log are checked against
    // the same number.
    EXPECT_EQ(copy.CopyFrom(source), c.draws) << c.width << "x" << c.height;
    EXPECT_EQ(Count(ContextOp::Draw) - drawsBefore, c.draws);
    EXPECT_EQ(Count(ContextOp::CopyResource) - copiesBefore, c.resourceCopies);
    EXPECT_TRUE(copy.IsReadable());
  }
}

TEST_F(PCDX11SceneTest, APassesHeldDepthBiasAndDepthStateHoldAgainstTheDrawsAndItsDepthCopyAndClearReachTheContext) {
  Make();
  PCDX11StateManager* states = manager_->GetStateManager();
  DeviceRenderStates& kept = device_->GetRenderStates();
  // ApplyDepthBias and the lock change the kept states alone; the state manager learns of both
  // from the ApplyRenderStates call, which names the group that changed.
  kept.ApplyDepthBias(-1024);
  kept.depthBiasLocked = true;
  device_->ApplyRenderStates(RenderStateChange::kDepthBias);
  EXPECT_EQ(states->GetRasterizerDesc().depthBias, -1024);
  // Stands for a later draw that asks for its own bias. The request is dropped while the lock is
  // on, so -1024 stays.
  states->SetDepthBias(0);
  EXPECT_EQ(states->GetRasterizerDesc().depthBias, -1024) << "a material's bias while locked";
  // The lock is lifted first and the zero bias kept after it; one apply then carries over both the
  // new value and the unlocking.
  kept.depthBiasLocked = false;
  kept.ApplyDepthBias(0);
  device_->ApplyRenderStates(RenderStateChange::kDepthBias);
  EXPECT_EQ(states->GetRasterizerDesc().depthBias, 0);
  EXPECT_FALSE(states->IsDepthBiasLocked());

  // Sets the comparison and the lock in one step, which is why no separate depthLocked line is
  // needed. Less is 2 in Direct3D 11's comparison values.
  kept.HoldDepthState(DepthComparison::kLess, true);
  device_->ApplyRenderStates(RenderStateChange::kDepthState);
  EXPECT_EQ(states->GetDepthStencilDesc().depthFunction, 2);
  EXPECT_TRUE(states->IsDepthStateLocked());
  states->SetDepthState(8, false);
  EXPECT_EQ(states->GetDepthStencilDesc().depthFunction, 2) << "a draw's own depth state while held";
  // Applying the group with the lock off frees the state manager. The state refused above is then
  // asked for again, so the test does not depend on whether a refused request is remembered.
  kept.depthLocked = false;
  device_->ApplyRenderStates(RenderStateChange::kDepthState);
  EXPECT_FALSE(states->IsDepthStateLocked());
  states->SetDepthState(8, false);
  EXPECT_EQ(states->GetDepthStencilDesc().depthFunction, 8);

  IRenderSurface* scene = device_->CreateDepthBuffer(64, 32, kInFrame, kR24G8);
  IRenderSurface* aside = device_->CreateDepthBuffer(64, 32, kInFrame, kR24G8);
  const uint32_t copies = Count(ContextOp::CopyResource);
  EXPECT_TRUE(device_->CopyDepthBuffer(aside, scene));
  EXPECT_EQ(Count(ContextOp::CopyResource), copies + 1) << "one shape: a resource copy";
  // A refused copy is reported as false: here the source is a colour target, and in the next line
  // source and destination are the same buffer.
  EXPECT_FALSE(device_->CopyDepthBuffer(aside, device_->CreateRenderTarget(64, 32, 0x10, 0))) << "no depth buffer";
  EXPECT_FALSE(device_->CopyDepthBuffer(aside, aside));

  const uint32_t clears = Count(ContextOp::ClearDepthStencil);
  // Binds neither colour nor depth, so the clear has no depth view to work on and must leave the
  // log as it was.
  states->SetRenderTargets(PCDX11TargetsOf(nullptr, nullptr), true);
  device_->ClearBoundDepth(1.0f);
  EXPECT_EQ(Count(ContextOp::ClearDepthStencil), clears) << "no depth bound: nothing";
  states->SetRenderTargets(PCDX11TargetsOf(nullptr, scene), true);
  device_->ClearBoundDepth(1.0f);
  ASSERT_EQ(Count(ContextOp::ClearDepthStencil), clears + 1);
  // Copied out of the log, which the assertion before it has shown to hold a clear. The log stores
  // arguments as 32-bit words, so the depth is compared by its bits: 1.0f is 0x3F800000.
  const platform::d3d::ContextCall last = manager_->GetImmediateContext()->GetLog().back();
  EXPECT_EQ(last.op, ContextOp::ClearDepthStencil);
  EXPECT_EQ(last.args[0], 1u) << "depth only";
  EXPECT_EQ(last.args[1], std::bit_cast<uint32_t>(1.0f));
  states->SetRenderTargets(PCDX11TargetsOf(nullptr, nullptr), true);
}

TEST_F(PCDX11SceneTest, DrawingASceneUploadsItsViewAndParametersAndCopiesItsSourcesBeforeItsClears) {
  Make();
  IRenderSurface* source = device_->CreateRenderTarget(1280, 720, 0x10, 0);
  ASSERT_NE(source, nullptr);
  PCDX11Scene* scene = Begin(1u << 1);
  // The four components differ within and between the two registers, so a shifted register or a
  // swapped component would be noticed. Register n of the block is expected at
  // kParameterBlockRegister + n.
  scene->GetStateBlock()->vectorRegisters[3] = Vector4{1.0f, 2.0f, 3.0f, 4.0f};
  scene->GetStateBlock()->vectorRegisters[15] = Vector4{-1.0f, 0.5f, 0.25f, 8.0f};
  scene->Parameters().resolveSource = source;
  scene->Parameters().clearFlags = kSceneClearColour;
  scene->Parameters().farDepthSlice = 1;
  scene->AddDrawable(&drawables_[1], 1u << 1, false);
  device_->EndScene();
  // Drops what beginning and ending the scene recorded, so the positions found below all belong to
  // this one draw.
  manager_->GetImmediateContext()->ClearLog();
  scene->Draw(0, nullptr);

  const PCDX11UberConstantBuffer* frame = manager_->GetStateManager()->GetUberConstantBuffer(2);
  const float* third = frame->GetRegister(PCDX11Scene::kParameterBlockRegister + 3);
  EXPECT_EQ(std::vector<float>(third, third + 4), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
  const float* last = frame->GetRegister(PCDX11Scene::kParameterBlockRegister + 15);
  EXPECT_EQ(std::vector<float>(last, last + 4), (std::vector<float>{-1.0f, 0.5f, 0.25f, 8.0f}));
  // -1 means not found. For copy and clear the first match is kept, for the view buffer the last.
  // The added drawable issues no context calls, so the first Draw in the log cannot be its own and
  // is taken as the copy of the resolve source.
  int copy = -1, clear = -1, viewBuffer = -1, index = 0;
  for (const auto& call : manager_->GetImmediateContext()->GetLog()) {
    // The two colour targets differ in nothing but their place: the copy is one draw.
    if (call.op == ContextOp::Draw && copy < 0) copy = index;
    if (call.op == ContextOp::ClearRenderTarget && clear < 0) clear = index;
    // A call with a null object unbinds the slot and must not pass for an upload of the view
    // constants.
    if (call.op == ContextOp::SetConstantBuffer && call.args[0] == 0 && call.args[1] == PCDX11ViewConstants::kVertexSlot &&
        call.object != nullptr)
      viewBuffer = index;
    ++index;
  }
  EXPECT_GE(viewBuffer, 0) << "the view constants at vertex slot 9";
  ASSERT_GE(copy, 0) << "the resolve source is copied";
  ASSERT_GE(clear, 0);
  EXPECT_LT(copy, clear) << "before the clears";
  EXPECT_TRUE(manager_->GetStateManager()->IsFarDepthSlice()) << "pass 1 takes the scene's depth-slice switch";
  EXPECT_EQ(drawables_[1].draws, 1u);
}

/// A published texture that asks to be brought up to date before it is read.
class StaleTexture final : public RenderTexture, public PCDX11BaseTexture {
 public:
  int32_t GetWidth() const override { return 1; }
  int32_t GetHeight() const override { return 1; }
  platform::d3d::Resource* GetResource() override { return nullptr; }
  platform::d3d::View* GetShaderResourceView() override { return nullptr; }
  platform::d3d::View* GetUnorderedAccessView() override { return nullptr; }
  bool NeedsUpdate() override { return stale; }
  // Clears the flag as a real update would, so that a second refresh finds nothing to do and
  // updates stays at one.
  void UpdateBeforeUse() override {
    stale = false;
    ++updates;
  }
  bool stale = true;
  uint32_t updates = 0;
};

TEST_F(PCDX11SceneTest, EndingASceneBringsItsStalePublishedTexturesUpToDate) {
  Make();
  StaleTexture stale, fresh;
  fresh.stale = false;
  PCDX11Scene* scene = Begin(1u << 1);
  // The class has two bases, which may lie at different addresses inside the object. The inner
  // cast picks the RenderTexture part before the pointer becomes an integer; casting the object's
  // own address directly could store the wrong one.
  scene->GetStateBlock()->stateWords[2] = reinterpret_cast<uintptr_t>(static_cast<RenderTexture*>(&stale));
  scene->GetStateBlock()->stateWords[6] = reinterpret_cast<uintptr_t>(static_cast<RenderTexture*>(&fresh));
  device_->EndScene();
  EXPECT_EQ(stale.updates, 1u);
  // The control: a published texture that does not ask for an update must be left alone.
  EXPECT_EQ(fresh.updates, 0u);
  EXPECT_EQ(PCDX11RenderDevice::RefreshPublishedTextures(*scene->GetStateBlock()), 0u) << "both up to date now";
}

TEST_F(PCDX11SceneTest, ClearFlagsClearColourDepthAndStencilOfTheBoundTargets) {
  Make();
  PCDX11Scene* scene = Begin(1u << 1);
  device_->EndScene();
  // The scene is ended but not drawn here, so the targets are bound by hand; Clear works on
  // whatever is bound.
  manager_->GetStateManager()->SetRenderTargets(
      PCDX11TargetPair{static_cast<PCDX11DefaultRenderTarget*>(device_->GetMainColorTarget())->GetTargetView(),
                       device_->GetMainContext()->GetSceneDepthBuffer()->GetDepthTexture().GetTargetView(), false},
      true);
  struct Case {
    uint32_t flags;
    uint32_t colourClears, depthClears;
  };
  // Depth and stencil asked for together make one ClearDepthStencil call, so the third case
  // expects one depth clear and not two. No flags must make no call at all.
  for (const Case& c : {Case{kSceneClearColour, 1, 0}, Case{kSceneClearDepth, 0, 1},
                        Case{kSceneClearDepth | kSceneClearStencil | kSceneClearColour, 1, 1}, Case{0, 0, 0}}) {
    const uint32_t colour = Count(ContextOp::ClearRenderTarget), depth = Count(ContextOp::ClearDepthStencil);
    scene->Clear(c.flags, Vector4{0.5f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
    EXPECT_EQ(Count(ContextOp::ClearRenderTarget) - colour, c.colourClears) << c.flags;
    EXPECT_EQ(Count(ContextOp::ClearDepthStencil) - depth, c.depthClears) << c.flags;
  }
}

TEST_F(PCDX11SceneTest, DeferredShadingRunsOnlyAfterTheNormalPassAndPublishesItsBuffer) {
  Make();
  PCDX11Scene* scene = Begin((1u << 12) | (1u << 14));
  device_->EndScene();
  IRenderPassCallback* shading = device_->GetPassTable()->GetPass(14).callbacks;
  // The callbacks are handed the device and not the scene, and the scene is not being drawn here,
  // so the device has to be told which one is current. It is set back to null at the end.
  device_->SetDrawingScene(scene);
  // The last two arguments are the number of drawables and the mask of the passes that have
  // already run. The first call has a drawable but an empty mask, the second has bit 12 but no
  // drawables; both must be refused.
  EXPECT_FALSE(shading->PreRender(device_.get(), 14, 1, 0)) << "the normal pass has not run";
  EXPECT_FALSE(shading->PreRender(device_.get(), 14, 0, 1u << 12)) << "no drawables";
  ASSERT_TRUE(shading->PreRender(device_.get(), 14, 1, 1u << 12));
  // Follows the one PreRender that returned true. The state word and light texture are read after
  // this call, so they must still be published once the pass is over.
  shading->PostRender(device_.get(), 14);
  EXPECT_NE(scene->GetStateBlock()->stateWords[7], 0u);
  EXPECT_NE(scene->GetFirstLightTexture(), nullptr);
  device_->SetDrawingScene(nullptr);
}

// The log keeps a viewport's floats as raw 32-bit words, so they are reinterpreted and not
// converted: the word 0x44200000 is 640.0f. The result reads x, y, width, height in pixels.
std::vector<float> ViewportOf(const platform::d3d::ContextCall& call) {
  std::vector<float> out;
  for (uint32_t word : call.args) out.push_back(std::bit_cast<float>(word));
  return out;
}

TEST_F(PCDX11SceneTest, ASplitViewsSceneDrawsIntoItsRectangleAndTheNextSceneIntoTheWholeTarget) {
  Make();
  // Given as fractions of the target: left edge, top edge, width, height. On a target 1280 wide
  // and 720 high this is x 640, y 0, 640 wide and 720 high.
  device_->SetViewport({0.5f, 0.0f, 0.5f, 1.0f});  // the right half of the 1280 x 720 frame
  PCDX11Scene* split = Begin(1u << 1);
  device_->EndScene();
  // Reset before either scene is drawn, so the split scene can draw into its half only if it kept
  // the viewport from when it was begun.
  device_->ResetViewport();
  PCDX11Scene* whole = Begin(1u << 1);
  device_->EndScene();
  const IRenderSurface* target = split->GetColorTarget();
  ASSERT_NE(target, nullptr);
  const float width = static_cast<float>(target->GetWidth());
  const float height = static_cast<float>(target->GetHeight());
  // Reads the log anew on each call, so the same lambda serves both draws once the log has been
  // cleared between them.
  const auto viewports = [this] {
    std::vector<std::vector<float>> out;
    for (const auto& call : manager_->GetImmediateContext()->GetLog())
      if (call.op == ContextOp::SetViewport) out.push_back(ViewportOf(call));
    return out;
  };
  manager_->GetImmediateContext()->ClearLog();
  split->Draw(0, nullptr);
  ASSERT_FALSE(viewports().empty());
  // The first viewport is the one that counts, as the scene must set its rectangle before it
  // draws; later entries may come from giving the old viewport back. The expected size comes from
  // the target itself and not from a fixed frame size.
  EXPECT_EQ(viewports().front(), (std::vector<float>{width * 0.5f, 0.0f, width * 0.5f, height}));
  float after[4];
  manager_->GetStateManager()->GetViewport(after);
  EXPECT_EQ(std::vector<float>(after, after + 4), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f})) << "restored";
  manager_->GetImmediateContext()->ClearLog();
  whole->Draw(0, nullptr);
  ASSERT_FALSE(viewports().empty());
  EXPECT_EQ(viewports().front(), (std::vector<float>{0.0f, 0.0f, width, height}));
}

TEST_F(PCDX11SceneTest, TheOcclusionQueryFlagDrawsNoLetterboxHereOnlyTheOptionWordDoes) {
  // A view's world scene asks for occlusion queries with flag bit 4; on this device the
  // letterbox belongs to the option word, so the query request never draws bands.
  Make();
  struct Case {
    bool letterboxOn;
    uint32_t options;
    uint32_t bands;
  };
  for (const Case c : {Case{true, 0, 0}, Case{true, kSceneOptionLetterbox, 4}, Case{false, kSceneOptionLetterbox, 0}}) {
    // In the 1280 by 720 frame this rectangle leaves 160 at the left and right and 40 at the top
    // and bottom, hence four bands. They need both the device's switch and the scene's option:
    // either one alone gives none.
    device_->SetLetterbox({c.letterboxOn, {160.0f, 1120.0f, 40.0f, 680.0f}});
    PCDX11Scene* scene = Begin(1u << 1, OcclusionQueryDrawable::kSceneQueriesFlag);
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->GetFlags() & OcclusionQueryDrawable::kSceneQueriesFlag, 0u) << "its queries are measured";
    scene->Parameters().optionWord = c.options;
    device_->EndScene();
    scene->Draw(0, nullptr);
    EXPECT_EQ(scene->GetLetterboxQuadsDrawn(), c.bands) << c.letterboxOn << " " << c.options;
  }
}

TEST_F(PCDX11SceneTest, RenderStatesTheDrawablesLeftReachTheStateManagerWithTheirLocks) {
  Make();
  PCDX11StateManager* states = manager_->GetStateManager();
  DeviceRenderStates& kept = device_->GetRenderStates();
  constexpr uint32_t kAdditive = 0x00000111u | (7u << 24);  // one + one, no alpha test
  constexpr uint32_t kOpaque = 7u << 24;
  // A locked blend holds against the material draws after it until the restore.
  kept.ApplyBlend(kAdditive, 0, 0);
  kept.blendLocked = true;
  device_->ApplyRenderStates(RenderStateChange::kBlend);
  EXPECT_EQ(states->GetBlendWord(), kAdditive);
  EXPECT_TRUE(states->IsBlendStateLocked());
  // The call a material's draw makes; it is ignored while the lock is on, so the additive word
  // stays.
  states->SetBlendMode(kOpaque, 0, 0);
  EXPECT_EQ(states->GetBlendWord(), kAdditive) << "a material's blend while locked";
  kept.blendLocked = false;
  kept.ApplyBlend(DeviceRenderStates::kDefaultBlendWord, DeviceRenderStates::kDefaultAlphaReference, 0);
  // Taken just before the apply, so that the one reset expected below can be put down to the
  // kCachedState bit passed with it.
  const uint32_t resets = device_->GetMaterialBindingResets();
  device_->ApplyRenderStates(RenderStateChange::kBlend | RenderStateChange::kCachedState);
  EXPECT_EQ(states->GetBlendWord(), DeviceRenderStates::kDefaultBlendWord);
  EXPECT_EQ(states->GetAlphaReference(), DeviceRenderStates::kDefaultAlphaReference);
  EXPECT_FALSE(states->IsBlendStateLocked());
  EXPECT_EQ(device_->GetMaterialBindingResets(), resets + 1) << "the next draw binds its material afresh";
  // Shows that the lock is really gone and not just reported as gone: the same request that was
  // refused above now goes through.
  states->SetBlendMode(kOpaque, 0, 0);
  EXPECT_EQ(states->GetBlendWord(), kOpaque);

  // A forced colour-write mask lets later draws only drop channels.
  kept.ApplyColourWriteMask(0x7);
  kept.forcedColourWriteMask = kept.colourWriteMask;
  device_->ApplyRenderStates(RenderStateChange::kColourWrite);
  EXPECT_EQ(states->GetColorWriteMask(), 0x7u);
  // Asks for all four channels; with 0x7 forced the outcome is 0xF & 0x7 = 0x7, so the fourth
  // stays closed.
  states->SetColorWriteMask(0xF);
  EXPECT_EQ(states->GetColorWriteMask(), 0x7u);

  // The forced alpha source factor reaches every later blend word.
  kept.lockBlendSourceAlpha = true;
  kept.forcedAlphaSourceFactor = 1;
  device_->ApplyRenderStates(RenderStateChange::kBlendSourceAlpha);
  states->SetBlendMode(kOpaque, 0, 0);
  // The shift binds tighter than the mask, so this reads as (word >> shift) & mask and gives the
  // alpha source factor alone.
  EXPECT_EQ(states->GetBlendWord() >> BlendWordFields::kAlphaSourceShift & BlendWordFields::kFactorMask, 1u);
  EXPECT_NE(states->GetBlendWord() & BlendWordFields::kSeparateAlpha, 0u);

  kept.clipPlaneEnable = 1;
  device_->ApplyRenderStates(RenderStateChange::kClipPlanes);
  EXPECT_TRUE(states->IsClipPlaneEnabled());
}

TEST_F(PCDX11SceneTest, TheSupersamplingAndBloomAlphaSwitchesMoveTheDrawingSceneAndKeepItsAlpha) {
  Make(3);  // super-sampled: the alternate pair is its own
  EXPECT_EQ(device_->GetRenderStates().destinationAlphaCapable, 1u) << "the scene targets carry alpha";
  constexpr uint32_t kComposite = 1;
  PCDX11Scene* scene = Begin(1u << kComposite);
  ASSERT_NE(scene, nullptr);
  // Owned on its own so it can be moved into the fixture at the end. Moving the pointer leaves the
  // object where it is, so the scene's pointer and the reference seen stay good.
  auto switches = std::make_unique<SwitchesSeen>(device_.get(), scene);
  SwitchesSeen& seen = *switches;
  scene->AddDrawable(&seen, 1u << kComposite, false);
  device_->EndScene();
  IRenderSurface* main = device_->GetMainColorTarget();
  IRenderSurface* alternate = device_->GetAlternateColorTarget();
  ASSERT_NE(main, alternate);
  scene->Draw(0, nullptr);
  // Asserted before steps is indexed. Two entries mean that the drawable was drawn once, with one
  // step for the switches on and one for off.
  ASSERT_EQ(seen.steps.size(), 2u);
  EXPECT_TRUE(seen.steps[0].alternate);
  EXPECT_EQ(seen.steps[0].colour, alternate);
  EXPECT_EQ(seen.steps[0].bound, alternate) << "bound at once";
  EXPECT_TRUE(seen.steps[0].protectsAlpha);
  EXPECT_FALSE(seen.steps[1].alternate);
  EXPECT_EQ(seen.steps[1].colour, main);
  EXPECT_EQ(seen.steps[1].bound, main);
  EXPECT_FALSE(seen.steps[1].protectsAlpha);
  // The frame draws its scenes again at its end: the drawable outlives the test's body.
  keptDrawables_.push_back(std::move(switches));
}

TEST_F(PCDX11SceneTest, TheDrawsInsideASceneSeeItAsTheDevicesDrawingSceneWithItsPublishedTargetsAndNoneOutsideIt) {
  Make();
  constexpr uint32_t kComposite = 1;
  PCDX11Scene* scene = Begin(1u << kComposite);
  ASSERT_NE(scene, nullptr);
  auto drawable = std::make_unique<DrawingSceneSeen>(device_.get());
  scene->AddDrawable(drawable.get(), 1u << kComposite, false);
  device_->EndScene();
  auto* published = static_cast<PCDX11Texture*>(device_->CreateTexture());
  // Published after the scene has ended and before it draws, so the drawable finds it through the
  // scene at draw time.
  scene->PublishTarget(DrawingSceneSeen::kEntry, published);
  EXPECT_EQ(device_->GetDrawingScene(), nullptr) << "no scene is drawn while the frame is built";
  scene->Draw(0, nullptr);
  EXPECT_EQ(drawable->drawing, scene);
  EXPECT_EQ(drawable->target, published);
  EXPECT_EQ(device_->GetDrawingScene(), nullptr) << "and none after it";
  published->Release();
  keptSceneSeen_.push_back(std::move(drawable));
}

TEST_F(PCDX11SceneTest, WithTheOffscreenAlphaAdditiveSwitchADrawThatDoesNotBlendAddsItsColour) {
  Make();
  PCDX11StateManager* states = manager_->GetStateManager();
  DeviceRenderStates& kept = device_->GetRenderStates();
  constexpr uint32_t kOpaque = 0x06000000u;          // no blending, alpha test greater-equal
  constexpr uint32_t kOverBlend = 0x00000541u;       // source alpha, inverse source alpha
  constexpr uint32_t kOnePlusOne = 0x06000111u;      // what the opaque word becomes
  kept.offscreenAlphaAdditive = true;
  device_->ApplyRenderStates(RenderStateChange::kOffscreenAlphaAdditive);
  // The word has no blend factors, so the switch puts one plus one into it and leaves its upper
  // bits: 0x06000000 becomes 0x06000111.
  states->SetBlendMode(kOpaque, 128, 0);
  EXPECT_EQ(states->GetBlendWord(), kOnePlusOne);
  states->SetBlendMode(kOverBlend, 0, 0);
  EXPECT_EQ(states->GetBlendWord(), kOverBlend) << "a blending word stays";
  // With the forced alpha source of the offscreen pass, the added draw leaves alpha alone.
  kept.lockBlendSourceAlpha = true;
  kept.forcedAlphaSourceFactor = 0;
  device_->ApplyRenderStates(RenderStateChange::kBlendSourceAlpha);
  states->SetBlendMode(kOpaque, 128, 0);
  // A source factor of 0 and a destination factor of 1 give 0 * source + 1 * destination, so the
  // alpha in the target comes out as it went in while the colour is still added.
  EXPECT_EQ(states->GetBlendWord() >> BlendWordFields::kAlphaSourceShift & BlendWordFields::kFactorMask, 0u);
  EXPECT_EQ(states->GetBlendWord() >> BlendWordFields::kAlphaDestinationShift & BlendWordFields::kFactorMask, 1u);
  // Both fields go off and both groups are named in the apply; afterwards the same opaque word has
  // to pass through unchanged.
  kept.offscreenAlphaAdditive = false;
  kept.lockBlendSourceAlpha = false;
  device_->ApplyRenderStates(RenderStateChange::kOffscreenAlphaAdditive | RenderStateChange::kBlendSourceAlpha);
  states->SetBlendMode(kOpaque, 128, 0);
  EXPECT_EQ(states->GetBlendWord(), kOpaque);
}

TEST_F(PCDX11SceneTest, ASceneDrawsWithItsTargetsBoundAndItsTexturesAndDepthConversionsKept) {
  Make();
  constexpr uint32_t kComposite = 1;
  constexpr uint32_t kNormal = 12;
  PCDX11Scene* scene = Begin((1u << kComposite) | (1u << kNormal));
  ASSERT_NE(scene, nullptr);
  // The frame draws the scene again at its end: the drawables outlive the test's body.
  StatesSeen& composite = *seen_.emplace_back(std::make_unique<StatesSeen>(device_.get()));
  StatesSeen& normal = *seen_.emplace_back(std::make_unique<StatesSeen>(device_.get()));
  scene->AddDrawable(&composite, 1u << kComposite, false);
  scene->AddDrawable(&normal, 1u << kNormal, false);
  device_->EndScene();
  // Read before the draw, as the surfaces the states seen inside the passes are compared with.
  IRenderSurface* colour = scene->GetColorTarget();
  IRenderSurface* depth = scene->GetDepthTarget();
  ASSERT_NE(colour, nullptr) << "the frame's targets";
  ASSERT_NE(depth, nullptr);
  scene->Draw(0, nullptr);

  // Pass 12 comes before pass 1 in the device's order, so finding the scene's colour target here
  // also shows that it is bound again after the normal pass has used its own.
  EXPECT_EQ(composite.seen.boundColourTarget, colour);
  EXPECT_EQ(composite.seen.boundDepthTarget, depth);
  EXPECT_EQ(composite.seen.sceneColourTexture, colour->GetRenderTexture());
  EXPECT_EQ(composite.seen.sceneDepthTexture, depth->GetRenderTexture());
  EXPECT_EQ(composite.seen.sceneDepthToW.x, DepthToWOf(*scene->GetProjectionMatrix()).x);
  // Without this the comparison above would also hold if both sides were zero, the value the field
  // has when no scene is drawing.
  EXPECT_NE(composite.seen.sceneDepthToW.x, 0.0f);
  EXPECT_EQ(composite.seen.sceneDepthToView.y, DepthToViewOf(*scene->GetProjectionMatrix()).y);
  // The normal pass draws into a target of its own over the scene's depth.
  ASSERT_NE(normal.seen.boundColourTarget, nullptr);
  EXPECT_NE(normal.seen.boundColourTarget, colour);
  EXPECT_EQ(normal.seen.boundDepthTarget, depth);
  EXPECT_EQ(normal.seen.sceneColourTexture, colour->GetRenderTexture()) << "still the scene's";

  // A reference to the live states, unlike the copies in seen: these are the values once the draw
  // has returned.
  const DeviceRenderStates& after = device_->GetRenderStates();
  EXPECT_EQ(after.sceneColourTexture, nullptr) << "nothing draws now";
  EXPECT_EQ(after.sceneDepthTexture, nullptr);
  EXPECT_EQ(after.sceneDepthToW.x, 0.0f);
  EXPECT_EQ(after.boundColourTarget, nullptr) << "the targets before the scene are bound again";
}

TEST_F(PCDX11SceneTest, TheKeptStencilRecordReachesTheStateManager) {
  Make();
  PCDX11StateManager* states = manager_->GetStateManager();
  DeviceRenderStates& kept = device_->GetRenderStates();
  struct Case {
    StencilRecord record;
    int32_t enable;
    // The members are the operations on stencil fail, depth fail and pass, then the comparison,
    // with Direct3D 11's values. So {1, 1, 1, 6} keeps in all three cases and compares not-equal,
    // and {3, 7, 1, 7} replaces on fail, increments on depth fail, keeps on pass and compares
    // greater-equal.
    PCDX11StencilOpDesc front;
    PCDX11StencilOpDesc back;
    uint8_t readMask;
    uint8_t writeMask;
  };
  // Expected when the stencil test is off: all zero, and not the keep and always values (1 and 8)
  // that an enabled face could carry.
  const PCDX11StencilOpDesc off{0, 0, 0, 0};
  const Case cases[] = {
      // Not-equal against 0x80 through read mask 0x80, writing bit 7; one-sided.
      {{{0x8080000Bu, 0xFF00000Eu, 0x0000FF80u, 0u}}, 1, {1, 1, 1, 6}, {1, 1, 1, 6}, 0x80, 0x80},
      // Always, replacing on pass; the back face its own (two-sided): greater-equal,
      // replacing on fail, incrementing on depth fail.
      {{{0x0440002Fu, 0x0000320Du, 0x0000FF40u, 0u}}, 1, {1, 1, 3, 8}, {3, 7, 1, 7}, 0x04, 0x40},
      {DeviceRenderStates::kDefaultStencil, 0, off, off, 0x04, 0x40},
  };
  for (const Case& c : cases) {
    // Adds the record's first word to any failure message, which tells which case of the loop it
    // came from.
    SCOPED_TRACE(c.record.words[0]);
    kept.ApplyStencil(c.record);
    device_->ApplyRenderStates(RenderStateChange::kStencil);
    const PCDX11DepthStencilDesc& desc = states->GetDepthStencilDesc();
    EXPECT_EQ(desc.stencilEnable, c.enable);
    EXPECT_EQ(desc.frontFace.failOp, c.front.failOp);
    EXPECT_EQ(desc.frontFace.depthFailOp, c.front.depthFailOp);
    EXPECT_EQ(desc.frontFace.passOp, c.front.passOp);
    EXPECT_EQ(desc.frontFace.function, c.front.function);
    EXPECT_EQ(desc.backFace.failOp, c.back.failOp);
    EXPECT_EQ(desc.backFace.depthFailOp, c.back.depthFailOp);
    EXPECT_EQ(desc.backFace.passOp, c.back.passOp);
    EXPECT_EQ(desc.backFace.function, c.back.function);
    EXPECT_EQ(desc.stencilReadMask, c.readMask);
    EXPECT_EQ(desc.stencilWriteMask, c.writeMask);
  }
  // A locked record holds: the next one never reaches the kept states.
  kept.ApplyStencil({{0x8080000Bu, 0xFF00000Eu, 0x0000FF80u, 0u}});
  kept.stencilLocked = true;
  kept.ApplyStencil(DeviceRenderStates::kDefaultStencil);
  device_->ApplyRenderStates(RenderStateChange::kStencil);
  // The default record would have turned the stencil test off, as the third case shows; still
  // being on proves that the locked record was the one applied.
  EXPECT_EQ(states->GetDepthStencilDesc().stencilEnable, 1);
}

TEST(LetterboxQuadsTest, BandsOutsideTheViewRectangle) {
  LetterboxQuad quads[kMaxLetterboxQuads];
  struct Case {
    float rect[4];  // x0, x1, then the upper and lower edge counted from the bottom
    uint32_t bands;
  };
  // For a 1280 by 720 target a band appears on a side where the rectangle stops short of the edge.
  // An x range of -1 to 1281 reaches past both sides and gives none there; 660 and 60 leave 60 at
  // the top and 60 at the bottom, so two; 160 and 1120 leave 160 on each side, two more. Just the
  // count is checked, not the quads' corners.
  const Case cases[] = {
      {{-1.0f, 1281.0f, 720.0f, 0.0f}, 0},   // the whole target: no band
      {{-1.0f, 1281.0f, 660.0f, 60.0f}, 2},  // top and bottom bands
      {{160.0f, 1120.0f, 720.0f, 0.0f}, 2},  // left and right
      {{160.0f, 1120.0f, 660.0f, 60.0f}, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(LetterboxQuads(c.rect, 1280.0f, 720.0f, quads), c.bands);
}

}  // namespace
}  // namespace scene_test
}  // namespace zyn
