// Cell groups built from the writer's data in a scene: cells with their ids, bounds, bins,
// portals, links and occluders, name-bound portal targets across groups, origin shifts and
// teardown.

#include "engine/scene/cells/SceneCellGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/resource/ResolveSection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneUserObject.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/OneResourceSection.h"

namespace {

using cells_test::PlacedGroup;
using zyn::SceneCell;
using zyn::SceneCellGroup;
using zyn::Vector4;

// The scene has no device, so these tests cover cells and placements without render objects. Each
// test gets its own fixture, and with it records that have not been built yet.
class SceneCellGroupTest : public ::testing::Test {
 protected:
  // ASSERT macros need a function that returns void, so a failed build is reported with its reason
  // and null goes back to the test.
  SceneCellGroup* Create(PlacedGroup& placed) {
    const char* why = nullptr;
    SceneCellGroup* group = scene.CreateCellGroup(placed.record(), placed.bytes.get(), placed.size, &why);
    EXPECT_NE(group, nullptr) << why;
    return group;
  }
  // The scene's ids cover occluders as well as cells, and the cast checks nothing, so pass only
  // the id of a cell. An unknown id stays null.
  SceneCell* Cell(uint16_t id) { return static_cast<SceneCell*>(scene.FindById(id)); }

  // The loaded data outlives the groups built from it: the scene is declared after it.
  PlacedGroup harbourData{packer::LayOutCellGroup(cells_test::Harbour())};
  PlacedGroup northData{packer::LayOutCellGroup(cells_test::NorthQuay())};
  zyn::Scene scene{nullptr};
};

// The global group sits at index 0 and the exterior group at 1, so the first group a test builds
// gets index 2. An index past the last group answers null.
TEST_F(SceneCellGroupTest, TheBuiltInGroupsHaveOneCellEachAndNoData) {
  ASSERT_EQ(scene.GetCellGroupCount(), 2u);
  EXPECT_TRUE(scene.GetCellGroup(0)->IsGlobal());
  EXPECT_TRUE(scene.GetCellGroup(1)->IsExterior());
  EXPECT_STREQ(scene.GetCellGroup(1)->GetName(), "Exterior Cellgroup");
  EXPECT_EQ(scene.GetCellGroup(1)->GetCellCount(), 1u);
  EXPECT_EQ(scene.GetCellGroup(0)->GetCell(0)->GetId(), -1);
  EXPECT_EQ(scene.GetCellGroup(2), nullptr);
}

TEST_F(SceneCellGroupTest, ABuiltGroupRegistersItsCellsAndOccludersAndAnswersPointLookups) {
  SceneCellGroup* harbour = Create(harbourData);
  ASSERT_NE(harbour, nullptr);
  EXPECT_STREQ(harbour->GetName(), "harbour");
  SceneCell* quay = Cell(cells_test::kQuayId);
  SceneCell* shed = Cell(cells_test::kShedId);
  ASSERT_NE(quay, nullptr);
  EXPECT_EQ(quay, harbour->GetCell(0));
  EXPECT_STREQ(quay->GetName(), "quay");
  EXPECT_EQ(shed, harbour->FindCellByName("shed"));
  EXPECT_EQ(harbour->FindCellByName("loft"), nullptr);
  EXPECT_NE(scene.FindById(cells_test::kOccluderId), nullptr);
  EXPECT_EQ(harbour->FindCell({-3, 2, 1, 0}), quay);
  EXPECT_EQ(harbour->FindCell({25, 2, 1, 0}), shed);
  Vector4 centre, half;
  // The quay spans x -10 to 10 and the shed 10 to 30. Together that is -10 to 30, hence a centre
  // of 10 and a half extent of 20.
  ASSERT_TRUE(harbour->GetBounds(&centre, &half));
  EXPECT_FLOAT_EQ(centre.x, 10.0f);
  EXPECT_FLOAT_EQ(half.x, 20.0f);

  // Portal indexes run over the static portals first and then the linked cells: 0 is the doorway,
  // 1 the portal bound by name, 2 the link to the shed.
  ASSERT_EQ(quay->GetPortalCount(), 3u) << "two static portals and one linked cell";
  EXPECT_EQ(quay->GetPortalTarget(0), shed);
  EXPECT_EQ(quay->GetPortalTarget(1), nullptr) << "the north quay is not loaded";
  EXPECT_EQ(quay->GetPortalTarget(2), shed);
  uint32_t count = 0;
  const Vector4* vertices = quay->GetPortalVertices(0, &count);
  ASSERT_EQ(count, 4u);
  EXPECT_FLOAT_EQ(vertices[2].z, 3.0f);
  // A linked cell has no polygon of its own. The count still holds 4 from the doorway, so the 0
  // below shows that it is written even when null is returned.
  EXPECT_EQ(quay->GetPortalVertices(2, &count), nullptr);
  EXPECT_EQ(count, 0u);
}

TEST_F(SceneCellGroupTest, BinsSplitTheCellByItsGridAndADegenerateCellHasNoBounds) {
  Create(harbourData);
  SceneCell* quay = Cell(cells_test::kQuayId);
  ASSERT_EQ(quay->GetBinCount(), 4u);
  // One bit each for x and y gives 2 by 2 bins of 10 units, with x in the lowest bit of the index.
  // Bin 1 is therefore the right one of the lower row, centred at (5, -5).
  const float expected[4][2] = {{-5, -5}, {5, -5}, {-5, 5}, {5, 5}};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(quay->GetBin(i).centre.x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(quay->GetBin(i).centre.y, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(quay->GetBin(i).halfExtent.x, 5.0f);
    EXPECT_EQ(quay->GetBin(i).owner, quay);
  }
  EXPECT_EQ(Cell(cells_test::kShedId)->GetBinCount(), 1u);

  packer::CellGroupSource flat{.name = "flat"};
  // The grid asks for 4 by 4 by 4 bins, but a cell this small counts as having no bounds to split,
  // so it gets a single bin.
  flat.cells.push_back({.name = "speck", .id = 300, .centre = {1, 1, 1}, .halfExtent = {0.00005f, 0, 0}, .binBits = {2, 2, 2}});
  PlacedGroup flatData(packer::LayOutCellGroup(flat));
  SceneCellGroup* speck = Create(flatData);
  Vector4 centre, half;
  EXPECT_FALSE(Cell(300)->GetBounds(&centre, &half));
  EXPECT_EQ(Cell(300)->GetBinCount(), 1u);
  EXPECT_FALSE(speck->GetBounds(&centre, &half)) << "a cell without bounds leaves the group unbounded";
  // The data is a local of this test and goes before the fixture's scene does, so the group has to
  // be released while its record still exists.
  speck->Release();
}

TEST_F(SceneCellGroupTest, FaultyAndAlreadyBuiltRecordsAreRefusedWhole) {
  ASSERT_NE(Create(harbourData), nullptr);
  const char* why = nullptr;
  EXPECT_EQ(scene.CreateCellGroup(harbourData.record(), harbourData.bytes.get(), harbourData.size, &why), nullptr);
  EXPECT_STREQ(why, "Cell group: the record was built already");
  // The pier lists no linked cells, so a count of three no longer fits its data. The record is
  // damaged before its first build, which makes the check the reason for the refusal.
  northData.record()->cells.Get()[0]->header->linkedCellCount = 3;
  EXPECT_EQ(scene.CreateCellGroup(northData.record(), northData.bytes.get(), northData.size, &why), nullptr);
  // Two built-in groups and the harbour: the refused record left neither a group in the list nor a
  // cell under its id.
  EXPECT_EQ(scene.GetCellGroupCount(), 3u);
  EXPECT_EQ(scene.FindById(cells_test::kPierId), nullptr);
}

TEST_F(SceneCellGroupTest, ANameBoundTargetIsFoundWhenItsGroupComesAndClearedWhenItGoes) {
  SceneCellGroup* harbour = Create(harbourData);
  SceneCell* quay = harbour->GetCell(0);
  // The waiting request is that of the quay's second portal, whose target is given by group and
  // cell name instead of by index.
  EXPECT_EQ(scene.PendingTargetCount(), 1u);
  SceneCellGroup* north = Create(northData);
  EXPECT_EQ(quay->GetPortalTarget(1), north->FindCellByName("pier"));
  EXPECT_EQ(scene.PendingTargetCount(), 0u);
  north->Release();
  EXPECT_EQ(quay->GetPortalTarget(1), nullptr) << "no dangling cell once the pier's group went";
  EXPECT_EQ(scene.PendingTargetCount(), 1u) << "the request waits again";
  EXPECT_EQ(scene.FindById(cells_test::kPierId), nullptr);
  // The north quay comes back from a newly placed copy, as a section loaded again would bring it,
  // and the waiting request binds to the new pier.
  PlacedGroup again(packer::LayOutCellGroup(cells_test::NorthQuay()));
  SceneCellGroup* back = Create(again);
  EXPECT_EQ(quay->GetPortalTarget(1), back->FindCellByName("pier"));
  // The asking side goes first here. Its request has to go with it, or releasing the pier's group
  // next would put it back in the queue and leave one pending.
  harbour->Release();
  back->Release();
  EXPECT_EQ(scene.PendingTargetCount(), 0u);
  EXPECT_EQ(scene.FindById(cells_test::kQuayId), nullptr);
  EXPECT_EQ(scene.FindById(cells_test::kOccluderId), nullptr);
}

TEST_F(SceneCellGroupTest, LinkedCellsReturnOnlyAsTheDataListsThem) {
  Create(harbourData);
  SceneCell* quay = Cell(cells_test::kQuayId);
  SceneCell* shed = Cell(cells_test::kShedId);
  SceneCell* global = scene.GetCellGroup(0)->GetCell(0);
  EXPECT_TRUE(quay->ListsLinkedCell(shed));
  // The quay's data lists one cell, the shed. AddLinkedCell and RemoveLinkedCell only switch such
  // listed cells on and off, so the global cell is turned down here, while Link below accepts it.
  EXPECT_FALSE(quay->AddLinkedCell(global)) << "the data has room only for the cells it lists";
  EXPECT_TRUE(quay->RemoveLinkedCell(shed));
  EXPECT_FALSE(quay->RemoveLinkedCell(shed));
  EXPECT_EQ(quay->GetPortalCount(), 2u);
  EXPECT_TRUE(quay->AddLinkedCell(shed));
  EXPECT_TRUE(quay->AddLinkedCell(shed)) << "listed already: nothing added";
  EXPECT_EQ(quay->GetLinkedCellCount(), 1u);

  global->SetActive(false);
  quay->Link(global);
  EXPECT_FALSE(global->IsActive());
  // Cells joined by Link come after the static portals and the listed cells: two portals and the
  // shed take 0 to 2, so the global cell is 3.
  EXPECT_EQ(quay->GetPortalTarget(3), global) << "a link to an inactive cell is kept";
  quay->Unlink(global);
  EXPECT_EQ(quay->GetPortalCount(), 3u);
}

TEST_F(SceneCellGroupTest, AnOriginShiftMovesCellsPortalsAndEachOccluderOnce) {
  SceneCellGroup* harbour = Create(harbourData);
  SceneCell* quay = harbour->GetCell(0);
  const zyn::ScenePortal& door = quay->GetStaticPortal(0);
  const float doorPlane = door.plane.w;
  const zyn::SceneOccluder* occluder = static_cast<const zyn::SceneOccluder*>(scene.FindById(cells_test::kOccluderId));
  // Planes are stored as four floats each, so entry 3 is the first plane's w. The fixture's plane
  // (1, 0, 0) with w 2 holds points at x 2, so w is the normal's dot product with a point on it,
  // and moving by 100 along x adds 100.
  const float occluderPlane = occluder->planes.Get()[3];
  harbour->ShiftOrigin({100, 0, 0, 0});
  Vector4 centre, half;
  quay->GetBounds(&centre, &half);
  EXPECT_FLOAT_EQ(centre.x, 100.0f);
  EXPECT_FLOAT_EQ(quay->GetBin(0).centre.x, 95.0f);
  EXPECT_FLOAT_EQ(door.vertices[0].x, 110.0f);
  EXPECT_FLOAT_EQ(door.plane.w, doorPlane + 100.0f);
  EXPECT_FLOAT_EQ(door.boxCentre.x, 110.0f);
  EXPECT_FLOAT_EQ(occluder->planes.Get()[3], occluderPlane + 100.0f);
  // The point started at x 2. A second shift of the same occluder would leave it at 202, so this
  // also shows that it is moved once.
  EXPECT_FLOAT_EQ(occluder->points.Get()[0], 102.0f);
  const auto* hull = static_cast<const zyn::SceneOccluder*>(scene.FindById(cells_test::kHullId));
  // Points take four floats each, so 4 * 7 is the x of the eighth and last corner of the box. That
  // corner lies at 20 + 1 = 21 before the shift.
  EXPECT_FLOAT_EQ(hull->points.Get()[4 * 7], 121.0f) << "every vertex of the hull, none past them";
  EXPECT_FLOAT_EQ(harbour->GetOrigin().x, 100.0f);
  // The lookup takes a point in the shifted world and brings it back by the group's origin: 100 -
  // 100 = 0, which lies in the quay. The tree itself is not rewritten by a shift.
  EXPECT_EQ(harbour->FindCell({100, 0, 1, 0}), harbour->GetCell(0)) << "the BSP keeps the data's frame";
}

TEST_F(SceneCellGroupTest, PlacementsFollowTheirOwnerAndGoWithTheirCellsAndGroup) {
  SceneCellGroup* harbour = Create(harbourData);
  SceneCell* quay = harbour->GetCell(0);
  SceneCell* exterior = scene.GetCellGroup(SceneCellGroup::kExteriorGroup)->GetCell(0);
  // The quay's own placements come first, then the instance placements. Of its two own ones the
  // second has no object, which leaves index 0 for the own one and index 1 for the instance.
  ASSERT_EQ(quay->GetPlacedObjectCount(), 2u) << "the placement without an object is left out";
  const zyn::SceneTerrainInstance& own = quay->GetPlacedObject(0);
  EXPECT_EQ(own.entry.words[0], 1u);
  EXPECT_EQ(own.owner, harbour);
  EXPECT_FALSE(own.placed);
  EXPECT_EQ(own.renderInstance, nullptr) << "an object with no render terrain is kept without one";
  const zyn::SceneTerrainInstance& instance = quay->GetPlacedObject(1);
  EXPECT_TRUE(instance.placed);
  EXPECT_TRUE(instance.scaled);
  // The effective matrix has 2 on its diagonal and an x translation of 5. A rigid inverse
  // transposes the upper part and runs the negated translation through it: -5 * 2 = -10.
  EXPECT_FLOAT_EQ(instance.inverse.m[3][0], -10.0f) << "the rigid inverse of the second record's matrix";
  EXPECT_FLOAT_EQ(instance.placement.m[0][0], 1.0f);
  EXPECT_FLOAT_EQ(instance.scale.x, 2.0f);
  EXPECT_FLOAT_EQ(instance.worldBox.centre.x, 5.0f) << "the box is moved by the effective matrix";
  // The entry's scale of 2 and the matrix's 2 both apply, so a box axis of length 1 ends at 4.
  EXPECT_FLOAT_EQ(instance.worldBox.axes[0].x, 4.0f) << "scaled, then transformed";
  // The table lies in the loaded data and not in the cell, so this pointer can still be read after
  // the group is released below.
  const zyn::SceneCellBackPointers* table = quay->GetData()->header->backPointers.Get();
  EXPECT_EQ(table->slots.Get()[0].Get(), quay) << "the cell writes itself into the first empty slot";
  EXPECT_EQ(table->slots.Get()[1].Get(), nullptr);
  // The group's exterior placements are put into the built-in exterior cell. They keep the harbour
  // as owner, which is how they are found again for a shift or a release.
  ASSERT_EQ(exterior->GetPlacedObjectCount(), 2u);
  EXPECT_EQ(exterior->GetPlacedObject(1).owner, harbour);

  harbour->ShiftOrigin({10, 0, 0, 0});
  EXPECT_FLOAT_EQ(quay->GetPlacedObject(1).worldBox.centre.x, 15.0f);
  EXPECT_FLOAT_EQ(exterior->GetPlacedObject(0).worldBox.centre.x, 10.0f) << "exterior placements follow their group";
  // This third object has no owner and its box is built from the entry alone, so it starts at x 0
  // and not at the shifted 10. The harbour's shift by 1 must then pass it by.
  exterior->AddPlacement(exterior->GetPlacedObject(0).entry, nullptr, nullptr);
  exterior->ShiftPlacements(harbour, {1, 0, 0, 0});
  EXPECT_FLOAT_EQ(exterior->GetPlacedObject(2).worldBox.centre.x, 0.0f) << "only the owner's objects move";

  EXPECT_TRUE(quay->RemovePlacement(quay->GetPlacedObject(0).entry.object.Get()));
  EXPECT_FALSE(quay->RemovePlacement(nullptr));
  EXPECT_EQ(quay->GetPlacedObjectCount(), 1u);

  harbour->Release();
  EXPECT_EQ(table->slots.Get()[0].Get(), nullptr) << "the data forgets the cell that went";
  // The object that stays is the one added without an owner.
  EXPECT_EQ(exterior->GetPlacedObjectCount(), 1u) << "the group's exterior placements went with it";
}

TEST_F(SceneCellGroupTest, APlacementListIsRememberedAndRemovedWhole) {
  SceneCell* global = scene.GetCellGroup(SceneCellGroup::kGlobalGroup)->GetCell(0);
  const uint32_t* list = harbourData.record()->exteriorPlacements.Get();
  global->AddPlacements(list);
  ASSERT_EQ(global->GetPlacedObjectCount(), 2u);
  // No group is handed over with the list, so the objects belong to the group of the cell that
  // takes them. The harbour itself is not built here; only its list is read.
  EXPECT_EQ(global->GetPlacedObject(0).owner, scene.GetCellGroup(SceneCellGroup::kGlobalGroup));
  global->RemovePlacements();
  EXPECT_EQ(global->GetPlacedObjectCount(), 0u);
  // Removing with no list remembered and adding a null list both have to leave the cell as it was.
  global->RemovePlacements();
  global->AddPlacements(nullptr);
  EXPECT_EQ(global->GetPlacedObjectCount(), 0u);
}

TEST_F(SceneCellGroupTest, AChildGroupHangsUnderOneCellAndComesDownWhenEitherGoes) {
  SceneCellGroup* harbour = Create(harbourData);
  SceneCellGroup* north = Create(northData);
  SceneCell* quay = harbour->GetCell(0);
  SceneCell* shed = harbour->GetCell(1);
  north->SetParentCell(quay);
  north->SetParentCell(quay);
  ASSERT_EQ(quay->GetChildGroupCount(), 1u) << "hanging it again changes nothing";
  // A group hangs under one cell at a time, so the new parent first means leaving the old one: the
  // quay's count falls to 0 as the shed's rises to 1.
  north->SetParentCell(shed);
  EXPECT_EQ(quay->GetChildGroupCount(), 0u);
  ASSERT_EQ(shed->GetChildGroupCount(), 1u);
  EXPECT_EQ(north->GetParentCell(), shed);

  harbour->Release();
  // The link is kept on both sides, and whichever side goes has to clear the other. Here the
  // parent goes first; below it is the child.
  EXPECT_EQ(north->GetParentCell(), nullptr) << "the parent's group went";

  PlacedGroup again(packer::LayOutCellGroup(cells_test::Harbour()));
  SceneCellGroup* back = Create(again);
  north->SetParentCell(back->GetCell(0));
  north->Release();
  EXPECT_EQ(back->GetCell(0)->GetChildGroupCount(), 0u) << "the child's going takes it off its cell";
  back->Release();  // before its data, which this test holds
}

}  // namespace

namespace {

TEST(SceneIdsTest, OccludersSwitchByTheirIdAndCellsAreFoundByTheirs) {
  PlacedGroup harbourData(packer::LayOutCellGroup(cells_test::Harbour()));
  zyn::Scene scene(nullptr);
  zyn::IScene& game = scene;
  ASSERT_NE(scene.CreateCellGroup(harbourData.record(), harbourData.bytes.get(), harbourData.size, nullptr), nullptr);
  EXPECT_TRUE(game.IsOccluderEnabled(cells_test::kOccluderId)) << "written enabled";
  game.SetOccluderEnabled(cells_test::kOccluderId, false);
  EXPECT_FALSE(game.IsOccluderEnabled(cells_test::kOccluderId));
  // Cells and occluders share one set of ids, so the switch has to look at what the id names. A
  // cell's id and an unknown one are both passed over and read as not enabled.
  game.SetOccluderEnabled(cells_test::kQuayId, true);
  EXPECT_FALSE(game.IsOccluderEnabled(cells_test::kQuayId)) << "a cell's id names no occluder";
  game.SetOccluderEnabled(4321, true);
  EXPECT_FALSE(game.IsOccluderEnabled(4321));
  EXPECT_EQ(game.FindCellById(cells_test::kOccluderId), nullptr);
  EXPECT_EQ(game.FindCellById(4321), nullptr);
  ASSERT_NE(game.FindCellById(cells_test::kShedId), nullptr);
  game.ShiftOrigin({0, 50, 0, 0});
  EXPECT_FLOAT_EQ(game.GetCellGroup(2)->GetOrigin().y, 50.0f);
  // With the origin at y 50 the point (25, 52, 1) becomes (25, 2, 1) in the data's frame, which is
  // inside the shed.
  EXPECT_EQ(game.GetCellGroup(2)->FindCell({25, 52, 1, 0}), game.FindCellById(cells_test::kShedId));
}

}  // namespace

namespace {

/// Game code's record on a group or cell: counts how often its last use went.
class CountedRecord final : public zyn::SceneUserObject {
 public:
  int unused = 0;

 protected:
  // Counting instead of deleting lets the tests keep these records on the stack and read the
  // counter after the last use went.
  void OnUnused() override { ++unused; }
};

TEST_F(SceneCellGroupTest, UserObjectsAreHeldByUseAndLetGoWhenReplacedOrWhenTheirHolderGoes) {
  SceneCellGroup* harbour = Create(harbourData);
  SceneCell* quay = harbour->GetCell(0);
  CountedRecord unit, other;
  harbour->SetUserData(&unit);
  quay->SetUserData(&unit);
  EXPECT_EQ(unit.GetUseCount(), 2u);
  harbour->SetUserData(&unit);
  EXPECT_EQ(unit.GetUseCount(), 2u) << "handing the group what it holds keeps it";
  EXPECT_EQ(unit.unused, 0);
  harbour->SetUserData(&other);
  EXPECT_EQ(harbour->GetUserData(), &other);
  EXPECT_EQ(unit.GetUseCount(), 1u);
  EXPECT_EQ(unit.unused, 0) << "the cell still holds it";
  // The records are locals and go before the fixture's scene, so the group and its cell must let
  // go of them here.
  harbour->Release();
  EXPECT_EQ(unit.unused, 1) << "the cell let go as it went";
  EXPECT_EQ(other.unused, 1) << "and so did the group";
  EXPECT_EQ(other.GetUseCount(), 0u);
}

TEST_F(SceneCellGroupTest, TheGroupKeepsGameCodesTaggedFloatAndLightVectors) {
  SceneCellGroup* harbour = Create(harbourData);
  float out = -1.0f;
  // With nothing set the tag is 0 and the output is written all the same; starting it at -1 makes
  // that visible.
  EXPECT_EQ(harbour->GetTaggedFloat(&out), 0);
  EXPECT_EQ(out, 0.0f) << "no float: 0";
  float level = 2.5f;
  // The group keeps the address and not the value, which is why the change to 3.5 below shows up
  // in the next read.
  harbour->SetTaggedFloat(-7, &level);
  level = 3.5f;
  EXPECT_EQ(harbour->GetTaggedFloat(&out), -7);
  EXPECT_EQ(out, 3.5f) << "the float is read when asked";
  Vector4 vectors[SceneCellGroup::kLightVectorCount] = {};
  vectors[8] = {1, 2, 3, 0};
  harbour->SetLightVectors(vectors, 0.5f);
  EXPECT_EQ(harbour->GetLightVectors()[8].z, 3.0f);
  EXPECT_EQ(harbour->GetLightVectorScale(), 0.5f);
  // The group still holds the address of a local float, so it is released before that float goes.
  harbour->Release();
}

/// A device that makes a fake model instance of every resource it is handed.
class ModelDevice final : public zyn::NullRenderDevice {
 public:
  // The device owns each fake through a pointer, so the returned address stays valid as the list
  // grows, and a test can still read the released flag once the cell has given the instance back.
  zyn::RenderModelInstance* CreateRenderModelInstance(zyn::RenderResource* model) override {
    asked.push_back(model);
    return made.emplace_back(std::make_unique<test::FakeRenderModel>(1)).get();
  }
  std::vector<zyn::RenderResource*> asked;
  std::vector<std::unique_ptr<test::FakeRenderModel>> made;
};

/// A loaded render model as the resource section holds it.
class LoadedMesh final : public zyn::RenderResource {
 public:
  // The mesh lives on the test's stack, so there is nothing to free.
  void Release() override {}
};

TEST(SceneCellModelTest, ACellGetsAnInstanceOfTheLoadedRenderModelItsDataNamesAndGivesItBackWhenItGoes) {
  constexpr uint32_t kMeshId = 0x5150;
  constexpr uint32_t kRenderModelSection = 12;
  packer::CellGroupSource source = cells_test::Harbour();
  source.cells[0].renderModel = kMeshId;
  source.cells[1].renderModel = kMeshId + 1;  // nothing loaded under it
  PlacedGroup data(packer::LayOutCellGroup(source));
  LoadedMesh mesh;
  zyn::test::OneResourceSection section(kMeshId, static_cast<zyn::RenderResource*>(&mesh));
  // The table of sections is shared by the whole process. The destructor puts the previous one
  // back even when a failed ASSERT leaves the test early.
  struct Loaded {
    explicit Loaded(zyn::ResolveSection* section) : previous(zyn::GetResolveSection(kRenderModelSection)) {
      zyn::SetResolveSection(kRenderModelSection, section);
    }
    ~Loaded() { zyn::SetResolveSection(kRenderModelSection, previous); }
    zyn::ResolveSection* previous;
  } loaded(&section);
  ModelDevice device;
  {
    zyn::Scene scene(&device);
    SceneCellGroup* harbour = scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, nullptr);
    ASSERT_NE(harbour, nullptr);
    // Exactly one request reached the device: the shed's id finds no model in the section and is
    // dropped before the device is asked.
    ASSERT_EQ(device.asked, (std::vector<zyn::RenderResource*>{&mesh}));
    EXPECT_EQ(harbour->GetCell(0)->GetRenderModelInstance(), device.made[0].get());
    EXPECT_EQ(harbour->GetCell(1)->GetRenderModelInstance(), nullptr) << "an id with nothing loaded makes none";
    harbour->Release();
    EXPECT_TRUE(device.made[0]->released);
  }
  PlacedGroup again(packer::LayOutCellGroup(source));
  // The model is still loaded here, so the missing device alone accounts for the null instance.
  zyn::Scene deviceless(nullptr);
  SceneCellGroup* harbour = deviceless.CreateCellGroup(again.record(), again.bytes.get(), again.size, nullptr);
  ASSERT_NE(harbour, nullptr);
  EXPECT_EQ(harbour->GetCell(0)->GetRenderModelInstance(), nullptr) << "no device, no instance";
  EXPECT_EQ(device.asked.size(), 1u);
  harbour->Release();
}

}  // namespace
