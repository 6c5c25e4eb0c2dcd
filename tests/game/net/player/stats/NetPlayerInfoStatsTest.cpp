// The statistics dataset: 42 fields in name order, containers whole at creation and as
// journals in updates, and a refused update that changes no field at all.

#include <gtest/gtest.h>

#include <vector>

#include "game/net/player/stats/NetPlayerInfoStats.h"
#include "tests/game/net/WireTestBytes.h"

namespace {

using Corvane::ByteStream;

/// The statistics own their tables and pending queue: filled in place, never copied.
void Fill(zyn::NetPlayerInfoStats& stats) {
  stats.m_assistKills = 1;
  stats.m_deaths = 2;
  stats.m_didIncapacitate = 3;
  stats.m_enemyKills = 4;
  stats.m_individualScore = 5;
  stats.m_initialRoundXp = 6;
  stats.m_initialSalvage = 7;
  stats.m_lastIncapacitatedDamageType = 8;
  stats.m_lastIncapacitatedTimeStamp = 9;
  stats.m_lastIncapacitator = 10;
  stats.m_lastWasKilledOrIncapacitatedTimeStamp = 11;
  stats.m_matchScoreFromXP = 12;
  stats.m_prestige = 13;
  stats.m_reviveGiven = 14;
  stats.m_reviveReceived = 15;
  stats.m_roundScoreFromXP = 16;
  stats.m_salvage = 17;
  stats.m_teamScore = 18;
  stats.m_wasIncapacitated = 19;
  stats.m_xp = 20;
  stats.m_playerKillVector.PushBack(77);
  stats.m_playerDeathPendingList.PushBack(3);
}

TEST(NetPlayerInfoStatsTest, CreationCarriesEveryFieldAndContainerWhole) {
  zyn::NetPlayerInfoStats master;
  Fill(master);
  ByteStream out;
  ASSERT_TRUE(master.Write(out, true));
  // 3 uint16, 14 int32, 3 uint32; 22 containers of 5 bytes, two of them with one element.
  EXPECT_EQ(test::StreamBytes(out).size(), 3u * 2 + 17u * 4 + 22u * 5 + 2u * 4);
  EXPECT_EQ(test::StreamBytes(out)[0], 1);  // m_achievementVector comes first, whole

  zyn::NetPlayerInfoStats duplica;
  ByteStream in(out.GetBuffer());
  ASSERT_TRUE(duplica.Read(in));
  EXPECT_EQ(duplica.m_xp, 20);
  EXPECT_EQ(duplica.m_lastWasKilledOrIncapacitatedTimeStamp, 11u);
  EXPECT_EQ(duplica.m_playerKillVector.Elements(), std::vector<int32_t>{77});
  EXPECT_EQ(duplica.m_playerDeathPendingList.Elements(), std::vector<int32_t>{3});
}

TEST(NetPlayerInfoStatsTest, UpdateSendsJournalsAndARefusedOneChangesNothing) {
  zyn::NetPlayerInfoStats master;
  Fill(master);
  zyn::NetPlayerInfoStats duplica;
  {
    ByteStream out;
    ASSERT_TRUE(master.Write(out, true));
    ByteStream in(out.GetBuffer());
    ASSERT_TRUE(duplica.Read(in));
  }
  master.m_playerKillVector.PushBack(78);
  master.m_xp = 21;
  ByteStream update;
  ASSERT_TRUE(master.Write(update, false));
  EXPECT_EQ(test::StreamBytes(update).size(), 3u * 2 + 17u * 4 + 22u * 5 + 13u);
  ByteStream in(update.GetBuffer());
  ASSERT_TRUE(duplica.Read(in));
  EXPECT_EQ(duplica.m_playerKillVector.Elements(), (std::vector<int32_t>{77, 78}));
  EXPECT_EQ(duplica.m_xp, 21);

  // The same form, with the kill vector's journal erasing an element it does not have.
  master.m_playerKillVector.Erase(1);
  master.m_xp = 99;
  ByteStream bad;
  ASSERT_TRUE(master.Write(bad, false));
  duplica.m_playerKillVector.Erase(1);
  duplica.m_playerKillVector.Erase(0);
  ByteStream badIn(bad.GetBuffer());
  EXPECT_FALSE(duplica.Read(badIn));
  EXPECT_EQ(duplica.m_xp, 21);
  EXPECT_EQ(duplica.m_playerKillVector.Size(), 0u);
}

TEST(NetPlayerInfoStatsTest, TracePrintsScalarsButNoContainer) {
  zyn::NetPlayerInfoStats stats;
  Fill(stats);
  Corvane::String text;
  EXPECT_TRUE(stats.TraceField(u"m_teamScore", text));
  EXPECT_EQ(text, Corvane::String("18"));
  EXPECT_FALSE(stats.TraceField(u"m_playerKillVector", text));
  EXPECT_FALSE(stats.TraceField(u"m_playerDeathPendingList", text));
}

}  // namespace
