// The common device: frame memory, deferred release, listeners, state blocks and scenes,
// driven through the least back end.
#include "engine/render/device/CommonRenderDevice.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/render/device/RenderEventCallback.h"
#include "engine/render/device/HeldObjectTable.h"
#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/scene/IRenderScene.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

using test::CountedExternalResource;
using test::TestRenderDevice;

// Released objects are destroyed in BeginFrame, two frames after they were queued, and not in
// EndFrame. Destroying them a frame earlier could take an object away while the frame that uses it
// is still being drawn.
TEST(CommonRenderDeviceTest, AReleasedObjectLivesThroughTheNextFrameAndGoesAtTheOneAfter) {
  TestRenderDevice device;
  int destroyed = 0;
  device.BeginFrame(TestRenderDevice::kFrameSeconds);  // frame N
  device.QueueRelease(new CountedExternalResource(&destroyed));
  device.QueueRelease(new CountedExternalResource(&destroyed));
  device.EndFrame();
  device.RunFrames(1);  // N + 1: the device threads may still draw them
  EXPECT_EQ(destroyed, 0);
  device.BeginFrame(TestRenderDevice::kFrameSeconds);  // N + 2
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(device.GetTotals().released, 2u);
  device.EndFrame();

  // Objects still queued go with the device.
  {
    // This device runs no frame at all: queueing works outside a frame, and the destructor
    // destroys what is left, bringing the count from 2 to 3.
    TestRenderDevice second;
    second.QueueRelease(new CountedExternalResource(&destroyed));
  }
  EXPECT_EQ(destroyed, 3);
}

TEST(CommonRenderDeviceTest, FrameAllocationsStepBy16AndStopAtTheArenaEnd) {
  TestRenderDevice device;
  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  // One byte still takes a whole 16-byte step, which keeps the next address aligned.
  auto* first = static_cast<unsigned char*>(device.AllocFrame(1, 5));
  auto* second = static_cast<unsigned char*>(device.AllocFrame(16, 5));
  auto* third = static_cast<unsigned char*>(device.AllocFrame(0, 5));
  auto* fourth = static_cast<unsigned char*>(device.AllocFrame(0, 5));
  EXPECT_EQ(second - first, 16);
  EXPECT_EQ(third - second, 16);
  EXPECT_EQ(fourth, third);  // zero bytes: the position, not advanced
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
  EXPECT_LT(reinterpret_cast<uintptr_t>(first), uintptr_t{1} << 31);  // the low region

  // 32 bytes are used by now, two steps of 16; the zero-byte requests added nothing.
  const uint32_t used = static_cast<uint32_t>(third - first);
  EXPECT_NE(device.AllocFrame(CommonRenderDevice::kFrameArenaBytes - used, 5), nullptr);  // exactly fills it
  EXPECT_EQ(device.AllocFrame(1, 5), nullptr);
  // Rounding this size up to a multiple of 16 in 32 bits would wrap to 0 and look like an empty
  // request, so it has to be refused before that.
  EXPECT_EQ(device.AllocFrame(UINT32_MAX, 5), nullptr);
  EXPECT_EQ(device.GetTotals().frameAllocationsRefused, 2u);
  device.EndFrame();
  // The next frame is built in the second arena while the first is drawn; the one after
  // that has the first again, rewound.
  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  auto* next = static_cast<unsigned char*>(device.AllocFrame(1, 5));
  // The arenas must not overlap: the new one lies wholly below or wholly above the first.
  EXPECT_TRUE(next + CommonRenderDevice::kFrameArenaBytes <= first || next >= first + CommonRenderDevice::kFrameArenaBytes);
  device.EndFrame();
  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  // With two arenas taking turns, the third frame gets the first frame's addresses again and the
  // fourth the second's. A pointer from AllocFrame is therefore good for its own frame and the one
  // after.
  EXPECT_EQ(device.AllocFrame(1, 5), first);
  device.EndFrame();
  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  EXPECT_EQ(device.AllocFrame(1, 5), next);
  device.EndFrame();
}

TEST(CommonRenderDeviceTest, FramesCountTheirIndexAndMilliseconds) {
  TestRenderDevice device;
  EXPECT_TRUE(device.IsOutsideFrame());
  // 33.9 ms counts as 33. Since each frame is cut to whole milliseconds before adding, the total
  // can fall behind the sum of the seconds.
  device.BeginFrame(0.0339f);
  EXPECT_TRUE(device.IsInFrame());
  device.EndFrame();
  device.BeginFrame(0.5f);
  EXPECT_EQ(device.GetFrameIndex(), 2u);
  EXPECT_EQ(device.GetTotalMilliseconds(), 33u + 500u);  // each frame truncated
  device.EndFrame();
  // When the back end cannot begin a frame, BeginFrame returns false with the index unchanged and
  // no frame open, so there is no EndFrame to call.
  device.failBeginFrame = true;
  EXPECT_FALSE(device.BeginFrame(0.5f));
  EXPECT_FALSE(device.IsInFrame());
  EXPECT_EQ(device.GetFrameIndex(), 2u);
}

TEST(CommonRenderDeviceTest, ShadowCascadesAreClampedAndMadeNonDecreasing) {
  TestRenderDevice device;
  struct Case {
    uint32_t count;
    float in[4];
    uint32_t storedCount;
    float out[4];
  };
  // In the first case the count 6 is cut to 4, 50 is raised to the 100 before it and 200 to 300.
  // In the second -5 becomes 0, and the entries past the count repeat the last valid distance, 10,
  // whatever was passed in. A count of 0 leaves zeros.
  const Case cases[] = {
      {6, {100, 50, 300, 200}, 4, {100, 100, 300, 300}},
      {2, {-5, 10, 900, 900}, 2, {0, 10, 10, 10}},
      {0, {1, 2, 3, 4}, 0, {0, 0, 0, 0}},
  };
  EXPECT_EQ(device.GetCascadeCount(), 4u);
  EXPECT_EQ(device.GetCascadeDistances()[3], 16000.0f);
  for (const Case& c : cases) {
    device.SetShadowCascades(c.count, c.in);
    EXPECT_EQ(device.GetCascadeCount(), c.storedCount);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(device.GetCascadeDistances()[i], c.out[i]) << c.count << " " << i;
  }
}

TEST(CommonRenderDeviceTest, StateSettersIgnoreOutOfRangeArgumentsAndTheNextSceneCopiesTheDefaultBlock) {
  TestRenderDevice device;
  const Vector4 marks[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  // Outside a scene this is the default block, which the setters below write to.
  RenderStateBlock* block = device.GetRenderState();
  // A range that does not fit is dropped whole: register 15 would have had room for the first
  // vector but stays 0.
  device.SetStateVectors(15, 2, marks);  // 15 + 2 > 16
  EXPECT_EQ(block->vectorRegisters[15].x, 0.0f);
  // 14 + 2 = 16 just fits, so the second vector lands in register 15.
  device.SetStateVectors(14, 2, marks);
  EXPECT_EQ(block->vectorRegisters[15].w, 8.0f);
  // In 32 bits this start plus 2 wraps to 1, which a plain check of the sum would let through.
  device.SetStateVectors(UINT32_MAX, 2, marks);
  // Register 16 and component 4 are each one past the end; component 2 of register 3 is its z.
  device.SetStateVectorComponent(16, 0, 9.0f);
  device.SetStateVectorComponent(3, 4, 9.0f);
  device.SetStateVectorComponent(3, 2, 9.0f);
  EXPECT_EQ(block->vectorRegisters[3].z, 9.0f);
  device.SetStateWord(8, 77);
  device.SetStateWord(6, 66);
  EXPECT_EQ(block->stateWords[6], 66u);
  device.SetFogOverride(10.0f, 20.0f, 0.1f, 0.2f, 0.3f, 1);

  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  const SceneViewDesc view = test::PerspectiveView(1.0f, 100.0f);
  // BeginScene copies the default block into the scene and makes that copy the target of the
  // setters. Values set before it carry over, and values set inside the scene end with it.
  IRenderScene* scene = device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(device.GetRenderState(), scene->GetStateBlock());
  EXPECT_EQ(scene->GetStateBlock()->fog.end, 20.0f);
  EXPECT_EQ(scene->GetStateBlock()->vectorRegisters[15].w, 8.0f);
  device.SetFogOverride(1.0f, 2.0f, 0, 0, 0, 0);  // the scene's copy, not the default
  device.EndScene();
  EXPECT_EQ(device.GetRenderState()->fog.end, 20.0f);
  device.EndFrame();
}

// Writes down the calls it hears as short words: a plus for a begin, a minus for an end, a
// question mark for a begin whose check failed. Comparing the list with the expected words tests
// the order and the checks together.
struct RecordingListener final : IRenderEventCallback {
  void OnFrameBegin(float seconds) override { events.push_back(seconds > 0.0f ? "frame+" : "frame?"); }
  void OnFrameEnd() override { events.push_back("frame-"); }
  // The event comes once the scene is the device's current one.
  void OnRenderEvent(IRenderScene* scene) override {
    events.push_back(g_renderDevice->GetCurrentScene() == scene ? "scene+" : "scene?");
  }
  void OnSceneEnd(IRenderScene*) override { events.push_back("scene-"); }
  std::vector<std::string> events;
};

TEST(CommonRenderDeviceTest, EightRenderEventCallbacksHearFramesAndScenesInEntryOrder) {
  TestRenderDevice device;
  RecordingListener listeners[9];
  // The handle is the entry's index, so a full table gives 0 to 7 and the ninth registration is
  // refused.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(device.RegisterRenderEventCallback(&listeners[i]), i);
  EXPECT_EQ(device.RegisterRenderEventCallback(&listeners[8]), IRenderEventCallback::kNoHandle);
  EXPECT_EQ(device.GetRenderEventCallback(7), &listeners[7]);
  for (int32_t outside : {-1, 8}) EXPECT_EQ(device.GetRenderEventCallback(outside), nullptr);
  // Handles outside the table are ignored. Taking out 3 leaves a gap that the next registration
  // fills, so the other handles keep their meaning.
  device.UnregisterRenderEventCallback(8);
  device.UnregisterRenderEventCallback(-1);
  device.UnregisterRenderEventCallback(3);
  EXPECT_EQ(device.RegisterRenderEventCallback(&listeners[8]), 3);
  device.UnregisterRenderEventCallback(5);

  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  device.BeginScene(nullptr, nullptr, nullptr, 0, 0, 0);
  device.EndScene();
  device.EndFrame();
  const std::vector<std::string> heard = {"frame+", "scene+", "scene-", "frame-"};
  // Listener 8 sits in entry 3 and hears the same sequence as listener 0; 3 and 5 were removed
  // before the frame and hear nothing.
  EXPECT_EQ(listeners[0].events, heard);
  EXPECT_EQ(listeners[8].events, heard);
  EXPECT_TRUE(listeners[3].events.empty());
  EXPECT_TRUE(listeners[5].events.empty());
}

// Draws nothing: the tests look at which lists hold it, by its address.
class MarkedDrawable final : public IRenderDrawable {
 public:
  void Draw(uint32_t, IRenderDrawable*) override {}
};

// Counts the drawables a scene lists for a pass. A scene may have no lists, and its lists may lack
// the pass; both give 0, and HasPass has to be asked before BucketOf.
uint32_t ListedIn(const CommonScene* scene, int32_t pass) {
  const PassDrawableLists* lists = scene->GetPassLists();
  return lists != nullptr && lists->HasPass(uint32_t(pass)) ? lists->BucketOf(uint32_t(pass)).count : 0u;
}

TEST(CommonRenderDeviceTest, ChildScenesEndBeforeTheirParentAndMirroredDrawablesGoToTheFirstChild) {
  TestRenderDevice device;
  // RegisterPass returns the pass's index, which is also its bit in the masks given to AddDrawable
  // and in a view's passMask.
  const int32_t opaque = device.RegisterPass(0, 0x100, RenderPassTable::kUnsorted, 0);
  const int32_t glow = device.RegisterPass(0, 0x200, RenderPassTable::kUnsorted, 0);
  RecordingListener listener;
  device.RegisterRenderEventCallback(&listener);
  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  auto* parent = static_cast<CommonScene*>(device.BeginScene(nullptr, nullptr, nullptr, 0, 0, 0));
  auto* child = static_cast<CommonScene*>(device.BeginChildScene(nullptr, nullptr, nullptr, 0, 0, 2));
  EXPECT_EQ(device.GetCurrentScene(), parent);  // the parent stays current
  EXPECT_EQ(child->GetParentScene(), parent);
  EXPECT_EQ(parent->GetFirstChild(), child);
  EXPECT_EQ(child->GetFlags(), 2u | CommonRenderDevice::kChildSceneFlag);

  MarkedDrawable first;
  MarkedDrawable mirrored;
  device.AddDrawable(&first, 1u << opaque | 1u << glow);
  // The last argument, 1, turns mirroring on. The first drawable was added before this and stays
  // in the parent, while the next goes to the child and not to the parent as well.
  device.SetViewSubmission(true, nullptr, 0, 0, 0, 0, 1);
  EXPECT_TRUE(device.MirrorsToChildScene());
  device.AddDrawable(&mirrored, 1u << glow);
  device.SetViewSubmission(false, nullptr, 0, 0, 0, 0, 0);
  EXPECT_FALSE(device.ScenePassesEnabled());
  EXPECT_EQ(ListedIn(parent, opaque), 1u);
  EXPECT_EQ(ListedIn(parent, glow), 1u);
  EXPECT_EQ(ListedIn(child, opaque), 0u);
  EXPECT_EQ(ListedIn(child, glow), 1u);
  EXPECT_EQ(child->GetPassLists()->BucketOf(uint32_t(glow)).head->drawable, &mirrored);
  EXPECT_FALSE(child->IsPassEmpty(uint32_t(glow)));
  EXPECT_TRUE(child->IsPassEmpty(uint32_t(opaque)));
  // One for each AddDrawable call, although the first drawable is listed in two passes.
  EXPECT_EQ(device.GetTotals().drawables, 2u);

  listener.events.clear();
  // A single call closes both scenes, so the listener hears two ends and no scene stays current.
  EXPECT_TRUE(device.EndScene());  // the child is ended through EndScene first
  EXPECT_EQ(listener.events, (std::vector<std::string>{"scene-", "scene-"}));
  EXPECT_FALSE(device.IsInScene());
  EXPECT_EQ(device.GetCurrentScene(), nullptr);
  EXPECT_FALSE(device.EndScene());  // nothing open
  EXPECT_EQ(device.GetTotals().scenes, 2u);
  device.EndFrame();
  // The listener was declared after the device and is destroyed before it, so its entry, the first
  // and thus 0, is given back here.
  device.UnregisterRenderEventCallback(0);
}

TEST(CommonRenderDeviceTest, AScenesListsHoldTheViewsPassesOnly) {
  TestRenderDevice device;
  const int32_t opaque = device.RegisterPass(0, 0x100, RenderPassTable::kUnsorted, 0);
  const int32_t glow = device.RegisterPass(0, 0x200, RenderPassTable::kUnsorted, 0);
  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  SceneViewDesc view = test::PerspectiveView(1.0f, 100.0f);
  // The view allows one of the two passes. The drawable asks for both, and the glow bit is dropped
  // without an error.
  view.passMask = 1u << opaque;
  auto* scene = static_cast<CommonScene*>(device.BeginScene(&view, nullptr, nullptr, 0, 0, 0));
  MarkedDrawable drawable;
  device.AddDrawable(&drawable, 1u << opaque | 1u << glow);
  EXPECT_EQ(ListedIn(scene, opaque), 1u);
  EXPECT_EQ(ListedIn(scene, glow), 0u);
  EXPECT_TRUE(scene->IsPassEmpty(uint32_t(glow)));
  device.EndScene();

  view.passMask = 0;  // no pass of the view: no lists, and nothing is listed
  scene = static_cast<CommonScene*>(device.BeginScene(&view, nullptr, nullptr, 0, 0, 0));
  EXPECT_EQ(scene->GetPassLists(), nullptr);
  // Without lists the call must return before it reaches for a bucket; the scene then reports the
  // pass as empty.
  device.AddDrawable(&drawable, 1u << opaque);
  EXPECT_TRUE(scene->IsPassEmpty(uint32_t(opaque)));
  device.EndScene();
  device.EndFrame();
}

TEST(CommonRenderDeviceTest, ProjectToScreenNeedsASceneAndFollowsItsProjection) {
  TestRenderDevice device;
  // With no scene there is no projection to use, so the result is zero.
  const Vector4 none = device.ProjectToScreen(Vector4{1, 2, 3, 1});
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.y, 0.0f);
  EXPECT_EQ(none.z, 0.0f);

  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  SceneViewDesc view = test::PerspectiveView(1.0f, 100.0f);
  view.camera.m[3][2] = -5.0f;  // the camera 5 units behind the origin, looking down +z
  device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
  // The point's w is 0, yet the camera's offset still counts: the depth is 5 + 5 = 10. Unlike
  // TransformPointByMatrix, this call does not use the w it is given.
  const Vector4 centre = device.ProjectToScreen(Vector4{0, 0, 5, 0});
  EXPECT_FLOAT_EQ(centre.x, 0.5f);
  EXPECT_FLOAT_EQ(centre.y, 0.5f);
  EXPECT_FLOAT_EQ(centre.z, 10.0f);  // w: the view depth
  // At depth 10 a 90-degree view reaches 10 units to each side, so this is the upper right corner.
  // Screen y runs downwards, with 0 at the top.
  const Vector4 corner = device.ProjectToScreen(Vector4{10, 10, 5, 0});  // on the 90-degree edge
  EXPECT_FLOAT_EQ(corner.x, 1.0f);
  EXPECT_FLOAT_EQ(corner.y, 0.0f);
  device.EndScene();

  SceneViewDesc ortho = test::PerspectiveView(1.0f, 100.0f);
  // A field of view of 0 selects the parallel projection, which takes its size from the two values
  // below.
  ortho.fieldOfView = 0.0f;  // a parallel projection two units wide and high
  ortho.orthoWidth = 2.0f;
  ortho.orthoHeight = 2.0f;
  device.BeginScene(&ortho, nullptr, nullptr, 0, 0, 0);
  // Half a unit of a half width of 1 moves the point a quarter of the screen from the centre: x is
  // 0.5 + 0.25 and y is 0.5 - 0.25, whatever the depth.
  const Vector4 flat = device.ProjectToScreen(Vector4{0.5f, 0.5f, 7, 0});
  EXPECT_FLOAT_EQ(flat.x, 0.75f);
  EXPECT_FLOAT_EQ(flat.y, 0.25f);
  EXPECT_FLOAT_EQ(flat.z, (7.0f + 1.0f) / 99.0f);  // the projected depth
  device.EndScene();
  device.EndFrame();
}

TEST(CommonRenderDeviceTest, AViewportIsKeptInWholePixelsOfTheSceneTargetOrTheBackBuffer) {
  TestRenderDevice device;
  device.SetViewport({0.5f, 0.0f, 0.5f, 1.0f});  // outside a scene: the 1280 x 720 back buffer
  EXPECT_EQ(device.GetViewport().x, 640);
  EXPECT_EQ(device.GetViewport().height, 720);
  EXPECT_EQ(device.CountCalls("SetViewport"), 1u);

  // Odd sizes, so that halves do not come out whole. Inside the scene the fractions apply to this
  // target and no longer to the back buffer.
  NullRenderSurface target{333, 101, NullRenderDevice::kTemporaryTarget, 0, false};
  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  SceneViewDesc view = test::PerspectiveView(1.0f, 100.0f);
  device.BeginScene(&view, &target, nullptr, 0, 0, 0);
  device.SetViewport({0.5f, 0.5f, 0.5f, 0.5f});
  const DeviceViewport& quarter = device.GetViewport();
  EXPECT_EQ(quarter.x, 167);  // 166.5 rounds to the nearest
  // 0.5 x 101 = 50.5, which is rounded up to 51.
  EXPECT_EQ(quarter.y, 51);
  EXPECT_EQ(quarter.width, 167);
  EXPECT_EQ(quarter.height, 51);
  device.EndScene();
  device.EndFrame();
}

struct DiscardCounter final : IRenderSurface {
  RenderTexture* GetRenderTexture() override { return nullptr; }
  int32_t GetWidth() const override { return 1; }
  int32_t GetHeight() const override { return 1; }
  void Discard() override { ++discards; }
  void MarkUsed() override {}
  void Release() override {}
  int discards = 0;
};

TEST(CommonRenderDeviceTest, SurfacesPast128AreNotListedAndTheListedAreDiscardedOnce) {
  TestRenderDevice device;
  // Built at full size before any address is taken, since growing the vector would move the
  // surfaces and leave the device with stale pointers.
  std::vector<DiscardCounter> surfaces(130);
  device.BeginFrame(TestRenderDevice::kFrameSeconds);
  for (DiscardCounter& surface : surfaces) device.AddSurfaceUsed(&surface);
  // Surfaces 129 and 130 are counted as not listed, and so they are not discarded at the end of
  // the frame.
  EXPECT_EQ(device.GetSurfacesUsedCount(), 128u);
  EXPECT_EQ(device.GetTotals().surfacesNotListed, 2u);
  device.EndFrame();  // the least back end draws at once and runs the end-of-frame objects
  EXPECT_EQ(surfaces[0].discards, 1);
  EXPECT_EQ(surfaces[127].discards, 1);
  EXPECT_EQ(surfaces[128].discards, 0);
  // The list is emptied along with the discards, so the next frame starts from 0 and no surface is
  // discarded twice.
  EXPECT_EQ(device.GetSurfacesUsedCount(), 0u);
}

struct Finisher final : HeldObject {
  void Finish() override { ++finished; }
  int finished = 0;
};

TEST(CommonRenderDeviceTest, HeldObjectsFinishAfterTheirPassAndKey32FinishesTheRest) {
  Finisher a, b, c;
  // Entries for one pass need not be next to each other: both 4s are found around the 7. The table
  // works on this array itself, so it must outlive the table.
  HeldObjectTable::Entry entries[3] = {{4, &a}, {7, &b}, {4, &c}};
  HeldObjectTable table{3, entries};
  table.ReleaseForPass(4);
  EXPECT_EQ(a.finished + c.finished, 2);
  EXPECT_EQ(b.finished, 0);
  // An entry's pointer is cleared once its object has finished, which makes a second call for the
  // same pass do nothing.
  table.ReleaseForPass(4);  // cleared: not again
  EXPECT_EQ(a.finished, 1);
  // Finishes what no pass has released yet, here b alone, and clears its entry in the caller's
  // array.
  table.ReleaseForPass(HeldObjectTable::kAllPasses);
  EXPECT_EQ(b.finished, 1);
  EXPECT_EQ(entries[1].object, nullptr);
}

TEST(CommonRenderDeviceTest, OnlyTheConstructingThreadOwnsTheDevice) {
  TestRenderDevice device;
  EXPECT_TRUE(device.IsOwnerThread());
  // Starts as true so that the check fails unless the thread really wrote its answer. join() has
  // to come before the read.
  bool elsewhere = true;
  std::thread([&] { elsewhere = device.IsOwnerThread(); }).join();
  EXPECT_FALSE(elsewhere);
}

}  // namespace
}  // namespace zyn
