/*
 * Checks that a pass callback binds its target before the drawables run and afterwards publishes
 * the textures into the scene's state words. The test device records each binding call, so the
 * tests can count and inspect them without a real back end. One test runs a whole pass through a
 * scene, while the other calls the helpers directly on nested scenes under several render modes.
 * Both open a frame before any scene and close the scenes before the frame.
 */
#include "engine/render/passes/RenderTargetPassCallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/CommonScene.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

using Call = NullTargetBinding::Call;

// A target whose platform texture is a fixed address.
class TextureSurface final : public IRenderSurface {
 public:
  // The address is only a recognisable number. It is compared with the published state word and is
  // never dereferenced here.
  explicit TextureSurface(uintptr_t texture) : texture_(reinterpret_cast<RenderTexture*>(texture)) {}
  RenderTexture* GetRenderTexture() override { return texture_; }
  int32_t GetWidth() const override { return 64; }
  int32_t GetHeight() const override { return 64; }
  void Discard() override {}
  void MarkUsed() override {}
  void Release() override {}

 private:
  RenderTexture* texture_;
};

// A pass that draws into its own target and publishes it (and its depth buffer) for the
// passes after it, as a back end's normal pass does.
class OwnTargetPass final : public IRenderTargetPassCallback {
 public:
  // These are indices into the scene's state words. They have to differ, or the depth texture
  // would overwrite the color one.
  static constexpr uint32_t kTargetWord = 6;
  static constexpr uint32_t kDepthWord = 5;

  OwnTargetPass(std::vector<std::string>* log, IRenderSurface* color, IRenderSurface* depth)
      : log_(log), color_(color), depth_(depth) {}
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t, uint32_t) override {
    log_->push_back("pre");
    // The final true asks for the pair to be kept in the slot of the scene's nesting depth, where
    // GetColorSlot and GetDepthSlot find it.
    BindTarget(static_cast<CommonScene*>(device->GetCurrentScene()), color_, depth_, true);
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    auto* scene = static_cast<CommonScene*>(device->GetCurrentScene());
    // Each publish writes the surface's texture into the state word and makes the back end
    // invalidate its binding, so two publishes add two calls.
    PublishSceneTexture(scene, color_, kTargetWord);
    PublishSceneTexture(scene, depth_, kDepthWord);
    log_->push_back("post");
  }

 private:
  std::vector<std::string>* log_;
  IRenderSurface* color_;
  IRenderSurface* depth_;
};

// Notes how many binding calls the back end had seen when it drew.
class BindingWitness final : public IRenderDrawable {
 public:
  BindingWitness(std::vector<std::string>* log, const NullTargetBinding* binding) : log_(log), binding_(binding) {}
  void Draw(uint32_t, IRenderDrawable*) override {
    // The count is taken at the moment of drawing: 1 means that the target was bound and nothing
    // was published yet.
    log_->push_back("draw after " + std::to_string(binding_->calls.size()));
  }

 private:
  std::vector<std::string>* log_;
  const NullTargetBinding* binding_;
};

class RenderTargetPassCallbackTest : public testing::Test {
 protected:
  test::TestRenderDevice device_;
  TextureSurface color_{0x1000};
  TextureSurface depth_{0x2000};
  std::vector<std::string> log_;
};

TEST_F(RenderTargetPassCallbackTest, APassBindsItsTargetBeforeDrawingAndPublishesItAfter) {
  // A running back end is needed here, because without a render mode no binding call would be
  // recorded.
  test::ScopedRenderMode mode(kRenderModeD3D11);
  const int32_t pass = device_.RegisterPass(0, 0x1000, RenderPassTable::kUnsorted, 0);
  ASSERT_GE(pass, 0);
  OwnTargetPass callbacks(&log_, &color_, &depth_);
  device_.SetPassCallbacks(pass, &callbacks);
  ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
  auto* scene = static_cast<CommonScene*>(device_.BeginScene(nullptr, nullptr, nullptr, 0, 0, 0));
  ASSERT_NE(scene, nullptr);
  BindingWitness witness(&log_, &device_.GetTargetBinding());
  // The drawable is added while the scene is open, so it lands in that scene's lists and is drawn
  // by the call below.
  device_.AddDrawable(&witness, 1u << pass);

  scene->Draw(0, nullptr);
  EXPECT_EQ(log_, (std::vector<std::string>{"pre", "draw after 1", "post"}));
  const std::vector<Call>& calls = device_.GetTargetBinding().calls;
  // One bind from PreRender and two invalidations from PostRender.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Call::kBind);
  EXPECT_EQ(calls[0].colorTarget, &color_);
  EXPECT_EQ(calls[0].depthBuffer, &depth_);
  EXPECT_EQ(calls[1].kind, Call::kInvalidate);
  EXPECT_EQ(calls[2].kind, Call::kInvalidate);
  EXPECT_EQ(scene->GetStateBlock()->stateWords[OwnTargetPass::kTargetWord], 0x1000u);
  EXPECT_EQ(scene->GetStateBlock()->stateWords[OwnTargetPass::kDepthWord], 0x2000u);
  EXPECT_EQ(callbacks.GetColorSlot(0), &color_);
  EXPECT_EQ(callbacks.GetDepthSlot(0), &depth_);
  device_.EndScene();
  device_.EndFrame();
  // The callbacks die at the end of this test body, before the device in the fixture, so the
  // device must let go of the pointer first.
  device_.SetPassCallbacks(pass, nullptr);
}

TEST_F(RenderTargetPassCallbackTest, NestedScenesKeepTheirPairsByDepthAndOnlyARunningBackEndBinds) {
  OwnTargetPass callbacks(&log_, nullptr, nullptr);
  TextureSurface innerColor{0x3000};
  ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
  std::vector<CommonScene*> scenes;  // each begun inside the one before: depths 0 to 8
  // The bound is inclusive, so one scene more than there are slots is opened. The last one tests
  // nesting past the end.
  for (uint32_t depth = 0; depth <= IRenderTargetPassCallback::kNestingSlots; ++depth) {
    scenes.push_back(static_cast<CommonScene*>(device_.BeginScene(nullptr, nullptr, nullptr, 0, 0, 0)));
    ASSERT_EQ(scenes.back()->GetDepth(), depth);
  }
  struct Case {
    uint32_t mode;
    size_t binds;
  };
  const Case cases[] = {{kRenderModeD3D11, 1}, {kRenderModeD3D9, 1}, {kRenderModeNone, 0}};
  for (const Case& c : cases) {
    test::ScopedRenderMode mode(c.mode);
    // The record is cleared for each mode, so the counts below start from zero again.
    device_.GetTargetBinding().calls.clear();
    callbacks.BindTarget(scenes[0], &color_, &depth_, true);
    EXPECT_EQ(device_.GetTargetBinding().calls.size(), c.binds) << c.mode;
    callbacks.PublishSceneTexture(scenes[1], &innerColor, 2);
    // With a back end the bind and the invalidation make 2 calls, without one 0. The state word is
    // written in each case.
    EXPECT_EQ(device_.GetTargetBinding().calls.size(), 2 * c.binds) << c.mode;  // and an invalidation
    EXPECT_EQ(scenes[1]->GetStateBlock()->stateWords[2], 0x3000u) << c.mode;
  }
  callbacks.BindTarget(scenes[1], &innerColor, nullptr, true);
  // Slot 2 has to stay empty although this call names both surfaces.
  callbacks.BindTarget(scenes[2], &depth_, &color_, false);  // bound, not kept
  // Nested past the slots: bound, not kept, nothing past them written.
  callbacks.BindTarget(scenes[IRenderTargetPassCallback::kNestingSlots], &innerColor, &innerColor, true);
  EXPECT_EQ(callbacks.GetColorSlot(0), &color_);
  EXPECT_EQ(callbacks.GetDepthSlot(0), &depth_);
  EXPECT_EQ(callbacks.GetColorSlot(1), &innerColor);
  EXPECT_EQ(callbacks.GetDepthSlot(1), nullptr);
  EXPECT_EQ(callbacks.GetColorSlot(2), nullptr);
  // Asking for a slot past the last one gives null and does not read beyond the array.
  EXPECT_EQ(callbacks.GetColorSlot(IRenderTargetPassCallback::kNestingSlots), nullptr);

  // Nothing to publish, or nowhere to: the words and the back end are left alone.
  const uintptr_t before = scenes[0]->GetStateBlock()->stateWords[0];
  device_.GetTargetBinding().calls.clear();
  callbacks.PublishSceneTexture(scenes[0], nullptr, 0);
  // The index equals the number of words and so is one past the last. The request is dropped
  // before it reaches the back end.
  callbacks.PublishSceneTexture(scenes[0], &color_, RenderStateBlock::kStateWordCount);
  EXPECT_EQ(scenes[0]->GetStateBlock()->stateWords[0], before);
  EXPECT_TRUE(device_.GetTargetBinding().calls.empty());
  // One EndScene for each scene begun, so that none is still open when the frame ends.
  for (size_t i = 0; i < scenes.size(); ++i) device_.EndScene();
  device_.EndFrame();
}

}  // namespace
}  // namespace zyn
