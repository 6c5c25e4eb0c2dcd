// The squad's reinforcements and its end when grown small: the count to spawn, one member a
// frame on its rings, pending members that join once they are NPCs, and disbanding.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadSettings.h"
#include "tests/game/npc/population/PopulationFakes.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/ResidentObject.h"

namespace {

using squad_settings::kChoiceEntrySize;
using squad_settings::kChoiceListAt;

// The choice list entries and the resident sentry share this id, so a birth can be checked against
// it. It is 16 bits wide because the entry keeps its weight two bytes further on.
constexpr uint16_t kReinforcementObject = 64;

// The record holds its list's address in one 32-bit word, so a pointer is cut to its low half on a
// 64-bit build. It leads back to the list only if the record's bytes lie below 4 GiB.
uint32_t ChoiceListWord(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

// A squad object's record whose choice list names the sentry with `weights`.
class ChoiceRecord {
 public:
  // The two extra words are the list's address and its count, with the entries behind them.
  // Weights {3, 2} give a count of 2 at `listAt`, the first entry 4 bytes on and the second
  // kChoiceEntrySize after that.
  explicit ChoiceRecord(std::initializer_list<uint8_t> weights)
      : bytes(sizeof(uint32_t) * 2 + weights.size() * kChoiceEntrySize) {
    const size_t listAt = kChoiceListAt + sizeof(uint32_t);
    bytes.SetAt(kChoiceListAt, ChoiceListWord(bytes.data() + listAt));
    bytes.SetAt(listAt, static_cast<uint32_t>(weights.size()));
    uint32_t i = 0;
    for (const uint8_t weight : weights) {
      const size_t entry = listAt + sizeof(uint32_t) + i++ * kChoiceEntrySize;
      bytes.SetAt(entry, kReinforcementObject);
      bytes.SetAt(entry + 2, weight);
    }
  }
  test::SquadRecordBytes bytes;
};

class SquadReinforcementsTest : public ::testing::Test {
 protected:
  // Builds the squad from the record's tuning block and hands it to the object's user data
  // component, through which it is later destroyed. Without `data` the squad has no squad data
  // record. With it, the squad goes on reading the caller's record in place, so that must stay
  // alive while the squad is used.
  Squad& MakeSquad(const test::SquadRecordBytes& record, const SquadDataRecord* data = nullptr) {
    SquadSettings settings;
    const char* why = nullptr;
    EXPECT_TRUE(SquadSettings::Read(record.Record(), &settings, &why)) << why;
    auto* squad = new Squad(*fixture.object, settings);
    zyn::GetOrCreateUserDataComponent(*fixture.object).Push(squad);
    if (data != nullptr) squad->AttachData(*data, 0);
    return *squad;
  }
  SquadDataRecord Data(int32_t spawnCount) {
    SquadDataRecord data = {};
    data.kind = kSquadDataRecordKind;
    data.waypointSet = -1;
    data.spawnCount = spawnCount;
    return data;
  }

  // Declared before `births`, which takes this fixture's world when it is constructed; members are
  // built in the order they are declared.
  test::SquadFixture fixture;
  test::WorldSpawnBirths births{fixture.world};
  ::test::ResidentObject sentry{::test::ObjectOf(kReinforcementObject)};
};

// A placement count of 0 falls back to the list, so {3, 2} gives 3 + 2 = 5, while 7 stands as it
// is and both 200 and 40 are cut to 16. With no record the answer is 5 although the list's weight
// is 1, so that case does not use the list.
TEST_F(SquadReinforcementsTest, TheCountComesFromThePlacementElseTheListsWeightAtMostSixteen) {
  const struct {
    std::initializer_list<uint8_t> weights;
    int32_t placementCount;  // -1: no squad data record
    int8_t expected;
  } cases[] = {
      {{3, 2}, 0, 5},      // the list's total weight
      {{200}, 0, 16},      // capped
      {{1}, 7, 7},         // the placement's count
      {{1}, 40, 16},
      {{1}, -1, 5},        // no squad data record
  };
  for (const auto& c : cases) {
    ChoiceRecord record(c.weights);
    const SquadDataRecord data = Data(c.placementCount);
    Squad& squad = MakeSquad(record.bytes, c.placementCount >= 0 ? &data : nullptr);
    EXPECT_EQ(squad.toSpawn, c.expected) << c.placementCount;
    // The cases share one squad object, so each squad has to go before the next is pushed onto it.
    zyn::DestroyUserDataComponent(*fixture.object);
  }
}

TEST_F(SquadReinforcementsTest, OneMemberAFrameSpawnsAtTheSquadObjectAndJoinsAtOnce) {
  ChoiceRecord record({1});
  const SquadDataRecord data = Data(2);
  fixture.object->position = {300.0f, 400.0f, 0.0f, 0.0f};
  Squad& squad = MakeSquad(record.bytes, &data);
  squad.SpawnPending();
  ASSERT_EQ(births.births.size(), 1u);
  EXPECT_FLOAT_EQ(births.births[0].position.x, 300.0f) << "ring radius 0: the object's own place first";
  EXPECT_FLOAT_EQ(births.births[0].position.y, 400.0f);
  EXPECT_EQ(births.births[0].definition->objectId, kReinforcementObject);
  EXPECT_EQ(squad.memberCount, 1);
  EXPECT_EQ(squad.toSpawn, 1);
  // The first of these two calls brings the count from 1 to 0 and the second finds nothing to do,
  // which is why three calls give two births.
  squad.SpawnPending();
  squad.SpawnPending();
  EXPECT_EQ(births.births.size(), 2u) << "nothing left to spawn after the second";
  EXPECT_EQ(squad.memberCount, 2);
  EXPECT_EQ(squad.toSpawn, 0);
}

// A spawn is not counted as a member until it has an NPC component; until then it waits in
// `pendingSpawns`. The test makes that component by hand, and the next SpawnPending moves the
// record over to the members.
TEST_F(SquadReinforcementsTest, ASpawnWithoutAnNpcComponentWaitsAndJoinsOnceItHasOne) {
  ChoiceRecord record({1});
  const SquadDataRecord data = Data(1);
  Squad& squad = MakeSquad(record.bytes, &data);
  births.withNpc = false;
  squad.SpawnPending();
  ASSERT_EQ(squad.pendingCount, 1);
  EXPECT_EQ(squad.memberCount, 0);
  EXPECT_FALSE(squad.TryMerge());
  EXPECT_FALSE(squad.emptyAndClosed) << "pending records keep a squad from closing";
  // The pending record names its spawn by handle, so the instance has to be looked up again before
  // it is used.
  zyn::Instance* spawned = zyn::GetInstance(squad.pendingSpawns[0].spawned);
  ASSERT_NE(spawned, nullptr);
  ASSERT_NE(CreateNpcComponentWith(spawned->handle.slotIndex, spawned->handle.uniqueId, &fixture.world.data.Data(),
                                   nullptr),
            nullptr);
  squad.SpawnPending();
  EXPECT_EQ(squad.pendingCount, 0);
  EXPECT_EQ(squad.memberCount, 1);
}

// The count of 3 comes from the placement, so the squad does want members. A failed choice uses
// none of it up, and `toSpawn` stays 3.
TEST_F(SquadReinforcementsTest, NothingToChooseSpawnsNothing) {
  ChoiceRecord record({0});
  const SquadDataRecord data = Data(3);
  Squad& squad = MakeSquad(record.bytes, &data);
  squad.SpawnPending();
  EXPECT_TRUE(births.births.empty()) << "a list of zero weights never chooses";
  EXPECT_EQ(squad.toSpawn, 3);
}

TEST_F(SquadReinforcementsTest, ASquadStillSpawningNeverDisbandsAndASmallOneDoes) {
  ChoiceRecord record({1});
  record.bytes.SetByte(squad_settings::kDisbandSize, 2);
  const SquadDataRecord data = Data(3);
  Squad& squad = MakeSquad(record.bytes, &data);
  squad.SpawnPending();
  squad.SpawnPending();
  ASSERT_EQ(squad.memberCount, 2);
  EXPECT_FALSE(squad.TryMerge());
  EXPECT_FALSE(squad.disbanded) << "one member still to spawn";
  // Set by hand, because spawning the third member would give 3, above the disband size of 2. Now
  // only the pending count has changed between the two TryMerge calls.
  squad.toSpawn = 0;
  EXPECT_FALSE(squad.TryMerge());
  EXPECT_TRUE(squad.disbanded) << "two members, no more than the disband size";
  for (int32_t i = 0; i < squad.memberCount; ++i) EXPECT_TRUE(squad.MemberNpcAt(i)->despawnRequested);
}

}  // namespace
