// The rules' replicated state and the in-sight sensors: datasets by member name, their
// fields in name order, the rules' records as container elements (a round's scores whole
// inside it, also in a journal entry, and checked before any is applied), the filters that
// hold the respawn datasets until asked, and the sensors' list as whole and as a journal.

#include "game/net/rules/NetGameRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/npc/NetInSightSensors.h"
#include "net/kit/text/String.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/WireTestBytes.h"

namespace {

using Corvane::DOClass;
using Corvane::DOHandle;
using Round = Corvane::DDLClassMetaType<Corvane::RoundInfo>;

// Pins the bytes that the rules' and sensors' datasets write, and what reading them back restores.
// Some tests write and read bare datasets through a stream; others build a master, so that the
// class's names, request filters and tracing take part. A container goes either whole, with mode
// byte 1, or as a journal of changes, with mode byte 0. What was already written whole is not
// repeated in the next journal, so the order of writes and changes decides the expected sizes.
constexpr uint32_t kRulesRootId = 39;
constexpr uint32_t kRulesId = 49;
constexpr uint32_t kSensorsId = 47;

Round RoundOf(std::initializer_list<float> scores) {
  Round round;
  for (float score : scores) round.value.m_Scores.PushBack(score);
  return round;
}

class NetGameRulesTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  NetGameRulesTest() {
    // The declarations must have their class ids before a test looks a class up or makes a master.
    // For the rules and the sensors the start passed is one below the id the tests use.
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kRulesRootId);
    InitFileAt(Corvane::GetNetGameRules_DDLDeclarations(), kRulesId - 1);
    InitFileAt(Corvane::GetNetInSightSensors_DDLDeclarations(), kSensorsId - 1);
  }
};

TEST_F(NetGameRulesTest, ElevenDatasetsByMemberNameWithOnlyTheVIPRespawnRequestedAtFirst) {
  DOClass& rules = *DOClass::FromClassID(kRulesId);
  // The order follows the names of the members, not these type names: Overrides stands before
  // PendingRespawn because of ds_Overrides and ds_PendingRespawn. Indexes start at 1, hence the
  // shift by one in the loop, and renaming a member can move its index.
  const char16_t* const names[] = {
      u"NetGameRuleCoop",           u"NetGameRulesGeneral",     u"NetGameRulesOverrides",
      u"NetGameRulePendingRespawn", u"NetGameRulePointTracker", u"NetGameRuleStalledRespawn",
      u"NetGameRulesStateInfo",     u"NetGameRuleSuperdude",    u"NetGameRuleTimedGameplay",
      u"NetGameRuleUnlikelyAlliance", u"NetGameRuleVIPRespawn"};
  for (uint8_t index = 1; index <= 11; ++index)
    EXPECT_EQ(std::u16string(rules.GetDataSetName(index)), names[index - 1]) << int{index};
  // An index past the last dataset answers this text, so a caller cannot detect it by testing for
  // null.
  EXPECT_EQ(std::u16string(rules.GetDataSetName(12)), u"Invalid dataset index");

  auto* object = Master<zyn::NetGameRules>(kRulesId, 1);
  EXPECT_TRUE(object->ds_VIPRespawnRule.IsUpdateRequested());
  EXPECT_EQ(object->ds_VIPRespawnRule.m_status, 0);
  EXPECT_FALSE(object->ds_PendingRespawn.IsUpdateRequested());
  EXPECT_FALSE(object->ds_StalledRespawn.IsUpdateRequested());
  // Held until asked for; the plain datasets go whenever updated.
  EXPECT_TRUE(UpdateBytes(*object, object->ds_PendingRespawn).empty());
  // One request lets one update through. Even with nothing queued, that update writes five zero
  // bytes, unlike the empty output of the held dataset.
  object->ds_PendingRespawn.RequestUpdate();
  EXPECT_EQ(UpdateBytes(*object, object->ds_PendingRespawn), (std::vector<unsigned char>{0, 0, 0, 0, 0}));
  EXPECT_FALSE(object->ds_PendingRespawn.IsUpdateRequested()) << "cleared once sent";
  object->ds_CoopGameRule.m_iCurrentTeamDeath = 3;
  EXPECT_EQ(UpdateBytes(*object, object->ds_CoopGameRule), (std::vector<unsigned char>{3}));
}

TEST_F(NetGameRulesTest, FieldsTravelInNameOrder) {
  // The order compares letters by case: the capital W of m_WinningTeamIndexPerRound sorts before
  // the small b of m_bGameRulesObjectIdx, so the list leads. Its mode byte, count and one entry
  // take nine bytes; the values 2, 1, 4 and 5 follow in a byte each, and the handle ends them, low
  // byte first.
  Corvane::NetGameRulesGeneral general;
  general.m_WinningTeamIndexPerRound.PushBack(1);
  general.m_bGameRulesObjectIdx = 2;
  general.m_bHasMatchEnded = true;
  general.m_completionReason = 4;
  general.m_iCurrentRound = 5;
  general.m_roundWinningNetPlayerInfoHandle = 0x06070809;
  Corvane::ByteStream generalOut;
  ASSERT_TRUE(general.Write(generalOut, true));
  EXPECT_EQ(test::StreamBytes(generalOut),
            (std::vector<uint8_t>{1, 1, 0, 0, 0, 1, 0, 0, 0, 2, 1, 4, 5, 0x09, 0x08, 0x07, 0x06}));

  zyn::NetGameRuleTimedGameplay timed;
  // Each value is the field's expected place. m_uiEndTime is a prefix of m_uiEndTimedGameplay and
  // so goes before it. The loop reads the low byte of each 8-byte time, at offsets 0, 8, 16 and
  // 24.
  timed.m_uiStartTime = 4;
  timed.m_uiEndTime = 1;
  timed.m_uiEndTimedGameplay = 2;
  timed.m_uiNotEnoughPlayerEndTime = 3;
  Corvane::ByteStream timedOut;
  ASSERT_TRUE(timed.Write(timedOut));
  const std::vector<uint8_t> bytes = test::StreamBytes(timedOut);
  ASSERT_EQ(bytes.size(), 32u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(bytes[8 * i], i + 1) << "the start time last";

  // Name order holds for the dataset's fields but not inside this record, where the player (0x11)
  // precedes the killer (0x22). The players to respawn are a plain list: a count and the handles,
  // with no mode byte in front.
  zyn::NetGameRuleVIPRespawn vip;
  Corvane::DDLClassMetaType<Corvane::EliminatedPlayerInfo> eliminated;
  eliminated.value.m_Player = DOHandle(0x11);
  eliminated.value.m_Killer = DOHandle(0x22);
  vip.m_EliminatedPlayers.PushBack(eliminated);
  vip.m_playersToRespawn.push_back(DOHandle(0x33));
  vip.m_status = 7;
  Corvane::ByteStream vipOut;
  ASSERT_TRUE(vip.Write(vipOut, true));
  EXPECT_EQ(test::StreamBytes(vipOut), (std::vector<uint8_t>{1, 1, 0, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0, 1, 0, 0, 0,
                                                             0x33, 0, 0, 0, 7}));
}

TEST_F(NetGameRulesTest, ARoundsScoresTravelWholeInsideItAlsoInAJournalEntry) {
  Corvane::NetGameRulePointTracker tracker;
  tracker.m_RoundInfoArray.PushBack(RoundOf({1.0f, 2.0f, 3.0f}));
  Corvane::ByteStream whole;
  ASSERT_TRUE(tracker.Write(whole, true));
  // A round of three scores takes 17 bytes: its own mode byte, a count of 4 bytes and three floats
  // of 4. The outer list adds a mode byte and a count, 22 in all.
  EXPECT_EQ(test::StreamBytes(whole).size(), 1u + 4u + 17u);

  Corvane::NetGameRulePointTracker duplica;
  Corvane::ByteStream in(whole.GetBuffer());
  // The duplica needs the first round in place before the journal below, whose entry appends at
  // index 1.
  ASSERT_TRUE(duplica.Read(in));
  ASSERT_EQ(duplica.m_RoundInfoArray.Size(), 1u);
  EXPECT_TRUE(duplica.m_RoundInfoArray[0] == RoundOf({1.0f, 2.0f, 3.0f}));

  tracker.m_RoundInfoArray.PushBack(RoundOf({4.0f, 5.0f, 6.0f}));
  Corvane::ByteStream journal;
  // The first round went out whole, so this journal holds just the second. The scores inside it
  // still go whole, as a new round has no earlier state at the receiver to change.
  ASSERT_TRUE(tracker.Write(journal, false));
  const std::vector<uint8_t> entry = test::StreamBytes(journal);
  // Mode 0, one entry: kind, index, the 17-byte round, the count.
  ASSERT_EQ(entry.size(), 1u + 4u + 1u + 4u + 17u + 4u);
  // The kind sits at offset 5, after the mode byte and the 4-byte entry count.
  EXPECT_EQ(entry[5], 8) << "an append";
  Corvane::ByteStream journalIn(journal.GetBuffer());
  ASSERT_TRUE(duplica.Read(journalIn));
  ASSERT_EQ(duplica.m_RoundInfoArray.Size(), 2u);
  EXPECT_TRUE(duplica.m_RoundInfoArray[1] == RoundOf({4.0f, 5.0f, 6.0f}));
}

TEST_F(NetGameRulesTest, ARoundClaimingMoreScoresThanTheMessageHoldsRefusesTheWholeRead) {
  Corvane::NetGameRulePointTracker tracker;
  // A round already in place shows both ways a bad read could leak: replacing it or adding to it.
  tracker.m_RoundInfoArray.PushBack(RoundOf({9.0f}));
  // Two rounds: the first whole, the second claiming a thousand scores.
  const std::vector<uint8_t> bytes = {1, 2, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0x80, 0x3F, 1, 0xE8, 0x03, 0, 0, 0, 0, 0};
  Corvane::ByteStream in;
  test::FillStream(in, bytes);
  // The count 0xE8, 0x03 is 1000, which needs 4000 bytes of scores while three remain. The first
  // round is valid, so applying rounds as they are read would leave the tracker half changed.
  EXPECT_FALSE(tracker.Read(in));
  ASSERT_EQ(tracker.m_RoundInfoArray.Size(), 1u);
  EXPECT_TRUE(tracker.m_RoundInfoArray[0] == RoundOf({9.0f})) << "nothing applied";
}

TEST_F(NetGameRulesTest, TheTracePrintsWholeTimesAndAnswersFalseForContainers) {
  DOClass& rules = *DOClass::FromClassID(kRulesId);
  auto* object = Master<zyn::NetGameRules>(kRulesId, 2);
  // The value needs more than 32 bits; cut to its low half it would print 1450744508.
  object->ds_TimedGameplayRule.m_uiStartTime = 0x123456789ABCull;
  Corvane::String text;
  ASSERT_TRUE(rules.TraceMember(*object, u"ds_TimedGameplayRule", u"m_uiStartTime", text));
  EXPECT_EQ(std::u16string(text.GetText()), u"20015998343868");
  Corvane::String ignored;
  EXPECT_FALSE(rules.TraceMember(*object, u"ds_Overrides", u"m_overrideableValues", ignored));
  // An unknown member answers false just as a container does, so the result does not tell the two
  // apart.
  EXPECT_FALSE(rules.TraceMember(*object, u"ds_Overrides", u"m_nothing", ignored));
}

TEST_F(NetGameRulesTest, TheSensorsGoWholeAtCreationAndAsAJournalInAnUpdate) {
  DOClass& sensors = *DOClass::FromClassID(kSensorsId);
  EXPECT_EQ(std::u16string(sensors.GetDataSetName(1)), u"NetInSightSensorArray");
  EXPECT_EQ(std::u16string(sensors.GetDataSetName(2)), u"Invalid dataset index");
  auto* object = Master<zyn::NetInSightSensors>(kSensorsId, 1);
  Corvane::DDLClassMetaType<Corvane::NetInSightSensorInfo> sensor;
  sensor.value.m_position.m_x = 1.0f;
  sensor.value.m_position.m_y = 0.0f;
  sensor.value.m_position.m_z = 0.0f;
  sensor.value.m_instance = 2;
  sensor.value.m_unitID = 3;
  sensor.value.m_squaredViewDistance = 4.0f;
  sensor.value.m_category = 5;
  object->m_dsSensor.m_array.PushBack(sensor);
  object->m_dsSensor.m_version = 6;

  Corvane::Buffer buffer;
  Corvane::ByteStream creation(&buffer);
  // Creation writes the list whole, and this also settles what the update further down has to
  // carry.
  sensors.WriteAllDataSets(*object, objects_test::StationHandle(2), creation);
  // The presence byte, mode 1, one sensor of 25 bytes, the version.
  const std::vector<uint8_t> whole = test::StreamBytes(creation);
  ASSERT_EQ(whole.size(), 1u + 1u + 4u + 25u + 4u);
  EXPECT_EQ(whole[1], 1);
  // The presence byte is at 0, the mode at 1 and the count at 2 to 5, so the sensor fills 6 to 30.
  EXPECT_EQ(whole[30], 5) << "the category ends the sensor";

  // The same sensor is added again. The journal records the append at index 1 and not the first
  // sensor, which the creation data already carried.
  object->m_dsSensor.m_array.PushBack(sensor);
  object->m_dsSensor.m_version = 7;
  const std::vector<unsigned char> update = UpdateBytes(*object, object->m_dsSensor);
  ASSERT_EQ(update.size(), 1u + 4u + 1u + 4u + 25u + 4u + 4u);
  EXPECT_EQ(update[0], 0) << "a journal";
  EXPECT_EQ(update[5], 8) << "an append";
  EXPECT_EQ(update[6], 1) << "at index 1";
  // The version is the last field, four bytes with the low one first: 7 stands fourth from the end
  // and the final byte is zero.
  EXPECT_EQ(update.back(), 0);
  EXPECT_EQ(update[update.size() - 4], 7) << "then the version";

  Corvane::String text;
  ASSERT_TRUE(sensors.TraceMember(*object, u"m_dsSensor", u"m_version", text));
  EXPECT_EQ(std::u16string(text.GetText()), u"7");
  EXPECT_FALSE(sensors.TraceMember(*object, u"m_dsSensor", u"m_array", text));
}

}  // namespace
