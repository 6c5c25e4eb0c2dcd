// The waypoint scripts set on a map marker: camp kinds take the camp table's row, hint kinds the
// map settings' group row and the selected entry, other kinds and rows outside their tables
// none; setting it twice on one marker clears it, and another marker takes its place.
#include "game/shell/scripts/movies/MapMarkerWaypoint.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "engine/instance/Instance.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/map/WorldMap.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tools/packer/archives/BankWriters.h"

namespace zyn::test {
namespace {

// Hint rows at a low address, as loaded data is.
MapCollectibleRow g_hints[2] = {{4, 70, 0.1f, 0.2f, 0, {}, {}}, {5, 71, 0.3f, 0.4f, 0, {}, {}}};
// Filled in by the fixture, as the group holds a 32-bit pointer to the hint rows.
MapCollectibleGroup g_groups[1];
// An all-zero record that stands in as the interface data while a test runs.
alignas(4) uint8_t g_uiRecord[kGlobalUiInfoSize];

// The world map settings, the interface data and the game flow are global, so the fixture saves or
// forgets what was there and the destructor puts the saved parts back.
class MapMarkerWaypointTest : public ObjectTest {
 protected:
  MapMarkerWaypointTest() {
    AddObjectList("1\n7,GlobalGameFlow\n");
    ReadObjectList();
    packer::GameFlowSource flow;
    flow.modes.emplace_back();
    // Row 0 is camp 401 in unit 3. Row 1 is camp 402 with no marker unit, for the case where a row
    // exists but cannot take a waypoint.
    for (const auto& [number, unit] : {std::tuple{401, uint16_t{3}}, std::tuple{402, kNoMarkerUnit}}) {
      packer::CampSource camp;
      camp.campId = static_cast<uint32_t>(number);
      camp.campsiteNumber = number;
      camp.markerUnit = unit;
      flow.camps.push_back(camp);
    }
    packer::ObjectContents object;
    object.objectId = 7;
    packer::WriteGameFlowRecord(flow, &object);
    AddObject("GlobalGameFlow", object);
    // Forgetting comes before loading so that the record written above is the one that is used.
    ForgetGlobalGameFlow();
    LoadGlobalGameFlow();
    savedSettings_ = GetWorldMap().Settings();
    WorldMapSettings settings;
    // The group counts two rows, so entries 0 and 1 are valid and 2 is the first outside.
    g_groups[0] = {2, Ptr32<const MapCollectibleRow>(g_hints)};
    settings.collectibles[WorldMapSettings::kDocuments] = g_groups;
    GetWorldMap().SetSettings(settings);
    savedUi_ = GlobalUiInfo::Current();
    GlobalUiInfo::SetCurrent(GlobalUiInfo(g_uiRecord, sizeof g_uiRecord));
    player_.uniqueId = 88;
    player_.position.z = 12.0f;
  }
  ~MapMarkerWaypointTest() override {
    GetMenuManagerImpl().ClearMapMarker();
    GlobalUiInfo::SetCurrent(savedUi_);
    GetWorldMap().SetSettings(savedSettings_);
    // The game flow may no longer be resident, so it is released only if it is found.
    if (ObjectRecord* flow = IsObjectResident(7)) ReleaseResidentObject(flow);
    ForgetGlobalGameFlow();
  }

  WorldMapSettings savedSettings_;
  GlobalUiInfo savedUi_;
  Instance player_;
};

// A camp kind ignores the entry, here -1, and takes its row: row 0 gives unit 3 and intro 401. A
// hint kind needs both, so group 0 with entry 1 gives the second hint row, unit 5 and intro 71.
TEST_F(MapMarkerWaypointTest, MarkersAreFoundByKindRowAndEntry) {
  MapMarkerTarget target;
  ASSERT_TRUE(FindMapMarkerTarget("basecamp", 0, -1, &target));
  EXPECT_EQ(target.unit, 3u);
  EXPECT_EQ(target.introId, 401u);
  ASSERT_TRUE(FindMapMarkerTarget("documentHint", 0, 1, &target));
  EXPECT_EQ(target.unit, 5u);
  EXPECT_EQ(target.introId, 71u);
  struct Case {
    const char* kind;
    int32_t row, entry;
  };
  // The cases are kinds without a target, camp rows 2 and -1 around a table of two, a second
  // document group that does not exist, entries 2 and -1 around two hints, and a relic hint whose
  // group was never set.
  for (const Case& c : {Case{"challenge", 0, 0}, Case{"castaway", 0, 0}, Case{"objective", 0, 0},
                        Case{"objectivebreadcrumb", 0, 0}, Case{"sandbox", 0, 0}, Case{"drelm", 2, 0},
                        Case{"fasttravelcamp", -1, 0}, Case{"documentHint", 1, 0}, Case{"documentHint", 0, 2},
                        Case{"documentHint", 0, -1}, Case{"relicHint", 0, 0}})
    EXPECT_FALSE(FindMapMarkerTarget(c.kind, c.row, c.entry, &target)) << c.kind << " " << c.row << " " << c.entry;
}

// The result tells whether the call changed the waypoint, so clearing it returns true as well.
TEST_F(MapMarkerWaypointTest, TheSameMarkerTwiceSetsThenClearsAndAnotherTakesItsPlace) {
  MenuManagerImpl& menus = GetMenuManagerImpl();
  EXPECT_FALSE(ToggleMapMarkerWaypoint(&player_, "challenge", 0));
  EXPECT_FALSE(menus.HasWaypoint()) << "a kind without waypoints changes nothing";
  EXPECT_FALSE(ToggleMapMarkerWaypoint(&player_, "drelm", 1)) << "the camp's marker has no unit";
  EXPECT_FALSE(ToggleMapMarkerWaypoint(nullptr, "drelm", 0)) << "no player";

  ASSERT_TRUE(ToggleMapMarkerWaypoint(&player_, "drelm", 0));
  ASSERT_TRUE(menus.HasWaypoint());
  EXPECT_EQ(menus.WaypointIntro(), 401u);
  EXPECT_EQ(menus.Marker().Unit(), 3u);
  EXPECT_FLOAT_EQ(menus.Marker().Position()[2], 12.0f) << "the intro is not loaded: the player's height";

  // The kind differs from the one that set the waypoint, but both lead to row 0 and intro 401, so
  // markers are compared by what they point to.
  EXPECT_TRUE(ToggleMapMarkerWaypoint(&player_, "fasttravelcamp", 0)) << "the same intro: cleared";
  EXPECT_FALSE(menus.HasWaypoint());

  ASSERT_TRUE(ToggleMapMarkerWaypoint(&player_, "basecamp", 0));
  // The map has no movie, so no entry is selected: the hint marker is not found and the
  // camp's waypoint stays.
  EXPECT_FALSE(ToggleMapMarkerWaypoint(&player_, "documentHint", 0));
  EXPECT_EQ(menus.WaypointIntro(), 401u);
}

// Without the game flow there is no camp table, so even a row that is otherwise valid finds
// nothing.
TEST_F(MapMarkerWaypointTest, NoGameFlowNoWaypoint) {
  ForgetGlobalGameFlow();
  EXPECT_FALSE(ToggleMapMarkerWaypoint(&player_, "basecamp", 0));
  EXPECT_FALSE(GetMenuManagerImpl().HasWaypoint());
}

}  // namespace
}  // namespace zyn::test
