// Moving instances between units: following the main unit, crossing portals into loaded
// and unloaded units, the player's bounded wait for a forced unit, and the rules that keep
// instances in their unit.

#include "engine/world/streaming/StreamCrossing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitPortal.h"
#include "engine/world/streaming/StreamCrossingParts.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietGameNotifier.h"
#include "tests/support/UnitFixtures.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

constexpr int32_t kHarbour = 10;  // links: 0 -> camp_b (11), 1 -> cliffs (12)
constexpr int32_t kCampB = 11;

// Stands in for the parts of the game that a crossing asks about portals, players and unit
// loading. Answers come from public fields that a test sets, and calls leave a trace in counters
// and lists.
class ScriptedCrossing final : public StreamCrossingParts {
 public:
  // The segment is ignored and the scripted hits are copied out, so the caller's array must have
  // room for them. The query counter shows whether a portal test happened at all.
  uint32_t FindPortalsOnSegment(const Vector3&, const Vector3&, PortalHit* out) override {
    ++queries;
    for (size_t i = 0; i < hits.size(); ++i) out[i] = hits[i];
    return static_cast<uint32_t>(hits.size());
  }
  int32_t PortalTarget(const UnitPortal&) override { return 0; }
  uint32_t PortalFlags(const UnitPortal&) override { return portalFlags; }
  int32_t PortalCell(const UnitPortal&) override { return 3; }
  Instance* FirstLocalPlayer() override { return localPlayer; }
  bool IsPlayerInSpecialState(Instance&) override { return specialState; }
  bool IsPlayerHeld(Instance&) override { return held; }
  void TellNetworkPlayer(Instance&, int32_t unitId) override { toldUnit = unitId; }
  void SaveToCheckpoint(Instance& instance, int32_t unitId) override { saved.push_back({&instance, unitId}); }
  StreamUnit* FindUnitInUse(const char*) override { return inUse; }
  StreamUnit* RequestUnit(const char* name, UnitLink&) override {
    requested = name;
    return requestSlot;
  }
  // Arrival is tested for equality after the increment: with arrivesAfter at 3 the third pump
  // loads the unit, and at 0 no pump does. A test that reuses the parts must set pumps back to 0.
  void PumpUnitLoad() override {
    ++pumps;
    if (requestSlot != nullptr && pumps == arrivesAfter) {
      requestSlot->state = StreamUnit::kLoaded;
      requestSlot->unitId = kCampB;  // a requested unit takes its id when it arrives
    }
  }

  struct Saved {
    Instance* instance;
    int32_t unit;
    bool operator==(const Saved&) const = default;
  };
  std::vector<PortalHit> hits;
  int queries = 0;
  // The default of 0 is a portal that forces a load for the player; the value 0x10 lets the player
  // through without one.
  uint32_t portalFlags = 0;
  Instance* localPlayer = nullptr;
  bool specialState = false;
  bool held = false;
  int32_t toldUnit = -1;
  std::vector<Saved> saved;
  // Stays null in these tests, so a forcing portal goes on to RequestUnit rather than finding the
  // unit already in use.
  StreamUnit* inUse = nullptr;
  StreamUnit* requestSlot = nullptr;
  std::string requested;
  uint32_t pumps = 0;
  uint32_t arrivesAfter = 0;
};

// Records crossings and unit changes separately, so a test can tell a doorway passed from a unit
// changed. Pairs are stored as new unit first, then old.
class UnitChanges final : public ::test::QuietGameNotifier {
 public:
  void OnPortalCrossed(Instance&, const UnitData&, const void*, int32_t cell) override { crossedCells.push_back(cell); }
  void OnInstanceUnitChanged(Instance&, int32_t to, int32_t from) override { changes.push_back({to, from}); }
  struct Change {
    int32_t to;
    int32_t from;
    bool operator==(const Change&) const = default;
  };
  std::vector<int32_t> crossedCells;
  std::vector<Change> changes;
};

class StreamCrossingTest : public testing::Test {
 protected:
  // Slot 0 becomes the harbour with real unit data, because a crossing resolves the portal's link
  // index against that data: index 0 leads to camp_b. The one scripted hit names the harbour's
  // data as its source.
  StreamCrossingTest() {
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    ResetStreamUnits();
    StreamUnit& harbour = GetStreamUnits()[0];
    harbour.state = StreamUnit::kLoaded;
    harbour.unitData = placed_.As<UnitData>(0);
    harbour.unitDataSize = static_cast<uint32_t>(placed_.size());
    harbour.unitId = kHarbour;
    std::memset(&portal_, 0, sizeof portal_);
    portal_.linkIndex = 0;
    parts_.hits = {{0.5f, &portal_, harbour.unitData}};
  }
  ~StreamCrossingTest() override {
    // The hierarchy table is global and is built afresh on both sides, so components of this
    // test's instances do not carry over.
    HierarchyComponentTable().Construct("HierarchyComponentArray");
    ResetStreamUnits();
  }

  // The walker moves from x 0 to x 1. Some movement is needed, since an instance that stands still
  // is not tested against portals.
  Instance& AddWalker(uint32_t id, bool player = false) {
    Instance& instance = world_.Add(id);
    if (player) instance.flags |= Instance::kPlayerFlag;
    HierarchyComponent::Create(instance);
    CreateStreamComponent(instance)->currentUnitId = kHarbour;
    instance.previousPosition = {0.0f, 0.0f, 0.0f, 0.0f};
    instance.position = {1.0f, 0.0f, 0.0f, 0.0f};
    return instance;
  }
  static StreamComponent& Stream(Instance& instance) { return *GetStreamComponent(&instance); }
  // The state is a parameter so that a test can offer the unit as loaded or as still loading.
  // Without this call no slot holds unit 11.
  StreamUnit& LoadCampB(uint8_t state) {
    StreamUnit& camp = GetStreamUnits()[1];
    camp.state = state;
    camp.unitId = kCampB;
    return camp;
  }

  ::test::PlacedLayout placed_{packer::LayOutUnitData(::test::HarbourUnit())};
  UnitPortal portal_;
  ::test::InstanceWorld world_;
  ScriptedCrossing parts_;
  ScopedService<StreamCrossingParts> useParts_{StreamCrossingPartsSlot(), parts_};
  UnitChanges notifier_;
  ScopedService<IGameNotifier> useNotifier_{GameNotifierSlot(), notifier_};
};

TEST_F(StreamCrossingTest, WalkingIntoALoadedUnitChangesTheUnitAndKeepsTheOldOne) {
  LoadCampB(StreamUnit::kLoaded);
  Instance& deer = AddWalker(1);
  UpdatePortalCrossing(deer);
  // No load is involved: the target is already in a slot, and the old unit is remembered in the
  // component. The cell reported with the crossing is the 3 that PortalCell answers.
  EXPECT_EQ(Stream(deer).currentUnitId, kCampB);
  EXPECT_EQ(Stream(deer).previousUnitId, kHarbour);
  EXPECT_EQ(notifier_.changes, (std::vector<UnitChanges::Change>{{kCampB, kHarbour}}));
  EXPECT_EQ(notifier_.crossedCells, std::vector<int32_t>{3});
}

// Both units' portal trees hold the doorway they share: the walk goes through it once, by
// the portal of the unit it started in.
TEST_F(StreamCrossingTest, ADoorwayTwoUnitsShareIsCrossedOnceFromTheUnitTheWalkStartedIn) {
  packer::UnitSource campSource;
  campSource.unitId = kCampB;
  campSource.links = {{.unitName = "harbour", .unitId = kHarbour, .ownSignal = 2, .peerSignal = 1}};
  const ::test::PlacedLayout campData(packer::LayOutUnitData(campSource));
  StreamUnit& camp = LoadCampB(StreamUnit::kLoaded);
  camp.unitData = campData.As<UnitData>(0);
  UnitPortal back{};
  back.linkIndex = 0;  // camp_b's link back to the harbour
  // Both hits carry the same 0.5 and come harbour first. After the first crossing the deer is in
  // camp_b, so obeying the second hit would send it straight back to the harbour.
  parts_.hits.push_back({0.5f, &back, camp.unitData});
  Instance& deer = AddWalker(1);
  UpdatePortalCrossing(deer);
  EXPECT_EQ(Stream(deer).currentUnitId, kCampB);
  EXPECT_EQ(notifier_.changes, (std::vector<UnitChanges::Change>{{kCampB, kHarbour}}));
  EXPECT_EQ(notifier_.crossedCells.size(), 1u) << "camp_b's side of the doorway is not crossed again";
}

TEST_F(StreamCrossingTest, ANonPlayerWalkingIntoAnUnloadedUnitIsSavedAndRemovedWithWhatHangsOnIt) {
  Instance& deer = AddWalker(1);
  Instance& bell = AddWalker(2);
  // The bell hangs on the deer and does not go through a crossing of its own. It must still be
  // saved, and the expected list has it ahead of the deer.
  HierarchyComponent::Of(&bell)->AttachTo(&deer, kSegmentBone, 0, kSegmentBone, 0);
  UpdatePortalCrossing(deer);
  EXPECT_EQ(parts_.saved, (std::vector<ScriptedCrossing::Saved>{{&bell, kHarbour}, {&deer, kHarbour}}));
  EXPECT_NE(deer.flags & Instance::kQueuedForRemoval, 0);
  // Both are saved under the harbour: the target is not loaded, so the unit does not change and no
  // change is reported.
  EXPECT_EQ(Stream(deer).currentUnitId, kHarbour);
  EXPECT_TRUE(notifier_.changes.empty());
  // The crossing only queues the removal. It is carried out here, while the world that holds the
  // instances still exists.
  ProcessPendingInstanceRemovals(RemovalKind::kGone, false, false);
}

TEST_F(StreamCrossingTest, APortalThatDoesNotForceALoadLetsThePlayerThroughWithoutChangingItsUnit) {
  Instance& hero = AddWalker(1, true);
  // The target is not loaded here, and the empty request name shows that this portal does not ask
  // for it.
  parts_.portalFlags = 0x10;
  UpdatePortalCrossing(hero);
  EXPECT_TRUE(parts_.requested.empty());
  EXPECT_EQ(Stream(hero).currentUnitId, kHarbour);
  EXPECT_EQ(hero.flags & Instance::kQueuedForRemoval, 0) << "players are never removed by a crossing";
}

TEST_F(StreamCrossingTest, AForcingPortalRequestsTheUnitByItsLinkAndBoundsTheWait) {
  Instance& hero = AddWalker(1, true);
  StreamUnit& camp = LoadCampB(StreamUnit::kLoading);
  // A slot being loaded does not have its id yet, so the unit cannot be recognised by id until the
  // third pump sets both state and id.
  camp.unitId = -1;
  parts_.requestSlot = &camp;
  parts_.arrivesAfter = 3;
  UpdatePortalCrossing(hero);
  EXPECT_EQ(parts_.requested, "camp_b");
  EXPECT_EQ(parts_.pumps, 3u);
  EXPECT_EQ(Stream(hero).currentUnitId, kCampB);

  // A second player is needed, as the first already stands in camp_b. The slot goes back to
  // loading, and the pump count to 0 so that it measures this wait alone.
  Instance& late = AddWalker(2, true);
  camp.state = StreamUnit::kLoading;
  camp.unitId = -1;
  parts_.pumps = 0;
  // Arrival is set one step past the bound. The crossing gives up after exactly kCrossingWaitSteps
  // pumps, so the unit does not arrive.
  parts_.arrivesAfter = kCrossingWaitSteps + 1;
  UpdatePortalCrossing(late);
  EXPECT_EQ(parts_.pumps, kCrossingWaitSteps);
  EXPECT_EQ(Stream(late).currentUnitId, kHarbour) << "the bound passed: the player keeps its unit";
}

TEST_F(StreamCrossingTest, RulesKeepSomeInstancesInTheirUnit) {
  LoadCampB(StreamUnit::kLoaded);
  Instance& still = AddWalker(1);
  still.position = still.previousPosition;
  UpdatePortalCrossing(still);
  EXPECT_EQ(parts_.queries, 0) << "no movement, no portal test";

  Instance& hero = AddWalker(2, true);
  // The two blocking conditions are tried one at a time on the same player. The last call, with
  // both off, crosses with the same movement and portal, which shows that the conditions were what
  // kept it back.
  parts_.held = true;
  UpdatePortalCrossing(hero);
  EXPECT_EQ(Stream(hero).currentUnitId, kHarbour);
  parts_.held = false;
  parts_.specialState = true;
  UpdatePortalCrossing(hero);
  EXPECT_EQ(Stream(hero).currentUnitId, kHarbour);
  parts_.specialState = false;
  UpdatePortalCrossing(hero);
  EXPECT_EQ(Stream(hero).currentUnitId, kCampB);
  // The crossing also passes the new unit on for the network player.
  EXPECT_EQ(parts_.toldUnit, kCampB);
}

TEST_F(StreamCrossingTest, TheWalkMovesMainUnitFollowersAndLeavesFixedInstances) {
  LoadCampB(StreamUnit::kLoaded);
  // Followers take their unit from this field. The three instances share one movement and one
  // portal hit, so the flag is what keeps the fixed one in the harbour.
  GetStreamingFocusPoints().currentUnitId = kCampB;
  Instance& follower = AddWalker(1);
  Stream(follower).streamFlags = StreamComponent::kFollowsMainUnit;
  Instance& fixed = AddWalker(2);
  Stream(fixed).streamFlags = StreamComponent::kFixedUnit;
  Instance& walker = AddWalker(3);
  UpdateStreamComponents();
  EXPECT_EQ(Stream(follower).currentUnitId, kCampB);
  EXPECT_EQ(Stream(fixed).currentUnitId, kHarbour);
  EXPECT_EQ(Stream(walker).currentUnitId, kCampB) << "crossed the portal";
  // The fixture does not reset the focus points, so the id is put back by hand. The checks above
  // are EXPECTs, which let the test run on to this line when they fail.
  GetStreamingFocusPoints().currentUnitId = -1;
}

}  // namespace
}  // namespace zyn
