// Units' cell groups from their readable source: the packer reads the scene lines and writes
// the group record the unit data leads to; the unit check and the scene's own check pass it;
// the scene builds it when the unit arrives, binds portals across units by name, counts what
// it holds and lets the group go when the unit unloads; probe lines light its cells.

#include "engine/scene/SceneUnitCellGroups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/instance/units/SectionSpan.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/SceneUnitSignals.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/queries/LightProbeLookup.h"
#include "engine/scene/cells/SceneDynamicPortal.h"
#include "engine/scene/entities/SceneEntityCounts.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/resource/ResolveSection.h"
#include "engine/scene/terrain/LoadedSceneTerrains.h"
#include "engine/world/streaming/CellGroupUserData.h"
#include "tools/packer/PackToolConverters.h"
#include "tests/engine/scene/terrain/TerrainFixtures.h"

namespace {

/// A unit's data from its source text, placed as the section loader leaves it.
struct PlacedUnit {
  // Parse errors are reported with EXPECT because a constructor cannot use the ASSERT forms, so
  // the layout goes on after one. Pointers are fixed up last, in the buffer's final place, since
  // they depend on its address.
  explicit PlacedUnit(const std::string& text) {
    packer::UnitSource source;
    std::string error;
    EXPECT_TRUE(packer::ParseUnitSource(text, "test.unit.txt", &source, &error)) << error;
    const packer::ByteLayout layout = packer::LayOutUnitData(source);
    size = static_cast<uint32_t>(layout.bytes.size());
    bytes.reset(new uint8_t[size]);
    std::memcpy(bytes.get(), layout.bytes.data(), size);
    layout.FixUpPointers(bytes.get());
  }
  // The UnitData header lies at the start of the buffer, and what it points to follows in the same
  // bytes.
  zyn::UnitData& data() { return *reinterpret_cast<zyn::UnitData*>(bytes.get()); }
  uint32_t size = 0;
  std::unique_ptr<uint8_t[]> bytes;
};

// Cells are given by centre and half extents. The quay spans y -30 to 30 and the seawall 30 to 70,
// so they meet at y 30, where their portal stands. The seawall's own portal, at y 70, leads to a
// cell of another group, named by group and cell.
const char* const kHarbour =
    "id 10\n"
    "scene-group harbour\n"
    "scene-cell quay 101 0 0 4 30 30 6 1 1 0\n"
    "scene-cell seawall 102 0 50 4 30 20 6\n"
    "scene-portal quay seawall 30 30 -2 30 30 10 -30 30 10 -30 30 -2\n"
    "scene-portal seawall northquay:/pier 20 70 -2 20 70 10 -20 70 10 -20 70 -2\n"
    "scene-link quay seawall\n"
    "scene-link seawall quay\n"
    "scene-occluder quay 901 5 12 0 9 12 0 9 12 3 5 12 3\n"
    "scene-occluder-box seawall 905 0 60 2 1 1 1\n"
    "scene-occluder-polygon quay -6 -16 0 -6 0 0 -6 0 4 -6 -16 4\n";
// The pier spans y 70 to 110 and touches the seawall at y 70. Its portal has the same four corners
// as the seawall's in reverse order, so the two face opposite ways.
const char* const kNorthQuay =
    "id 11\n"
    "scene-group northquay\n"
    "scene-cell pier 111 0 90 4 30 20 6\n"
    "scene-portal pier harbour:/seawall -20 70 -2 -20 70 10 20 70 10 20 70 -2\n";

// Destruction runs backwards: units, which holds a pointer to the scene, goes before it, and the
// scene goes before the bytes its groups were built from.
class SceneUnitCellGroupsTest : public ::testing::Test {
 protected:
  // The units' data outlives the groups built from it: the scene is declared after it.
  PlacedUnit harbour{kHarbour};
  PlacedUnit north{kNorthQuay};
  zyn::Scene scene{nullptr};
  zyn::SceneUnitCellGroups units{&scene};
};

TEST_F(SceneUnitCellGroupsTest, AUnitsRecordPassesBothChecksAndBuildsItsCellsPortalsLinksAndOccluder) {
  char reason[256] = {};
  // The check gets the buffer's real size as well as the data, so that it can tell whether a
  // pointer stays inside the unit.
  ASSERT_TRUE(zyn::CheckUnitData(&harbour.data(), {harbour.bytes.get(), harbour.size}, reason, sizeof reason)) << reason;
  ASSERT_NE(harbour.data().cellGroupRecord.Get(), nullptr);
  auto* group = static_cast<zyn::SceneCellGroup*>(units.CreateCellGroup(harbour.data(), harbour.size));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(units.Attached(), 1u);
  units.SetName(group, "oceanvista");
  EXPECT_STREQ(group->GetName(), "oceanvista");
  // Portals of other units name their target by the name in the data, so a name given at run time
  // must not replace it for lookups.
  EXPECT_EQ(scene.FindCellGroupByName("harbour"), group) << "other groups still find it by its data's name";

  zyn::SceneCell* quay = scene.FindCellById(101);
  zyn::SceneCell* seawall = scene.FindCellById(102);
  ASSERT_NE(quay, nullptr);
  ASSERT_NE(seawall, nullptr);
  // The points lie inside one cell each: y 10 is within the quay's -30 to 30, and y 60 within the
  // seawall's 30 to 70.
  EXPECT_EQ(group->FindCell({0, 10, 4, 0}), quay);
  EXPECT_EQ(group->FindCell({0, 60, 4, 0}), seawall);
  // The bin bits 1 1 0 in the source give 2 x 2 x 1 = 4 bins.
  EXPECT_EQ(quay->GetBinCount(), 4u);
  EXPECT_EQ(quay->GetPortalTarget(0), seawall);
  // Each direction has its own scene-link line in the source, and both are checked because a link
  // in one direction does not show the other.
  EXPECT_TRUE(quay->ListsLinkedCell(seawall));
  EXPECT_TRUE(seawall->ListsLinkedCell(quay));
  EXPECT_TRUE(scene.IsOccluderEnabled(901));
  // A box line has no shape of its own in the data: it arrives as a convex hull, found by its id
  // like other occluders.
  const auto* box = static_cast<const zyn::SceneOccluder*>(scene.FindById(905));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->data->shapeKind, zyn::SceneOccluderData::kConvexHull);
  EXPECT_EQ(seawall->GetPortalTarget(0), nullptr) << "the north quay is not loaded yet";
  // The polygon line goes into a set hung on the cell's header, which stays null for a cell
  // without such a line.
  ASSERT_NE(quay->GetData()->header->occluderPolygons.Get(), nullptr);
  EXPECT_EQ(quay->GetData()->header->occluderPolygons->polygonCount, 1u);
  EXPECT_EQ(seawall->GetData()->header->occluderPolygons.Get(), nullptr);

  // The three groups are the unit's and the two built into a scene. The portal with no target yet
  // counts too, while the occluder polygon does not count among the occluders 901 and 905.
  const zyn::SceneContentCounts counts = zyn::CountSceneContents(scene);
  EXPECT_EQ(counts.groups, 3u);
  EXPECT_EQ(counts.cells, 4u) << "two of the unit, one of each built-in group";
  EXPECT_EQ(counts.portals, 2u);
  EXPECT_EQ(counts.occluders, 2u);
}

TEST_F(SceneUnitCellGroupsTest, PortalsAcrossUnitsBindWhenTheOtherArrivesAndClearWhenItGoes) {
  // The harbour arrives first with a portal naming a group that is not there, so it is the second
  // arrival that has to bind both directions.
  void* first = units.CreateCellGroup(harbour.data(), harbour.size);
  void* second = units.CreateCellGroup(north.data(), north.size);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  zyn::SceneCell* seawall = scene.FindCellById(102);
  zyn::SceneCell* pier = scene.FindCellById(111);
  EXPECT_EQ(seawall->GetPortalTarget(0), pier);
  EXPECT_EQ(pier->GetPortalTarget(0), seawall);

  // The seawall's portal must be cleared from the other side, as its own group stays; otherwise it
  // would keep pointing at a destroyed cell.
  units.ReleaseCellGroup(second);
  EXPECT_EQ(units.Released(), 1u);
  EXPECT_EQ(seawall->GetPortalTarget(0), nullptr);
  EXPECT_EQ(scene.FindCellById(111), nullptr);
  EXPECT_EQ(zyn::CountSceneContents(scene).groups, 3u);
}

TEST_F(SceneUnitCellGroupsTest, TheOriginMovesTheGroupToTheUnitsOffset) {
  auto* group = static_cast<zyn::SceneCellGroup*>(units.CreateCellGroup(harbour.data(), harbour.size));
  ASSERT_NE(group, nullptr);
  units.SetOrigin(group, {100, 0, 0, 0});
  // Set twice on purpose: adding would put the group at x 200, and the search below would miss.
  units.SetOrigin(group, {100, 0, 0, 0});
  EXPECT_EQ(group->GetOrigin().x, 100.0f) << "the offset is set, not added again";
  // The point (0, 10, 4) in the quay has moved with the group to (100, 10, 4), and cell ids are
  // unaffected.
  EXPECT_EQ(group->FindCell({100, 10, 4, 0}), scene.FindCellById(101));
}

TEST_F(SceneUnitCellGroupsTest, TheGroupHoldsTheUnitsRecordAndItsLightVectors) {
  auto* group = static_cast<zyn::SceneCellGroup*>(units.CreateCellGroup(harbour.data(), harbour.size));
  ASSERT_NE(group, nullptr);
  // A group without user data answers null, as does the global group below, so the lookup can be
  // made on groups that belong to no unit.
  EXPECT_EQ(zyn::UnitRecordOf(group), nullptr);
  zyn::StreamUnit unit;
  // The record holds on to unit, so unit is declared first and outlives it.
  zyn::CellGroupUserData record(unit);
  units.SetUserData(group, &record);
  EXPECT_EQ(zyn::UnitRecordOf(group), &record);
  EXPECT_EQ(zyn::UnitRecordOf(scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)), nullptr);
  zyn::Vector4 vectors[zyn::UnitCellGroupScene::kLightVectorCount] = {};
  // One component of one vector is set, so a shifted or partial copy would show at index 4.
  vectors[4] = {0, 0, 1, 0};
  units.SetLightVectors(group, vectors, 2.0f);
  EXPECT_EQ(group->GetLightVectors()[4].z, 1.0f);
  EXPECT_EQ(group->GetLightVectorScale(), 2.0f);
  // Setting null takes the record off the group. It can be set again afterwards, which makes a new
  // wrapper.
  units.SetUserData(group, nullptr);
  EXPECT_EQ(zyn::UnitRecordOf(group), nullptr) << "the wrapper went with its last use";
  units.SetUserData(group, &record);
  // The record is a local and dies before the fixture's scene, so the group has to go here rather
  // than with the scene.
  units.ReleaseCellGroup(group);  // the group lets its use of the wrapper go
}

TEST_F(SceneUnitCellGroupsTest, AUnitWithoutARecordOrWithAFaultyOneGetsNoGroup) {
  PlacedUnit plain{"id 12\n"};
  EXPECT_EQ(plain.data().cellGroupRecord.Get(), nullptr);
  // Having no cells is ordinary for a unit: the answer is null, but it is not counted as a
  // refusal.
  EXPECT_EQ(units.CreateCellGroup(plain.data(), plain.size), nullptr);
  EXPECT_EQ(units.Refused(), 0u);

  // The record is the unit's; the unit's size says where its data ends.
  EXPECT_EQ(units.CreateCellGroup(harbour.data(), sizeof(zyn::UnitData)), nullptr);
  EXPECT_EQ(units.Refused(), 1u);
  EXPECT_EQ(units.Attached(), 0u);
  EXPECT_EQ(scene.GetCellGroupCount(), 2u);
  ASSERT_NE(units.CreateCellGroup(harbour.data(), harbour.size), nullptr) << "a refused record is untouched";
}

/// Two units in the scene as the world registers them: their groups hold their records.
class SceneUnitSignalsTest : public SceneUnitCellGroupsTest {
 protected:
  // Group creation comes before the user data, which needs a group to hang on. A failed ASSERT
  // here keeps the test body from running with a null group.
  void SetUp() override {
    harbourUnit.cellGroup = units.CreateCellGroup(harbour.data(), harbour.size);
    northUnit.cellGroup = units.CreateCellGroup(north.data(), north.size);
    ASSERT_NE(harbourUnit.cellGroup, nullptr);
    ASSERT_NE(northUnit.cellGroup, nullptr);
    units.SetUserData(harbourUnit.cellGroup, &harbourRecord);
    units.SetUserData(northUnit.cellGroup, &northRecord);
  }
  zyn::SceneCell* Seawall() { return scene.FindCellById(102); }
  zyn::SceneCell* Pier() { return scene.FindCellById(111); }

  zyn::StreamUnit harbourUnit;
  zyn::StreamUnit northUnit;
  zyn::CellGroupUserData harbourRecord{harbourUnit};
  zyn::CellGroupUserData northRecord{northUnit};
  zyn::SceneUnitSignals signals;
};

// The search stays within the group of the unit asked, and a cell is found if it contains the
// centre or lies within the radius of it.
TEST_F(SceneUnitSignalsTest, ACellLinkIsTheUnitsCellNearestTheCentreWithinTheRadius) {
  struct Case {
    const char* what;
    zyn::StreamUnit* unit;
    zyn::Vector3 centre;
    float radius;
    zyn::SceneCell* found;
  };
  zyn::StreamUnit child;
  // The child has no group of its own, so a result can come only through the parent.
  child.parent = &harbourUnit;
  zyn::StreamUnit groupless;
  // The cells meet at y 30 and the first in the group wins. The seawall ends at y 70, so y 80 is
  // 10 away: too far for radius 5, within 12. That point is inside the pier, which the harbour's
  // search does not see.
  for (const Case& c : {Case{"on the boundary of its two cells: the first", &harbourUnit, {0, 30, 4, 0}, 1, scene.FindCellById(101)},
                        Case{"inside the seawall", &harbourUnit, {0, 60, 4, 0}, 1, Seawall()},
                        Case{"the neighbour's side of the signal", &northUnit, {0, 70, 4, 0}, 1, Pier()},
                        Case{"10 beyond the seawall, radius 5", &harbourUnit, {0, 80, 4, 0}, 5, nullptr},
                        Case{"10 beyond the seawall, radius 12", &harbourUnit, {0, 80, 4, 0}, 12, Seawall()},
                        Case{"a unit in another's frame asks its parent's group", &child, {0, 60, 4, 0}, 1, Seawall()},
                        Case{"a unit without a group", &groupless, {0, 60, 4, 0}, 100, nullptr}}) {
    EXPECT_EQ(signals.FindCellLink(*c.unit, c.centre, c.radius), c.found) << c.what;
  }
}

TEST_F(SceneUnitSignalsTest, ASignalPortalFacesItsCellAndOpensIntoTheNeighbourOnceConnectedAndEnabled) {
  const zyn::StoredVector corners[4] = {{-20, 70, -2, 0}, {-20, 70, 10, 0}, {20, 70, 10, 0}, {20, 70, -2, 0}};
  const zyn::StoredVector reversed[4] = {corners[3], corners[2], corners[1], corners[0]};
  // Both windings are tried because the caller's corner order must not decide which way the portal
  // faces.
  for (const auto* way : {&corners, &reversed}) {
    auto* portal = static_cast<zyn::SceneDynamicPortal*>(signals.CreatePortal(Seawall(), *way, 0, 0x44));
    ASSERT_NE(portal, nullptr);
    const zyn::Plane& plane = portal->GetRecord().plane;
    // Puts the seawall's centre (0, 50, 4) into the plane equation, with w subtracted; a positive
    // result is the front side.
    EXPECT_GT(plane.nx * 0 + plane.ny * 50 + plane.nz * 4 - plane.w, 0.0f) << "the seawall's centre is on its front";
    EXPECT_EQ(portal->GetUserValue(), 0x44u);
    signals.ReleasePortal(portal);
  }
  // Without a cell there is nothing to attach the portal to, so none is made.
  EXPECT_EQ(signals.CreatePortal(nullptr, corners, 0, 0), nullptr);

  void* portal = signals.CreatePortal(Seawall(), corners, 0, 0);
  const zyn::IScenePortal& door = *static_cast<zyn::SceneDynamicPortal*>(portal);
  EXPECT_EQ(signals.PortalTarget(portal), nullptr);
  // The group of a portal is that of the cell it hangs on, not of its target, which is still null
  // here.
  EXPECT_EQ(signals.PortalGroup(portal), &harbourRecord);
  EXPECT_EQ(signals.CellLinkGroup(Pier()), &northRecord);
  // Connecting sets the target but leaves the portal closed; opening takes the separate
  // EnablePortal call.
  signals.ConnectPortal(portal, Pier());
  EXPECT_EQ(signals.PortalTarget(portal), Pier());
  EXPECT_FALSE(door.IsOpen()) << "closed until both units have arrived";
  signals.EnablePortal(portal, true);
  EXPECT_TRUE(door.IsOpen());
  // Dynamic portals are numbered after the static ones, so the first of them has the static count
  // as its index.
  EXPECT_EQ(Seawall()->GetPortalTarget(Seawall()->GetStaticPortalCount()), Pier());
  signals.EnablePortal(portal, false);
  EXPECT_FALSE(door.IsOpen());

  units.ReleaseCellGroup(northUnit.cellGroup);
  // Cleared by hand, because the release does not reach the unit's own field.
  northUnit.cellGroup = nullptr;
  // The portal belongs to the harbour's cell and outlives the neighbour, so the departing group
  // has to clear its target.
  EXPECT_EQ(signals.PortalTarget(portal), nullptr) << "the neighbour went: no target left behind";
  signals.ReleasePortal(portal);
  EXPECT_EQ(Seawall()->GetDynamicPortalCount(), 0u);
}

TEST_F(SceneUnitSignalsTest, ADynamicJoinLinksTheTwoCellsBothWaysOnceAndPartingTakesBothLinks) {
  zyn::SceneCell* seawall = Seawall();
  zyn::SceneCell* pier = Pier();
  signals.ConnectDynamic(seawall, pier, true);
  // A repeated join must add nothing, or one parting would leave a link behind.
  signals.ConnectDynamic(seawall, pier, true);
  EXPECT_TRUE(seawall->LinksTo(pier));
  EXPECT_TRUE(pier->LinksTo(seawall));
  // A cell's portal count covers its static portals, its linked cells and its dynamic joins: 1 + 1
  // + 1 for the seawall.
  EXPECT_EQ(seawall->GetPortalCount(), seawall->GetStaticPortalCount() + seawall->GetLinkedCellCount() + 1)
      << "joined once";
  // The cells are given in the opposite order from the join, and both directions still go.
  signals.ConnectDynamic(pier, seawall, false);
  EXPECT_FALSE(seawall->LinksTo(pier));
  EXPECT_FALSE(pier->LinksTo(seawall));
  // A missing cell makes the join do nothing, so a signal with no neighbour needs no check by its
  // caller.
  signals.ConnectDynamic(seawall, nullptr, true);
  EXPECT_EQ(signals.CellLinkGroup(nullptr), nullptr);
}

// Where a case needs a cell, group or probe to exist, valid lines come first, so that the refusal
// comes from the line under test. Cases cover numbers out of range, names used twice or before
// they are defined, and shapes with no area or volume.
TEST(CellGroupSourceTest, FaultyLinesAreRefusedWithTheirForm) {
  const char* const lines[] = {
      "scene-cell quay 70000 0 0 0 1 1 1",            // id beyond 16 bits
      "scene-cell quay 1 0 0 0 1 1 1 9 0 0",          // too many bin bits
      "scene-cell quay 1 0 0 0 1 1 1\nscene-cell quay 2 5 0 0 1 1 1",  // name used twice
      "scene-cell a 1 0 0 0 1 1 1\nscene-cell b 1 5 0 0 1 1 1",        // id used twice
      "scene-portal quay quay 0 0 0 1 0 0 1 1 0",     // cell not named before
      "scene-cell a 1 0 0 0 1 1 1\nscene-portal a b 0 0 0 1 0 0 1 1 0",  // target not named
      "scene-cell a 1 0 0 0 1 1 1\nscene-portal a other: 0 0 0 1 0 0 1 1 0",  // no cell after the colon
      "scene-cell a 1 0 0 0 1 1 1\nscene-portal a other:/b 0 0 0 1 0 0",      // two vertices
      "scene-cell a 1 0 0 0 1 1 1\nscene-link a a",   // a cell linked to itself
      "scene-cell a 1 0 0 0 1 1 1\nscene-occluder a 5 0 0 0 1 0 0 2 0 0",     // a degenerate polygon
      "scene-group a\nscene-group b",                  // named twice
      "scene-cell a 1 0 0 0 1 1 1\nscene-occluder-box a 5 0 0 0 1 0 1",  // a flat box
      "scene-terrain a 0x1301",                        // cell not named before
      "scene-cell a 1 0 0 0 1 1 1\nscene-terrain a 0",     // no terrain
      "scene-cell a 1 0 0 0 1 1 1\nscene-terrain a 12x",   // not a number
      "scene-cell a 1 0 0 0 1 1 1\nscene-terrain a -5",    // negative
      "scene-cell a 1 0 0 0 1 1 1\nscene-terrain a 5 6",   // a word too many
      "scene-cell a 1 0 0 0 1 1 1\nscene-occluder-polygon a 0 0 0 1 0 0 2 0 0",  // a degenerate polygon
      "scene-cell a 1 0 0 0 1 1 1\nscene-occluder-polygon a 0 0 0 1 0 0",        // two vertices
      "scene-occluder-polygon a 0 0 0 1 0 0 1 1 0",    // cell not named before
      "scene-probe-group g 3 255 255 255 1 1",         // a tint index past the table
      "scene-probe-group g 0 256 255 255 1 1",         // a tint byte past 255
      "scene-probe-group g 0 1 1 1 1 1\nscene-probe-group g 0 1 1 1 1 1",  // named twice
      "scene-probe p g 0 0 0",                          // group not named before
      "scene-probe-group g 0 1 1 1 1 1\nscene-probe p g 0 0 0 1 2 3",  // too few coefficients
      "scene-probe-group g 0 1 1 1 1 1\nscene-probe-neighbours p q",  // probes not named before
  };
  for (const char* line : lines) {
    packer::UnitSource source;
    std::string error;
    EXPECT_FALSE(packer::ParseUnitSource(std::string("id 1\n") + line + "\n", "test.unit.txt", &source, &error)) << line;
    // The message has to name the directive at fault, which tells a person editing the source what
    // form was expected.
    EXPECT_NE(error.find("scene-"), std::string::npos) << error;
  }
}

TEST(SceneUnitProbesTest, AUnitsProbeLinesGiveItsGroupProbesThatLightItsCells) {
  std::string text = "id 12\nscene-group hut\nscene-cell room 121 0 0 0 20 20 20\nscene-probe-group inside 0 255 255 255 0.5 2\n";
  for (const char* probe : {"scene-probe near inside 0 0 0", "scene-probe east inside 10 0 0"}) {
    text += probe;
    // Index 12 is the first letter after "scene-probe ", so the near probe gets 27 ones and the
    // east one 27 threes: nine vectors of three components.
    for (int k = 0; k < 27; ++k) text += probe[12] == 'n' ? " 1" : " 3";
    text += "\n";
  }
  text += "scene-probe-neighbours near east\n";
  PlacedUnit hut{text};
  zyn::Scene scene{nullptr};
  zyn::SceneUnitCellGroups units{&scene};
  auto* group = static_cast<zyn::SceneCellGroup*>(units.CreateCellGroup(hut.data(), hut.size));
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->GetLightProbes(), nullptr);
  EXPECT_EQ(group->GetLightProbes()->probeCount, 2u);
  zyn::Vector4 sh[9] = {};
  zyn::Vector4 colour{};
  uint32_t word = 0;
  float value = 0.0f;
  ASSERT_TRUE(scene.SampleAmbientLight({4, 0, 0, 0}, sh, &colour, &word, &value));
  // The sample at x 4 lies between probes at 0 and 10, so 1 + 0.4 x (3 - 1) = 1.8. Index 8, z, is
  // the last coefficient, so the whole set was read and blended.
  EXPECT_FLOAT_EQ(sh[8].z, 1.8f) << "0.4 of the way from the near probe to the east one";
  // Comes from the 0.5 on the probe group's line.
  EXPECT_EQ(value, 0.5f);
}

TEST(SceneUnitProbesTest, TheBenchmarkUnitsQuayIsLitByItsProbes) {
  std::ifstream file(std::string(VALLORN_SOURCE_DATA_PATH) + "/units/oceanvista.unit.txt");
  std::stringstream text;
  // A file that could not be opened leaves the text empty, and with no scene lines there is no
  // group, so the ASSERT below stops the test.
  text << file.rdbuf();
  PlacedUnit unit{text.str()};
  zyn::Scene scene{nullptr};
  zyn::SceneUnitCellGroups units{&scene};
  auto* group = static_cast<zyn::SceneCellGroup*>(units.CreateCellGroup(unit.data(), unit.size));
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(zyn::HasLightProbes(group));
  EXPECT_EQ(group->GetLightProbes()->probeCount, 5u);
  zyn::Vector4 sh[9] = {};
  zyn::Vector4 colour{};
  uint32_t word = 0;
  float value = 0.0f;
  // Halfway up towards the probe above the crates from the south-west corner's.
  ASSERT_TRUE(scene.SampleAmbientLight({-25, -35, 5, 0}, sh, &colour, &word, &value));
  // The bounds accept a blend of the probes without fixing its exact value, which depends on the
  // data file.
  EXPECT_GT(sh[0].x, 0.55f);
  EXPECT_LT(sh[0].x, 0.9f);
  EXPECT_EQ(value, 1.0f);
}

/// The render-resource section as far as the terrain loader reads it: one resource by id.
class OneResourceSection final : public zyn::ResolveSection {
 public:
  OneResourceSection(uint32_t resourceId, zyn::RenderResource* held) : id(resourceId), resource(held) {}
  uint32_t Fill(zyn::ResolveHandle, const uint8_t*, uint32_t count, uint32_t) override { return count; }
  void Loaded(zyn::ResolveHandle, const zyn::ResolveSectionRecord&) override {}
  void* GetData(zyn::ResolveHandle handle) override {
    // Answers for one handle value and null for the rest. The test changes resource later to stand
    // for a slot that holds nothing.
    return static_cast<uint32_t>(handle) == id ? resource : nullptr;
  }
  uint32_t GetSize(zyn::ResolveHandle) override { return 0; }
  int32_t GetUseCount(zyn::ResolveHandle) override { return 1; }
  int32_t GetUseCountOrZero(zyn::ResolveHandle) override { return 1; }
  zyn::ResolveHandle Find(uint32_t) override { return static_cast<zyn::ResolveHandle>(id); }
  uint32_t id;
  zyn::RenderResource* resource;
};

TEST(LoadedSceneTerrainsTest, ACellsTerrainLinePlacesTheRenderTerrainLoadedUnderItsId) {
  constexpr uint32_t kRenderResources = 12;
  terrain_test::TreeTerrain quayTerrain(terrain_test::Tree({2}));
  // The section table is shared by the process, so the entry found here is put back at the end for
  // the tests that follow.
  zyn::ResolveSection* before = zyn::GetResolveSection(kRenderResources);
  OneResourceSection section(0x1301, &quayTerrain);
  zyn::SetResolveSection(kRenderResources, &section);
  zyn::ScopedService<zyn::SceneTerrainObjects> use(zyn::SceneTerrainObjectsSlot(), zyn::LoadedSceneTerrains());
  {
    // Ids may be written in hexadecimal or decimal. The inner scope ends the scene and its
    // placements before the section is changed below.
    PlacedUnit unit{std::string(kHarbour) + "scene-terrain quay 0x1301\nscene-terrain seawall 4866\n"};
    zyn::Scene scene{nullptr};
    zyn::SceneUnitCellGroups units{&scene};
    ASSERT_NE(units.CreateCellGroup(unit.data(), unit.size), nullptr);
    zyn::SceneCell* quay = scene.FindCellById(101);
    zyn::SceneCell* seawall = scene.FindCellById(102);
    ASSERT_NE(quay, nullptr);
    ASSERT_EQ(quay->GetPlacedObjectCount(), 1u);
    const zyn::SceneTerrainInstance& placed = quay->GetPlacedObject(0);
    EXPECT_EQ(placed.terrain, &quayTerrain);
    EXPECT_EQ(placed.nodeCount, 3u) << "the terrain's node tree";
    // Id 4866 is 0x1302: nothing is loaded under it, so the placement has no terrain.
    ASSERT_EQ(seawall->GetPlacedObjectCount(), 1u);
    EXPECT_EQ(seawall->GetPlacedObject(0).terrain, nullptr);
    // The seawall's placement exists but has no terrain, so just the quay's is counted.
    EXPECT_EQ(zyn::CountSceneEntities(scene).placedRenderTerrains, 1u);
  }
  // A resource that is not a terrain, and no section at all, answer none.
  zyn::SceneTerrainPlacementObject object{0x1301, {}};
  section.resource = nullptr;
  EXPECT_EQ(zyn::LoadedSceneTerrains().TerrainOf(&object), nullptr);
  // With no section registered the lookup must answer null rather than call through a null
  // pointer.
  zyn::SetResolveSection(kRenderResources, nullptr);
  EXPECT_EQ(zyn::LoadedSceneTerrains().TerrainOf(&object), nullptr);
  zyn::SetResolveSection(kRenderResources, before);
}

TEST(LoadedSceneTerrainsTest, ATerrainBuiltAtRunTimeIsPlacedThroughItsOwnBlockAndNoStoredWordNamesIt) {
  terrain_test::TreeTerrain built(terrain_test::Tree({2}));
  zyn::ScopedService<zyn::SceneTerrainObjects> use(zyn::SceneTerrainObjectsSlot(), zyn::LoadedSceneTerrains());
  // The placement's 32-bit word names the block: it lives on the low heap.
  auto block = std::make_unique<zyn::SceneTerrainPlacementObject>();
  // The terrain is registered under the block's address, which has to happen before a placement
  // naming the block is added.
  zyn::RegisterBuiltSceneTerrain(block.get(), &built);
  {
    PlacedUnit unit{kHarbour};
    zyn::Scene scene{nullptr};
    zyn::SceneUnitCellGroups units{&scene};
    auto* group = static_cast<zyn::SceneCellGroup*>(units.CreateCellGroup(unit.data(), unit.size));
    ASSERT_NE(group, nullptr);
    zyn::SceneCell* quay = scene.FindCellById(101);
    ASSERT_NE(quay, nullptr);
    zyn::SceneCellPlacement entry{};
    entry.object = block.get();
    const zyn::SceneTerrainInstance& placed = quay->AddPlacement(entry, nullptr, group);
    EXPECT_EQ(placed.terrain, &built);
    EXPECT_EQ(placed.nodeCount, 3u);
    // The placement is found again by its block and taken out while both the block and the
    // registration still exist.
    EXPECT_TRUE(quay->RemovePlacement(block.get()));
  }
  // The same words in another block name nothing, and the block names nothing once gone.
  const zyn::SceneTerrainPlacementObject copy = *block;
  // The copy holds equal words at another address, so a match would mean the lookup compared
  // contents instead of the pointer.
  EXPECT_EQ(zyn::LoadedSceneTerrains().TerrainOf(&copy), nullptr);
  // The block is still allocated here, so the null that follows comes from the ended registration
  // alone.
  zyn::UnregisterBuiltSceneTerrain(block.get());
  EXPECT_EQ(zyn::LoadedSceneTerrains().TerrainOf(block.get()), nullptr);
}

}  // namespace
