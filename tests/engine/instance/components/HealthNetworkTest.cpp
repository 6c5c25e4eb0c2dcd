// The health component in a network game: the duplicate and who may change health, health
// arriving from the master, the online timer, replicated cells, registration, and the
// governing-cell and immunity queries.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/instance/InstanceNetObjects.h"
#include "engine/instance/components/health/CellPrimitives.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthNetwork.h"
#include "engine/instance/components/health/HealthReplication.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/engine/instance/components/FakeHealthNetwork.h"
#include "tests/engine/instance/components/RecordingHealthHost.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace zyn {
namespace {

// Handle 0x401 is mastered here, 0x402 elsewhere; nothing else resolves.
class TwoDuplicates final : public InstanceNetObjects {
 public:
  static constexpr uint32_t kMastered = 0x401;
  static constexpr uint32_t kMirrored = 0x402;
  TwoDuplicates() : use_(InstanceNetObjectsSlot(), *this) {}
  NetInstance* Find(uint32_t handle) override {
    // The address only shows that a handle resolves. It points at an int, so nothing may read a
    // NetInstance through it.
    return handle == kMastered || handle == kMirrored ? reinterpret_cast<NetInstance*>(&object_) : nullptr;
  }
  bool IsMasterCopy(uint32_t handle) override { return handle == kMastered; }
  void LetGo(uint32_t /*handle*/, Instance& /*instance*/) override {}
  bool FindPlayerNetActive(Instance&, uint32_t, bool&) override { return false; }
  bool FindNpcNetActive(Instance&, bool&) override { return false; }
  bool IsBodyActive(Instance&) override { return false; }

 private:
  int object_ = 0;
  ScopedService<InstanceNetObjects> use_;
};

// Builds components on packed data and keeps both alive for the whole test. Members are destroyed
// in reverse order: components_ goes first, then placed_ with the data they were set up with, and
// only later the world and the fake services. A new member that components rely on belongs above
// components_.
class HealthNetworkTest : public ::testing::Test {
 protected:
  HealthComponent& Make(const packer::HealthDataContents& contents) {
    packer::ByteLayout layout;
    packer::AppendHealthData(layout, contents);
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    components_.push_back(std::make_unique<HealthComponent>());
    components_.back()->Setup(&world.Add(nextId_++), placed_.back()->As<HealthData>(0));
    return *components_.back();
  }
  // Region 0 has two cells and region 1 has one, all on the single definition with value 5.
  // Numbered region by region, as the duplicate does, cells[0][0] is 0, cells[0][1] is 1 and
  // cells[1][0] is 2.
  static packer::HealthDataContents TwoCellRows() {
    packer::HealthDataContents contents;
    contents.cellDefinitions = {packer::CellDefinition(false, 5)};
    packer::HealthCellEntryContents cell;
    cell.definitionIndex = 0;
    contents.regions = {{.enabled = true, .match = RegionMatch::kEveryPrimitive, .group = 0, .pairs = {},
                         .cells = {cell, cell}},
                        {.enabled = true, .match = RegionMatch::kEveryPrimitive, .group = 0, .pairs = {},
                         .cells = {cell}}};
    return contents;
  }

  ::test::FakeDamageServices game;
  ::test::InstanceWorld world;
  ::test::RecordingHealthHost host;
  ::test::FakeHealthNetwork net;
  TwoDuplicates duplicates;

 private:
  uint32_t nextId_ = 1;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
  std::vector<std::unique_ptr<HealthComponent>> components_;
};

TEST_F(HealthNetworkTest, OnlyTheDuplicatesMasterChangesHealthAndTellsIt) {
  HealthComponent& health = Make({});
  struct Case {
    uint32_t handle;
    int32_t stored;
    std::vector<std::string> sent;
  };
  // Handle 0 means no duplicate: the change is local and nothing is sent. The mastered handle
  // (0x401, 1025 in decimal) stores 40 and sends it. The mirrored handle keeps 100, and so does
  // 0x7777, so a handle that resolves to nothing is not treated like having no duplicate.
  for (const Case& c : {Case{0, 40, {}}, Case{TwoDuplicates::kMastered, 40, {"1025 health 40"}},
                        Case{TwoDuplicates::kMirrored, 100, {}}, Case{0x7777, 100, {}}}) {
    health.currentHealth = 100;
    health.netHandle = c.handle;
    net.sent.clear();
    health.SetHealth(40);
    EXPECT_EQ(health.currentHealth, c.stored) << c.handle;
    EXPECT_EQ(net.sent, c.sent) << c.handle;
  }
  // The component lives until the fixture is destroyed, so the handle is cleared to let its
  // destructor run with no duplicate attached. Other tests that set a handle end the same way.
  health.netHandle = 0;
}

TEST_F(HealthNetworkTest, HealthFromTheNetworkIsTakenOnlyWhereTheDuplicateIsMirrored) {
  packer::HealthDataContents contents;
  contents.states = {packer::HealthStateAt(0.5f), packer::HealthStateAt(0.0f)};
  HealthComponent& health = Make(contents);
  health.SetHealthFromNetwork(30);
  EXPECT_EQ(health.currentHealth, 100) << "no duplicate";
  health.netHandle = TwoDuplicates::kMastered;
  health.SetHealthFromNetwork(30);
  EXPECT_EQ(health.currentHealth, 100) << "mastered here";
  health.netHandle = TwoDuplicates::kMirrored;
  host.events.clear();
  // 30 of 100 is 0.3, below the 0.5 of the first state, so state 1 becomes current. The delta is
  // new minus old: 30 - 100 = -70.
  health.SetHealthFromNetwork(30);
  EXPECT_EQ(health.currentHealth, 30);
  EXPECT_EQ(health.currentState, 1u) << "the state follows";
  EXPECT_EQ(host.lastChange.delta, -70);
  host.events.clear();
  health.SetHealthFromNetwork(30);
  EXPECT_TRUE(host.events.empty()) << "the same value changes nothing";
  health.netHandle = 0;
}

TEST_F(HealthNetworkTest, TheHostMakesTheDuplicateFromHealthTimerAndEveryCell) {
  HealthComponent& health = Make(TwoCellRows());
  health.owner->netHandle = 0x999;
  health.currentHealth = 70;
  // The duplicate must carry the live values: an inactive cell at flat index 1 and value 2 at flat
  // index 2, while cell 0 keeps the 5 of its definition.
  health.cells[0][1].active = 0;
  health.cells[1][0].value = 2;
  net.host = false;
  health.CreateNetObject();
  EXPECT_EQ(health.netHandle, 0u) << "a client makes none";
  net.host = true;
  // The timer has to run before the duplicate is made for its length to be included; 3.0 seconds
  // go out as 3000 milliseconds.
  health.StartTimer(3.0f);
  health.CreateNetObject();
  EXPECT_EQ(health.netHandle, 0x401u);
  EXPECT_EQ(net.created.health, 70);
  EXPECT_EQ(net.created.ownerHandle, 0x999u);
  EXPECT_EQ(net.created.timerDuration, 3000u);
  ASSERT_EQ(net.created.cells.size(), 3u);
  EXPECT_EQ(net.created.cells[1].active, 0);
  EXPECT_EQ(net.created.cells[0].value, 5);
  EXPECT_EQ(net.created.cells[2].value, 2);
  EXPECT_TRUE(net.errors.empty());

  HealthComponent& second = Make({});
  net.nextHandle = 0x7FC00000;  // a handle without an object id
  second.CreateNetObject();
  EXPECT_EQ(second.netHandle, 0u);
  EXPECT_EQ(net.errors, std::vector<uint32_t>{HealthReplication::kNoObjectError});
  health.owner->netHandle = 0;
  health.netHandle = 0;
}

TEST_F(HealthNetworkTest, TheOnlineTimerRunsOnTheNetworkClock) {
  HealthComponent& health = Make({});
  health.StartTimer(2.0f);
  // The fake network clock stands at 5000 ms, and the timer is stored as its end time: 5000 + 2000
  // = 7000.
  EXPECT_EQ(health.onlineTimerTime, 7000u);
  EXPECT_EQ(health.offlineTimerExpiry, 0) << "the game clock's timer is not used online";
  struct Case {
    uint64_t now;
    bool running;
    float fraction;
  };
  // The fraction is the time left over the duration: at 6000 it is 1000 / 2000 = 0.5, at 6999 it
  // is 1 / 2000 = 0.0005. The end time itself counts as expired, and a clock past it gives 0.0
  // rather than a negative fraction.
  for (const Case& c : {Case{5000, true, 1.0f}, Case{6000, true, 0.5f}, Case{6999, true, 0.0005f},
                        Case{7000, false, 0.0f}, Case{9000, false, 0.0f}}) {
    net.nowMs = c.now;
    EXPECT_EQ(health.TimerRunning(), c.running) << c.now;
    EXPECT_NEAR(health.TimerRemainingFraction(), c.fraction, 1e-6f) << c.now;
  }
  // A negative duration does not expire, and its fraction is -1.0, so a caller must take a
  // negative result as endless and not as a share.
  health.StartTimer(-1.0f);
  EXPECT_TRUE(health.TimerRunning());
  EXPECT_EQ(health.TimerRemainingFraction(), -1.0f) << "a timer without end";
  net.online = false;
  EXPECT_FALSE(health.TimerRunning()) << "offline reads the game clock's timer";
}

TEST_F(HealthNetworkTest, TheTimerStartsOnlyWhereTheStateMayBeWrittenAndTheMasterSendsIt) {
  HealthComponent& health = Make({});
  health.owner->flags |= Instance::kPlayerFlag;
  health.netHandle = TwoDuplicates::kMirrored;
  // On a mirrored duplicate the call leaves the timer alone, sends nothing and shows no marker:
  // the lists checked at the end hold one entry each, from the second call.
  health.StartTimer(1.0f);
  EXPECT_EQ(health.onlineTimerTime, 0u) << "left to the master";
  health.netHandle = TwoDuplicates::kMastered;
  health.StartTimer(1.0f);
  EXPECT_EQ(health.onlineTimerTime, 6000u);
  // The message gives end time and duration in milliseconds: 5000 + 1000 = 6000, then 1000.
  EXPECT_EQ(net.sent, std::vector<std::string>{"1025 timer 6000/1000"});
  EXPECT_EQ(host.markerStates, std::vector<int32_t>{1}) << "the player's marker, for the start that happened";
  health.netHandle = 0;
}

TEST_F(HealthNetworkTest, CellChangesAreTheHostsAndReachTheDuplicateFirst) {
  HealthComponent& health = Make(TwoCellRows());
  health.netHandle = TwoDuplicates::kMastered;
  struct Case {
    bool online, isHost, force;
    int32_t value;
    std::vector<std::string> sent;
  };
  // Offline the change is local. An online client is refused and keeps 5, unless force is set,
  // which stores 9 but still sends nothing. The online host stores 9 and sends it under flat index
  // 2, because region 0's two cells come before cells[1][0].
  for (const Case& c : {Case{false, true, false, 9, {}}, Case{true, false, false, 5, {}},
                        Case{true, false, true, 9, {}}, Case{true, true, false, 9, {"1025 cell 2 9"}}}) {
    net.online = c.online;
    net.host = c.isHost;
    net.sent.clear();
    health.cells[1][0].value = 5;
    // True is returned for the refused client change as well: the result says that the region and
    // cell exist, not that the value was stored.
    EXPECT_TRUE(health.SetCellValue(1, 0, 9, c.force));
    EXPECT_EQ(health.cells[1][0].value, c.value) << c.online << c.isHost << c.force;
    EXPECT_EQ(net.sent, c.sent) << c.online << c.isHost << c.force;
  }
  net.sent.clear();
  // The last case left the network online and hosting, so this change is sent. Region 0, cell 1
  // has flat index 1, and the 0 after it is the inactive state.
  EXPECT_TRUE(health.SetCellActive(0, 1, false, false));
  EXPECT_EQ(net.sent, std::vector<std::string>{"1025 active 1 0"});
  EXPECT_EQ(health.cells[0][1].active, 0);
  EXPECT_FALSE(health.SetCellValue(2, 0, 1, false)) << "out of range";
  health.netHandle = 0;
}

TEST_F(HealthNetworkTest, TheMasterRegistersAndAMirroredComponentOnlyUpdatesItsIndicators) {
  {
    // The inner scope ends the component's life before the next check, so Setup must raise the
    // count to 1 and the destructor must bring it back to 0. Null data does not prevent
    // registration.
    HealthComponent health;
    health.Setup(&world.Add(90), nullptr);
    EXPECT_EQ(net.registered, 1);
  }
  EXPECT_EQ(net.registered, 0) << "destruction takes it off the list";
  net.online = false;
  HealthComponent& offline = Make({});
  EXPECT_EQ(net.registered, 0);
  (void)offline;

  net.online = true;
  packer::HealthDataContents contents;
  contents.states = {packer::HealthStateAt(0.5f), packer::HealthStateAt(0.0f)};
  HealthComponent& health = Make(contents);
  // Set directly, so that the move to state 1 depends on Update alone. With the mirrored handle
  // Update leaves the state at 0; the same component with the mastered handle then makes the move.
  health.pendingState = 1;
  health.netHandle = TwoDuplicates::kMirrored;
  health.Update();
  EXPECT_EQ(health.currentState, 0u) << "the master moves the state";
  health.netHandle = TwoDuplicates::kMastered;
  health.Update();
  EXPECT_EQ(health.currentState, 1u);
  health.netHandle = 0;
}

// Primitives of groups 3 and 4 (kind 1), and one of group 3 on a skipped surface.
class GroupedPrimitives final : public CellPrimitives {
 public:
  GroupedPrimitives() : use_(CellPrimitivesSlot(), *this) {}
  uint32_t Count(Instance& /*owner*/) override { return 3; }
  CellPrimitive* At(Instance& /*owner*/, uint32_t i) override { return &primitives[i]; }
  void PrepareForCellChanges(Instance& /*owner*/) override {}
  // The third entry equals the first but for its fourth value, 9, so a different answer for it
  // comes from the surface alone.
  CellPrimitive primitives[3] = {{1, 3, 0, 0, 0, 0, 0}, {1, 4, 0, 0, 0, 0, 0}, {1, 3, 0, 9, 0, 0, 0}};

 private:
  ScopedService<CellPrimitives> use_;
};

TEST_F(HealthNetworkTest, AGoverningCellIsAnActiveCellOfTheModesKindOverAPrimitive) {
  GroupedPrimitives model;
  net.online = false;
  packer::HealthDataContents contents;
  contents.cellDefinitions = {packer::CellDefinition(true, 10), packer::CellDefinition(false, 1)};
  packer::HealthCellEntryContents armour, plain;
  armour.definitionIndex = 0;
  plain.definitionIndex = 1;
  contents.regions = {{.enabled = true, .match = RegionMatch::kGroup, .group = 3, .pairs = {}, .cells = {armour}},
                      {.enabled = true, .match = RegionMatch::kGroup, .group = 4, .pairs = {}, .cells = {plain}}};
  HealthComponent& health = Make(contents);
  struct Case {
    int32_t group;
    const CellPrimitive* primitive;
    uint32_t mode;
    bool governed;
  };
  // With a null primitive the group argument is looked up: group 3 has the segment cell and group
  // 4 the plain one, so each answers to its own mode and to kAnyCell, while group 5 has no region.
  // With a primitive given, its own group counts: the argument is 0, yet primitives[1] finds the
  // region of group 4.
  const Case cases[] = {
      {3, nullptr, HealthComponent::kAnyCell, true},      {3, nullptr, HealthComponent::kSegmentCells, true},
      {3, nullptr, HealthComponent::kPlainCells, false},  {4, nullptr, HealthComponent::kPlainCells, true},
      {4, nullptr, HealthComponent::kSegmentCells, false}, {5, nullptr, HealthComponent::kAnyCell, false},
      {0, &model.primitives[1], HealthComponent::kAnyCell, true},
      {0, &model.primitives[2], HealthComponent::kAnyCell, false},  // a skipped surface
  };
  for (const Case& c : cases) {
    EXPECT_EQ(health.HasGoverningCell(c.group, c.primitive, c.mode), c.governed) << c.group << " mode " << c.mode;
  }
  health.cells[0][0].active = 0;
  EXPECT_FALSE(health.HasGoverningCell(3, nullptr, HealthComponent::kAnyCell)) << "an inactive cell governs nothing";
  ObjectData player;
  player.flagWord = ObjectData::kPlayerObject;
  // Group 4 still has its active cell, so the false below comes from the player flag. The owner
  // outlives the local player object, which is why the pointer is cleared again at the end.
  health.owner->objectData = &player;
  EXPECT_FALSE(health.HasGoverningCell(4, nullptr, HealthComponent::kAnyCell)) << "never for a player object";
  health.owner->objectData = nullptr;
}

TEST_F(HealthNetworkTest, APrimitiveIsImmuneWhenACellOfItsRegionsHasTheZeroImmunityParameter) {
  net.online = false;
  packer::HealthDataContents contents;
  // The two definitions share parameter 64, with 0.0 in one and 0.5 in the other. Having the
  // parameter is not enough for immunity; its value must be zero.
  contents.cellDefinitions = {packer::CellDefinition(false, 1, {{5, 0.0f}, {64, 0.0f}}),
                              packer::CellDefinition(false, 1, {{64, 0.5f}})};
  packer::HealthCellEntryContents immune, halved;
  immune.definitionIndex = 0;
  halved.definitionIndex = 1;
  contents.regions = {{.enabled = true, .match = RegionMatch::kGroup, .group = 3, .pairs = {}, .cells = {immune}},
                      {.enabled = true, .match = RegionMatch::kGroup, .group = 4, .pairs = {}, .cells = {halved}}};
  HealthComponent& health = Make(contents);
  const CellPrimitive inGroup3 = {1, 3, 0, 0, 0, 0, 0};
  const CellPrimitive inGroup4 = {1, 4, 0, 0, 0, 0, 0};
  // The group is that of the first region, so only the kind, 2 instead of 1, keeps this primitive
  // from matching.
  const CellPrimitive otherKind = {2, 3, 0, 0, 0, 0, 0};
  EXPECT_TRUE(health.PrimitiveImmune(inGroup3));
  EXPECT_FALSE(health.PrimitiveImmune(inGroup4)) << "a factor that is not 0.0";
  EXPECT_FALSE(health.PrimitiveImmune(otherKind)) << "no region matches";
}

}  // namespace
}  // namespace zyn
