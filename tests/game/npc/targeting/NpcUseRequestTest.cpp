// Use requests: an object's entry, the request round, a squad member's use range, the
// designated object and the target; and whether the NPC keeps using a place.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/statics/Service.h"
#include "game/components/interact/InteractComponent.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/targeting/NpcTargetEntries.h"
#include "game/npc/targeting/NpcUseRequest.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/QuietSquads.h"

namespace {

// These tests check when the NPC may ask to use an object, keep using it or follow its waypoints.
// Objects carry a real interact component whose single entry is written into shared storage, so an
// entry must be written before the place built on it. The squad service is faked, which lets a
// test choose the squad's target and whether it engages. The waypoint tests extend the same
// fixture with a loaded unit and a mover, then close one condition at a time and open it again.
constexpr const char* kUseRequestLines =
    "npc interaction-count-limit 6\n"
    "npc use-range 500\n"
    "npc use-range-engaged 800\n";

// A place to use (id 20) and nothing else.
zyn::InteractionRecord gPlaceRecords[1];
// Points at the records above and does not contain them. Both are at namespace scope, so they
// outlast the components created from them.
zyn::InteractBlock gPlaceBlock;

// Call this before Place, which hands the shared block to the new component. The entry is laid
// over the record by copying bytes out and back, so whatever the record holds beyond the entry
// stays zero.
void MakePlace(uint8_t flags, int16_t limit) {
  gPlaceRecords[0] = {};
  NpcInteractionEntry place;
  std::memcpy(&place, &gPlaceRecords[0], sizeof place);
  place.id = kUsePlaceInteraction;
  place.flags = flags;
  place.limit = limit;
  std::memcpy(&gPlaceRecords[0], &place, sizeof place);
  gPlaceBlock = {};
  gPlaceBlock.interactionCount = 1;
  gPlaceBlock.interactions = gPlaceRecords;
}

// Squads whose target the test names.
class TargetedSquads final : public ::test::QuietSquads {
 public:
  // Every instance counts as carrying a squad, so a test makes the NPC a member just by setting
  // its squadHandle.
  bool CarriesSquad(const zyn::Instance&) override { return true; }
  zyn::Instance* Target(zyn::Instance&) override { return target; }
  bool TryEngage(zyn::Instance&, zyn::Instance*) override { return engages; }
  // Null by default, which leaves a squad member with the calm use range.
  zyn::Instance* target = nullptr;
  bool engages = false;
};

class NpcUseRequestTest : public ::testing::Test {
 protected:
  // The world and the NPC are members and exist before this body runs. The component array is
  // needed only when the first place is created, so constructing it here is early enough.
  NpcUseRequestTest() {
    zyn::InteractComponentArray().Construct("InteractComponentArray");
    MakePlace(0, 0);
  }
  // Runs before the members are destroyed, so the interact components go while their instances are
  // still there.
  ~NpcUseRequestTest() override { zyn::InteractComponentArray().Reset(); }
  // A fatal assertion has to return from a void function, so the check on the spawned NPC cannot
  // stand in the constructor.
  void SetUp() override { ASSERT_NE(npc, nullptr); }
  zyn::Instance& Place(uint32_t id, float x) {
    zyn::Instance& place = world.AddInstance(id, {x, 0, 0, 0});
    EXPECT_NE(zyn::CreateInteractComponent(place, &gPlaceBlock), nullptr);
    return place;
  }

  test::NpcWorld world{kUseRequestLines};
  TargetedSquads squads;
  zyn::ScopedService<NpcSquads> useSquads{NpcSquadsSlot(), squads};
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
};

// The place is 5000 away, beyond both use ranges, and is accepted because an NPC without a squad
// has no range test. The round is tested only while requestFlag is set: the record must then exist
// and carry the current stamp.
TEST_F(NpcUseRequestTest, ARequestNamesTheObjectAndKindAndWaitsForTheCurrentRound) {
  NpcUseRequest request;
  zyn::Instance& bare = world.AddInstance(30, {100, 0, 0, 0});
  EXPECT_FALSE(npc->MakeUseRequest(&request, &bare, kUsePlaceInteraction, false)) << "no entry";
  EXPECT_FALSE(npc->MakeUseRequest(&request, nullptr, kUsePlaceInteraction, false));

  zyn::Instance& place = Place(31, 5000);
  ASSERT_TRUE(npc->MakeUseRequest(&request, &place, kUsePlaceInteraction, true)) << "outside a squad: any range";
  EXPECT_EQ(request.object, place.handle);
  EXPECT_EQ(request.kind, 20);
  EXPECT_TRUE(request.force);
  EXPECT_EQ(request.last, -1);
  // The three words are combined with OR, so one nonzero word among them fails the check.
  EXPECT_EQ(request.reserved[0] | request.reserved[1] | request.reserved[2], 0u);

  npc->requestFlag = true;
  EXPECT_FALSE(npc->MakeUseRequest(&request, &place, kUsePlaceInteraction, false)) << "no request record";
  npc->requestRecord = NpcRequestRecord{GetNpcRequestStamp().Current()};
  EXPECT_TRUE(npc->MakeUseRequest(&request, &place, kUsePlaceInteraction, false));
  GetNpcRequestStamp().Advance();
  EXPECT_FALSE(npc->MakeUseRequest(&request, &place, kUsePlaceInteraction, false)) << "a record of the old round";
  // The record is still the outdated one. Clearing the flag alone is enough for the request to
  // pass.
  npc->requestFlag = false;
  EXPECT_TRUE(npc->MakeUseRequest(&request, &place, kUsePlaceInteraction, false)) << "no flag, no test";
}

// The limit is inclusive: 500 passes at a calm range of 500. A squad target raises it to 800,
// which admits 600 but not 900. Force, the entry's flag or two users each remove the limit on
// their own, as the three rows at 900 without a squad target show.
TEST_F(NpcUseRequestTest, ASquadMemberAsksOnlyWithinItsUseRangeUnlessForcedSharedOrCrowded) {
  zyn::Instance& squad = world.AddInstance(40, {0, 0, 0, 0});
  zyn::Instance& enemy = world.AddInstance(41, {0, 0, 0, 0});
  npc->squadHandle = squad.handle;
  // These two only occupy places. They are not given the squad's handle, so the range rule under
  // test applies to the first NPC alone.
  NpcComponent* users[2] = {world.Spawn(12, {0, 0, 0, 0}), world.Spawn(13, {0, 0, 0, 0})};
  const struct {
    float distance;
    bool squadTarget;
    bool force;
    uint8_t flags;
    uint32_t users;
    bool asked;
    const char* why;
  } cases[] = {
      {500, false, false, 0, 0, true, "at the calm use range"},
      {600, false, false, 0, 0, false, "beyond it"},
      {600, true, false, 0, 1, true, "the squad's target widens it to 800, one user still counts"},
      {900, true, false, 0, 0, false, "beyond the engaged range"},
      {900, false, true, 0, 0, true, "forced"},
      {900, false, false, NpcInteractionEntry::kUsedFromAnyRange, 0, true, "an entry used from any range"},
      {900, false, false, 0, 2, true, "an entry already crowded"},
  };
  uint32_t id = 50;
  for (const auto& c : cases) {
    MakePlace(c.flags, 0);
    // Each row gets a new place, so reservations made for an earlier row do not count towards its
    // users.
    zyn::Instance& place = Place(id++, c.distance);
    for (uint32_t i = 0; i < c.users; ++i)
      ASSERT_TRUE(users[i]->ReserveInteraction(true, &place, kUsePlaceInteraction, static_cast<int32_t>(5 + i)));
    squads.target = c.squadTarget ? &enemy : nullptr;
    NpcUseRequest request;
    EXPECT_EQ(npc->MakeUseRequest(&request, &place, kUsePlaceInteraction, c.force), c.asked) << c.why;
  }
}

// The designated object may be requested only once its uses reach the interaction limit of 6: 5 is
// refused and 6 passes. The target needs no such count but is refused while mode bit 2 (0x04) or
// bit 3 (0x08) is set.
TEST_F(NpcUseRequestTest, TheDesignatedObjectWhenUsedUpAndTheTargetOutsideModes2And3) {
  zyn::Instance& place = Place(31, 100);
  NpcUseRequest request;
  npc->designatedObject = place.handle;
  npc->designatedObjectUses = 5;
  EXPECT_FALSE(npc->MakeUseRequestForObject(&request)) << "five of six uses";
  npc->designatedObjectUses = 6;
  ASSERT_TRUE(npc->MakeUseRequestForObject(&request));
  EXPECT_EQ(request.object, place.handle);

  EXPECT_FALSE(npc->MakeUseRequestForTarget(&request)) << "no target";
  npc->target = place.handle;
  EXPECT_TRUE(npc->MakeUseRequestForTarget(&request));
  for (const uint8_t mode : {uint8_t{0x04}, uint8_t{0x08}}) {
    npc->modeByte = mode;
    EXPECT_FALSE(npc->MakeUseRequestForTarget(&request)) << int{mode};
  }
}

// The two flags act independently. The mode bar applies even with a target, while the use limit
// gives way to one. For the limit, half of the NPC's 6 is 3: an entry limit of 3 is reached and
// ends the use, and 4 is not.
TEST_F(NpcUseRequestTest, APlaceIsKeptUnlessItsModeOrItsUsedUpLimitSaysOtherwise) {
  zyn::Instance& enemy = world.AddInstance(41, {0, 0, 0, 0});
  const struct {
    uint8_t flags;
    int16_t limit;
    uint8_t mode;
    bool hasTarget;
    bool kept;
    const char* why;
  } cases[] = {
      {0, 0, 0x02, false, true, "a plain place"},
      {NpcInteractionEntry::kNotInModeOne, 0, 0x02, true, false, "not while mode bit 1 is set"},
      {NpcInteractionEntry::kNotInModeOne, 0, 0x01, false, true, "other mode bits"},
      {NpcInteractionEntry::kLimitedUse, 3, 0, false, false, "half of six reaches the limit 3, no target"},
      {NpcInteractionEntry::kLimitedUse, 3, 0, true, true, "a target keeps the NPC there"},
      {NpcInteractionEntry::kLimitedUse, 4, 0, false, true, "below the limit"},
  };
  uint32_t id = 50;
  for (const auto& c : cases) {
    MakePlace(c.flags, c.limit);
    zyn::Instance& place = Place(id++, 100);
    npc->modeByte = c.mode;
    // The zero handle means no target. It is written on every row so that the previous row's
    // target does not carry over.
    npc->target = c.hasTarget ? enemy.handle : zyn::InstanceHandle{0, 0};
    EXPECT_EQ(npc->CanKeepUsing(&place, kUsePlaceInteraction), c.kept) << c.why;
  }
  EXPECT_FALSE(npc->CanKeepUsing(&enemy, kUsePlaceInteraction)) << "no entry";
}

// An NPC with a mover that follows set 0 of unit 12 from its point 1; set 1 bars mode one.
class NpcFollowWaypointsTest : public NpcUseRequestTest {
 protected:
  // The base setup comes first because the rest dereferences the NPC. The unit is loaded into
  // stream slot 3 and registered with that same slot under id 12, the id the NPC's waypoint set
  // refers to.
  void SetUp() override {
    NpcUseRequestTest::SetUp();
    unit.Load(3);
    zyn::RegisterUnitAiData({12, &unit.Ai(), &zyn::GetStreamUnits()[3], {}});
    npc->locomotion.mover = std::make_unique<test::FakeMover>();
    npc->markers.waypointSet = {12, 0};
    npc->markers.waypointIndex = 1;
    npc->markers.waypointFlags = NpcMarkerRefs::kFollowWaypoints | NpcMarkerRefs::kLoopWaypoints;
    npc->markers.waypointSpeed = 4.0f;
  }
  // The registry is global and refers to this fixture's unit. TearDown runs before the members are
  // destroyed, so the entry is removed while the unit is still alive.
  void TearDown() override { zyn::ClearLoadedAiData(); }
  // Returns the live set and not a copy, so a mode changed through it is what the NPC reads on its
  // next request.
  zyn::WaypointSet& Set(int i) { return unit.Ai().waypointSets.elements.Get()[i]; }

  ::test::AiUnit unit{12,
                      "waypoints 0 0 0 0 100 0 0 200 0 0\n"
                      "waypoints 0 0 500 0 0 600 0\n"
                      "waypoint-set 2.5 2\n"};
};

// Each row closes one gate, expects a refusal, opens the gate again and expects success. The
// second check shows that the refusal came from that gate and that the next row starts from a
// passing state.
TEST_F(NpcFollowWaypointsTest, TheRequestNamesTheSetPointSpeedAndLoopOnlyWhenEveryGatePasses) {
  NpcFollowWaypointsRequest request;
  ASSERT_TRUE(npc->MakeFollowWaypointsRequest(&request));
  EXPECT_EQ(request.set.unitId, 12);
  EXPECT_EQ(request.set.index, 0);
  EXPECT_EQ(request.index, 1);
  EXPECT_EQ(request.speed, 4.0f);
  EXPECT_TRUE(request.loop);
  npc->markers.waypointFlags = NpcMarkerRefs::kFollowWaypoints;
  ASSERT_TRUE(npc->MakeFollowWaypointsRequest(&request));
  EXPECT_FALSE(request.loop);

  zyn::Instance& squad = world.AddInstance(40, {0, 0, 0, 0});
  // The NPC's definition is reached through a const pointer, so the flag is set on a copy and the
  // pointer is swapped for one row. The own pointer is kept to put it back.
  NpcData definition = *npc->npcData;
  definition.hitFlags |= NpcData::kNeverFollowsWaypoints;
  const NpcData* own = npc->npcData;
  const struct {
    const char* why;
    std::function<void()> spoil;
    std::function<void()> mend;
  } cases[] = {
      {"no mover", [&] { npc->locomotion.mover.reset(); },
       [&] { npc->locomotion.mover = std::make_unique<test::FakeMover>(); }},
      {"a definition that never follows", [&] { npc->npcData = &definition; }, [&] { npc->npcData = own; }},
      {"held off its waypoints", [&] { npc->locomotion.sync.waypointsHeld = true; },
       [&] { npc->locomotion.sync.waypointsHeld = false; }},
      {"a set that does not resolve", [&] { npc->markers.waypointSet = {12, 9}; },
       [&] { npc->markers.waypointSet = {12, 0}; }},
      {"the set's mode 2", [&] { Set(0).mode = 2; }, [&] { Set(0).mode = 0; }},
      {"the point's own mode 3", [&] { Set(0).points.Get()[1].modeOverride = 3; },
       [&] { Set(0).points.Get()[1].modeOverride = zyn::WaypointPoint::kUseSetMode; }},
      {"a squad that engages",
       [&] {
         npc->squadHandle = squad.handle;
         squads.engages = true;
       },
       [&] { squads.engages = false; }},
      {"a request of an old round",
       [&] {
         npc->requestFlag = true;
         // A stamp one above the current one fails as well, so the round has to match exactly. The
         // flag stays set after this row, and the later rows pass with a record of the current
         // round.
         npc->requestRecord = NpcRequestRecord{GetNpcRequestStamp().Current() + 1};
       },
       [&] { npc->requestRecord = NpcRequestRecord{GetNpcRequestStamp().Current()}; }},
      {"not following", [&] { npc->markers.waypointFlags = 0; },
       [&] { npc->markers.waypointFlags = NpcMarkerRefs::kFollowWaypoints; }},
      {"no current point", [&] { npc->markers.waypointIndex = -1; }, [&] { npc->markers.waypointIndex = 1; }},
  };
  for (const auto& c : cases) {
    c.spoil();
    EXPECT_FALSE(npc->MakeFollowWaypointsRequest(&request)) << c.why;
    c.mend();
    EXPECT_TRUE(npc->MakeFollowWaypointsRequest(&request)) << "after " << c.why;
  }
  Set(0).points.Get()[1].modeOverride = 1;
  // Set mode 2 was refused in the table, where the point deferred to its set. A point with its own
  // mode is judged by that alone, in both directions: 3 is refused under a set of mode 0, and 1
  // passes here.
  Set(0).mode = 2;
  EXPECT_TRUE(npc->MakeFollowWaypointsRequest(&request)) << "the point's mode 1 stands over the set's";
  EXPECT_FALSE(npc->MakeFollowWaypointsRequest(nullptr));
}

// A refused request can change the NPC. When the set bars its mode, the set, the index and the
// flags are all cleared, so asking again does not resume the route even after the mode ends. The
// other refusals in the table above leave them in place.
TEST_F(NpcFollowWaypointsTest, ASetBarringModeOneIsDroppedByAnNpcInModeOne) {
  npc->markers.waypointSet = {12, 1};
  NpcFollowWaypointsRequest request;
  EXPECT_TRUE(npc->MakeFollowWaypointsRequest(&request)) << "mode one is not set";
  npc->modeByte = NpcComponent::kModeBit1;
  EXPECT_FALSE(npc->MakeFollowWaypointsRequest(&request));
  EXPECT_EQ(npc->markers.waypointSet.unitId, -1) << "the set is dropped";
  EXPECT_EQ(npc->markers.waypointIndex, -1);
  EXPECT_EQ(npc->markers.waypointFlags, 0);
  // All three fields were cleared and have to be written again. Mode one is still on, so success
  // here depends on the set and not on the mode.
  npc->markers.waypointSet = {12, 0};
  npc->markers.waypointIndex = 1;
  npc->markers.waypointFlags = NpcMarkerRefs::kFollowWaypoints;
  EXPECT_TRUE(npc->MakeFollowWaypointsRequest(&request)) << "a set without the bar";
}

}  // namespace
