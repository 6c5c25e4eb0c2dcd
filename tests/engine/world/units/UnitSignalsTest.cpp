/*
 * Exercises how units are joined at their signals, with a fake scene and a move recorder installed
 * as the services that the code under test calls. A test packs unit sources, places them in stream
 * unit slots and registers them, which already creates the static portals. HookUpUnitSignals then
 * lines the new unit up with its anchor and records neighbours on both sides, while
 * MarkUnitSceneLoaded and RetryUnitSignalLinks finish portals left pending. Slots and pending
 * links are global, so the fixture releases and resets them after each test. Expectations compare
 * ordered logs, so the order of calls counts as well as their number.
 */
#include "engine/world/units/UnitSignals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitPortal.h"
#include "engine/world/streaming/CellGroupUserData.h"
#include "engine/world/OriginShiftHooks.h"
#include "engine/world/units/UnitScene.h"
#include "engine/world/units/UnitSignalScene.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

constexpr int16_t kHarbourId = 10, kCampId = 11, kCliffsId = 12;

// Cell links and portals as plain records; every join is logged.
class FakeSignalScene : public UnitSignalScene {
 public:
  struct Link {
    CellGroupUserData* group;
    float x;
  };
  // The own link is the one the portal was created at and gives it its name in the log; target
  // stays null until ConnectPortal. Mode and word are kept as passed so that tests can compare
  // them.
  struct Portal {
    Link* own;
    Link* target = nullptr;
    uint32_t mode;
    uint32_t word;
  };

  void* FindCellLink(StreamUnit& unit, const Vector3& centre, float radius) override {
    // The radius is logged before the early return, so radii also shows searches that found no
    // cell.
    radii.push_back(radius);
    if (unit.cellGroupData == nullptr || !hasCells) return nullptr;
    // Each Link and Portal is a heap object of its own, so the raw pointers handed out stay valid
    // when the vectors grow.
    links.push_back(std::make_unique<Link>(Link{unit.cellGroupData, centre.x}));
    return links.back().get();
  }
  void* CreatePortal(void* cellLink, const StoredVector (&)[4], uint32_t mode, uint32_t sceneWord) override {
    portals.push_back(std::make_unique<Portal>(Portal{static_cast<Link*>(cellLink), nullptr, mode, sceneWord}));
    return portals.back().get();
  }
  // Only logs: the Portal stays in portals until the fake is destroyed, so a pointer to it can
  // still be read after the release.
  void ReleasePortal(void* portal) override { log.push_back("release:" + Name(static_cast<Portal*>(portal)->own)); }
  // Adds no log entry, so a test has to look at the portal's target to see a static join.
  void ConnectPortal(void* portal, void* target) override { static_cast<Portal*>(portal)->target = static_cast<Link*>(target); }
  void* PortalTarget(void* portal) override { return static_cast<Portal*>(portal)->target; }
  void EnablePortal(void* portal, bool on) override {
    log.push_back(std::string(on ? "enable:" : "disable:") + Name(static_cast<Portal*>(portal)->own));
  }
  // Gets the two cell links themselves instead of a portal, and logs for example
  // join:camp_b>harbour.
  void ConnectDynamic(void* own, void* target, bool connect) override {
    log.push_back(std::string(connect ? "join:" : "part:") + Name(static_cast<Link*>(own)) + ">" +
                  Name(static_cast<Link*>(target)));
  }
  CellGroupUserData* PortalGroup(void* portal) override { return static_cast<Portal*>(portal)->own->group; }
  CellGroupUserData* CellLinkGroup(void* link) override { return static_cast<Link*>(link)->group; }

  // Reads the name through the cell group's unit, so both must still be in place when an entry is
  // logged.
  static std::string Name(const Link* link) { return link->group->unit->name; }

  bool hasCells = true;
  std::vector<float> radii;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Link>> links;
  std::vector<std::unique_ptr<Portal>> portals;
};

// Records each unit move (a zero move never reaches the contents).
class MoveLog : public OriginShiftHooks {
 public:
  void ShiftSceneOrigin(const Vector3&) override {}
  void ShiftNavigation(const Vector3&) override {}
  void RecordCameraUnitOffset(StreamUnit&, const Vector3&) override {}
  void MoveUnitContents(StreamUnit& unit, const Vector3& offset) override {
    // Only x is kept, cut to a whole number: an offset of 10.0 for camp_b is logged as camp_b:10.
    moves.push_back(std::string(unit.name) + ":" + std::to_string(static_cast<int>(offset.x)));
  }
  void ShiftWorldSystems(const Vector3&) override {}
  void ShiftCollisionWorld(const Vector3&) override {}
  void ShiftGameplayPositions(const Vector3&) override {}
  std::vector<std::string> moves;
};

// Builds one link record: unitId is the neighbour, own the signal number in the unit that holds
// the link, and peer the signal it expects to find in the neighbour. The corners run round a
// square of the given side in the plane at x.
packer::UnitLinkSource SignalLink(const char* name, int16_t unitId, int16_t own, int16_t peer, float x, float side = 8.0f) {
  packer::UnitLinkSource link{name, unitId, own, peer};
  link.signalPosition[0] = x;
  const float square[4][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  for (int c = 0; c < 4; ++c) {
    link.corners[c][0] = x;
    link.corners[c][1] = square[c][0];
    link.corners[c][2] = square[c][1];
  }
  return link;
}

class UnitSignalsTest : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the fakes and the placed blocks still exist while
  // units are released. The loop finds loaded units through their slots, so it has to come before
  // the slots are reset.
  void TearDown() override {
    StreamUnit* units = GetStreamUnits();
    for (int i = 0; i < kStreamUnitSlots; ++i) {
      if (units[i].unitData != nullptr) ReleaseUnitScene(units[i]);
    }
    ResetStreamUnits();
    ResetUnitSignals();
  }

  // Fills a slot by hand as a loaded unit. The placed block is kept in layouts_ because unitData
  // points into it and must stay valid until TearDown has released the unit.
  StreamUnit& Load(int slot, const char* name, const packer::UnitSource& source) {
    layouts_.push_back(std::make_unique<::test::PlacedLayout>(packer::LayOutUnitData(source)));
    StreamUnit& unit = GetStreamUnits()[slot];
    unit.unitId = source.unitId;
    std::strcpy(unit.name, name);
    unit.state = StreamUnit::kLoaded;
    unit.unitData = layouts_.back()->As<UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(layouts_.back()->size());
    // Goes last because it works on the filled slot: cell links are searched for and static
    // portals created here, not at hook-up.
    RegisterUnitScene(unit);
    return unit;
  }

  static packer::UnitSource Source(int16_t id, std::vector<packer::UnitLinkSource> links,
                                   std::vector<packer::UnitPortalSource> portals = {}) {
    packer::UnitSource source;
    source.unitId = id;
    source.links = std::move(links);
    source.portals = std::move(portals);
    return source;
  }

  // The index is the position in the source's list of links, not a signal number.
  static UnitLink& LinkOf(StreamUnit& unit, int index) { return unit.unitData->header->links.Get()[index]; }
  static const UnitPortal& PortalOf(StreamUnit& unit, int index) { return unit.unitData->contents->portals.Get()[index]; }

  // Each ScopedService is declared after its fake and so is destroyed before it, which keeps the
  // fake alive for as long as it is installed.
  FakeSignalScene scene_;
  ScopedService<UnitSignalScene> useScene_{UnitSignalSceneSlot(), scene_};
  MoveLog moves_;
  ScopedService<OriginShiftHooks> useMoves_{OriginShiftHooksSlot(), moves_};
  std::vector<std::unique_ptr<::test::PlacedLayout>> layouts_;
};

TEST_F(UnitSignalsTest, TheFirstLinkToTheAnchorMovesTheUnitOnceAndEveryLinkIsRecorded) {
  StreamUnit& harbour = Load(0, "harbour", Source(kHarbourId, {SignalLink("camp_b", kCampId, 2, 1, 10.0f)}));
  // Two links to the anchor at different offsets: only the first one met moves the unit.
  StreamUnit& camp = Load(1, "camp_b", Source(kCampId, {SignalLink("harbour", kHarbourId, 1, 2, 0.0f), SignalLink("harbour", kHarbourId, 3, 2, 4.0f)}));

  HookUpUnitSignals(camp, &harbour);

  // Harbour signal 2 at 10 less camp signal 1 at 0 gives 10. The second link would have given 10 -
  // 4 = 6, so a second entry would show up here.
  EXPECT_EQ(moves_.moves, (std::vector<std::string>{"camp_b:10"}));
  EXPECT_EQ(LinkOf(camp, 0).neighbour.Get(), &harbour);
  EXPECT_EQ(LinkOf(camp, 1).neighbour.Get(), &harbour);
  // The same call fills the anchor's link back to the camp, so the harbour needs no hook-up of its
  // own.
  EXPECT_EQ(LinkOf(harbour, 0).neighbour.Get(), &camp);
}

TEST_F(UnitSignalsTest, SignalsThatCoincideLinkWithoutAMove) {
  StreamUnit& harbour = Load(0, "harbour", Source(kHarbourId, {SignalLink("camp_b", kCampId, 2, 1, 6.0f)}));
  StreamUnit& camp = Load(1, "camp_b", Source(kCampId, {SignalLink("harbour", kHarbourId, 1, 2, 6.0f)}));
  // Both signals lie at x = 6, so the offset is 6 - 6 = 0: nothing moves, yet the neighbour is
  // still recorded.
  HookUpUnitSignals(camp, &harbour);
  EXPECT_TRUE(moves_.moves.empty());
  EXPECT_EQ(LinkOf(camp, 0).neighbour.Get(), &harbour);
}

TEST_F(UnitSignalsTest, AnUnloadedNeighbourIsLinkedWhenItArrivesAndALoadedOneThatIsNotTheAnchorNeverMovesTheUnit) {
  StreamUnit& harbour = Load(0, "harbour", Source(kHarbourId, {SignalLink("camp_b", kCampId, 2, 1, 10.0f)}));
  StreamUnit& camp = Load(1, "camp_b", Source(kCampId, {SignalLink("harbour", kHarbourId, 1, 2, 0.0f), SignalLink("cliffs", kCliffsId, 5, 6, 0.0f)}));
  HookUpUnitSignals(camp, &harbour);
  EXPECT_EQ(LinkOf(camp, 1).neighbour.Get(), nullptr) << "no error for a neighbour not loaded";

  // The cliffs arrive anchored on the camp; the harbour is loaded but not the anchor.
  StreamUnit& cliffs =
      Load(2, "cliffs", Source(kCliffsId, {SignalLink("camp_b", kCampId, 6, 5, 3.0f), SignalLink("harbour", kHarbourId, 7, 9, 3.0f)}));
  // Drops the entry of the camp's own move, leaving only what the cliffs cause.
  moves_.moves.clear();
  HookUpUnitSignals(cliffs, &camp);
  // Camp signal 5 at 0 less cliffs signal 6 at 3 gives -3. The link to the harbour adds no second
  // move.
  EXPECT_EQ(moves_.moves, (std::vector<std::string>{"cliffs:-3"}));
  // This link was left null when the camp was hooked up; the arrival of the cliffs fills it in.
  EXPECT_EQ(LinkOf(camp, 1).neighbour.Get(), &cliffs);
  EXPECT_EQ(LinkOf(cliffs, 0).neighbour.Get(), &camp);
  EXPECT_EQ(LinkOf(cliffs, 1).neighbour.Get(), &harbour) << "linked, though the harbour has no signal 9";
}

TEST_F(UnitSignalsTest, ASignalTheAnchorLacksIsFatal) {
  StreamUnit& harbour = Load(0, "harbour", Source(kHarbourId, {SignalLink("elsewhere", 40, 2, 1, 0.0f)}));
  // The harbour's only signal is 2, so the search for signal 8 fails. In the anchor that is fatal,
  // whereas in another loaded unit, as in the test above, it is tolerated.
  StreamUnit& camp = Load(1, "camp_b", Source(kCampId, {SignalLink("harbour", kHarbourId, 1, 8, 0.0f)}));
  // EXPECT_DEATH runs the call in a child process, so the units here stay as they were loaded and
  // TearDown can release them.
  EXPECT_DEATH(HookUpUnitSignals(camp, &harbour),
               "Can't find signal8 in unit harbour.\nUnit camp_b is trying to hook up to it at signal1");
}

TEST_F(UnitSignalsTest, AnAnchorLinkNamingASignalTheUnitLacksIsFatal) {
  // The failing link is the anchor's own this time: its signal 2 asks for signal 9 in a camp that
  // has no links. So the anchor's links to the arriving unit are checked as well.
  StreamUnit& harbour = Load(0, "harbour", Source(kHarbourId, {SignalLink("camp_b", kCampId, 2, 9, 0.0f)}));
  StreamUnit& camp = Load(1, "camp_b", Source(kCampId, {}));
  EXPECT_DEATH(HookUpUnitSignals(camp, &harbour),
               "Can't find signal9 in unit camp_b.\nUnit harbour is trying to hook up to it at signal2");
}

TEST_F(UnitSignalsTest, PortalsTakeTheirModeAndAreEnabledOnceBothCellGroupsAreLoaded) {
  // Modes stored 0..3 read as 0, 2, 1 and the previous link's.
  const uint32_t modes[4] = {0u << 2, 1u << 2, 2u << 2, 3u << 2};
  std::vector<packer::UnitLinkSource> links;
  std::vector<packer::UnitPortalSource> portals;
  for (int16_t i = 0; i < 4; ++i) {
    // Only the first link leads to the harbour.
    const int16_t neighbour = i == 0 ? kHarbourId : static_cast<int16_t>(30 + i);
    // All four carry the name harbour, but the unit id decides which neighbour is meant: 31 to 33
    // lead to units that are not loaded.
    links.push_back(SignalLink("harbour", neighbour, static_cast<int16_t>(i + 1), static_cast<int16_t>(i + 1), 0.0f));
    portals.push_back({static_cast<uint16_t>(i + 1), modes[i], 70u + i});
  }
  // Registration alone makes the four portals, before any neighbour is there. The order of the
  // links matters, as the fourth portal has the stored mode 3 and takes over the 1 of the third.
  StreamUnit& camp = Load(1, "camp_b", Source(kCampId, links, portals));
  ASSERT_EQ(scene_.portals.size(), 4u);
  EXPECT_EQ(scene_.portals[0]->mode, 0u);
  EXPECT_EQ(scene_.portals[1]->mode, 2u);
  EXPECT_EQ(scene_.portals[2]->mode, 1u);
  EXPECT_EQ(scene_.portals[3]->mode, 1u);
  EXPECT_EQ(scene_.portals[3]->word, 73u);
  EXPECT_EQ(camp.cellGroupData->portals.size(), 4u);

  StreamUnit& harbour = Load(0, "harbour", Source(kHarbourId, {SignalLink("camp_b", kCampId, 1, 1, 0.0f)}, {{1}}));
  // Sets the portals' targets at once but leaves enabling them pending, since neither cell group
  // is marked loaded yet.
  HookUpUnitSignals(harbour, &camp);
  EXPECT_EQ(scene_.portals[0]->target->group, harbour.cellGroupData) << "joined to the harbour's cell";
  EXPECT_TRUE(scene_.log.empty()) << "nothing is enabled before both groups have loaded";

  MarkUnitSceneLoaded(camp);
  MarkUnitSceneLoaded(harbour);
  RetryUnitSignalLinks();
  // The portal of the unit that was hooked up comes before the anchor's.
  EXPECT_EQ(scene_.log, (std::vector<std::string>{"enable:harbour", "enable:camp_b"}));
  scene_.log.clear();
  RetryUnitSignalLinks();
  EXPECT_TRUE(scene_.log.empty()) << "a completed link leaves the pending list";
}

TEST_F(UnitSignalsTest, TheSearchRadiusIsAQuarterOfThePortalsSmallerSideAtMost5000) {
  // The squares have sides of 8 and 40000: 8 / 4 = 2, while 40000 / 4 = 10000 is cut to the limit.
  // The searches happen during Load, so no neighbour has to be present.
  Load(1, "camp_b", Source(kCampId, {SignalLink("a", 20, 1, 1, 0.0f, 8.0f), SignalLink("b", 21, 2, 2, 0.0f, 40000.0f)}, {{1}, {2}}));
  EXPECT_EQ(scene_.radii, (std::vector<float>{2.0f, kSignalSearchRadiusLimit}));
}

TEST_F(UnitSignalsTest, DynamicPortalsJoinCellLinksAndFollowTheirSignal) {
  const uint32_t dynamic = UnitPortal::kDynamic;
  StreamUnit& camp = Load(1, "camp_b", Source(kCampId, {SignalLink("harbour", kHarbourId, 1, 2, 0.0f)}, {{1, dynamic}}));
  EXPECT_TRUE(scene_.portals.empty()) << "a dynamic signal makes no portal object";
  StreamUnit& harbour = Load(0, "harbour", Source(kHarbourId, {SignalLink("camp_b", kCampId, 2, 1, 0.0f)}));
  MarkUnitSceneLoaded(camp);
  MarkUnitSceneLoaded(harbour);
  // Both groups are marked loaded beforehand, so the cell links are joined within this call and no
  // retry is needed.
  HookUpUnitSignals(camp, &harbour);
  EXPECT_EQ(scene_.log, (std::vector<std::string>{"join:camp_b>harbour"}));

  scene_.log.clear();
  UnitPortal portal = PortalOf(camp, 0);
  portal.linkIndex = 0;  // as relocation writes it: the portal of link 0
  SetUnitSignalEnabled(camp, portal, false);
  SetUnitSignalEnabled(camp, portal, false);
  SetUnitSignalEnabled(camp, portal, true);
  // Three calls leave two entries: the second disable finds the signal already off and does
  // nothing.
  EXPECT_EQ(scene_.log, (std::vector<std::string>{"part:camp_b>harbour", "join:camp_b>harbour"}));
}

TEST_F(UnitSignalsTest, StaticSignalsAreEnabledThroughTheirPortalAndUnlinkedOnesNever) {
  StreamUnit& camp =
      Load(1, "camp_b", Source(kCampId, {SignalLink("harbour", kHarbourId, 1, 2, 0.0f), SignalLink("cliffs", kCliffsId, 2, 2, 0.0f)},
                               {{1}, {2, UnitPortal::kNotLinked}}));
  EXPECT_EQ(scene_.portals.size(), 1u) << "a signal marked not linked makes no portal";
  // Portals are found by the link index relocation writes, not by the link settings the
  // links do not have here (-1).
  UnitPortal first = PortalOf(camp, 0);
  first.linkIndex = 0;
  ASSERT_EQ(first.linkSettingsIndex, -1);
  // The portal exists since registration, so it can be switched although the camp was not hooked
  // up to a neighbour.
  SetUnitSignalEnabled(camp, first, false);
  UnitPortal unlinked = PortalOf(camp, 1);
  unlinked.linkIndex = 1;
  SetUnitSignalEnabled(camp, unlinked, false);
  UnitPortal unnamed = first;  // no link names it
  unnamed.linkIndex = -1;
  SetUnitSignalEnabled(camp, unnamed, true);
  UnitPortal pastTheLinks = first;
  // The camp has links 0 and 1, so 2 is the first index past the end; like -1 it is ignored.
  pastTheLinks.linkIndex = 2;
  SetUnitSignalEnabled(camp, pastTheLinks, true);
  EXPECT_EQ(scene_.log, (std::vector<std::string>{"disable:camp_b"}));
}

TEST_F(UnitSignalsTest, ReleasingAUnitDropsWhatIsPendingForItAndReleasesItsPortals) {
  StreamUnit& camp = Load(1, "camp_b", Source(kCampId, {SignalLink("harbour", kHarbourId, 1, 2, 0.0f)}, {{1}}));
  StreamUnit& harbour = Load(0, "harbour", Source(kHarbourId, {SignalLink("camp_b", kCampId, 2, 1, 0.0f)}, {{2}}));
  HookUpUnitSignals(camp, &harbour);  // both portals pending: neither group has loaded

  // Must also clear the entry in which the camp waits for the harbour, because the camp's portal
  // targets a cell link of the group being released.
  ReleaseUnitScene(harbour);
  EXPECT_EQ(scene_.log, (std::vector<std::string>{"release:harbour"}));
  scene_.log.clear();
  MarkUnitSceneLoaded(camp);
  RetryUnitSignalLinks();
  EXPECT_TRUE(scene_.log.empty()) << "the camp's portal pointed into the released harbour";
}

TEST_F(UnitSignalsTest, WithoutSceneCellsNothingIsJoined) {
  // Set before Load, because cell links are looked up during registration.
  scene_.hasCells = false;
  StreamUnit& camp = Load(1, "camp_b", Source(kCampId, {SignalLink("harbour", kHarbourId, 1, 2, 0.0f)}, {{1}}));
  StreamUnit& harbour = Load(0, "harbour", Source(kHarbourId, {SignalLink("camp_b", kCampId, 2, 1, 0.0f)}, {{2}}));
  HookUpUnitSignals(camp, &harbour);
  EXPECT_TRUE(scene_.portals.empty());
  // Recording neighbours does not depend on cells or portals, so the units are linked all the
  // same.
  EXPECT_EQ(LinkOf(camp, 0).neighbour.Get(), &harbour);
}

}  // namespace
}  // namespace zyn
