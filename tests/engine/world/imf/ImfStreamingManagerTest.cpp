/*
 * Drives the streaming manager over an in-memory file system, where a requested model stays
 * pending until the files are synced. A request makes the record a waiter on a shared resolve
 * object; the arrival turns waiters into collision and a drawable, and a release undoes both or
 * cancels the wait. Requests come directly, by distance to focus points, by unit part, or end
 * through the unit unloading callback. The manager and the focus points are global, so the fixture
 * creates and clears them around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/world/imf/ImfModelResources.h"
#include "engine/world/imf/ImfObjectDrawable.h"
#include "engine/world/imf/ImfRecords.h"
#include "engine/world/imf/ImfStreamingManager.h"
#include "engine/world/streaming/StreamingCallbacks.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/support/ImfFixtures.h"
#include "tests/support/RenderModelFakes.h"
#include "tools/packer/units/RunnableWriter.h"

namespace {

constexpr uint32_t kRockKey = 3;
// Stands for a loaded model by its address alone.
const int kRockModel = 0;

class ImfStreamingManagerTest : public ::testing::Test {
 protected:
  // The rock entry is ready from the start, with one collision item. What the tests wait for is
  // the model file, not the entry. The manager is made last, in radial mode, once files and entry
  // are in place.
  ImfStreamingManagerTest() {
    zyn::InitResolve("data\\");
    files.Add("data\\models\\rock.drm", packer::WriteRunnableFile({.unitId = 1, .unitName = "rock"}));
    files.Add("data\\models\\tree.drm", packer::WriteRunnableFile({.unitId = 2, .unitName = "tree"}));
    rock.state = 2;
    rock.model = &kRockModel;
    collision->count = 1;
    collision->items[0] = {&kRockModel, 5};
    rock.collision = collision;
    services.resources[kRockKey] = &rock;
    zyn::CreateImfStreamingManager(zyn::ImfStreamingManager::kRadialStreaming);
  }
  ~ImfStreamingManagerTest() override {
    zyn::DestroyImfStreamingManager();
    zyn::GetStreamingFocusPoints().Clear();
    delete collision;
  }

  // Valid only while a manager exists; the result of the lookup is dereferenced unchecked.
  zyn::ImfStreamingManager& Manager() { return *zyn::FindImfStreamingManager(); }
  // Replaces all focus points, so distances are measured from this one alone.
  void FocusAt(float x, float y, float z) {
    zyn::GetStreamingFocusPoints().Clear();
    zyn::GetStreamingFocusPoints().Add({x, y, z, 0.0f}, -1);
  }

  zyn::test::MemoryFileSystem files;
  // Declared after the files it refers to, so it is destroyed before them.
  zyn::test::ScopedTopFileSystem top{&files};
  ::test::RecordingRenderModels models;
  ::test::RecordingImfServices services;
  zyn::ImfModelResourceEntry rock{};
  zyn::ImfCollisionItems* collision = new zyn::ImfCollisionItems{};
};

// Follows one record from request through arrival to release, which must leave nothing behind, not
// even the resolve object.
TEST_F(ImfStreamingManagerTest, AnArrivingModelGivesItsWaitersCollisionAndADrawable) {
  ::test::ImfListUnit unit(0, 40, {{.modelFile = "models\\rock.drm", .modelKey = kRockKey}}, false);
  zyn::UnitImfRecord& record = unit.Record(0);
  Manager().RequestModel(record, unit.Unit());
  auto* request = static_cast<zyn::ResolveObject*>(record.modelRequest.Get());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(Manager().WaiterCount(request), 1u);
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 0);

  // Completes the pending load. Before this call the record is only a waiter and has no drawable.
  files.Sync();
  EXPECT_EQ(Manager().WaiterCount(request), 0u);
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 1);
  EXPECT_EQ(services.collisions.size(), 1u);

  Manager().ReleaseModel(record, unit.Unit());
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 0);
  EXPECT_TRUE(services.collisions.empty());
  EXPECT_EQ(record.modelRequest, nullptr);
  EXPECT_EQ(zyn::FindResolveObject("data\\models\\rock.drm"), nullptr);
}

// Both records name the same file and share one resolve object, so the count reaches 2. The object
// survives the first release and disappears with the second.
TEST_F(ImfStreamingManagerTest, ReleasingARecordStillLoadingDropsItsWaiterAndRequest) {
  ::test::ImfListUnit unit(0, 40,
                           {{.modelFile = "models\\rock.drm", .modelKey = kRockKey},
                            {.modelFile = "models\\rock.drm", .modelKey = kRockKey}},
                           false);
  Manager().RequestModel(unit.Record(0), unit.Unit());
  Manager().RequestModel(unit.Record(1), unit.Unit());
  auto* request = static_cast<zyn::ResolveObject*>(unit.Record(0).modelRequest.Get());
  EXPECT_EQ(Manager().WaiterCount(request), 2u);
  Manager().ReleaseModel(unit.Record(0), unit.Unit());
  EXPECT_EQ(Manager().WaiterCount(request), 1u);
  Manager().ReleaseModel(unit.Record(1), unit.Unit());
  EXPECT_EQ(Manager().WaiterCount(request), 0u);
  EXPECT_EQ(zyn::FindResolveObject("data\\models\\rock.drm"), nullptr);
  // Nobody waits any more, so syncing the files now must not create a drawable.
  files.Sync();
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 0);
}

TEST_F(ImfStreamingManagerTest, FocusPointsRequestStrictlyWithinTheRadiusAndKeepWithin300MoreIgnoringHeight) {
  ::test::ImfListUnit unit(
      0, 40, {{.modelFile = "models\\rock.drm", .modelKey = kRockKey, .x = 100.0f, .y = 0.0f, .streamingRadius = 10.0f}},
      true);
  zyn::UnitImfRecord& record = unit.Record(0);
  // The offset of 6 and 8 from the record at x = 100 is exactly 10 away, which is not yet within
  // the radius. With 7.9 the distance is about 9.92, and the model is requested.
  FocusAt(106.0f, 8.0f, 0.0f);  // exactly the radius away in x and y
  zyn::StreamInNearImfModels(unit.Unit());
  EXPECT_EQ(record.modelRequest, nullptr);
  FocusAt(106.0f, 7.9f, 5000.0f);  // within, far above
  zyn::StreamInNearImfModels(unit.Unit());
  ASSERT_NE(record.modelRequest, nullptr);
  files.Sync();
  ASSERT_EQ(zyn::ImfObjectDrawableCount(), 1);

  // Distance 309.9 is still inside 10 + 300, so the model stays, whereas 310 releases it. The wide
  // gap between request and release distance keeps a model from being loaded and dropped
  // repeatedly near the edge.
  FocusAt(409.9f, 0.0f, -3000.0f);
  zyn::StreamOutFarImfModelsOfAllUnits();
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 1);
  FocusAt(410.0f, 0.0f, 0.0f);  // exactly radius + 300
  zyn::StreamOutFarImfModelsOfAllUnits();
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 0);
  EXPECT_EQ(record.modelRequest, nullptr);

  // Loads the model again so that the case without focus points has something to release.
  FocusAt(100.0f, 0.0f, 0.0f);
  zyn::StreamInNearImfModels(unit.Unit());
  files.Sync();
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 1);
  zyn::GetStreamingFocusPoints().Clear();  // no focus point at all: everything goes
  zyn::StreamOutFarImfModelsOfAllUnits();
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 0);
}

TEST_F(ImfStreamingManagerTest, PartsStreamTheirNamedModelsAndDeactivationReleasesCollisionOfEveryRecord) {
  ::test::ImfListUnit unit(0, 40,
                           {{.part = 2, .modelFile = "models\\rock.drm", .modelKey = kRockKey},
                            {.part = 2, .modelKey = kRockKey},
                            {.part = 3, .modelFile = "models\\tree.drm", .modelKey = kRockKey}},
                           false);
  // Record 1 has a model key but no file, so streaming never requests it; its collision is built
  // by hand.
  zyn::BuildImfCollision(unit.Record(1), unit.Unit(), *unit.Unit().runtime);
  ASSERT_EQ(services.collisions.size(), 1u);

  // Only record 0 is both in part 2 and has a file. Record 2 belongs to part 3 and stays without a
  // request.
  Manager().StreamUnitPart(unit.Unit(), 2, true);
  EXPECT_NE(unit.Record(0).modelRequest, nullptr);
  EXPECT_EQ(unit.Record(2).modelRequest, nullptr);
  files.Sync();
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 1);
  // One collision built by hand and one that came with the arriving model.
  EXPECT_EQ(services.collisions.size(), 2u);

  Manager().StreamUnitPart(unit.Unit(), 2, false);
  EXPECT_EQ(unit.Record(0).modelRequest, nullptr);
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 0);
  EXPECT_TRUE(services.collisions.empty());  // the record without a model file too
}

TEST_F(ImfStreamingManagerTest, TheRadialCallbackIsRegisteredOnceAndReleasesAnUnloadingUnitsModels) {
  // The fixture's manager was created in radial mode, so this count already includes its callback.
  // Asking for it twice more changes nothing.
  const int before = zyn::StreamingCallbackCount();
  Manager().UseRadialCallback();
  Manager().UseRadialCallback();
  EXPECT_EQ(zyn::StreamingCallbackCount(), before);

  ::test::ImfListUnit unit(0, 40, {{.modelFile = "models\\rock.drm", .modelKey = kRockKey}}, false);
  Manager().RequestModel(unit.Record(0), unit.Unit());
  files.Sync();
  ASSERT_EQ(zyn::ImfObjectDrawableCount(), 1);
  // The release comes through the registered callback; the test itself does not call ReleaseModel.
  zyn::AnnounceUnitUnloading(unit.Unit());
  EXPECT_EQ(zyn::ImfObjectDrawableCount(), 0);
  EXPECT_EQ(unit.Record(0).modelRequest, nullptr);

  // Takes the callback out again. The fixture's destructor destroys the manager a second time, so
  // that call has to cope with none being left.
  zyn::DestroyImfStreamingManager();
  EXPECT_EQ(zyn::StreamingCallbackCount(), before - 1);
}

}  // namespace
