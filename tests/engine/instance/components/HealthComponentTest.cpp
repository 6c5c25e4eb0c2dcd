// The health component: maximum health from data, the bands of the state table, clamping at
// stop states and pending transitions, health changes with their events and named values,
// state changes, regeneration, the injured switch, cells, responses and the array.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/instance/components/health/CellPrimitives.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/health/HealthHost.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/engine/instance/components/RecordingHealthHost.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace zyn {
namespace {

using packer::HealthDataContents;
using packer::HealthStateAt;

class HealthTest : public ::testing::Test {
 protected:
  // Setting up a component can draw random numbers for its cells, so the global generator is saved
  // here and restored after each test.
  HealthTest() : savedRandom_(GlobalRandom()) {}
  ~HealthTest() override { GlobalRandom() = savedRandom_; }

  // The images are held until the test ends because components go on reading their data from them.
  const HealthData* Place(const HealthDataContents& contents) {
    packer::ByteLayout layout;
    packer::AppendHealthData(layout, contents);
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return placed_.back()->As<HealthData>(0);
  }
  // A component set up on a new instance.
  HealthComponent& Make(const HealthDataContents& contents) {
    // Held by pointer, so a reference returned earlier stays valid when a later call makes the
    // list grow.
    components_.push_back(std::make_unique<HealthComponent>());
    components_.back()->Setup(&world.Add(nextId_++), Place(contents));
    return *components_.back();
  }
  // Thresholds are fractions of the maximum, healthiest state first, and each marks the lower edge
  // of its band. An empty list gives a component without states.
  static HealthDataContents Banded(int32_t maximum, std::vector<float> thresholds) {
    HealthDataContents contents;
    contents.startingHealth = maximum;
    contents.baseMaximum = maximum;
    for (float t : thresholds) contents.states.push_back(HealthStateAt(t));
    return contents;
  }

  ::test::FakeDamageServices game;
  ::test::InstanceWorld world;
  ::test::RecordingHealthHost host;

 private:
  Random savedRandom_;
  uint32_t nextId_ = 1;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
  std::vector<std::unique_ptr<HealthComponent>> components_;
};

TEST_F(HealthTest, BandsCoverTheMaximumFromHealthiestToMostDamaged) {
  HealthComponent& health = Make(Banded(1000, {0.5f, 0.25f, 0.0f}));
  struct Band {
    uint32_t state;
    int32_t floor, top;
  };
  // With a maximum of 1000 the thresholds give floors of 500, 250 and 0, and each top is one below
  // the floor of the healthier band. State 7 lies past the table and is answered as the last
  // state.
  for (const Band& b : {Band{0, 500, 1000}, Band{1, 250, 499}, Band{2, 0, 249}, Band{7, 0, 249}}) {
    EXPECT_EQ(health.BandFloor(b.state), b.floor) << b.state;
    EXPECT_EQ(health.BandTop(b.state), b.top) << b.state;
  }
  health.currentHealth = 300;
  health.UpdateStateFromHealth();
  EXPECT_EQ(health.currentState, 1u);
  // Health 300 is 50 above the floor of 250, in a band that spans 499 - 250 = 249.
  EXPECT_NEAR(health.FractionInState(), 50.0f / 249.0f, 1e-6f);
  EXPECT_EQ(host.state, 1);
}

TEST_F(HealthTest, MaximumHealthFollowsDifficultyAndThePlayersTraits) {
  HealthDataContents contents = Banded(100, {});
  contents.startingHealth = 40;
  contents.maximumFactor0 = 0.5f;
  contents.maximumFactor2 = 1.55f;
  contents.traitBonuses = {
      {.trait = 3, .reserved = {}, .bonus = 20, .factorDifficulty0 = 0.5f, .factorDifficulty2 = 2.0f}};
  game.traits = {3};
  struct Case {
    int32_t difficulty;
    bool player;
    int32_t maximum;
  };
  // The base of 100 becomes 50, 100 or 155 by difficulty. A player with the trait adds 20 times
  // the factor of the bonus: 100 + 20 = 120, 50 + 10 = 60 and 155 + 40 = 195. The game holds the
  // trait in all rows, so the first three show that other instances get no bonus.
  for (const Case& c : {Case{0, false, 50}, Case{1, false, 100}, Case{2, false, 155}, Case{1, true, 120},
                        Case{0, true, 60}, Case{2, true, 195}}) {
    game.difficulty = c.difficulty;
    // The sum gives each row its own id: 500 to 502, and 510 to 512 for players.
    Instance& owner = world.Add(500 + static_cast<uint32_t>(c.difficulty) + (c.player ? 10 : 0));
    if (c.player) owner.flags |= Instance::kPlayerFlag;
    HealthComponent health;
    health.Setup(&owner, Place(contents));
    EXPECT_EQ(health.maximumHealth, c.maximum) << c.difficulty << c.player;
    EXPECT_EQ(health.currentHealth, 40) << "starting below the maximum stays";
  }
}

TEST_F(HealthTest, FullStartingHealthIncludesTheBonusAndSetUpWritesTheNamedValues) {
  HealthDataContents contents = Banded(100, {});
  contents.traitBonuses = {{.trait = 3, .reserved = {}, .bonus = 20, .factorDifficulty0 = 1, .factorDifficulty2 = 1}};
  game.traits = {3};
  Instance& player = world.Add(77);
  player.flags |= Instance::kPlayerFlag;
  HealthComponent health;
  health.Setup(&player, Place(contents));
  // Starting health equals the base maximum, which counts as full, so it rises with the bonus to
  // 120 and the percentage is 1.
  EXPECT_EQ(health.currentHealth, 120);
  EXPECT_EQ(host.state, 0);
  EXPECT_FLOAT_EQ(host.percent, 1.0f);
  EXPECT_EQ(health.stateFlags & HealthComponent::kSetUp, HealthComponent::kSetUp);
  // Pretends that the maximum was 100 before the bonus. Recomputing gives 120, and the growth of
  // 20 is added to the 90.
  health.maximumHealth = 100;
  health.currentHealth = 90;
  health.RecomputeMaximum();
  EXPECT_EQ(health.currentHealth, 110) << "a grown maximum raises health by the growth";
}

TEST_F(HealthTest, AHitStopsAtTheFloorOfAStopStateUntilItsTimeHasPassed) {
  // The floors are 75, 50, 25 and 0. State 1, with its floor at 50, is the stop state, and
  // entering it from a better one holds the health there for 2 seconds.
  HealthDataContents contents = Banded(100, {0.75f, 0.5f, 0.25f, 0.0f});
  contents.states[1].stop = 1;
  contents.states[1].secondsAfterEnteringFromBetter = 2.0f;
  HealthComponent& health = Make(contents);
  game.nowMs = 10000;
  // The hit would take 100 down to 40 and is stopped at 50. The returned value is still the
  // requested -60, not the 50 points really lost.
  EXPECT_EQ(health.ApplyHealthChange(-60, false, nullptr, false), -60);
  EXPECT_EQ(health.currentHealth, 50) << "landed on the stop state's floor";
  EXPECT_NE(health.stateFlags & HealthComponent::kStoppedAtFloor, 0);
  // The hit only notes the new state; the current state changes in the update that follows.
  EXPECT_EQ(health.pendingState, 1u);
  health.Update();
  EXPECT_EQ(health.currentState, 1u);
  // The time of entry, 10000 ms, plus the state's 2 seconds.
  EXPECT_EQ(health.stateTime, 12000u);
  health.ApplyHealthChange(-20, false, nullptr, false);
  EXPECT_EQ(health.currentHealth, 50) << "before the state time the floor holds";
  // Exactly the stored time, which already counts as passed.
  game.nowMs = 12000;
  health.ApplyHealthChange(-20, false, nullptr, false);
  EXPECT_EQ(health.currentHealth, 30) << "after it the damage goes on downward";
  int32_t preview = 0;
  // With a place for the preview given, the result 30 - 5 = 25 is written there and the component
  // keeps its health.
  health.ApplyHealthChange(-5, false, &preview, false);
  EXPECT_EQ(preview, 25);
  EXPECT_EQ(health.currentHealth, 30) << "a preview changes nothing";
}

// The bands are 50 to 100 and 0 to 49.
TEST_F(HealthTest, AHealWhileATransitionIsPendingStaysBelowTheNextBand) {
  HealthComponent& health = Make(Banded(100, {0.5f, 0.0f}));
  health.currentHealth = 20;
  health.UpdateStateFromHealth();
  ASSERT_EQ(health.currentState, 1u);
  health.pendingState = 1;
  game.nowMs = 5000;
  health.stateTime = 9000;  // the state time has not come
  // From 20 the heal would reach 80, in the healthier band. While the transition waits it is cut
  // to the top of the current band: 49 - 20 = 29.
  EXPECT_EQ(health.ClampHeal(60), 29) << "capped at 49";
  health.stateTime = 0;
  // Clamping is not a pure calculation: letting the heal through to 80 also sets the pending state
  // to 0.
  EXPECT_EQ(health.ClampHeal(60), 60) << "with the state time passed the heal moves up";
  EXPECT_EQ(health.pendingState, 0u);
}

TEST_F(HealthTest, KeepAliveHoldsOneHealthAndMarksTheRecord) {
  HealthComponent& health = Make(Banded(100, {}));
  health.currentHealth = 5;
  // The last argument keeps the owner alive: 5 - 20 would be -15, so health stops at 1 and the
  // record holds the 4 points really lost.
  health.ApplyHealthChange(-20, false, nullptr, true);
  EXPECT_EQ(health.currentHealth, 1);
  EXPECT_NE(health.lastDamage.flags & DamageInfo::kKeptAlive, 0u);
  EXPECT_EQ(health.lastDamage.damageTotal, 4);
  health.ApplyHealthChange(-20, false, nullptr, false);
  // Without it health is not limited at 0: 1 - 20 = -19.
  EXPECT_EQ(health.currentHealth, -19);
}

TEST_F(HealthTest, AHealBeyondTheMaximumStoresTheMaximumAndReportsTheAppliedDelta) {
  HealthComponent& health = Make(Banded(100, {}));
  health.currentHealth = 90;
  // Cleared because setting up the component may already have sent events.
  host.events.clear();
  health.ApplyHealthChange(50, false, nullptr, false);
  EXPECT_EQ(health.currentHealth, 100);
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0], MakeEventId("ObjTrans_18"));
  EXPECT_EQ(host.lastChange.health, 100);
  EXPECT_EQ(host.lastChange.percent, 100);
  // Of the 50 points only 100 - 90 = 10 were applied, and the event and the script both get that
  // number.
  EXPECT_EQ(host.lastChange.delta, 10);
  EXPECT_EQ(host.scriptDeltas.back(), 10);
}

TEST_F(HealthTest, StateChangesSendTheirEventsAndForceStateIsBounded) {
  HealthDataContents contents = Banded(100, {0.5f, 0.0f});
  contents.states[0].leaveToWorseEvent = 0x11;
  contents.states[1].enterFromBetterEvent = 0x12;
  contents.states[1].leaveToBetterEvent = 0x13;
  contents.states[0].enterFromWorseEvent = 0x14;
  HealthComponent& health = Make(contents);
  host.events.clear();
  health.SetState(1);
  // Setting the current state again sends no event.
  health.SetState(1);
  health.SetState(0);
  // The state being left sends its event before the state being entered, in both directions.
  EXPECT_EQ(host.events, (std::vector<EventId>{0x11, 0x12, 0x13, 0x14}));
  // The table has two states, so 2 is accepted and treated as the last one, while 3 is refused.
  // Forcing a state also moves health to the top of its band, 49 for the damaged state and 100 for
  // the healthy one.
  EXPECT_TRUE(health.ForceState(2)) << "the count itself uses the last state";
  EXPECT_EQ(health.currentHealth, 49);
  EXPECT_FALSE(health.ForceState(3));
  EXPECT_TRUE(health.ForceState(0));
  EXPECT_EQ(health.currentHealth, 100);
}

TEST_F(HealthTest, TheInjuredSwitchNeedsAnAlternateTable) {
  HealthComponent& plain = Make(Banded(100, {0.5f, 0.0f}));
  host.events.clear();
  plain.SetInjured(true, true);
  // With no other table to switch to, the request leaves both the flag and the event list
  // untouched.
  EXPECT_EQ(plain.flagWord & HealthComponent::kInjured, 0u);
  EXPECT_TRUE(host.events.empty());
  HealthDataContents contents = Banded(100, {0.6f, 0.3f, 0.0f});
  contents.alternateStates = {HealthStateAt(0.5f), HealthStateAt(0.0f)};
  HealthComponent& health = Make(contents);
  // State 2 exists only in the first table. After the switch to two states the index would point
  // past the end, so the component has to move to state 1.
  health.ForceState(2);
  health.SetInjured(true, true);
  EXPECT_NE(health.flagWord & HealthComponent::kInjured, 0u);
  EXPECT_EQ(health.StateCount(), 2u);
  EXPECT_EQ(health.currentState, 1u) << "forced into the smaller table";
  EXPECT_EQ(host.events.back(), MakeEventId("evObjectInjuredStatusChange"));
}

TEST_F(HealthTest, RegenerationCarriesFractionsBetweenSteps) {
  HealthDataContents contents = Banded(100, {0.0f});
  // The three entries are set alike, so the result does not depend on which one is used.
  contents.states[0].regenerationDelay = {0.0f, 0.0f, 0.0f};
  contents.states[0].regenerationTime = {40.0f, 40.0f, 40.0f};  // 100 points in 40 s: 0.25 per 100 ms
  HealthComponent& health = Make(contents);
  health.currentHealth = 50;
  game.nowMs = 1000;
  health.Regenerate(0);
  EXPECT_EQ(health.currentHealth, 50) << "the first step only records the time";
  std::vector<int32_t> seen;
  for (int step = 0; step < 8; ++step) {
    game.nowMs += 100;
    health.Regenerate(0);
    seen.push_back(health.currentHealth);
  }
  // Four steps of 0.25 make one whole point, so health rises on the fourth and the eighth step. If
  // the remainder were dropped each time, health would stay at 50 for good.
  EXPECT_EQ(seen, (std::vector<int32_t>{50, 50, 50, 51, 51, 51, 51, 52}));
  EXPECT_EQ(host.regenerationStarts, 0) << "not a player";
}

TEST_F(HealthTest, RegenerationRulesOfAState) {
  struct Case {
    const char* what;
    float delay;
    float time;
    uint32_t paused;
    int32_t expected;
  };
  // The expected 40 is the health each row starts with. With a time of 0 the band is filled in a
  // single step, up to its top of 100.
  const Case cases[] = {
      {"negative delay never regenerates", -1.0f, 1.0f, 0, 40},
      {"time 0 regenerates the whole band", 0.0f, 0.0f, 0, 100},
      {"paused", 0.0f, 0.0f, HealthComponent::kRegenerationPaused, 40},
  };
  for (const Case& c : cases) {
    HealthDataContents contents = Banded(100, {0.0f});
    contents.states[0].regenerationDelay = {c.delay, c.delay, c.delay};
    contents.states[0].regenerationTime = {c.time, c.time, c.time};
    HealthComponent& health = Make(contents);
    health.currentHealth = 40;
    health.flagWord |= c.paused;
    game.nowMs = 1000;
    // The first call only sets the time to measure from, so the rule of the row shows in the
    // second call, 100 ms later.
    health.Regenerate(0);
    game.nowMs = 1100;
    health.Regenerate(0);
    EXPECT_EQ(health.currentHealth, c.expected) << c.what;
  }
}

TEST_F(HealthTest, DamageResponsesPreferTheLastExactTypeWithinTheirRange) {
  HealthDataContents contents = Banded(100, {});
  contents.responsesEnabled = true;
  contents.defaultResponse = 9;
  // Each row holds the response, the damage type and the range of amounts. The lower bound is left
  // out and the upper one belongs to the range.
  contents.responses = {{1, 5, 0.0f, 50.0f}, {2, kAnyDamageType, 0.0f, 50.0f}, {3, 5, 0.0f, 50.0f},
                        {4, kAnyDamageType, 10.0f, 20.0f}, {5, 6, 20.0f, 30.0f}};
  contents.acceptedTypesEnabled = true;
  contents.acceptedTypes = {5, 8};
  HealthComponent& health = Make(contents);
  struct Case {
    int32_t type;
    int32_t amount;
    uint32_t response;
  };
  // Type 5 with 15 fits rows 1 to 4: exact types beat the rows for any type, and the later exact
  // row wins, giving 3. Type 6 with 20 is not yet in row 5, which begins above 20, so row 4
  // answers. An amount of 0 lies in no range, and 60 lies above them all, so both get the default
  // 9.
  for (const Case& c : {Case{5, 15, 3}, Case{7, 15, 4}, Case{7, 40, 2}, Case{6, 20, 4}, Case{6, 25, 5},
                        Case{6, 0, 9}, Case{5, 60, 9}}) {
    DamageInfo damage;
    damage.damageType = c.type;
    damage.amount = c.amount;
    EXPECT_EQ(health.DamageResponse(damage), c.response) << c.type << " " << c.amount;
  }
  // Damage that keeps its own response passes by the table, both when asked for and when stored as
  // the last damage.
  DamageInfo own;
  own.flags = DamageInfo::kKeepsResponse;
  own.response = 44;
  EXPECT_EQ(health.DamageResponse(own), 44u);
  EXPECT_TRUE(health.AcceptsDamageType(8));
  EXPECT_FALSE(health.AcceptsDamageType(6));
  health.StoreLastDamage(own);
  EXPECT_EQ(health.lastDamage.response, 44u);
}

TEST_F(HealthTest, CellsRollTheirChanceAndSwitchSegmentsAsTheyBreak) {
  HealthDataContents contents = Banded(100, {});
  // The first definition switches segments and starts its cells at 5; the second switches none and
  // starts at 3.
  contents.cellDefinitions = {packer::CellDefinition(true, 5), packer::CellDefinition(false, 3)};
  packer::HealthCellEntryContents breakable;
  breakable.definitionIndex = 0;
  breakable.firstSegments = {2};
  // The -1 is no segment and must be skipped, so just segment 4 of this list appears in the calls
  // below.
  breakable.secondSegments = {4, -1};
  packer::HealthCellEntryContents armour;
  armour.definitionIndex = 1;
  packer::HealthCellEntryContents never = armour;
  never.chancePercent = 0.0f;
  packer::HealthCellEntryContents none;
  contents.regions = {{.enabled = true, .match = RegionMatch::kEveryPrimitive, .group = 0, .pairs = {},
                       .cells = {breakable, armour}},
                      {.enabled = true, .match = RegionMatch::kGroup, .group = 3, .pairs = {}, .cells = {never, none}}};
  HealthComponent& health = Make(contents);
  EXPECT_TRUE(health.CellActive(0, 0));
  EXPECT_EQ(health.CellValue(0, 1), 3);
  EXPECT_FALSE(health.CellActive(0, 1)) << "its definition switches no segments";
  EXPECT_EQ(health.GetCell(1, 0)->active, 0) << "a chance of 0 never passes";
  EXPECT_EQ(health.GetCell(1, 1)->active, 0) << "no definition";
  // A row or column that does not exist gives a null cell or the value 0 instead of a read past
  // the table.
  EXPECT_EQ(health.GetCell(2, 0), nullptr);
  EXPECT_EQ(health.CellValue(0, 9), 0);
  uint32_t index = 0, row = 0, column = 0;
  // Flat indices count through the rows in order: row 0 has two cells, so row 1, column 1 is 2 + 1
  // = 3. Four cells in all make 4 the first index refused.
  ASSERT_TRUE(health.FlatIndex(1, 1, index));
  EXPECT_EQ(index, 3u);
  ASSERT_TRUE(health.CellOfFlatIndex(index, row, column));
  EXPECT_EQ(row, 1u);
  EXPECT_EQ(column, 1u);
  EXPECT_FALSE(health.CellOfFlatIndex(4, row, column));
  host.segments.clear();
  // Falling from 5 to 0 breaks the cell, which shows its first segments and hides its second ones.
  // Rising above 0 later reverses both.
  EXPECT_TRUE(health.SetCellValue(0, 0, 0, false));
  EXPECT_EQ(host.segments, (std::vector<std::string>{"+2", "-4"}));
  health.SetCellValue(0, 0, -3, false);
  EXPECT_EQ(host.segments.size(), 2u) << "no crossing, no change";
  health.SetCellValue(0, 0, 4, false);
  EXPECT_EQ(host.segments, (std::vector<std::string>{"+2", "-4", "-2", "+4"}));
  EXPECT_FALSE(health.SetCellValue(5, 0, 1, false));
  // The value returns to the 5 of the definition, not to the 4 set last.
  health.ResetCell(0, 0);
  EXPECT_EQ(health.CellValue(0, 0), 5);
}

TEST_F(HealthTest, TheArrayHoldsThreeHundredAndFiftyAndUpdatesEach) {
  // The array is shared by the whole program and is emptied at the end, since the data and the
  // owners its components point to go away with the fixture.
  HealthComponentArray().Construct("HealthComponentArray");
  HealthDataContents contents = Banded(100, {0.5f, 0.0f});
  const HealthData* data = Place(contents);
  std::vector<Instance*> owners;
  for (uint32_t i = 0; i < kHealthComponentCapacity; ++i) {
    owners.push_back(&world.Add(1000 + i));
    ASSERT_NE(CreateHealthComponent(*owners.back(), data), nullptr) << i;
  }
  EXPECT_EQ(CreateHealthComponent(world.Add(5000), data), nullptr);
  HealthComponent* first = FindHealthComponent(owners[0]);
  // Health 30 lies in the lower band and the state is noted as pending, so a pass of the array has
  // to carry out the change.
  first->currentHealth = 30;
  first->pendingState = 1;
  UpdateAllHealthComponents();
  EXPECT_EQ(first->currentState, 1u);
  RemoveHealthComponent(*owners[0]);
  EXPECT_EQ(FindHealthComponent(owners[0]), nullptr);
  HealthComponentArray().RemoveAll();
  EXPECT_EQ(HealthComponentArray().Count(), 0u);
}

TEST_F(HealthTest, LoadedDataIsCheckedAgainstItsSection) {
  HealthDataContents contents = Banded(100, {0.5f, 0.0f});
  contents.cellDefinitions = {packer::CellDefinition(true, 5, {{64, 0.0f}})};
  packer::HealthCellEntryContents cell;
  cell.definitionIndex = 0;
  cell.firstSegments = {1};
  contents.regions = {{.enabled = true, .match = RegionMatch::kPairList, .group = 0, .pairs = {1, 2}, .cells = {cell}}};
  packer::ByteLayout layout;
  packer::AppendHealthData(layout, contents);
  ::test::PlacedLayout placed(layout);
  auto* data = placed.As<HealthData>(0);
  EXPECT_TRUE(HealthDataFits(data, placed.data(), placed.size()));
  EXPECT_FALSE(HealthDataFits(data, placed.data(), placed.size() - 4));
  // So many states would end far past the section.
  data->stateCount = 1u << 28;
  EXPECT_FALSE(HealthDataFits(data, placed.data(), placed.size()));
  // Each spoilt field is restored before the next, so every refusal has one cause.
  data->stateCount = 2;
  auto* entry = const_cast<HealthCellEntry*>(data->regions.Get()[0].cells.Get());
  // The packed index is saved rather than assumed, because the test needs the exact value back. An
  // index too large and the negative -7 are both refused, and the check after restoring shows that
  // nothing else was damaged.
  const int32_t definition = entry->definitionIndex;
  entry->definitionIndex = 100000;
  EXPECT_FALSE(HealthDataFits(data, placed.data(), placed.size())) << "cell definition past the section";
  entry->definitionIndex = -7;
  EXPECT_FALSE(HealthDataFits(data, placed.data(), placed.size()));
  entry->definitionIndex = definition;
  EXPECT_TRUE(HealthDataFits(data, placed.data(), placed.size()));
  auto& region = const_cast<HealthRegion&>(data->regions.Get()[0]);
  // In 32 bits this count would look just like the single real pair, so the size has to be worked
  // out in a wider type.
  region.groupOrPairCount = 0x80000001u;  // two words a pair: a count that wraps to 2 words in 32 bits
  EXPECT_FALSE(HealthDataFits(data, placed.data(), placed.size())) << "pairs past the section";
}

// The owner's primitives: group 3 of kind 1 (matched), group 4 (another group), group 3 of
// kind 2 (no cell kind) and group 3 on surface 7 (skipped).
class FourPrimitives final : public CellPrimitives {
 public:
  FourPrimitives() : use_(CellPrimitivesSlot(), *this) {}
  uint32_t Count(Instance&) override { return 4; }
  CellPrimitive* At(Instance&, uint32_t i) override { return &primitives[i]; }
  // Counted so that the test can tell one preparation for the whole set-up from one for each cell.
  void PrepareForCellChanges(Instance&) override { ++preparations; }
  int preparations = 0;
  // The responses 90 to 93 follow the index, so a primitive the cells left alone is recognised by
  // its number.
  CellPrimitive primitives[4] = {{1, 3, 0, 0, 90, 0, 1}, {1, 4, 0, 0, 91, 0, 1}, {2, 3, 0, 0, 92, 0, 1},
                                 {5, 3, 0, 7, 93, 0, 1}};

 private:
  ScopedService<CellPrimitives> use_;
};

TEST_F(HealthTest, ActiveCellsSetTheirPrimitivesAndDeactivationRestoresThem) {
  FourPrimitives owner;
  HealthDataContents contents = Banded(100, {});
  contents.cellDefinitions = {packer::CellDefinition(false, 1)};
  // Both cells cover the same group and compete for one primitive. Cell state 1 turns on the first
  // flag and 2 the second, so response and flags together show which cell governs.
  packer::HealthCellEntryContents first, second;
  first.definitionIndex = second.definitionIndex = 0;
  first.response = 5;
  first.cellState = 1;
  second.response = 6;
  second.cellState = 2;
  contents.regions = {
      {.enabled = true, .match = RegionMatch::kGroup, .group = 3, .pairs = {}, .cells = {first, second}}};
  Make(Banded(100, {}));
  EXPECT_EQ(owner.preparations, 0) << "no regions, no collision to prepare";
  HealthComponent& health = Make(contents);
  EXPECT_EQ(owner.preparations, 1) << "prepared once for the cells";
  CellPrimitive& matched = owner.primitives[0];
  // The cell applied last governs, so walking backwards leaves the first cell's 5 in place.
  EXPECT_EQ(matched.response, 5u) << "set-up walks the cells from the last to the first";
  EXPECT_EQ(matched.flagA, 1);
  EXPECT_EQ(matched.flagB, 0);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(owner.primitives[i].response, 90u + static_cast<uint32_t>(i)) << i;
  // Activating the second cell again applies it over the first, although both are active.
  health.SetCellActive(0, 1, true, false);
  EXPECT_EQ(matched.response, 6u);
  EXPECT_EQ(matched.flagB, 1);
  health.SetCellActive(0, 1, false, false);
  EXPECT_EQ(matched.response, 5u) << "the earlier active cell governs again";
  EXPECT_EQ(matched.flagB, 0);
  // With the last cell gone the primitive gets back the settings it had before any cell touched
  // it, 90 with flags 0 and 1, so these must have been kept from the start.
  health.SetCellActive(0, 0, false, false);
  EXPECT_EQ(matched.response, 90u) << "no active cell left: the primitive's own settings";
  EXPECT_EQ(matched.flagA, 0);
  EXPECT_EQ(matched.flagB, 1);
}

}  // namespace
}  // namespace zyn
