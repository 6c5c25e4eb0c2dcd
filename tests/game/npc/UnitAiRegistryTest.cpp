// Units' AI blocks listed at load, moved with the world origin, unlisted and reset.
#include "game/npc/markers/UnitAiRegistry.h"

#include <gtest/gtest.h>

#include "game/npc/BattleConductor.h"
#include "game/npc/NpcGameHooks.h"
#include "game/npc/markers/UnitMarkers.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// The three numbers of a place are x, y and z, and each kind of marker stands at its own x (5, 10,
// 40, 60, 70), so a wrong marker shows in the value read. The second usable object starts
// disabled, which the reset test relies on.
constexpr const char* kYard =
    "waypoints 0 5 0 0 100 0 0\n"
    "use-record 10 0 0 1 1\n"
    "spot 1 0 0\n"
    "usable 40 0 0\n"
    "usable 50 0 0 disabled\n"
    "squad-marker 60 0 0 150 4 3\n"
    "cover 70 0 0 2\n";

class UnitAiRegistryTest : public ::testing::Test {
 protected:
  // The list of loaded blocks is shared by the whole process and outlives a test. Clearing here
  // makes the counts below start from 0.
  UnitAiRegistryTest() { ClearLoadedAiData(); }
  // Clearing again drops the entries that still point into AiUnits local to the test body.
  ~UnitAiRegistryTest() override { ClearLoadedAiData(); }

  // The record borrows the unit's block and slot. The slot is null unless Load was called first,
  // so a test that looks at a use record's unit must load before it registers.
  static LoadedUnitAiData RecordOf(::test::AiUnit& unit, StoredVector origin = {}) {
    return {unit.unitId, &unit.Ai(), unit.slot, origin};
  }
  static float X(const float* position) { return position[0]; }
};

TEST_F(UnitAiRegistryTest, RegisteringMovesEveryMarkerButTheUseRecordsByMinusTheOrigin) {
  ::test::AiUnit unit(12, kYard);
  unit.Load(3);
  RegisterUnitAiData(RecordOf(unit, {100, 0, 0, 0}));
  const UnitAiData& ai = unit.Ai();
  EXPECT_EQ(X(ai.waypointSets.elements.Get()[0].position), 5.0f - 100.0f);
  // A frame is rows of four floats with the position in the fourth row, so its x is float 12.
  EXPECT_EQ(X(ai.usableObjects.elements.Get()[0].frame + 12), 40.0f - 100.0f);
  EXPECT_EQ(X(ai.squadMarkers.elements.Get()[0].frame + 12), 60.0f - 100.0f);
  EXPECT_EQ(X(ai.coverPoints.elements.Get()[0].position), 70.0f - 100.0f);
  const UseRecord& record = ai.useRecords.elements.Get()[0];
  // The use record keeps its x of 10, because its world position is worked out through the unit it
  // is bound to. The other four markers hold world positions themselves: the waypoint set goes
  // from 5 to -95.
  EXPECT_EQ(X(record.position), 10.0f);
  EXPECT_EQ(record.unit.Get(), unit.slot);
  EXPECT_EQ(record.spots.Get()[0].owner.Get(), &record);
  ASSERT_EQ(LoadedAiDataCount(), 1u);
  EXPECT_EQ(LoadedAiDataAt(0)->unitId, 12);
  EXPECT_EQ(LoadedAiDataAt(1), nullptr);
}

TEST_F(UnitAiRegistryTest, AUsableObjectsDisabledBitIsTheInverseOfItsStartBitAtLoadAndReset) {
  ::test::AiUnit unit(12, kYard);
  UsableObject* objects = unit.Ai().usableObjects.elements.Get();
  // Both flags are set to the opposite of what the lines ask for, so the values read after
  // registering must come from the start bits and not from what was there.
  objects[0].flags = UsableObject::kDisabled;
  objects[1].flags = 0;
  RegisterUnitAiData(RecordOf(unit));
  EXPECT_EQ(objects[0].flags, 0);
  EXPECT_EQ(objects[1].flags, UsableObject::kDisabled);
  // The object that starts disabled is enabled as play would do it, and the reset has to disable
  // it again.
  SetUsableObjectEnabled(objects[1], true);
  ResetAiRuntimeState();
  EXPECT_EQ(objects[0].flags, 0);
  EXPECT_EQ(objects[1].flags, UsableObject::kDisabled);
}

TEST_F(UnitAiRegistryTest, ShiftingMovesOnlyThatUnitsMarkers) {
  ::test::AiUnit harbour(12, kYard);
  ::test::AiUnit headland(13, kYard);
  RegisterUnitAiData(RecordOf(harbour));
  RegisterUnitAiData(RecordOf(headland));
  // A zero shift leaves the markers in place. The next shift of -30 takes the cover from 70 to 40
  // and the waypoint set from 5 to -25, and the one for unit 99, which is not listed, changes
  // nothing.
  ShiftUnitAiData(13, {0, 0, 0, 0});
  ShiftUnitAiData(13, {-30, 0, 0, 0});
  ShiftUnitAiData(99, {-30, 0, 0, 0});
  EXPECT_EQ(X(headland.Ai().coverPoints.elements.Get()[0].position), 40.0f);
  EXPECT_EQ(X(headland.Ai().waypointSets.elements.Get()[0].position), -25.0f);
  EXPECT_EQ(X(headland.Ai().useRecords.elements.Get()[0].position), 10.0f);
  EXPECT_EQ(X(harbour.Ai().coverPoints.elements.Get()[0].position), 70.0f);
}

TEST_F(UnitAiRegistryTest, UnregisteringKeepsTheOrderOfTheOthersAndIgnoresAnUnlistedUnit) {
  ::test::AiUnit a(12, kYard), b(13, kYard), c(14, kYard);
  for (::test::AiUnit* unit : {&a, &b, &c}) RegisterUnitAiData(RecordOf(*unit));
  UnregisterUnitAiData(13);
  // The second call finds no entry for 13 and must leave 12 and 14 in their order, which the
  // indexed reads below depend on.
  UnregisterUnitAiData(13);
  ASSERT_EQ(LoadedAiDataCount(), 2u);
  EXPECT_EQ(LoadedAiDataAt(0)->unitId, 12);
  EXPECT_EQ(LoadedAiDataAt(1)->unitId, 14);
  RegisterUnitAiData({15, nullptr, nullptr, {}});  // a unit without a block is not listed
  EXPECT_EQ(LoadedAiDataCount(), 2u);
}

TEST_F(UnitAiRegistryTest, TheLevelResetClearsOccupantsTimersAndTheConductor) {
  ::test::InstanceWorld world;
  Instance& npc = world.Add(7);
  ::test::AiUnit unit(12, kYard);
  RegisterUnitAiData(RecordOf(unit));
  UnitAiData& ai = unit.Ai();
  UsableObject& object = ai.usableObjects.elements.Get()[0];
  // Every runtime field checked after the reset gets a value other than zero first, so a field the
  // reset skips is seen.
  object.occupant = &npc;
  object.occupantSerial = npc.birthSerial;
  object.releaseTime = 5;
  SquadMarker& marker = ai.squadMarkers.elements.Get()[0];
  marker.nextUse = 900;
  marker.inUse = 1;
  marker.occupant = &npc;
  UseRecord& record = ai.useRecords.elements.Get()[0];
  record.nextUse = 800;
  record.spots.Get()[0].freeFrom = 700;
  // The conductor is one shared object. Emptying it before adding the NPC leaves exactly that one
  // individual for the reset to remove.
  BattleConductor::Get().Reset();
  BattleConductor::Get().AddIndividual(&npc);

  ResetAiRuntimeState();
  EXPECT_EQ(object.occupant.Get(), nullptr);
  EXPECT_EQ(object.occupantSerial, 0u);
  EXPECT_EQ(object.releaseTime, 0u);
  EXPECT_EQ(marker.nextUse, 0u);
  EXPECT_EQ(marker.inUse, 0u);
  EXPECT_EQ(marker.occupant.Get(), nullptr);
  EXPECT_EQ(record.nextUse, 0u);
  EXPECT_EQ(record.spots.Get()[0].freeFrom, 0u);
  EXPECT_EQ(BattleConductor::Get().GetNumIndividuals(), 0u);
  // The reset clears runtime state but keeps the block listed, since its unit is still loaded.
  EXPECT_EQ(LoadedAiDataCount(), 1u);
}

TEST_F(UnitAiRegistryTest, TheUnitHooksRegisterShiftAndUnregisterTheBlock) {
  ::test::AiUnit unit(12, kYard);
  StreamUnit& slot = unit.Load(4);
  // The load hook takes the origin from the unit's data: cover y is 0 - 20 = -20, and the later
  // move by 5 gives -15.
  unit.data->originOffset = {0, 20, 0, 0};
  // The count of known units may include others, so the test compares with the value before
  // loading instead of with 0.
  const int32_t known = NpcKnownUnitCount();
  NpcOnUnitLoaded(slot);
  EXPECT_EQ(NpcKnownUnitCount(), known + 1);
  ASSERT_EQ(LoadedAiDataCount(), 1u);
  EXPECT_EQ(unit.Ai().coverPoints.elements.Get()[0].position[1], -20.0f);
  EXPECT_EQ(GetUnitUseRecord(0, 12)->unit.Get(), &slot);
  NpcOnUnitMoved(slot, {0, 5, 0, 0});
  EXPECT_EQ(unit.Ai().coverPoints.elements.Get()[0].position[1], -15.0f);
  NpcOnUnitUnloaded(slot);
  EXPECT_EQ(NpcKnownUnitCount(), known);
  EXPECT_EQ(LoadedAiDataCount(), 0u);
}

}  // namespace
}  // namespace zyn
