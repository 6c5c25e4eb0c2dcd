// The classes over the replicated instance and beside it: the NPC (datasets 9 to 17 before
// the instance's, two unreliable ones, its calls), the projectile (a kind of instance) and
// the seize (a dataset fixed at creation, eight calls).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/instances/NetProjectile.h"
#include "game/net/npc/NetAI.h"
#include "game/net/npc/NetSeize.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/builtin/RootDOClass.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/game/net/WireTestBytes.h"

namespace {

using Corvane::DOClass;

constexpr uint32_t kSeizeId = 22;
constexpr uint32_t kProjectileId = 25;
constexpr uint32_t kAIId = 76;

class NetInstanceKindsTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  // The numbers passed, 21, 23 and 74, are worked back from the class ids so that the classes land
  // on 22, 25 and 76. The tests look classes up by those ids, so a wrong base makes the lookups
  // miss or find another class.
  NetInstanceKindsTest() {
    InitFileAt(Corvane::GetNetSeize_DDLDeclarations(), kSeizeId - 1);
    InitFileAt(Corvane::GetNetProjectile_DDLDeclarations(), kProjectileId - 2);
    InitFileAt(Corvane::GetNetAI_DDLDeclarations(), kAIId - 2);
  }
};

TEST_F(NetInstanceKindsTest, TheNPCsDatasetsAreNineToSeventeenWithTheTurnAngleAndMoveSpeedUnreliable) {
  DOClass& ai = *DOClass::FromClassID(kAIId);
  // The position in this array is part of the protocol: entry 0 is dataset 9, so the turn angle at
  // entry 7 is dataset 16 and the move speed at entry 1 is dataset 10. The updates below carry
  // these same numbers.
  const char16_t* const names[] = {u"NetAI_Bools",        u"NetAI_DesiredMoveSpeed", u"NetAI_Inventory",
                                   u"NetAI_JumpTotalTimeInAir", u"NetAI_NavHelper", u"NetAI_StateControl",
                                   u"NetAI_Targeting",    u"NetAI_TurnAngle",        u"NetAI_UsableObject"};
  // The index is printed through int because a uint8_t would be shown as a character.
  for (uint8_t index = 9; index <= 17; ++index)
    EXPECT_EQ(std::u16string(ai.GetDataSetName(index)), names[index - 9]) << int{index};
  EXPECT_EQ(std::u16string(ai.GetDataSetName(1)), u"NetAnimationData");
  // An index past the last dataset yields a readable text, so callers get a string and not a null
  // pointer.
  EXPECT_EQ(std::u16string(ai.GetDataSetName(18)), u"Invalid dataset index");

  auto* npc = Master<zyn::NetAI>(kAIId, 3);
  npc->m_dsBools.m_bDebugMe = true;
  npc->m_dsBools.m_bHeroAttackEnabled = false;
  npc->m_dsBools.m_bNpcMarkupIsBraced = true;
  npc->m_dsTurnAngle.m_angleStep2Deg = -4;
  npc->m_dsDesiredMoveSpeed.m_desiredMoveSpeed = 2.0f;
  // The datasets have different types, so they are cast to their common base to fit one list. They
  // are sent in the order 9, 16, 10, which is the order in which the updates are checked.
  for (Corvane::DataSet* dataset : {static_cast<Corvane::DataSet*>(&npc->m_dsBools),
                                    static_cast<Corvane::DataSet*>(&npc->m_dsTurnAngle),
                                    static_cast<Corvane::DataSet*>(&npc->m_dsDesiredMoveSpeed)})
    EXPECT_TRUE(npc->UpdateDataSet(dataset, Corvane::Time{1}));
  const std::vector<objects_test::SentMessage> updates = TakeUpdates();
  ASSERT_EQ(updates.size(), 3u);
  // The low byte of extra is the dataset's index, so the rest is masked off before comparing.
  EXPECT_EQ(updates[0].extra & 0xFF, 9u);
  EXPECT_EQ(updates[0].bytes, (std::vector<unsigned char>{0x01, 0x00, 0x01}));  // debug, hero, braced
  EXPECT_TRUE(IsReliable(updates[0]));
  EXPECT_EQ(updates[1].extra & 0xFF, 16u);
  EXPECT_FALSE(IsReliable(updates[1]));
  EXPECT_EQ(updates[2].extra & 0xFF, 10u);
  EXPECT_FALSE(IsReliable(updates[2]));
}

TEST_F(NetInstanceKindsTest, AnNPCsCreationWritesItsOwnDatasetsBeforeTheInstances) {
  auto* npc = Master<zyn::NetAI>(kAIId, 4);
  // The three values alternate, so the bytes 0, 1, 0 would show a swapped neighbour. The first
  // byte of the stream is the mark that the dataset is present, which is why four bytes are
  // compared.
  npc->m_dsBools.m_bDebugMe = false;
  npc->m_dsBools.m_bHeroAttackEnabled = true;
  npc->m_dsBools.m_bNpcMarkupIsBraced = false;
  npc->m_dsRotMin.m_z = 0.5f;
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  DOClass::FromClassID(kAIId)->WriteAllDataSets(*npc, objects_test::StationHandle(2), stream);
  const std::vector<uint8_t> bytes = test::StreamBytes(stream);
  // Stops the test before the iterators below step 14 back from the end of a stream that is too
  // short.
  ASSERT_GT(bytes.size(), 14u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x01, 0x00, 0x01, 0x00}));
  // The instance's last dataset, the minimal rotation, ends it: present, then the sample with state 1.
  const std::vector<uint8_t> last(bytes.end() - 14, bytes.end());
  EXPECT_EQ(last[0], 0x01);
  EXPECT_EQ(last[9], 0x01);
  // The bytes 00 00 00 3F are 0.5 as a little-endian float, the m_dsRotMin.m_z set above. Finding
  // them at the very end shows that the instance's datasets follow the NPC's own.
  EXPECT_EQ(std::vector<uint8_t>(last.end() - 4, last.end()), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x3F}));
}

TEST_F(NetInstanceKindsTest, TheNPCKeepsWhichStationsSeeItAndItsCoverPoint) {
  auto* npc = Master<zyn::NetAI>(kAIId, 5);
  const Corvane::DOHandle station = objects_test::StationHandle(2);
  // The arguments are the station's handle as four bytes, lowest first, and one byte for seen.
  // Going through Dispatch tests the reading of the arguments as well as the call.
  EXPECT_EQ(Dispatch(*npc, u"RMC_SeenOnStation",
                     {static_cast<uint8_t>(station.GetValue()), static_cast<uint8_t>(station.GetValue() >> 8),
                      static_cast<uint8_t>(station.GetValue() >> 16), static_cast<uint8_t>(station.GetValue() >> 24),
                      0x01}),
            Corvane::kOutcomeCallSuccess);
  ASSERT_EQ(npc->GetSeenBy().size(), 1u);
  EXPECT_EQ(npc->GetSeenBy()[0].station, station.GetValue());
  EXPECT_TRUE(npc->GetSeenBy()[0].seen);
  // A handle is kept only if it leads to a station. The first here names a station that does not
  // exist and the second has the class and id of the NPC itself, so the list stays at one entry.
  npc->RMC_SeenOnStation(objects_test::StationHandle(9), true);  // no such station
  npc->RMC_SeenOnStation(Corvane::DOHandle::Make(kAIId, 5), true);  // no station at all
  EXPECT_EQ(npc->GetSeenBy().size(), 1u);

  // The arguments are index 2, unit 7 and the active byte. The same point sent again with that
  // byte 0 forgets it, and GetCoverPoint goes back to null.
  EXPECT_EQ(Dispatch(*npc, u"RMC_CoverPointActive", {0x02, 0, 0, 0, 0x07, 0, 0, 0, 0x01}), Corvane::kOutcomeCallSuccess);
  ASSERT_NE(npc->GetCoverPoint(), nullptr);
  EXPECT_EQ(npc->GetCoverPoint()->index, 2u);
  EXPECT_EQ(npc->GetCoverPoint()->unitID, 7u);
  EXPECT_EQ(Dispatch(*npc, u"RMC_CoverPointActive", {0x02, 0, 0, 0, 0x07, 0, 0, 0, 0x00}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(npc->GetCoverPoint(), nullptr);
  // The instance's calls still reach an NPC.
  EXPECT_EQ(Dispatch(*npc, u"RMC_SendEvent", {0x01, 0, 0, 0}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(std::string(npc->GetLastCall().method), "RMC_SendEvent");

  // The overload that takes a call context sends the call, while the one without it runs the
  // method here. Two 32-bit values and a bool make the 9 argument bytes.
  Corvane::RMCContext* call = OneWay();
  EXPECT_TRUE(npc->RMC_CoverPointActive(*call, 1, 2, true));
  call->Release();
  EXPECT_EQ(SentArguments(9), (std::vector<unsigned char>{1, 0, 0, 0, 2, 0, 0, 0, 1}));
}

TEST_F(NetInstanceKindsTest, AProjectileIsAKindOfInstanceObjectAndRoot) {
  DOClass& projectile = *DOClass::FromClassID(kProjectileId);
  EXPECT_EQ(std::u16string(projectile.GetClassName()), u"NetProjectile");
  for (uint32_t id : {kProjectileId, kNetInstanceId, kNetObjectId, Corvane::RootDO::kClassId, 1u})
    EXPECT_TRUE(projectile.IsAKindOf(id)) << id;
  // The projectile and the NPC both build on the instance but are siblings, so neither counts as a
  // kind of the other.
  EXPECT_FALSE(projectile.IsAKindOf(kAIId));
  EXPECT_FALSE(DOClass::FromClassID(kAIId)->IsAKindOf(kProjectileId));
  EXPECT_EQ(std::u16string(projectile.GetDataSetName(1)), u"NetAnimationData");
  // The class makes the object and hands back the base type, so the cast checks what was really
  // built. It is given back to the same class to be deleted.
  Corvane::DuplicatedObject* made = projectile.CreateObject();
  EXPECT_NE(dynamic_cast<zyn::NetProjectile*>(made), nullptr);
  projectile.DeleteObject(made);
}

TEST_F(NetInstanceKindsTest, ASeizeCarriesItsDataOnlyWithItsCreationAndItsCallsTheirArguments) {
  auto* seize = Master<zyn::NetSeize>(kSeizeId, 6);
  // Every byte of the ids and the time differs, so the expected stream shows both the field order
  // and that the lowest byte comes first.
  seize->m_data.m_playerID = 0x01020304;
  seize->m_data.m_npcID = 0x05060708;
  seize->m_data.m_attackIndex = -1;
  seize->m_data.m_NPCisAttacker = true;
  seize->m_data.m_startTime = 0x1112131415161718;
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  DOClass::FromClassID(kSeizeId)->WriteAllDataSets(*seize, objects_test::StationHandle(2), stream);
  // After the present mark come the attacker flag, the attack index -1 as four FF bytes, the NPC's
  // id, the player's id and the time: 1 + 1 + 4 + 4 + 4 + 8 = 22 bytes. This is not the order of
  // the assignments above.
  EXPECT_EQ(test::StreamBytes(stream),
            (std::vector<uint8_t>{0x01, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
                                  0x18, 0x17, 0x16, 0x15, 0x14, 0x13, 0x12, 0x11}));
  world.outbox.sent.clear();
  seize->m_data.m_attackIndex = 3;
  // UpdateDataSet reports success although nothing is sent, so its result does not tell whether a
  // change went out. The new attack index 3 stays on this copy.
  EXPECT_TRUE(seize->UpdateDataSet(&seize->m_data, Corvane::Time{1}));
  EXPECT_TRUE(TakeUpdates().empty());

  Corvane::RMCContext* call = OneWay();
  // The last argument is 64 bits wide, so the call takes 1 + 4 + 8 = 13 bytes. SetResults below
  // has three 32-bit values and takes 12.
  EXPECT_TRUE(seize->RMC_FollowUp(*call, true, 2, 9));
  call->Release();
  EXPECT_EQ(SentArguments(13), (std::vector<unsigned char>{1, 2, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}));
  call = OneWay();
  EXPECT_TRUE(seize->RMC_SetResults(*call, 1, 2, 3));
  call->Release();
  EXPECT_EQ(SentArguments(12), (std::vector<unsigned char>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));

  struct Case {
    const char16_t* method;
    std::vector<uint8_t> arguments;
  };
  const Case cases[] = {
      {u"RMC_PlayerInput", {0x05, 0, 0, 0}},
      {u"RMC_FollowUp", {0x00, 0x04, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0}},
      {u"RMC_StateWaiting", {0x01, 0x00}},
      {u"RMC_UpdateMeter", {0x00, 0x00, 0x00, 0x3F}},
      {u"RMC_SetResultDeath", {0x01, 0x00}},
      {u"RMC_SetActionBegin", {}},
      {u"RMC_SetResults", {0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x05, 0, 0, 0}},
      {u"RMC_Abort", {}},
  };
  // Each row has exactly the bytes that its method reads; 00 00 00 3F for the meter is 0.5. The
  // method name is narrowed character by character for the message, which works because the names
  // are plain ASCII.
  for (const Case& c : cases)
    EXPECT_EQ(Dispatch(*seize, c.method, c.arguments), Corvane::kOutcomeCallSuccess)
        << std::string(c.method, c.method + std::char_traits<char16_t>::length(c.method));
  // Its characters are not bound: only the host's copy of the player's input is kept.
  EXPECT_EQ(seize->GetPlayerInput(), 5);
  // Four of the twelve argument bytes are given, so the call fails on reading them and is reported
  // as having invalid parameters.
  EXPECT_EQ(Dispatch(*seize, u"RMC_SetResults", {0x02, 0, 0, 0}), Corvane::kOutcomeErrorInvalidParameters);
}

}  // namespace
