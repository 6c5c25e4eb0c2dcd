// The statistics as the host's store of a player's actions: repeated actions on one instance
// counted in the vector's upper byte, highlights saturating, commits of team score only, level
// changes, the action table and its defaults, the pending queue, round and match resets, the
// initial progression from a peer's lists, a duplica's replay and a new master's rebuild.

#include "game/net/player/stats/NetPlayerInfoStats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "tests/game/net/player/RoleManager.h"
#include "tests/game/player/profile/ProfileFakes.h"

namespace stats_store {

using zyn::NetPlayerInfoStats;

/// Counts a named event on one instance and keeps the first value word it carried.
class HeardEvent final : public zyn::EventListener {
 public:
  // The tests read count right after a commit and run no event queue, so HandleEvent has to be
  // called while the event is being sent. Build a listener after the fixture's constructor has run
  // InitEventSystem.
  HeardEvent(const char* name, const zyn::Instance* on)
      : zyn::EventListener(name, on, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate) {}
  void HandleEvent(zyn::EventId /*id*/, zyn::Msg* msg) override {
    ++count;
    // The payload is cast unchecked, so listen for events that carry an AGValue. A null payload
    // still raises count but leaves last as it was, so a last of 0 can also mean that no value
    // came.
    if (const auto* value = static_cast<const zyn::AGValue*>(msg->GetPayload())) last = static_cast<int32_t>(value->words[0]);
  }
  int count = 0;
  int32_t last = 0;
};

// Holds two bare instances, the owner of the statistics and the target of her actions. No Player
// is created for either, so the tests here work on the stored vectors and the events sent.
class NetPlayerInfoStatsStoreTest : public ::testing::Test {
 protected:
  NetPlayerInfoStatsStoreTest() {
    // The event system and the instance array come up before the first AllocateInstance. The
    // members are already built by then, so stats gets its instance through SetPlayerInstance.
    zyn::InitEventSystem();
    zyn::InitInstanceArray();
    player = zyn::AllocateInstance();
    other = zyn::AllocateInstance();
    // The action vectors use this handle as their key. An instance without one cannot be stored,
    // as the kShoot case below shows.
    other->netHandle = kOtherNetHandle;
    stats.SetPlayerInstance(zyn::HandleOf(player));
  }
  ~NetPlayerInfoStatsStoreTest() override { zyn::FreeAllInstances(); }

  /// The packed value of the other instance's pair in a vector; 0 without one.
  static uint32_t PairValue(const Corvane::MemberVector<int32_t>& vector, uint32_t key) {
    // The test on i + 1 skips a trailing half pair and copes with an empty vector, where Size() -
    // 1 would wrap around in unsigned arithmetic.
    for (uint32_t i = 0; i + 1 < vector.Size(); i += 2)
      if (static_cast<uint32_t>(vector[i]) == key) return static_cast<uint32_t>(vector[i + 1]);
    return 0;
  }

  static constexpr uint32_t kOtherNetHandle = 0x00C00051;
  // Declared before stats, so the role manager is in force when stats is constructed and is taken
  // down after stats is destroyed.
  test::RoleManager manager;
  NetPlayerInfoStats stats;
  zyn::Instance* player = nullptr;
  zyn::Instance* other = nullptr;
};

TEST_F(NetPlayerInfoStatsStoreTest, KillsOfOnePlayerCountOneTwoThreeInTheUpperByte) {
  const zyn::InstanceHandle victim = zyn::HandleOf(other);
  // 0x1234567 needs 25 bits, so its top bit would spill into the count if it were not masked off.
  // After the third kill the packed word is 0x03234567: count 3 above value 0x234567.
  for (uint32_t kill = 1; kill <= 3; ++kill) {
    stats.AddNoticeableAction(NetPlayerInfoStats::kKill, victim, 0x1234567);
    const uint32_t packed = PairValue(stats.m_playerKillVector, kOtherNetHandle);
    EXPECT_EQ(packed >> 24, kill);
    EXPECT_EQ(packed & 0xFFFFFF, 0x234567u) << "the value keeps its low 24 bits";
  }
  EXPECT_EQ(stats.m_playerKillVector.Size(), 2u) << "one pair per instance";
  // Besides the replicated pair there is a list of recent actions, and it too merges repeats:
  // three kills of one victim leave one entry whose count is 3.
  ASSERT_EQ(stats.GetNoticeableActions(NetPlayerInfoStats::kKill)->Count(), 1u);
  EXPECT_EQ((*stats.GetNoticeableActions(NetPlayerInfoStats::kKill))[0].count, 3);
  EXPECT_EQ(stats.m_enemyKills, 0) << "an instance that is no player is nobody's enemy";
  EXPECT_TRUE(stats.IsUpdateRequested());

  stats.AddNoticeableAction(NetPlayerInfoStats::kDeath, victim, 1);
  stats.AddNoticeableAction(NetPlayerInfoStats::kAssist, victim, 1);
  EXPECT_EQ(stats.m_deaths, 1) << "deaths count whoever caused them";
  EXPECT_EQ(stats.GetNoticeableActions(NetPlayerInfoStats::kAssist)->Count(), 1u) << "assists keep a recent list only";

  // No network handle, no handle at all, no such type: nothing.
  zyn::Instance* local = zyn::AllocateInstance();
  // This instance was given no netHandle, so there is no key to store the action under and it is
  // dropped without an error.
  stats.AddNoticeableAction(NetPlayerInfoStats::kShoot, zyn::HandleOf(local), 1);
  stats.AddNoticeableAction(NetPlayerInfoStats::kShoot, zyn::InstanceHandle{0, 0}, 1);
  stats.AddNoticeableAction(17, victim, 1);
  EXPECT_EQ(stats.m_playerShootVector.Size(), 0u);
  EXPECT_EQ(stats.GetNoticeableActions(17), nullptr);
}

TEST_F(NetPlayerInfoStatsStoreTest, AHighlightEarned130TimesStaysAt127AndItsPointsSaturate) {
  constexpr int32_t kText = 0x0ABC;
  // The total is 5000 + 129 * 1 = 5129, as m_xp does not saturate with the highlight. The same
  // text id each time makes all 130 commits update one word.
  for (int i = 0; i < 130; ++i) {
    stats.AddExperience(i == 0 ? 5000 : 1, 0);
    stats.CommitActions(kText);
  }
  ASSERT_EQ(stats.m_highlightVector.Size(), 1u);
  // The word holds 13 bits of text id, 12 of points and 7 of count. A count of 64 or more sets the
  // sign bit, so the word is made unsigned before shifting; a signed shift would drag that bit
  // down.
  const auto word = static_cast<uint32_t>(stats.m_highlightVector[0]);
  EXPECT_EQ(word & 0x1FFF, static_cast<uint32_t>(kText));
  EXPECT_EQ(word >> 13 & 0xFFF, 0xFFFu) << "5000 points do not fit 12 bits: they saturate";
  EXPECT_EQ(word >> 25, 127u);
  EXPECT_EQ(stats.m_xp, 5129);
  EXPECT_EQ(stats.m_achievementVector.Size(), 0u);
}

TEST_F(NetPlayerInfoStatsStoreTest, EntriesCarryTheirKindAndSaturatedPoints) {
  // 70000 exceeds 16 bits and is stored as 0xFFFF, with bit 15 clear for a primary event. The
  // second entry has bit 15 set and 20 points, giving 0x00148456. It also shows that a commit
  // clears the primary event, or 0x123 would win again.
  stats.AddExperience(70000, 0);
  stats.SetPrimaryEvent(0x123);
  stats.SetSecondaryEvent(0x456);
  stats.CommitActions(9);
  stats.AddExperience(20, 0);
  stats.SetSecondaryEvent(0x456);
  stats.CommitActions(9);
  ASSERT_EQ(stats.m_achievementVector.Size(), 2u);
  EXPECT_EQ(static_cast<uint32_t>(stats.m_achievementVector[0]), 0xFFFF0123u) << "the primary wins; 16-bit points";
  EXPECT_EQ(static_cast<uint32_t>(stats.m_achievementVector[1]), (20u << 16) | 0x8000u | 0x456u);
  EXPECT_EQ(stats.m_highlightVector.Size(), 0u) << "an entry takes the place of a highlight";
}

TEST_F(NetPlayerInfoStatsStoreTest, ACommitOfTeamScoreOnlyAddsNoEntryAndScoresOnce) {
  HeardEvent scored("evMPPlayerScored", player);
  stats.AddTeamScore(7);
  // The text id 3 gives no highlight because the batch holds no experience, and -1 is returned as
  // no event was set.
  EXPECT_EQ(stats.CommitActions(3), -1);
  EXPECT_EQ(stats.m_teamScore, 7);
  EXPECT_EQ(stats.m_achievementVector.Size(), 0u);
  EXPECT_EQ(stats.m_highlightVector.Size(), 0u);
  EXPECT_EQ(scored.count, 1);
  EXPECT_EQ(scored.last, 7);
  EXPECT_TRUE(stats.TakeScoreChanged());
  EXPECT_FALSE(stats.TakeScoreChanged()) << "asking clears the mark";

  // The batch was cleared: a second commit adds nothing.
  stats.CommitActions(3);
  EXPECT_EQ(stats.m_teamScore, 7);
  EXPECT_EQ(scored.count, 1);
}

TEST_F(NetPlayerInfoStatsStoreTest, CrossingALevelSendsTheChangeOnceAndTheTopLevelToo) {
  profile_test::FakeGame game;
  // The middle number is the experience a level starts at. The totals run 50, 150, 650: level 1,
  // then level 2 past 100, then level 3 past 300, which is the last row and so also sends
  // evMPOnMaxLevel.
  game.levels = {{0, 0, 0}, {0, 100, 0}, {0, 300, 0}};
  zyn::ScopedService<zyn::ProfileServices> use(zyn::ProfileServicesSlot(), game);
  HeardEvent level("evMPOnLevelChange", player);
  HeardEvent top("evMPOnMaxLevel", player);
  stats.AddExperience(50, 0);
  stats.CommitActions(0);
  EXPECT_EQ(level.count, 0) << "still level 1";
  stats.AddExperience(100, 0);
  stats.CommitActions(0);
  EXPECT_EQ(level.count, 1);
  EXPECT_EQ(level.last, 2);
  EXPECT_EQ(top.count, 0);
  stats.AddExperience(500, 0);
  stats.CommitActions(0);
  EXPECT_EQ(level.count, 2);
  EXPECT_EQ(level.last, 3);
  EXPECT_EQ(top.count, 1);
}

TEST_F(NetPlayerInfoStatsStoreTest, UnknownActionsAreEnabledWithValueZeroAndOnlyTheHostChangesThem) {
  EXPECT_EQ(stats.GetStat(0xDEAD), 0);
  EXPECT_EQ(stats.GetStatFlag(0xDEAD), 1);
  EXPECT_EQ(stats.GetPendingQueue(3), nullptr);
  EXPECT_NE(stats.GetPendingQueue(4), nullptr);
  stats.SetStat(5, 9);
  // Setting a value or flag to its default adds no pair, which keeps the replicated lists short; a
  // reader gets the same answer from the default.
  stats.SetStat(6, 0);  // the default value: kept in the table, not in the list
  stats.SetStatFlag(5, 0);
  stats.SetStatFlag(7, 1);
  EXPECT_EQ(stats.GetStat(5), 9);
  EXPECT_EQ(stats.GetStatFlag(5), 0);
  EXPECT_EQ(stats.m_noticeableActionVector.Elements(), (std::vector<int32_t>{5, 9}));
  EXPECT_EQ(stats.m_noticeableActionEnableVector.Elements(), (std::vector<int32_t>{5, 0}));
  stats.SetStat(5, 10);
  EXPECT_EQ(stats.m_noticeableActionVector.Elements(), (std::vector<int32_t>{5, 10})) << "upserted in place";

  // From here the session's role is duplica: SetStat leaves 10 in place and the commit adds no
  // experience.
  manager.host = false;
  stats.SetStat(5, 11);
  stats.AddExperience(10, 0);
  stats.CommitActions(0);
  EXPECT_EQ(stats.GetStat(5), 10);
  EXPECT_EQ(stats.m_xp, 0) << "a client's batch is dropped";
}

TEST_F(NetPlayerInfoStatsStoreTest, ThePendingQueuePopsPairsLastFirstAndAnEmptyOneChangesNothing) {
  zyn::INoticeableActionStorage::PendingQueue& queue = *stats.GetPendingQueue(4);
  zyn::Player* who = nullptr;
  int32_t value = -1;
  EXPECT_FALSE(queue.Pop(&who, &value));
  EXPECT_EQ(value, -1);
  queue.Push(nullptr, 3);
  queue.Push(nullptr, 4);
  // Each pair is the value followed by the player's word, 0 for a null player.
  EXPECT_EQ(stats.m_playerDeathPendingList.Elements(), (std::vector<int32_t>{3, 0, 4, 0}));
  // False does not mean that the queue was empty. The pair is removed and value is written even
  // though no player is found, so a caller that loops until false would stop early.
  EXPECT_FALSE(queue.Pop(&who, &value)) << "no replicated player: the pair is consumed";
  EXPECT_EQ(value, 4);
  EXPECT_EQ(stats.m_playerDeathPendingList.Size(), 2u);
  stats.m_playerDeathPendingList.PopBack();  // one word left: no pair
  EXPECT_FALSE(queue.Pop(&who, &value));
  EXPECT_EQ(stats.m_playerDeathPendingList.Size(), 1u);
}

TEST_F(NetPlayerInfoStatsStoreTest, RoundAndMatchResetsAndTheTeamScoreOfMode11) {
  struct Case {
    bool round, match, keep;
    uint32_t mode;
    int32_t teamScore, matchScore, xp;
  };
  const Case cases[] = {
      {true, false, true, 3, 7, 0, 40},   // a round keeping the team score
      {true, false, true, 11, 0, 0, 40},  // mode 11 clears it all the same
      {false, false, false, 3, 0, 5, 40}, // neither: the match's score stays
      {false, true, false, 3, 0, 0, 0},   // a match reset clears the progression
  };
  for (const Case& c : cases) {
    manager.SetGameMode(c.mode);
    // The cases share one stats object, so a match reset first clears the experience, scores and
    // table left by the case before.
    stats.ResetStats(false, true, false);
    stats.AddTeamScore(7);
    // The second argument feeds the match score: the 5 survives when neither reset is asked for
    // and is cleared by a round or a match reset.
    stats.AddExperience(40, 5);
    stats.SetStat(2, 1);
    stats.CommitActions(1);
    stats.AddNoticeableAction(NetPlayerInfoStats::kDeath, zyn::HandleOf(other), 1);
    stats.ResetStats(c.round, c.match, c.keep);
    EXPECT_EQ(stats.m_teamScore, c.teamScore) << c.mode;
    EXPECT_EQ(stats.m_matchScoreFromXP, c.matchScore);
    EXPECT_EQ(stats.m_xp, c.xp);
    // Every reset takes the current experience as the round's new starting point, 40 here, or 0
    // once a match reset has cleared it.
    EXPECT_EQ(stats.m_initialRoundXp, c.xp);
    EXPECT_EQ(stats.GetStat(2), c.match ? 0 : 1);
    EXPECT_EQ(stats.m_deaths, 0);
    EXPECT_EQ(stats.m_highlightVector.Size(), 0u);
    EXPECT_EQ(stats.m_playerDeathVector.Size(), 0u);
    EXPECT_EQ(stats.GetNoticeableActions(NetPlayerInfoStats::kDeath)->Count(), 0u);
    EXPECT_EQ(stats.GetLastIncapacitatedDamageType(), -1);
  }
}

TEST_F(NetPlayerInfoStatsStoreTest, InitialProgressionSkipsIdsPastTheProfileAndCapsItsPairs) {
  Corvane::MemberVector<int32_t> ids;
  // 255 is the last id accepted. 256, 70000 and -1 fall outside the range and the second 3 is a
  // duplicate, which leaves {3, 255}.
  for (int32_t id : {3, 255, 256, 70000, -1, 3}) ids.PushBack(id);
  Corvane::MemberVector<int32_t> pairs;
  for (int32_t i = 1; i <= 70; ++i) {
    pairs.PushBack(i);
    pairs.PushBack(i * 10);
  }
  pairs.PushBack(99);  // an odd word: no pair
  stats.ApplyInitialProgression(500, 2, 30, ids, pairs);
  EXPECT_EQ(stats.m_xp, 500);
  EXPECT_EQ(stats.m_initialRoundXp, 500);
  EXPECT_EQ(stats.m_prestige, 2);
  EXPECT_EQ(stats.m_initialSalvage, 30);
  EXPECT_EQ(stats.m_collectibleVector.Elements(), (std::vector<int32_t>{3, 255}));
  EXPECT_EQ(stats.GetStat(64), 640);
  EXPECT_EQ(stats.GetStat(65), 0) << "the profile keeps 64 pairs";
  // 64 pairs of two words make 128, so pairs 65 to 70 are cut off and their actions read as the
  // default 0.
  EXPECT_EQ(stats.m_noticeableActionVector.Size(), 128u);
}

TEST_F(NetPlayerInfoStatsStoreTest, ANewMasterRebuildsItsTableFromTheLists) {
  // The words go straight into the lists, as replication would leave them, so the action table
  // knows nothing of them until RebuildFromVectors runs.
  for (int32_t word : {5, 9, 6, 0}) stats.m_noticeableActionVector.PushBack(word);
  for (int32_t word : {6, 0}) stats.m_noticeableActionEnableVector.PushBack(word);
  stats.m_playerKillVector.PushBack(0x7777);  // a handle that names no replicated object
  stats.m_playerKillVector.PushBack(0x02000005);
  stats.RebuildFromVectors();
  EXPECT_EQ(stats.GetStat(5), 9);
  // Action 5 has a value pair but no enable pair, so its flag falls back to the default 1.
  EXPECT_EQ(stats.GetStatFlag(5), 1);
  EXPECT_EQ(stats.GetStatFlag(6), 0);
  EXPECT_EQ(stats.GetNoticeableActions(NetPlayerInfoStats::kKill)->Count(), 0u) << "an unresolved handle gives no entry";
}

}  // namespace stats_store
