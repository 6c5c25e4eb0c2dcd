// Shared terrain: the container's storage, the group's own shared placements (listed only
// once the group hangs beneath a cell), the containers of terrain groups whose resources
// have shared terrain (listed in the cells their boxes touch, or only in the exterior cell),
// the two render values they hand on, attaching and detaching terrain groups, teardown, and
// the scene's count of the terrain its cells hold.

#include "engine/scene/terrain/SharedTerrainContainer.h"

#include <gtest/gtest.h>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneEntityCounts.h"
#include "engine/scene/terrain/IMFRefSharedTerrainData.h"
#include "tests/engine/scene/FakeSceneContents.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/terrain/TerrainFixtures.h"

namespace {

using cells_test::PlacedGroup;
using zyn::CommonRenderTerrainInstance;
using zyn::SceneCell;
using zyn::SceneCellGroup;
using zyn::SharedTerrainContainer;
using zyn::SharedTerrainInstance;

// The two values differ from each other and from the 1 and 0 that an untouched render instance
// reports, so swapped or unapplied values show up. Both are exact in binary floating point.
constexpr float kValueAt88 = 0.25f;
constexpr float kValueAt92 = 0.75f;

/// A yard of two neighbouring cells (the quay at x 0 and the shed at x 20) and one far off
/// (x 300), with one terrain group of the resource; the quay takes its instance placement's
/// transform from that group.
packer::CellGroupSource Yard(uint32_t resourceId, uint8_t flags = 0, size_t ownShared = 0, bool hasOwnShared = false) {
  packer::CellGroupSource group{.name = "yard"};
  // Along x the quay covers [-10, 10], the shed [10, 30] and the far cell [290, 310]. A small tree
  // at the origin spans [-64, 64], so it touches the first two and misses the third.
  packer::CellGroupCellSource quay{.name = "quay", .id = 301, .centre = {0, 0, 0}, .halfExtent = {10, 10, 5}};
  quay.instancePlacements = {{.words = {9, 0, 0}}};
  // This is an index into the group's terrain groups, of which there is one.
  quay.terrainGroup = 0;
  group.cells = {quay,
                 {.name = "shed", .id = 302, .centre = {20, 0, 0}, .halfExtent = {10, 10, 5}},
                 {.name = "far", .id = 303, .centre = {300, 0, 0}, .halfExtent = {10, 10, 5}}};
  group.terrainGroups = {{.resourceId = resourceId, .flags = flags, .renderValues = {kValueAt88, kValueAt92}}};
  // The flag is separate from the number of placements, so a list can be present and still be
  // empty.
  group.hasSharedPlacements = hasOwnShared;
  group.sharedPlacements.resize(ownShared);
  return group;
}

class SharedTerrainTest : public ::testing::Test {
 protected:
  /// The group built from the data, the objects of its placements naming small trees.
  SceneCellGroup* Create(PlacedGroup& placed) {
    // The trees are mapped before the group is created, because creation looks up the objects
    // named by the placements. A list of shared placements begins with its count, and the entries
    // are reached from that same address.
    zyn::SceneCellGroupRecord* record = placed.record();
    if (const uint32_t* own = record->sharedTerrainPlacements.Get()) {
      for (uint32_t i = 0; i < *own; ++i) terrains.Map(zyn::PlacementListEntries(own)[i].object.Get(), Small());
    }
    for (uint32_t c = 0; c < record->header->cellCount; ++c) {
      // The list is null for a cell without instance placements, as with the shed and the far
      // cell.
      if (const zyn::SceneInstancePlacements* list = record->cells.Get()[c]->header->instancePlacements.Get()) {
        for (uint32_t p = 0; p < list->count; ++p) terrains.Map(list->entries.Get()[p].object.Get(), Small());
      }
    }
    const char* why = nullptr;
    SceneCellGroup* group = scene.CreateCellGroup(record, placed.bytes.get(), placed.size, &why);
    // A fatal assertion cannot be used in a function that returns a value, so a failure is
    // recorded with its reason and the null group goes back to the caller.
    EXPECT_NE(group, nullptr) << why;
    return group;
  }
  static std::vector<zyn::TerrainNode> Small() { return terrain_test::Tree({2, 2, 2}); }
  /// A resource of shared placements of small trees.
  terrain_test::TerrainResources::Resource Shared(size_t count) {
    // The fields left at their defaults already qualify for a container, so tests that need one
    // change nothing else.
    terrain_test::TerrainResources::Resource resource;
    for (size_t i = 0; i < count; ++i) resource.shared.push_back(terrains.Add(Small()));
    return resource;
  }
  static zyn::SceneTerrainGroupEntry* TerrainGroupOf(PlacedGroup& placed) {
    // Reads the first entry without a check, so the data must have a terrain group, as the yard
    // does.
    return placed.record()->terrainGroups.Get()->entries.Get()[0].Get();
  }
  SceneCell* Exterior() { return scene.GetCellGroup(SceneCellGroup::kExteriorGroup)->GetCell(0); }

  // Each group's data is held by pointer, so references handed out by Data stay valid when the
  // vector grows. The vector is declared before the scene because groups keep using their bytes
  // until the scene is destroyed.
  std::vector<std::unique_ptr<PlacedGroup>> data;
  PlacedGroup& Data(const packer::CellGroupSource& source) {
    data.push_back(std::make_unique<PlacedGroup>(packer::LayOutCellGroup(source)));
    return *data.back();
  }
  terrain_test::Terrains terrains;
  terrain_test::TerrainResources resources;
  terrain_test::Lights lights;
  scene_test::FakeContents contents;
  zyn::ScopedService<zyn::SceneContents> useContents{zyn::SceneContentsSlot(), contents};
  zyn::NullRenderDevice device;
  zyn::Scene scene{&device};
};

TEST_F(SharedTerrainTest, TheContainerGrowsToExactlyWhatIsAskedAndKeepsItsStorageWhenItShrinks) {
  SharedTerrainContainer container(&scene);
  SharedTerrainInstance model;
  // The model gets a value in its entry and others in its view state, to tell apart what Resize
  // copies and what it resets.
  model.record.entry.words[1] = 3;
  model.view.frameStamp = 7;
  model.view.listed = 1;
  container.Resize(3, model);
  ASSERT_EQ(container.GetCount(), 3u);
  EXPECT_EQ(container.GetCapacity(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(container.Instance(i).record.entry.words[1], 3u);
    EXPECT_EQ(container.Instance(i).view.frameStamp, 0u) << "copies start with the view state cleared";
    EXPECT_EQ(container.Instance(i).view.listed, 0u);
  }
  container.Resize(1, model);
  EXPECT_EQ(container.GetCount(), 1u);
  EXPECT_EQ(container.GetCapacity(), 3u);
  // Growing from one to two fits in the storage kept for three, so the capacity does not move.
  container.Resize(2, model);
  EXPECT_EQ(container.GetCapacity(), 3u);
  EXPECT_EQ(container.GetListingCount(), 0u);
}

TEST_F(SharedTerrainTest, APlainContainerLeavesTheRenderInstanceAsItWas) {
  SharedTerrainContainer container(&scene);
  container.Resize(1, SharedTerrainInstance{});
  SharedTerrainInstance& instance = container.Instance(0);
  // The steps a group would take are done by hand: the record is placed first, then its blocks are
  // built, which also makes the render instance. Applying the container's values needs that render
  // instance to exist.
  instance.container = &container;
  instance.record.Place(terrains.Add(Small()), nullptr, nullptr);
  instance.record.BuildNodeBlocks(scene);
  ASSERT_NE(instance.record.renderInstance, nullptr);
  container.ApplyToInstance(instance);
  const auto* render = static_cast<const CommonRenderTerrainInstance*>(instance.record.renderInstance);
  EXPECT_FLOAT_EQ(render->GetFloatB(), 1.0f);
  EXPECT_FLOAT_EQ(render->GetFloatC(), 0.0f);
}

TEST_F(SharedTerrainTest, OnlyAResourceOfSeveralPartsWithSharedPlacementsOfTheFirstKindGetsAContainer) {
  const struct {
    const char* what;
    uint32_t kind, partCount, shared;
    uint8_t reserved12;
    uint32_t containers;
  } cases[] = {
      {"shared terrain", 1, 3, 2, 0, 1},  {"a single part", 1, 1, 2, 0, 0}, {"no shared placements", 1, 3, 0, 0, 0},
      {"another kind", 2, 3, 2, 0, 0},    {"byte 12 set", 1, 3, 2, 1, 0},
  };
  // Each case registers its resource under a fresh number, 41 to 45, so no case finds the resource
  // of an earlier one.
  uint32_t id = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    terrain_test::TerrainResources::Resource resource = Shared(c.shared);
    resource.kind = c.kind;
    resource.partCount = c.partCount;
    resource.reserved12 = c.reserved12;
    // The resource is registered before the group is created, since the lookup happens while the
    // group is built.
    resources.Add(++id, resource);
    PlacedGroup& placed = Data(Yard(id));
    SceneCellGroup* group = Create(placed);
    ASSERT_EQ(group->GetTerrainGroupCount(), c.containers);
    EXPECT_EQ(TerrainGroupOf(placed)->sharedData.Get() != nullptr, c.containers != 0);
    group->Release();
    // The entry lies in the fixture's data and not in the group, so it can still be read after the
    // release. A stale address left there would point into the freed container.
    EXPECT_EQ(TerrainGroupOf(placed)->sharedData.Get(), nullptr) << "the entry forgets the container that went";
  }
  // Nothing is registered under 999, so the lookup finds no resource; the group is still created,
  // without a container.
  SceneCellGroup* unknown = Create(Data(Yard(999)));
  EXPECT_EQ(unknown->GetTerrainGroupCount(), 0u);
}

TEST_F(SharedTerrainTest, ATerrainGroupsInstancesAreListedInTheCellsTheyTouchWithItsRenderValues) {
  resources.Add(50, Shared(2));
  PlacedGroup& placed = Data(Yard(50));
  SceneCellGroup* yard = Create(placed);
  ASSERT_EQ(yard->GetTerrainGroupCount(), 1u);
  zyn::IMFRefSharedTerrainData* shared = yard->GetTerrainGroup(0);
  EXPECT_EQ(*TerrainGroupOf(placed)->sharedData.Get(), 1u) << "the entry holds the address of the use count";
  ASSERT_EQ(shared->GetCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    const SharedTerrainInstance& instance = shared->Instance(i);
    EXPECT_TRUE(instance.record.placed);
    EXPECT_EQ(instance.record.owner, yard);
    ASSERT_EQ(instance.cells.size(), 2u) << "the box of x [-64, 64] touches the quay and the shed, not the far cell";
    const auto* render = static_cast<const CommonRenderTerrainInstance*>(instance.record.renderInstance);
    ASSERT_NE(render, nullptr);
    EXPECT_FLOAT_EQ(render->GetFloatB(), kValueAt92) << "the value at byte 92 comes first";
    EXPECT_FLOAT_EQ(render->GetFloatC(), kValueAt88);
  }
  // Two instances in two cells each make four listings; a listing is one pairing of an instance
  // with a cell.
  EXPECT_EQ(shared->GetListingCount(), 4u);
  EXPECT_EQ(yard->GetCell(2)->GetSharedInstanceCount(), 0u);

  // The shift reaches shared instances too, although they live in the container and not in a cell.
  yard->ShiftOrigin({5, 0, 0, 0});
  EXPECT_FLOAT_EQ(shared->Instance(0).record.worldBox.centre.x, 5.0f);
  // Removal undoes the listing on both sides: the container's total falls from four to three, and
  // the instance drops the quay from its own list while the shed keeps it.
  yard->GetCell(0)->RemoveSharedInstance(&shared->Instance(0));
  EXPECT_EQ(shared->GetListingCount(), 3u);
  EXPECT_EQ(shared->Instance(0).cells.size(), 1u);
}

TEST_F(SharedTerrainTest, TheScenesCountHasEachPlacedRecordAndEachListedSharedInstanceOnce) {
  EXPECT_EQ(zyn::CountSceneEntities(scene).terrainInstances, 0u);
  resources.Add(53, Shared(2));
  SceneCellGroup* yard = Create(Data(Yard(53)));
  ASSERT_EQ(yard->GetCell(0)->GetPlacedObjectCount(), 1u) << "the quay places its instance placement";
  ASSERT_EQ(yard->GetTerrainGroup(0)->GetListingCount(), 4u) << "two instances, each listed by two cells";
  // One placed record and two shared instances make 3. Adding up what each cell lists would give 1
  // + 4 = 5, so instances have to be told apart across cells.
  EXPECT_EQ(zyn::CountSceneEntities(scene).terrainInstances, 3u);
  yard->Release();
  EXPECT_EQ(zyn::CountSceneEntities(scene).terrainInstances, 0u);
}

TEST_F(SharedTerrainTest, AnExteriorOnlyTerrainGroupListsItsInstancesInTheExteriorCellAlone) {
  resources.Add(51, Shared(2));
  SceneCellGroup* yard = Create(Data(Yard(51, zyn::SceneTerrainGroupEntry::kExteriorOnly)));
  ASSERT_EQ(yard->GetTerrainGroupCount(), 1u);
  // The exterior cell belongs to another group, so this listing crosses groups. The yard's
  // teardown must withdraw it, or the exterior cell would keep pointers to freed instances.
  EXPECT_EQ(Exterior()->GetSharedInstanceCount(), 2u);
  EXPECT_EQ(yard->GetCell(0)->GetSharedInstanceCount(), 0u);
  yard->Release();
  EXPECT_EQ(Exterior()->GetSharedInstanceCount(), 0u) << "the group's teardown takes its instances out of other cells";
}

TEST_F(SharedTerrainTest, ASharedInstanceListedByTwoCellsTakesTheirCommonLightOnce) {
  resources.Add(52, Shared(1));
  PlacedGroup& placed = Data(Yard(52));
  SceneCellGroup* yard = Create(placed);
  SceneCell* quay = yard->GetCell(0);
  SceneCell* shed = yard->GetCell(1);
  zyn::SceneLight* lamp = lights.Sphere({0, 0, 0, 0}, 500);
  zyn::IMFRefSharedTerrainData* shared = yard->GetTerrainGroup(0);
  quay->LinkLightToTerrain(lamp);
  // The shed offers the same light to the same instance a second time, and the link is refused
  // because the light is already in the record's list.
  shed->LinkLightToTerrain(lamp);
  EXPECT_EQ(shared->Instance(0).record.lights.size(), 1u) << "shared instances link with the duplicate check";
  // The light is now also in the quay's contents, so listing the instance again makes the cell
  // offer it once more. Without this line the second half would not exercise the duplicate check.
  contents.cellLights.push_back({quay, lamp});
  quay->RemoveSharedInstance(&shared->Instance(0));
  quay->AddSharedInstance(&shared->Instance(0));
  EXPECT_EQ(shared->Instance(0).record.lights.size(), 1u) << "listed again, it keeps its one link";
  // The mask is 1 because the light still holds bit 0. Building the record again would have
  // cleared the masks, and a second link would have set bit 1 as well.
  EXPECT_EQ(shared->Instance(0).record.masks[0], 1u) << "and its masks: it is built once";
}

TEST_F(SharedTerrainTest, TheGroupsOwnSharedPlacementsAreListedOnlyBeneathAParentCell) {
  // Resource 999 is unknown, so no terrain group container appears and the group's own shared
  // terrain is tested by itself.
  PlacedGroup& empty = Data(Yard(999, 0, 0, true));
  SceneCellGroup* none = Create(empty);
  ASSERT_NE(none->GetSharedTerrain(), nullptr) << "a list of no placements still gets a container";
  EXPECT_EQ(none->GetSharedTerrain()->GetCount(), 0u);
  none->Release();

  SceneCellGroup* yard = Create(Data(Yard(999, 0, 2, true)));
  SharedTerrainContainer* own = yard->GetSharedTerrain();
  ASSERT_EQ(own->GetCount(), 2u);
  EXPECT_FALSE(own->Instance(0).record.placed);
  EXPECT_EQ(own->Instance(0).record.owner, yard);
  EXPECT_TRUE(own->Instance(0).cells.empty()) << "built with the group, listed by no cell yet";
  EXPECT_EQ(own->Instance(0).record.renderInstance, nullptr) << "made on the first listing";

  SceneCellGroup* north = Create(Data(cells_test::NorthQuay()));
  // Setting the parent lists the instances in those cells of the parent's group that their boxes
  // touch, and makes the render instances on the way. Setting it to null takes the listings back
  // from both sides.
  yard->SetParentCell(north->GetCell(0));
  ASSERT_EQ(own->Instance(0).cells.size(), 1u) << "the pier; the steps lie beyond the box";
  EXPECT_EQ(own->Instance(0).cells[0], north->GetCell(0));
  EXPECT_NE(own->Instance(0).record.renderInstance, nullptr);
  yard->SetParentCell(nullptr);
  EXPECT_TRUE(own->Instance(0).cells.empty());
  EXPECT_EQ(north->GetCell(0)->GetSharedInstanceCount(), 0u);
}

TEST_F(SharedTerrainTest, AttachingATerrainGroupPlacesItsSharedTerrainAndItsCellsInstancesAndDetachingUndoesIt) {
  PlacedGroup& placed = Data(Yard(60));
  SceneCellGroup* yard = Create(placed);
  SceneCell* quay = yard->GetCell(0);
  ASSERT_EQ(yard->GetTerrainGroupCount(), 0u) << "no resource at build time";
  ASSERT_EQ(quay->GetPlacedObjectCount(), 1u) << "the quay's own instance placement";
  // The pointer goes into the fixture's data, so the same entry serves both attachments and the
  // detachment.
  zyn::SceneTerrainGroupEntry* terrainGroup = TerrainGroupOf(placed);
  yard->AttachTerrainGroup(terrainGroup);
  EXPECT_EQ(yard->GetTerrainGroupCount(), 0u) << "an unknown resource changes nothing";
  EXPECT_EQ(quay->GetPlacedObjectCount(), 1u);

  resources.Add(60, Shared(1));
  // The same call now succeeds because the resource is looked up afresh on each attachment. The
  // failed attempt left nothing behind that would block it.
  yard->AttachTerrainGroup(terrainGroup);
  ASSERT_EQ(yard->GetTerrainGroupCount(), 1u);
  EXPECT_NE(terrainGroup->sharedData.Get(), nullptr);
  ASSERT_EQ(quay->GetPlacedObjectCount(), 2u) << "part 2 of 3 is the quay's: its instance placement again";
  // The added record sits at index 1, after the one from build time, and is marked as placed
  // because it takes the terrain group's transform.
  EXPECT_TRUE(quay->GetPlacedObject(1).placed);
  EXPECT_EQ(quay->GetSharedInstanceCount(), 1u);

  yard->DetachTerrainGroup(terrainGroup);
  EXPECT_EQ(yard->GetTerrainGroupCount(), 0u);
  EXPECT_EQ(terrainGroup->sharedData.Get(), nullptr);
  EXPECT_EQ(quay->GetSharedInstanceCount(), 0u);
  // The one record left shows that detaching removes what the attachment added and spares the
  // placement made when the group was built.
  EXPECT_EQ(quay->GetPlacedObjectCount(), 1u);
}

}  // namespace
