// Markers reached by {unit id, index}, and the operations NPC code runs on them.
#include "game/npc/markers/UnitMarkers.h"

#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/SettableShell.h"

namespace zyn {
namespace {

// The use record's 1.5 and 0.25 come back as delays of 1500 and 250 on the clock. Each kind but
// the spots has one marker, so index 1 is already out of range, while the record's three spots
// give the spot pick something to choose from.
constexpr const char* kHeadland =
    "waypoints 2 0 0 0 100 0 0\n"
    "use-record 10 0 0 1.5 0.25\n"
    "spot 0 0 0\nspot 1 0 0\nspot 2 0 0\n"
    "usable 40 0 0\n"
    "squad-marker 60 0 0 150 4 3\n"
    "cover 70 0 0 8\n";

class UnitMarkersTest : public ::testing::Test {
 protected:
  // Lookups by unit id go through the stream-unit slots, so the unit must be filed before a test
  // resolves anything. Loading does not bind the use records to the slot; that is a separate step.
  UnitMarkersTest() { unit.Load(3); }
  ::test::AiUnit unit{12, kHeadland};
  ::test::SettableShell clock{10000};
  // Declared after the clock, so it is destroyed before the clock it refers to.
  ScopedService<ShellNeighbour> useClock{ShellNeighbourSlot(), clock};
};

TEST_F(UnitMarkersTest, AReferenceResolvesOnlyToAMarkerOfALoadedUnitBelowItsCount) {
  const UnitAiData& ai = unit.Ai();
  EXPECT_EQ(GetUnitWaypointSet(0, 12), ai.waypointSets.elements.Get());
  EXPECT_EQ(ResolveUseRecord({12, 0}), ai.useRecords.elements.Get());
  EXPECT_EQ(ResolveUsableObject({12, 0}), ai.usableObjects.elements.Get());
  EXPECT_EQ(ResolveSquadMarker({12, 0}), ai.squadMarkers.elements.Get());
  EXPECT_EQ(ResolveCoverPoint({12, 0}), ai.coverPoints.elements.Get());
  EXPECT_TRUE(IsUseRecordRefValid({12, 0}));
  // The refused references are an index equal to the count, a negative index, a negative unit id,
  // a unit that is not loaded, and a default reference.
  const UnitMarkerRef none[] = {{12, 1}, {12, -1}, {-1, 0}, {13, 0}, {}};
  for (const UnitMarkerRef ref : none) {
    EXPECT_EQ(ResolveUseRecord(ref), nullptr) << ref.unitId << "," << ref.index;
    EXPECT_EQ(ResolveCoverPoint(ref), nullptr) << ref.unitId << "," << ref.index;
    EXPECT_EQ(ResolveWaypointSet(ref), nullptr) << ref.unitId << "," << ref.index;
  }
  EXPECT_EQ(ResolveSquadMarker({12, 0}, 77), nullptr);  // nothing is registered under the dynamic id
  // The slot still holds the unit's data here. The state alone must stop the lookup, so that no
  // new user gets a marker of a unit on its way out.
  unit.slot->state = StreamUnit::kUnloading;
  EXPECT_EQ(ResolveUseRecord({12, 0}), nullptr);
}

TEST_F(UnitMarkersTest, APointsOverrideDecidesItsModeOnlyWhenSetAndInRange) {
  WaypointSet& set = *GetUnitWaypointSet(0, 12);  // mode 2
  EXPECT_FALSE(WaypointModeBelow2(&set, 0));
  // An override of 0 is a real value below 2 and wins over the set's mode 2. Point 0, whose
  // override was left alone, still answers with the set's mode.
  set.points.Get()[1].modeOverride = 0;
  EXPECT_TRUE(WaypointModeBelow2(&set, 1));
  EXPECT_FALSE(WaypointModeBelow2(&set, 2));   // past the points: the set's mode
  EXPECT_FALSE(WaypointModeBelow2(&set, -1));
  set.mode = 1;
  EXPECT_TRUE(WaypointModeBelow2(&set, 0));
  EXPECT_FALSE(WaypointModeBelow2(nullptr, 0));
}

TEST_F(UnitMarkersTest, PickSpotTakesOnlyAFreeSpotAndNoneWhenAllAreBusy) {
  UseRecord& record = *ResolveUseRecord({12, 0});
  UseSpot* spots = record.spots.Get();
  // With the clock at 10000 each spot is free from 10001, one tick too late.
  for (int s = 0; s < 3; ++s) spots[s].freeFrom = clock.now + 1;
  EXPECT_EQ(PickSpot(record), -1);
  spots[1].freeFrom = clock.now - 1;
  // The pick is random, so it is repeated: one draw could land on spot 1 by luck, twelve in a row
  // show that the busy spots are passed over.
  for (int draw = 0; draw < 12; ++draw) EXPECT_EQ(PickSpot(record), 1);
  spots[1].freeFrom = clock.now;  // free from now is not yet free
  EXPECT_EQ(PickSpot(record), -1);
  // The spot pointer stays set, so the count alone must make the pick answer -1.
  record.spotCount = 0;
  EXPECT_EQ(PickSpot(record), -1);
}

TEST_F(UnitMarkersTest, ArmingSetsTheNextUseAndTheSpotsFreeFromTime) {
  UseRecord& record = *ResolveUseRecord({12, 0});
  ArmUseRecord(record, &record.spots.Get()[2]);
  // The record's 1.5 gives 10000 + 1500 = 11500, and below the spot's 0.25 gives 10250. The two
  // delays are separate, so a spot may be free again before its record is due.
  EXPECT_EQ(record.nextUse, clock.now + 1500);
  EXPECT_EQ(record.spots.Get()[2].freeFrom, clock.now + 250);
  EXPECT_EQ(record.spots.Get()[0].freeFrom, 0u);
  // A record can be used without a spot. Then just its own next-use time is armed.
  ArmUseRecord(record, nullptr);
  EXPECT_EQ(record.nextUse, clock.now + 1500);
}

TEST_F(UnitMarkersTest, AUseRecordsWorldPositionNeedsItsUnit) {
  UseRecord& record = *ResolveUseRecord({12, 0});
  EXPECT_EQ(UseRecordWorldPosition(&record).x, 0.0f);  // not bound yet
  // Binding stores the slot's address in the record and the record's address in its spots, the
  // links that world positions are worked out through. Before it the answer is the zero vector,
  // which is not the same as a record standing at the origin.
  BindUseRecords(unit.Ai(), *unit.slot);
  EXPECT_EQ(record.unit.Get(), unit.slot);
  EXPECT_EQ(record.spots.Get()[2].owner.Get(), &record);
  EXPECT_EQ(UseRecordWorldPosition(&record).x, 10.0f);  // the unit has no origin record
  EXPECT_EQ(UseRecordWorldPosition(nullptr).x, 0.0f);
}

TEST_F(UnitMarkersTest, RemovingOccupantsMovesTheLastIntoEachFreedPlace) {
  ::test::InstanceWorld world;
  Instance& a = world.Add(1);
  Instance& b = world.Add(2);
  Instance& c = world.Add(3);
  CoverPoint& cover = *ResolveCoverPoint({12, 0});
  // An occupant is a birth serial with an instance. The serial tells whether the instance is still
  // the one that took the place.
  cover.occupants[0] = {a.birthSerial, &a};
  cover.occupants[1] = {b.birthSerial, &b};
  cover.occupants[2] = {c.birthSerial + 1, &c};  // c's slot was reused since
  cover.occupants[3] = {0, nullptr};
  cover.occupants[4] = {a.birthSerial, &a};
  cover.occupantCount = 5;
  // Passing null removes just the entries that no longer hold: place 2 with its old serial and
  // place 3 with no instance. The last entry fills the gap, so a, b, stale, null, a becomes a, b,
  // a.
  RemoveCoverOccupant(cover, nullptr);
  ASSERT_EQ(cover.occupantCount, 3u);
  EXPECT_EQ(cover.occupants[0].instance.Get(), &a);
  EXPECT_EQ(cover.occupants[1].instance.Get(), &b);
  EXPECT_EQ(cover.occupants[2].instance.Get(), &a);
  // Both entries of a must go. One of them is the last entry, which may be the very one moved into
  // the other's place, so a place that has been refilled has to be tested too. What is left is b
  // alone.
  RemoveCoverOccupant(cover, &a);
  ASSERT_EQ(cover.occupantCount, 1u);
  EXPECT_EQ(cover.occupants[0].instance.Get(), &b);
  cover.occupantCount = 200;  // a count past the places reads only the places
  RemoveCoverOccupant(cover, &b);
  EXPECT_LE(cover.occupantCount, CoverPoint::kMostOccupants);
}

TEST_F(UnitMarkersTest, AUsableObjectsInstanceHoldsWhileItsSerialDoes) {
  ::test::InstanceWorld world;
  Instance& gunner = world.Add(1);
  UsableObject& object = *ResolveUsableObject({12, 0});
  EXPECT_EQ(UsableObjectInstance(object), nullptr);
  object.occupant = &gunner;
  object.occupantSerial = gunner.birthSerial;
  EXPECT_EQ(UsableObjectInstance(object), &gunner);
  // The pointer still leads to a live instance, but the serial differs, so the object counts as
  // unoccupied and not as held by whoever has the instance now.
  object.occupantSerial = gunner.birthSerial + 1;
  EXPECT_EQ(UsableObjectInstance(object), nullptr);
  SetUsableObjectEnabled(object, false);
  EXPECT_EQ(object.flags & UsableObject::kDisabled, UsableObject::kDisabled);
  SetUsableObjectEnabled(object, true);
  EXPECT_EQ(object.flags & UsableObject::kDisabled, 0);
}

TEST_F(UnitMarkersTest, AUsableObjectsDefinitionAnswersAndNoDefinitionGivesNeutralValues) {
  UsableObject& object = *ResolveUsableObject({12, 0});
  auto& def = const_cast<UsableObjectDef&>(*object.def.Get());
  def.flags = (1u << 2) | (1u << 5) | (1u << 6);
  def.value44 = 9;
  EXPECT_EQ(UsableAngleLimit(object), 179.0f);
  EXPECT_EQ(UsableValue44(object), 9u);
  // The argument is a bit number, not a mask: 2 asks for 1 << 2. Bits 2, 5 and 6 are set above, so
  // 3 answers false.
  EXPECT_TRUE(UsableDefinitionFlag(object, 2));
  EXPECT_FALSE(UsableDefinitionFlag(object, 3));
  EXPECT_TRUE(UsableDefinitionFlag(object, 5));
  EXPECT_TRUE(UsableDefinitionFlags6And2(object));
  // Bit 6 without bit 2 is not enough; this question needs both.
  def.flags = 1u << 6;
  EXPECT_FALSE(UsableDefinitionFlags6And2(object));
  // Without a definition the accessors asked below answer 0, null or false, so their callers need
  // no test of their own.
  object.def = nullptr;
  EXPECT_EQ(UsableAngleLimit(object), 0.0f);
  EXPECT_EQ(UsableAllowedKinds(object), nullptr);
  EXPECT_EQ(UsableWeaponClassCount(object), 0u);
  EXPECT_FALSE(UsableDefinitionFlag(object, 2));
}

TEST(WeightedListTest, ThePickIsTheFirstEntryWhoseRunningSumExceedsTheDraw) {
  // The list begins with its entry count in four bytes, low byte first, and the entries follow
  // from byte 4. All other bytes start at 0.
  uint8_t list[4 + 3 * kWeightedEntrySize] = {3, 0, 0, 0};
  const uint8_t weights[] = {1, 0, 3};
  for (uint32_t i = 0; i < 3; ++i) list[4 + i * kWeightedEntrySize + kWeightedEntryWeightAt] = weights[i];
  EXPECT_EQ(WeightedTotal(list), 4u);
  // Weights 1, 0, 3 give running sums 1, 1, 4. A draw of 0 is below 1 and takes entry 0; draws 1
  // to 3 first fall below the sum at entry 2; a draw of 4 is below none and gives -1. Entry 1 adds
  // nothing to the sum, so it can't be picked. Draws must therefore be below the total.
  const int32_t expected[] = {0, 2, 2, 2, -1};
  for (uint32_t r = 0; r < 5; ++r) EXPECT_EQ(WeightedPick(list, r), expected[r]) << r;
  list[4 + kWeightedEntryWeightAt] = 0;
  list[4 + 2 * kWeightedEntrySize + kWeightedEntryWeightAt] = 0;
  EXPECT_EQ(WeightedPick(list, 0), -1);  // all weights 0: never a choice
  EXPECT_EQ(WeightedTotal(nullptr), 0u);
  EXPECT_EQ(WeightedPick(nullptr, 0), -1);
}

}  // namespace
}  // namespace zyn
