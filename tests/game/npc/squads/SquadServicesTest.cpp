/*
 * Drives squads through the calls other game code makes on them: the NpcSquads services, an NPC's
 * own joining and leaving, messages to the squad object, and the family routines for birth and
 * removal. Tuning bytes are written to the fixture's block before MakeSquad, which reads them into
 * the squad's settings. A squad data record is attached afterwards and is needed before CanJoin
 * accepts anyone. The services take the squad's object, not the squad, and look the squad up from
 * it. The component array and the family's counts outlive a test, so tests empty the one and
 * compare the other with an earlier reading.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadComponent.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadFamily.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/support/ResidentObject.h"
#include "tools/packer/objects/ObjectSources.h"

namespace {

using namespace squad_settings;

// A squad data record on the game heap, joinable unless told otherwise.
struct HeapSquadRecord {
  // Zeroing gives every field a known value, and the ones that need something else are set after
  // it. The squad reads this record in place, so a test can change `flags` after AttachData and
  // see the next answer change.
  HeapSquadRecord() : record(static_cast<SquadDataRecord*>(zyn::GameHeap().Alloc(sizeof(SquadDataRecord), zyn::kMemMisc))) {
    std::memset(record, 0, sizeof *record);
    record->kind = kSquadDataRecordKind;
    record->flags = SquadDataRecord::kJoinable;
    record->waypointSet = -1;
  }
  ~HeapSquadRecord() { zyn::GameHeap().Free(record); }
  // The destructor frees the record, so a copy would free it twice.
  HeapSquadRecord(const HeapSquadRecord&) = delete;
  HeapSquadRecord& operator=(const HeapSquadRecord&) = delete;
  SquadDataRecord* record;
};

class SquadServicesTest : public ::testing::Test {
 protected:
  test::SquadFixture fixture;
  HeapSquadRecord data;
};

// Each refusal is undone before the next rule is tried, so that one rule alone can be the cause.
// With at most 3 members and 1 present, 2 more fit, since 1 + 2 = 3, and 3 more do not.
TEST_F(SquadServicesTest, JoiningFollowsTheSquadsRules) {
  fixture.block.SetByte(kMostMembers, 3);
  Squad& squad = fixture.MakeSquad();
  zyn::Instance* first = fixture.Npc(10, 0.0f, 0.0f);
  zyn::Instance* second = fixture.Npc(11, 0.0f, 0.0f);
  EXPECT_FALSE(squad.CanJoin(0, second)) << "no squad data record";
  squad.AttachData(*data.record, 3);
  EXPECT_FALSE(squad.CanJoin(0, second)) << "an empty squad takes nobody";
  squad.AddMember(first, false);
  EXPECT_TRUE(squad.CanJoin(0, second));
  EXPECT_TRUE(squad.CanJoin(2, second)) << "2 more plus 1 member is the most it accepts";
  EXPECT_FALSE(squad.CanJoin(3, second));
  EXPECT_FALSE(squad.CanJoin(0, nullptr));

  data.record->flags |= SquadDataRecord::kSameSpawnTag;
  squad.spawnTag = 77;
  EXPECT_FALSE(squad.CanJoin(0, second)) << "of another spawn tag";
  // The tag is read from the NPC's component, so giving it the squad's 77 is enough to pass. The
  // rule stays switched on for the rest of the test, with the tags equal.
  GetInstanceNpcComponent(second)->spawnTag = 77;
  EXPECT_TRUE(squad.CanJoin(0, second));

  zyn::GetObjectComponent(second)->familyId = 3;
  EXPECT_FALSE(squad.CanJoin(0, second)) << "of another object family than the first live member";
  // Put back to the first member's family; otherwise the refusal below could come from the family
  // and not from the lock.
  zyn::GetObjectComponent(second)->familyId = 0;
  squad.joiningLocked = true;
  EXPECT_FALSE(squad.CanJoin(0, second));
  squad.joiningLocked = false;
  data.record->flags &= ~SquadDataRecord::kJoinable;
  EXPECT_FALSE(squad.CanJoin(0, second));
}

// Each service is asked about the squad's object and several also about `plain`, which has no
// squad. For that one the answers are neutral: it accepts nobody, does not stop engaging, has a
// path penalty of -1 and no target.
TEST_F(SquadServicesTest, TheSeamAnswersFromTheSquadAndNeutrallyForOtherInstances) {
  fixture.block.SetFloat(kLeaderPathPenalty, 4.0f);
  fixture.block.SetByte(kLeaderElection, 1);
  fixture.block.SetByte(kMostMembers, 8);
  // SetAt takes an offset in the whole record, so kBlockStart is added. SetByte and SetFloat are
  // given the offset within the block.
  fixture.block.SetAt(kBlockStart + kAttackFlags, uint32_t{0x14});
  fixture.block.SetFloat(kAttackRangeCap, 900.0f);
  fixture.block.SetByte(kEngageFlag, 1);
  fixture.block.SetAt(kBlockStart + kEngageMemberLimit, int32_t{2});
  Squad& squad = fixture.MakeSquad();
  squad.AttachData(*data.record, 3);
  NpcSquads& squads = GetNpcSquads();
  zyn::Instance* lead = fixture.Npc(10, 0.0f, 0.0f);
  NpcComponent& joiner = *GetInstanceNpcComponent(fixture.Npc(11, 10.0f, 0.0f));
  zyn::Instance& plain = fixture.world.AddInstance(60, {});

  EXPECT_TRUE(squads.CarriesSquad(*fixture.object));
  EXPECT_FALSE(squads.CarriesSquad(plain));
  squads.Join(*GetInstanceNpcComponent(lead), *fixture.object);
  EXPECT_EQ(squad.MemberIndex(lead), 0);
  EXPECT_TRUE(squads.Accepts(*fixture.object, joiner));
  EXPECT_FALSE(squads.Accepts(plain, joiner));
  EXPECT_TRUE(squads.AllowsEngagingMember(*fixture.object)) << "1 member, a limit of 2";
  // The second member brings the count to the limit of 2, and engaging is refused from there on:
  // the count has to be below the limit, not equal to it.
  squads.Join(joiner, *fixture.object);
  EXPECT_EQ(joiner.GetSquadInstance(), fixture.object);
  EXPECT_FALSE(squads.AllowsEngagingMember(*fixture.object));
  EXPECT_TRUE(squads.AllowsEngagingMember(plain));

  // IsLeader answers from the last election, so one is held before it is asked.
  squad.ElectLeader();
  EXPECT_TRUE(squads.IsLeader(*fixture.object, *GetInstanceNpcComponent(lead)));
  EXPECT_FALSE(squads.IsLeader(*fixture.object, joiner));
  EXPECT_EQ(squads.LeaderPathPenalty(*fixture.object), 4.0f);
  EXPECT_EQ(squads.LeaderPathPenalty(plain), -1.0f);
  EXPECT_EQ(squads.AttackSettings(*fixture.object).flags, 0x14u);
  EXPECT_EQ(squads.AttackSettings(*fixture.object).rangeCap, 900.0f);

  // The two flags build up: holding a marker means gathering, and an active reservation adds being
  // at the point without taking the first flag away.
  squad.holdsMarkerReservation = true;
  EXPECT_EQ(squads.Flags(*fixture.object), NpcSquads::kSquadGathering);
  squad.reservationActive = true;
  EXPECT_EQ(squads.Flags(*fixture.object), NpcSquads::kSquadGathering | NpcSquads::kSquadAtGatherPoint);
  EXPECT_TRUE(squad.IsBusy()) << "a reservation keeps the squad busy";

  // The target is kept as a handle, and the service turns it back into an instance.
  squad.target = plain.handle;
  EXPECT_EQ(squads.Target(*fixture.object), &plain);
  EXPECT_EQ(squads.Target(plain), nullptr);
  zyn::UnitMarkerRef set;
  int32_t index = 0;
  EXPECT_FALSE(squads.Waypoints(*fixture.object, &set, &index)) << "its set is in no loaded unit";
}

// Membership is kept on both sides, in the squad's list and in the NPC's squad instance. JoinSquad
// has to change both: moving to the second squad takes the NPC off the first one's list.
TEST_F(SquadServicesTest, AnNpcBelongsToOneSquadAndLeavesItWhenItStopsFollowing) {
  Squad& squad = fixture.MakeSquad();
  zyn::Instance& otherObject = fixture.world.AddInstance(901, {});
  zyn::GetObjectComponent(&otherObject)->familyId = kSquadFamily;
  SquadSettings settings;
  const char* why = nullptr;
  ASSERT_TRUE(SquadSettings::Read(fixture.block.Record(), &settings, &why));
  auto* other = new Squad(otherObject, settings);
  zyn::GetOrCreateUserDataComponent(otherObject).Push(other);

  NpcComponent& npc = *GetInstanceNpcComponent(fixture.Npc(10, 0.0f, 0.0f));
  npc.JoinSquad(fixture.object);
  npc.JoinSquad(&otherObject);
  EXPECT_EQ(squad.memberCount, 0) << "the squad it left let it go";
  EXPECT_EQ(other->MemberIndex(npc.instance), 0);

  // The first squad is empty again by now, so these additions fill it exactly. Their ids run from
  // 20 and the late NPC has 40, so they stay apart as long as kMaxMembers is 20 or less.
  for (uint32_t i = 0; i < Squad::kMaxMembers; ++i) squad.AddMember(fixture.Npc(20 + i, 0.0f, 0.0f), false);
  NpcComponent& late = *GetInstanceNpcComponent(fixture.Npc(40, 0.0f, 0.0f));
  late.JoinSquad(fixture.object);
  // A refused join must not leave the NPC pointing at a squad that does not list it.
  EXPECT_EQ(late.GetSquadInstance(), nullptr) << "a full squad takes nobody, and the NPC stays out";

  npc.commands.squadFollow = true;
  // Leaving undoes all three traces of membership: the entry in the squad's list, the NPC's squad
  // instance and the follow command.
  npc.LeaveSquadFollow();
  EXPECT_EQ(other->memberCount, 0);
  EXPECT_EQ(npc.GetSquadInstance(), nullptr);
  EXPECT_FALSE(npc.commands.squadFollow);
  // This squad was pushed by the test and not by the fixture, so the test destroys it.
  zyn::DestroyUserDataComponent(otherObject);
}

// A message carries one integer, which is a plain number or a pointer depending on its id. The
// handler casts it back by id, so a sender has to pair the two correctly.
TEST_F(SquadServicesTest, TheSquadObjectsMessagesReachItsSquad) {
  Squad& squad = fixture.MakeSquad();
  zyn::Instance* assigned = fixture.Npc(10, 0.0f, 0.0f);
  SquadMessageHandler(fixture.object, {0x210000C, reinterpret_cast<uintptr_t>(assigned)});
  EXPECT_EQ(squad.assignedInstance, assigned->handle);
  // A null instance clears the assignment and is stored as the handle {0, 0}.
  SquadMessageHandler(fixture.object, {0x210000C, 0});
  EXPECT_EQ(squad.assignedInstance, (zyn::InstanceHandle{0, 0}));
  SquadMessageHandler(fixture.object, {0x2100014, 42});
  EXPECT_EQ(squad.spawnTag, 42u);
  // Given a value other than 0 so that the check below can show the message resetting it.
  squad.slotCount = 5;
  const zyn::Vector3 offset = {100.0f, -50.0f, 0.0f, 0.0f};
  SquadMessageHandler(fixture.object, {0x5B564205, reinterpret_cast<uintptr_t>(&offset)});
  EXPECT_EQ(squad.homePoint.x, 100.0f);
  EXPECT_EQ(squad.calmPoint.y, -50.0f);
  EXPECT_EQ(squad.slotCount, 0) << "the ring is built anew";
  // An unknown id and a null instance are both answered with 0, so the handler can be called
  // without checking for either first.
  EXPECT_EQ(SquadMessageHandler(fixture.object, {0x1234, 0}), 0u);
  EXPECT_EQ(SquadMessageHandler(nullptr, {0x2100014, 1}), 0u);
}

TEST_F(SquadServicesTest, AnObjectWithoutAWholeTuningBlockGetsNoSquadAndRemovalDeletesOne) {
  // The count runs on across tests, so it is compared with this first reading and not with a fixed
  // number.
  const uint32_t refused = GetSquadFamilyCounts().refused;
  zyn::Instance& bare = fixture.world.AddInstance(902, {});
  zyn::GetObjectComponent(&bare)->familyId = kSquadFamily;
  SquadFamilyInit(&bare, nullptr);
  EXPECT_EQ(GetSquadOfInstance(&bare), nullptr) << "no object record: no block";
  EXPECT_EQ(GetSquadFamilyCounts().refused, refused + 1);

  fixture.MakeSquad();
  // Birth and removal share one routine, and this flag on the object tells it which is meant.
  // Without it the call below would count as a birth.
  zyn::GetObjectComponent(fixture.object)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  SquadFamilyInit(fixture.object, nullptr);
  EXPECT_EQ(GetSquadOfInstance(fixture.object), nullptr);
  EXPECT_EQ(BattleConductor::Get().SquadCount(), 0u) << "the conductor forgets it";
  EXPECT_EQ(SquadFamilyQuery(fixture.object, 7), 0u);

  // The routine is given the address of the record's `mode` field, not of its start. With no squad
  // on the object it does nothing, and it does not count as a refusal either.
  AttachSquadData(bare, &data.record->mode);  // no squad: nothing to attach to
  EXPECT_EQ(GetSquadFamilyCounts().refused, refused + 1);
}

// Birth and removal are bound to the same SquadFamilyInit, so a change to one of them reaches the
// other.
TEST_F(SquadServicesTest, RegistrationBindsTheFamilysRoutines) {
  RegisterSquadFamily();
  const zyn::ObjectFamilyHandlers* handlers = zyn::FindObjectFamily(kSquadFamily);
  ASSERT_NE(handlers, nullptr);
  EXPECT_EQ(handlers->birth, &SquadFamilyInit);
  EXPECT_EQ(handlers->removal, &SquadFamilyInit);
  EXPECT_EQ(handlers->update, &SquadFamilyUpdate);
  EXPECT_EQ(handlers->query, &SquadFamilyQuery);
}

// Creation at birth accepts only data that lies within the object's own section. The data here is
// a local variable, so it is refused, and the component is filed straight into the array to test
// the rest.
TEST_F(SquadServicesTest, SquadComponentsAreMadeFromDataInsideTheirObjectAndFreedWithIt) {
  SquadComponentArray().Construct("SquadComponentArray");
  zyn::Instance* npc = fixture.Npc(10, 0.0f, 0.0f);
  SquadComponentData componentData = {SquadComponentData::kJoins, 500.0f, 0.0f, 0, 0, -1};
  EXPECT_EQ(CreateSquadComponentAtBirth(*npc, &componentData), nullptr) << "its object has no section to hold the data";
  EXPECT_EQ(CreateSquadComponentAtBirth(*npc, nullptr), nullptr);

  // Filed directly, as a checked birth would.
  SquadComponent* component =
      SquadComponentArray().Add(npc->handle.slotIndex, npc->handle.uniqueId, *npc, componentData);
  ASSERT_NE(component, nullptr);
  // The first try at joining is put 100 ms after the component is made, not at once.
  EXPECT_EQ(component->nextJoinTime, fixture.world.clock.now + 100);
  EXPECT_EQ(component->PositionTolerance(), kSquadDefaultPositionTolerance);
  NpcSquads& squads = GetNpcSquads();
  // The component services go by the 16-bit slot index alone, without the instance's unique id.
  const auto slot = static_cast<uint16_t>(npc->handle.slotIndex);
  EXPECT_EQ(squads.SquadComponentInstance(slot), npc);
  EXPECT_TRUE(squads.JoinData(slot).joins);
  EXPECT_FALSE(squads.JoinData(slot).founds);
  EXPECT_EQ(squads.JoinData(slot).joinRadius, 500.0f);
  squads.SetNextJoinTime(slot, 9);
  EXPECT_EQ(squads.NextJoinTime(slot), 9u);

  // A mark left from before the join. JoinSquad has to wipe it, so that nothing kept for one squad
  // is taken for the next one's.
  component->squadWords[0] = 3;
  fixture.MakeSquad();
  GetInstanceNpcComponent(npc)->JoinSquad(fixture.object);
  EXPECT_EQ(component->squadWords[0], 0u) << "changing squad clears them";

  RemoveSquadComponent(*npc);
  EXPECT_EQ(GetSquadComponent(npc), nullptr);
  EXPECT_EQ(squads.SquadComponentInstance(slot), nullptr);
  // The array is shared by the process, so it is emptied for the tests that follow.
  SquadComponentArray().RemoveAll();
}

// The founder's component names object 78 and the id 5555. SpawnSquadObject makes that object at
// the given place, turned 1.5 about z, gives it 5555 as its unique id and passes the group 7 on as
// the squad's spawn tag. The founder then becomes a member through a Join of its own.
TEST_F(SquadServicesTest, AFounderSpawnsItsResidentSquadObjectUnderItsIntroIdWithItsGroupAsTheSquadsTag) {
  // The spawned object gets its squad from the family's birth routine, so the family has to be
  // registered before anything is spawned.
  RegisterSquadFamily();
  packer::ObjectContents watch;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource("id 78\nsquad-object\nsquad empty-lifetime 600\n", "watch.object.txt", &watch,
                                        &error))
      << error;
  ::test::ResidentObject resident(watch);
  // The tuning block is accepted only when it is there as a whole, so the record's size must be
  // known before the object is born.
  zyn::FindObjectRecord(78)->dataRecordSize = static_cast<uint32_t>(watch.record.size());  // as the loader files it
  SquadComponentArray().Construct("SquadComponentArray");
  zyn::Instance* npc = fixture.Npc(10, 0.0f, 0.0f);
  zyn::CreateStreamComponent(*npc)->currentUnitId = 3;  // the founder's unit
  const SquadComponentData founds = {SquadComponentData::kFounds, 0.0f, 0.0f, 78, 5555, -1};
  ASSERT_NE(SquadComponentArray().Add(npc->handle.slotIndex, npc->handle.uniqueId, *npc, founds), nullptr);
  const auto slot = static_cast<uint16_t>(npc->handle.slotIndex);
  NpcSquads& squads = GetNpcSquads();

  zyn::Instance* spawned = squads.SpawnSquadObject(slot, {100.0f, 200.0f, 0.0f, 0.0f}, 1.5f, 7);
  ASSERT_NE(spawned, nullptr);
  ASSERT_TRUE(squads.CarriesSquad(*spawned));
  EXPECT_EQ(spawned->uniqueId, 5555u);
  EXPECT_EQ(spawned->position.y, 200.0f);
  EXPECT_EQ(spawned->rotation.z, 1.5f);
  EXPECT_EQ(GetSquadOfInstance(spawned)->spawnTag, 7u);
  squads.Join(*GetInstanceNpcComponent(npc), *spawned);
  EXPECT_EQ(GetSquadOfInstance(spawned)->memberCount, 1);

  // This NPC is set up like the founder, with a component and a unit, but it names object 79,
  // which no resident object provides. The spawn answers null, so a caller must check the result
  // before joining.
  const SquadComponentData missing = {SquadComponentData::kFounds, 0.0f, 0.0f, 79, 0, -1};
  zyn::Instance* other = fixture.Npc(11, 0.0f, 0.0f);
  zyn::CreateStreamComponent(*other)->currentUnitId = 3;
  ASSERT_NE(SquadComponentArray().Add(other->handle.slotIndex, other->handle.uniqueId, *other, missing), nullptr);
  EXPECT_EQ(squads.SpawnSquadObject(static_cast<uint16_t>(other->handle.slotIndex), {}, 0.0f, -1), nullptr)
      << "an object that is not resident is not spawned";
  SquadComponentArray().RemoveAll();
}

}  // namespace
