// What a squad reserves: use records for its members, its squad marker, its usable object and
// its timed reservation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/MarkerRegistry.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadFamily.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/game/npc/squads/SquadRecorders.h"

namespace {

using Events = std::vector<std::string>;

// Four plain use records (the last with two spots), two squad markers, one usable object.
constexpr const char* kSquadCamp =
    "use-record 100 0 0 0 0\n"
    "use-record 200 0 0 0 0\n"
    "use-record 300 0 0 0 0\n"
    "use-record 400 0 0 0 0\n"
    "spot 0 0 0\nspot 10 0 0\n"
    "squad-marker 500 0 0 150 4 0\n"
    "squad-marker 600 0 0 150 4 0\n"
    "usable 40 0 0\n";

// A squad data record and its use list of `count` references on the game heap.
struct HeapUseData {
  // Reference i names index i in unit 12, so a count of 4 lists {12, 0} to {12, 3}. Those are the
  // four use records of the camp, in order.
  explicit HeapUseData(uint32_t count)
      : record(static_cast<SquadDataRecord*>(zyn::GameHeap().Alloc(sizeof(SquadDataRecord), zyn::kMemMisc))),
        list(static_cast<SquadUseList*>(
            zyn::GameHeap().Alloc(sizeof(uint32_t) + sizeof(zyn::UnitMarkerRef) * (count + 1), zyn::kMemMisc))) {
    std::memset(record, 0, sizeof *record);
    record->kind = kSquadDataRecordKind;
    record->waypointSet = -1;
    list->count = count;
    for (uint32_t i = 0; i < count; ++i) list->refs[i] = {12, static_cast<int16_t>(i)};
    // An empty list is given to the squad as null. The block is allocated all the same, and the
    // destructor frees it through `list`, not through the record.
    record->useList = count != 0 ? list : nullptr;
  }
  ~HeapUseData() {
    zyn::GameHeap().Free(list);
    zyn::GameHeap().Free(record);
  }
  // A copy would free the same two blocks a second time.
  HeapUseData(const HeapUseData&) = delete;
  HeapUseData& operator=(const HeapUseData&) = delete;
  SquadDataRecord* record;
  SquadUseList* list;
};

class SquadReservationsTest : public ::testing::Test {
 protected:
  // The unit is loaded before its use records are bound, since binding works on the loaded slot.
  // The marker registry is shared by the whole process, so it is emptied here and again at the
  // end. The recorders are built before the squad and so hear the member join, which is why their
  // events are cleared last.
  SquadReservationsTest() : squad(fixture.MakeSquad()) {
    unit.Load(3);
    zyn::BindUseRecords(unit.Ai(), *unit.slot);
    zyn::GetMarkerRegistry().Clear();
    member = GetInstanceNpcComponent(fixture.Npc(10, 0.0f, 0.0f));
    squad.AddMember(member->instance, false);
    recorders.script.events.clear();  // the member's joining is not what these tests hear of
  }
  ~SquadReservationsTest() override { zyn::GetMarkerRegistry().Clear(); }
  // The index must be one the camp has, 0 to 3, because the pointer is dereferenced unchecked. The
  // same goes for Marker, with 0 and 1.
  zyn::UseRecord& Record(int32_t i) { return *zyn::GetUnitUseRecord(i, 12); }
  zyn::SquadMarker& Marker(int32_t i) { return *zyn::GetUnitSquadMarker(i, 12); }
  // Writes just the squad's side of a claim, with either a unit marker or a dynamic id. The
  // marker's own occupant is left alone, so a test that needs a matching claim sets `occupant` and
  // `inUse` itself.
  void Hold(zyn::UnitMarkerRef ref, int32_t dynamicId = 0) {
    squad.useReservation = ref;
    squad.useReservationDynamicId = dynamicId;
    squad.holdsMarkerReservation = true;
  }

  test::SquadFixture fixture;
  ::test::AiUnit unit{12, kSquadCamp};
  test::SquadRecorders recorders;
  Squad& squad;
  NpcComponent* member = nullptr;
};

// The walk starts at `useCycle` and wraps around the list of 4. With 2 and 3 disabled it tries 2,
// 3, 0, takes 0 and leaves the cycle at 1. When all four fail, the last tried is 1 and the cycle
// is 2 again. After 3 is enabled the walk passes 2, takes 3, and the cycle wraps to 0.
TEST_F(SquadReservationsTest, TheUseListIsWalkedOnFromTheCycleAndTheCycleStaysAfterTheLastTried) {
  HeapUseData data(4);
  squad.AttachData(*data.record, 12);
  squad.useCycle = 2;
  Record(2).flags = Record(3).flags = zyn::UseRecord::kDisabled;
  zyn::UseRecord* record = nullptr;
  zyn::UseSpot* spot = nullptr;
  ASSERT_TRUE(squad.FindUseRecord(&record, &spot, *member));
  EXPECT_EQ(record, &Record(0)) << "2 and 3 came first and would not do; 0 did";
  EXPECT_EQ(spot, nullptr);
  EXPECT_EQ(squad.useCycle, 1);

  Record(0).flags = Record(1).flags = zyn::UseRecord::kDisabled;
  squad.useCycle = 2;
  // The out parameter is written even when the answer is false: it moves from record 0 to the last
  // one tried. A caller must therefore go by the return value and not by a non-null record.
  EXPECT_FALSE(squad.FindUseRecord(&record, &spot, *member));
  EXPECT_EQ(record, &Record(1)) << "tried 2, 3, 0 and 1, in that order";
  EXPECT_EQ(squad.useCycle, 2) << "back after the last one tried";

  Record(3).flags = 0;
  ASSERT_TRUE(squad.FindUseRecord(&record, &spot, *member));
  EXPECT_EQ(record, &Record(3));
  ASSERT_NE(spot, nullptr) << "a record with spots gives a free spot";
  EXPECT_EQ(spot->owner.Get(), &Record(3));
  EXPECT_EQ(squad.useCycle, 0);
}

TEST_F(SquadReservationsTest, AnEmptyUseListAnswersFalseAndWithoutDataTheSingleRecordIsTested) {
  HeapUseData empty(0);
  squad.AttachData(*empty.record, 12);
  zyn::UseRecord* record = nullptr;
  zyn::UseSpot* spot = nullptr;
  EXPECT_FALSE(squad.FindUseRecord(&record, &spot, *member));
  EXPECT_EQ(record, nullptr);

  // The fixture's squad already has data attached, so the case without data needs a second squad
  // on an object of its own.
  Squad& plain = *new Squad(fixture.world.AddInstance(901, {}), squad.Settings());
  zyn::GetObjectComponent(plain.owner)->familyId = kSquadFamily;
  zyn::GetOrCreateUserDataComponent(*plain.owner).Push(&plain);
  EXPECT_FALSE(plain.FindUseRecord(&record, &spot, *member)) << "no single record either";
  plain.useRecord = &Record(1);
  ASSERT_TRUE(plain.FindUseRecord(&record, &spot, *member));
  EXPECT_EQ(record, &Record(1));
  // The fixture's clock stands at 10000, so a next use at 20000 is still ahead and the record is
  // refused though nothing else about it changed.
  Record(1).nextUse = 20000;
  EXPECT_FALSE(plain.FindUseRecord(&record, &spot, *member)) << "its delay has not passed";
  // The test pushed this squad itself, so it also destroys it.
  zyn::DestroyUserDataComponent(*plain.owner);
}

// The release compares the marker's claim with the squad's owner before it clears anything. The
// first marker carries the squad's claim and is freed; the second carries another instance's, so
// its occupant, `inUse` and `nextUse` stay as they were, even for a forced release.
TEST_F(SquadReservationsTest, ReleasingTheMarkerGivesUpOnlyTheSquadsOwnClaimAndTellsTheScript) {
  zyn::SquadMarker& own = Marker(0);
  own.occupant = squad.owner;
  own.inUse = squad.owner->uniqueId;
  Hold({12, 0});
  squad.reservationActive = true;
  squad.ReleaseReservation(kSquadReleaseTimeUp);
  EXPECT_EQ(own.occupant.Get(), nullptr);
  EXPECT_EQ(own.inUse, 0u);
  EXPECT_EQ(own.nextUse, 10000u + 4000u) << "free again after its re-use delay";
  EXPECT_FALSE(squad.holdsMarkerReservation);
  EXPECT_FALSE(squad.reservationActive);
  EXPECT_EQ(recorders.script.events, (Events{"released 2"}));
  // The first release cleared `holdsMarkerReservation`, so this one stops early and the script is
  // not told twice.
  squad.ReleaseReservation(kSquadReleaseForced);
  EXPECT_EQ(recorders.script.events.size(), 1u) << "nothing held: nothing to release";

  zyn::SquadMarker& theirs = Marker(1);
  zyn::Instance& other = fixture.world.AddInstance(902, {});
  theirs.occupant = &other;
  theirs.inUse = other.uniqueId;
  Hold({12, 1});
  squad.ReleaseReservation(kSquadReleaseForced);
  EXPECT_EQ(theirs.occupant.Get(), &other) << "another claimer keeps the point";
  EXPECT_EQ(theirs.inUse, other.uniqueId);
  EXPECT_EQ(theirs.nextUse, 0u);
}

// An owner of dynamic points that writes down what it is asked.
class CountingOwner final : public zyn::DynamicPointOwner {
 public:
  // Answering false says that no point was removed, and that sends the squad on to FlagPoint. The
  // two counters show that both calls were made.
  bool RemovePoint(const zyn::SquadMarker&, bool) override {
    ++removals;
    return false;
  }
  void FlagPoint(const zyn::SquadMarker&) override { ++flags; }
  int removals = 0, flags = 0;
};

// The hold has an empty unit reference and the id 77, so the point is found through the registry.
// A forced release leaves the owner alone, while one for time asks it to remove the point.
TEST_F(SquadReservationsTest, ADynamicPointGoesBackToItsOwnerOnlyWhenItsTimeIsUp) {
  zyn::SquadMarker point = {};
  CountingOwner owner;
  ASSERT_TRUE(zyn::GetMarkerRegistry().Register(77, point, &owner));
  Hold({}, 77);
  squad.ReleaseReservation(kSquadReleaseForced);
  EXPECT_EQ(owner.removals, 0);
  // A release ends the hold, so it has to be set up again for the second reason to be tried.
  Hold({}, 77);
  squad.ReleaseReservation(kSquadReleaseTimeUp);
  EXPECT_EQ(owner.removals, 1);
  EXPECT_EQ(owner.flags, 1) << "nothing removed: flagged in the watchers' lists";
  EXPECT_TRUE(recorders.script.events.empty()) << "the script hears of unit markers only";
}

// Activation depends on the reservation resolving to a marker: the first call, made with nothing
// held, leaves the squad inactive. The second finds marker 0, fills in the use values, starts both
// timers and tells the script once. A hold duration of 3 is below 6 + 1, so it is raised to 7.
TEST_F(SquadReservationsTest, ActivatingTheReservationSetsItsUseValuesTimersAndTellsTheScript) {
  squad.ActivateReservation();
  EXPECT_FALSE(squad.reservationActive) << "nothing resolves";
  Hold({12, 0});
  squad.useValues[0] = 4.0f;
  squad.useValues[1] = 1.0f;
  squad.holdTime = 6.0f;
  squad.holdDuration = 3.0f;
  squad.ActivateReservation();
  EXPECT_TRUE(squad.reservationActive);
  EXPECT_EQ(squad.useValues[1], 5.0f);
  EXPECT_EQ(squad.useValues[2], 2.0f);
  EXPECT_EQ(squad.useValues[3], 5.0f);
  EXPECT_EQ(squad.holdCheckTimer, 2.0f);
  EXPECT_EQ(squad.holdReachedTimer, 5.0f);
  EXPECT_EQ(squad.holdDuration, 7.0f) << "raised to the hold time plus 1";
  EXPECT_EQ(recorders.script.events, (Events{"activated"}));
  EXPECT_EQ(recorders.script.markers.back(), &Marker(0));
}

// The object is claimed in the name of the squad's owner, and each member's entry carries its own
// `usesUsableObject` mark. That lets a second member share the claim, and it keeps the object
// taken until the last marked member leaves. A unit id of -1 then says that the squad has none.
TEST_F(SquadReservationsTest, TheUsableObjectIsTheSquadsWhileAMemberUsesIt) {
  zyn::UsableObject& object = *zyn::GetUnitUsableObject(0, 12);
  NpcComponent* second = GetInstanceNpcComponent(fixture.Npc(11, 0.0f, 0.0f));
  squad.AddMember(second->instance, false);
  SquadMember* entry = squad.ClaimUsableObject(member->instance, {12, 0});
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->usesUsableObject);
  EXPECT_EQ(zyn::UsableObjectInstance(object), squad.owner);
  EXPECT_EQ(squad.usableObject.index, 0);
  ASSERT_NE(squad.ClaimUsableObject(second->instance, {12, 0}), nullptr) << "the squad's already";
  EXPECT_EQ(squad.ClaimUsableObject(member->instance, {12, 1}), nullptr) << "no such object";

  squad.MemberLeftCover(member->instance, nullptr, false);
  EXPECT_EQ(zyn::UsableObjectInstance(object), squad.owner) << "another member still uses it";
  squad.MemberLeftCover(second->instance, nullptr, false);
  EXPECT_EQ(object.occupant.Get(), nullptr) << "the last one left";
  EXPECT_EQ(squad.usableObject.unitId, -1);

  zyn::Instance& stranger = fixture.world.AddInstance(903, {});
  // The claim is set in both its parts, occupant and birth serial, so that it reads as the
  // stranger's own.
  object.occupant = &stranger;
  object.occupantSerial = stranger.birthSerial;
  EXPECT_EQ(squad.ClaimUsableObject(member->instance, {12, 0}), nullptr) << "taken by another";
}

// The squad takes a usable object and a target first, so that its end has both to give back. Its
// destruction must free the object, start the reuse delay from the present clock and withdraw the
// claim held by the conductor.
TEST_F(SquadReservationsTest, TheSquadsEndLetsItsUsableObjectGoAfterTheMarkupsReuseDelay) {
  zyn::UsableObject& object = *zyn::GetUnitUsableObject(0, 12);
  ASSERT_NE(squad.ClaimUsableObject(member->instance, {12, 0}), nullptr);
  zyn::Instance& enemy = fixture.world.SpawnHostile(40, {0.0f, 500.0f, 0.0f, 0.0f});
  ASSERT_TRUE(BattleConductor::Get().RequestEngagement(fixture.object, &enemy, true));
  squad.SetTarget(&enemy, false);
  // This flag makes SquadFamilyInit take the squad away instead of making one. The fixture's
  // `squad` reference is dead after that call, so the checks below go through the object, the
  // conductor and the instance.
  zyn::GetObjectComponent(fixture.object)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  SquadFamilyInit(fixture.object, nullptr);
  EXPECT_EQ(GetSquadOfInstance(fixture.object), nullptr);
  EXPECT_EQ(object.occupant.Get(), nullptr);
  EXPECT_EQ(object.releaseTime, fixture.world.clock.now + zyn::UsableSlotDelayMs()) << "closed for the reuse delay";
  BattleConductor& conductor = BattleConductor::Get();
  EXPECT_EQ(conductor.FindClaimant(fixture.object, conductor.FindRecord(&enemy)), -1) << "it claims its target no more";
}

// The value is the next spot to hand out and moves on with each take: starting at 1 on a record
// with two spots gives 1, 0, 1. The reservation still holds at exactly 30000 ms and is over at
// 30001, when asking also clears `timedReservationActive`.
TEST_F(SquadReservationsTest, ATimedReservationHandsOutSpotsInTurnForThirtySeconds) {
  squad.SetTimedReservation({12, 9}, 0);
  EXPECT_FALSE(squad.HasTimedReservation()) << "no such record";
  squad.SetTimedReservation({12, 3}, 1);
  zyn::UnitMarkerRef ref;
  int32_t spot = 0;
  std::vector<int32_t> spots;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(squad.TakeTimedReservation(&ref, &spot));
    spots.push_back(spot);
  }
  EXPECT_EQ(spots, (std::vector<int32_t>{1, 0, 1})) << "around the record's two spots";
  EXPECT_EQ(ref.index, 3);
  fixture.world.clock.now += 30000;
  EXPECT_TRUE(squad.HasTimedReservation()) << "up to its end";
  fixture.world.clock.now += 1;
  EXPECT_FALSE(squad.HasTimedReservation());
  EXPECT_FALSE(squad.timedReservationActive);
  EXPECT_FALSE(squad.TakeTimedReservation(&ref, &spot));

  // A take can succeed with no spot to give. The return value tells that the record is reserved,
  // and a spot of -1 that the record is to be used as a whole, so a caller has to look at both.
  squad.SetTimedReservation({12, 0}, 0);
  ASSERT_TRUE(squad.TakeTimedReservation(&ref, &spot));
  EXPECT_EQ(spot, -1) << "a record without spots gives none";
  ASSERT_TRUE(squad.TakeTimedReservation(&ref, &spot));
  EXPECT_EQ(spot, -1);
  squad.SetTimedReservation({12, 3}, -1);
  ASSERT_TRUE(squad.TakeTimedReservation(&ref, &spot));
  EXPECT_EQ(spot, -1) << "a negative value hands out no spot and stays";
  EXPECT_EQ(squad.timedReservationValue, -1);
}

}  // namespace
