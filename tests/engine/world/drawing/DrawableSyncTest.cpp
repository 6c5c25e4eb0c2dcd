// The scene synchroniser: pending drawables leave the update list oldest first, entities
// are created once the unit is ready, and the entity hears the matrix, the visibility and
// what changed.

#include "engine/world/drawing/DrawableSync.h"

#include <gtest/gtest.h>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace zyn {
namespace {

constexpr int32_t kReadyUnit = 7;
constexpr int32_t kLoadingUnit = 8;

class DrawableSyncTest : public testing::Test {
 protected:
  DrawableSyncTest() {
    ConstructTables();
    ResetStreamUnits();
    // Two units are set up by hand, one loaded and one still loading, so a test picks readiness
    // through the unit id it gives an instance.
    StreamUnit& ready = GetStreamUnits()[2];
    ready.unitId = kReadyUnit;
    ready.state = StreamUnit::kLoaded;
    StreamUnit& loading = GetStreamUnits()[3];
    loading.unitId = kLoadingUnit;
    loading.state = StreamUnit::kLoading;
  }
  ~DrawableSyncTest() override {
    ConstructTables();
    ResetStreamUnits();
  }
  static void ConstructTables() {
    DrawableTable().Construct("DrawableArray");
    TransformComponentTable().Construct("TransformComponentArray");
    MeshComponentTable().Construct("MeshComponentArray");
  }

  // Creating the drawable is enough to put it in the pending list; a first sync needs no dirty
  // mark. The stream component ties the instance to its unit, which decides whether an entity can
  // be created.
  Instance& AddDrawn(uint32_t id, int32_t unit) {
    Instance& instance = world_.Add(id);
    CreateStreamComponent(instance)->currentUnitId = static_cast<uint16_t>(unit);
    TransformComponent::Create(instance)->AllocateMatrices(1, false);
    InstanceDrawable::Create(instance);
    return instance;
  }

  ::test::DrawableStage stage_;
  ::test::InstanceWorld world_;
};

TEST_F(DrawableSyncTest, PendingDrawablesGoOldestFirstAndOnlyReadyUnitsGetEntities) {
  Instance& first = AddDrawn(1, kReadyUnit);
  Instance& second = AddDrawn(2, kLoadingUnit);
  Instance& third = AddDrawn(3, kReadyUnit);
  // Hiding does not prevent an entity: the third instance still gets one and is told that it is
  // not visible.
  InstanceDrawable::Of(&third)->Hide();
  ResetSyncedDrawableCount();
  SyncPendingDrawables();

  // The count covers drawables taken from the list, including the second, which got no entity and
  // no update.
  EXPECT_EQ(GetSyncedDrawableCount(), 3u);
  EXPECT_EQ(PendingDrawablesTail(), nullptr);
  EXPECT_EQ(stage_.scene.created, (std::vector<Instance*>{&first, &third}));
  EXPECT_EQ(second.spatialEntry, nullptr) << "its unit is still loading";
  ASSERT_EQ(stage_.scene.updates.size(), 2u) << "no entity, nothing to tell";
  const DrawableSceneUpdate& shown = stage_.scene.updates[0].update;
  EXPECT_TRUE(shown.visible);
  EXPECT_TRUE(shown.moves);
  // A first sync of a ready drawable reports the animation and visibility changes along with the
  // values themselves.
  EXPECT_EQ(shown.flags, DrawableSceneUpdate::kHasVisibility | DrawableSceneUpdate::kHasMatrix |
                             DrawableSceneUpdate::kAnimationChanged | DrawableSceneUpdate::kVisibilityChanged);
  EXPECT_FALSE(stage_.scene.updates[1].update.visible) << "hidden";
  // The bits are cleared for the second instance too, so it does not come back by itself on the
  // next sync.
  for (Instance* i : {&first, &second, &third}) EXPECT_EQ(InstanceDrawable::Of(i)->pendingBits, 0);
}

TEST_F(DrawableSyncTest, AnEntityWaitsWhileTheUnitLoadsAndAppearsWhenItIsReady) {
  Instance& late = AddDrawn(1, kLoadingUnit);
  SyncPendingDrawables();
  EXPECT_EQ(late.spatialEntry, nullptr);
  GetStreamUnits()[3].state = StreamUnit::kLoaded;
  // The first sync took the drawable off the list and loading the unit does not put it back, so a
  // new mark is needed before the entity can appear.
  InstanceDrawable::Of(&late)->MarkTransformDirty();
  SyncPendingDrawables();
  ASSERT_NE(late.spatialEntry, nullptr);
  ASSERT_EQ(stage_.scene.updates.size(), 1u);
  EXPECT_TRUE(stage_.scene.updates[0].update.visible);
  // The change bits from creation were used up by the first sync, when there was no entity to hear
  // them. What is left is the visibility and the matrix.
  EXPECT_EQ(stage_.scene.updates[0].update.flags, DrawableSceneUpdate::kHasVisibility | DrawableSceneUpdate::kHasMatrix);

  // The entity already exists and stays, but as the unit no longer counts as ready it is told to
  // be invisible.
  GetStreamUnits()[3].isSubUnit = 1;
  InstanceDrawable::Of(&late)->MarkVisibilityDirty();
  SyncPendingDrawables();
  EXPECT_FALSE(stage_.scene.updates.back().update.visible) << "a sub-unit is not ready";
}

TEST_F(DrawableSyncTest, AMovedEntityGetsTheDrawablesBoundsAndBoxesAreCounted) {
  packer::ObjectContents crate = ::test::ObjectOf(530);
  packer::ObjectModelContents model;
  model.boneCount = 1;
  // Six different limits, so that a swapped axis or a swapped minimum and maximum would show in
  // the checks below.
  model.bounds = {-1, -2, -3, 1, 2, 3};
  crate.models.push_back(model);
  ::test::ResidentObject resident(crate);
  Instance& boxed = world_.Add(1);
  boxed.objectData = &resident.facts();
  CreateStreamComponent(boxed)->currentUnitId = kReadyUnit;
  TransformComponent::Create(boxed)->AllocateMatrices(1, false);
  // The box comes from the model's bounds, so the mesh has to have its model before the sync. The
  // plain instance has no model and gets a sphere.
  MeshComponent::Create(boxed)->SetModel(0);
  InstanceDrawable::Create(boxed);
  Instance& plain = AddDrawn(2, kReadyUnit);
  ResetSyncedDrawableCount();
  SyncPendingDrawables();

  ASSERT_EQ(stage_.scene.updates.size(), 2u);
  const BoundingVolume& box = stage_.scene.updates[0].update.bounds;
  EXPECT_EQ(box.kind, BoundingVolume::kBox) << "a model and no radius";
  EXPECT_EQ(box.minimum.z, -3.0f);
  EXPECT_EQ(box.maximum.y, 2.0f);
  EXPECT_EQ(stage_.scene.updates[1].update.bounds.kind, BoundingVolume::kSphere);
  EXPECT_EQ(GetBoxBoundedDrawableCount(), 1u);
  // A visibility mark alone brings an update without bounds. The box count also keeps its 1, so a
  // sync does not start it again from zero.
  InstanceDrawable::Of(&plain)->MarkVisibilityDirty();
  SyncPendingDrawables();
  EXPECT_EQ(GetBoxBoundedDrawableCount(), 1u) << "no new matrix, no new bounds";
}

}  // namespace
}  // namespace zyn
