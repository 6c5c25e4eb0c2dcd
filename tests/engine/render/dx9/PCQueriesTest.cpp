// What the Direct3D 9 device does for the render world: occlusion queries issued and read
// through the device without waiting, the pool's queries made again with the device's
// objects, and IMF trees given their own instances that walk at their scene's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/device/RenderMode.h"
#include "engine/render/device/RenderQuery.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/render/terrain/RenderTerrain.h"
#include "engine/render/world/ImfFrameSteps.h"
#include "engine/render/world/ImfTree.h"
#include "engine/render/world/ImfTreeInstance.h"
#include "engine/render/world/OcclusionQueryPool.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/RecordingQuery9.h"
#include "tests/engine/render/dx9/PCFrameFixture.h"
#include "tests/engine/render/world/ImfTreeFixtures.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

// mode_ is a member, so it is constructed before SetUp runs and destroyed after TearDown: the
// Direct3D 9 mode holds for the whole life of the fixture's device.
class PCQueriesTest : public PCFrameFixture {
 protected:
  test::ScopedRenderMode mode_{kRenderModeD3D9};
};

TEST_F(PCQueriesTest, AnOcclusionQueryIsIssuedAndReadWithoutWaitingInFourBytes) {
  RenderQuery* query = nullptr;
  // One past the occlusion type is refused, and the output pointer keeps its null.
  EXPECT_EQ(device_->CreateQuery(kRenderQueryOcclusion + 1, 0, &query), kRenderQueryUnsupported);
  EXPECT_EQ(query, nullptr);
  ASSERT_EQ(device_->CreateQuery(kRenderQueryOcclusion, 0, &query), kRenderQueryCreated);
  ASSERT_NE(query, nullptr);
  // A marker value: as long as a read returns false, the 7 must stay, so a caller can keep using
  // its last count while the result is late.
  uint32_t pixels = 7;
  EXPECT_FALSE(device_->GetQueryData(query, &pixels, sizeof pixels, 0)) << "never issued";

  // Scripts the next occlusion result as 1234 pixels, late for one read. The first GetQueryData
  // therefore returns false at once instead of waiting, and the second delivers the count.
  d3d_->ScriptQueryResult(d3d::kQueryType9Occlusion, {1234, 1});
  device_->BeginQuery(query);
  device_->EndQuery(query);
  EXPECT_FALSE(device_->GetQueryData(query, &pixels, sizeof pixels, 0)) << "late once";
  EXPECT_EQ(pixels, 7u);
  ASSERT_TRUE(device_->GetQueryData(query, &pixels, sizeof pixels, 0));
  EXPECT_EQ(pixels, 1234u);
  device_->ReleaseQuery(query);
  device_->ReleaseQuery(nullptr);
}

// The pool's records are plain memory and outlive the device, while the queries in them belong to
// it. A reset must replace the query objects but leave the pixel count and the in-use mark alone,
// or the holder of the record would lose its last result.
TEST_F(PCQueriesTest, ThePoolsQueriesAreMadeAgainWhenTheDeviceIsReset) {
  ASSERT_EQ(OcclusionQueryPool::CreateAll(*device_), kRenderQueryCreated);
  OcclusionQueryRecord* record = OcclusionQueryPool::Alloc();
  ASSERT_NE(record, nullptr);
  record->visiblePixels = 55;
  // Never ended, so the device is lost in the middle of a query. The query made in its place has
  // not been issued and reads as not ready.
  device_->BeginQuery(record->queries[0]);  // begun on the device that goes

  d3d::GetD3DSystem().deviceLost = true;
  GetPCDeviceManager()->CheckDeviceLost();
  ASSERT_EQ(GetPCDeviceManager()->GetStatus(), kD3D9StatusCreated);

  for (RenderQuery* query : record->queries) ASSERT_NE(query, nullptr);
  uint32_t pixels = 0;
  EXPECT_FALSE(device_->GetQueryData(record->queries[0], &pixels, sizeof pixels, 0)) << "a fresh query";
  EXPECT_EQ(record->visiblePixels, 55u) << "the record keeps its results";
  EXPECT_EQ(record->inUse, 1);
  // The record goes back before the pool is torn down. The pool is reached through static
  // functions and belongs to no fixture, so without ReleaseAll it would carry over into the next
  // test.
  OcclusionQueryPool::Free(record);
  OcclusionQueryPool::ReleaseAll(*device_);
  EXPECT_FALSE(OcclusionQueryPool::IsCreated());
}

TEST_F(PCQueriesTest, AnImfTreesInstanceOnTheDeviceWalksAtItsScenesEnd) {
  // The frame steps come first, because they are what runs the walk when the scene ends; they are
  // removed again at the end of the test, before the instance and the tree are released.
  ASSERT_TRUE(InstallImfFrameSteps(*device_));
  test::BoxModel model(1.0f);
  test::PlacedObjects objects(device_, &model);
  objects.Add(0.0f, 0.0f, 0.0f);
  objects.Add(4.0f, 0.0f, 0.0f);
  const std::vector<uint32_t> all = objects.All();
  auto* tree = new IMFTree(nullptr, nullptr);
  ASSERT_TRUE(tree->Build(objects.placements.data(), 2, all.data(), 2));
  // The device returns the general terrain instance type; the cast shows that an IMF tree got the
  // instance class made for it.
  auto* instance = dynamic_cast<IMFTreeInstance*>(device_->CreateRenderTerrainInstance(tree));
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetTree(), tree);

  test::RecordingDrawer drawer;
  SceneViewDesc view{};
  view.nearDistance = 1.0f;
  view.farDistance = 100.0f;
  view.fieldOfView = 1.0f;
  view.aspect = 16.0f / 9.0f;
  view.camera.SetIdentity();
  view.passMask = 0xFFFF;
  ASSERT_NE(device_->BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  // Draw only notes the instance for this scene. The drawer stays empty until EndScene, which then
  // walks the tree and draws both placed objects, hence two records.
  instance->Draw(TerrainDrawArgs{});
  EXPECT_TRUE(drawer.records.empty()) << "the walk waits for the scene's end";
  ASSERT_TRUE(device_->EndScene());
  EXPECT_EQ(drawer.records.size(), 2u);

  RemoveImfFrameSteps(*device_);
  // The instance refers to the tree, so it is released first. Both are ended through Release, not
  // delete.
  instance->Release();
  tree->Release();
}

}  // namespace
}  // namespace zyn
