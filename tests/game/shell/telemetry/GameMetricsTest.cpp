/*
 * Checks the counters, texts and unit records behind the game's telemetry while the program is
 * offline. Shots, hits, items and income gather in state shared by the whole process, and
 * reporting empties the usage counts but only tallies the events that were not made. Because that
 * state is shared, the tests reset it around themselves. Times are passed in as arguments, so no
 * test waits for a clock.
 */
#include "game/shell/telemetry/GameMetrics.h"

#include <gtest/gtest.h>

#include "engine/core/hash/NameHash.h"
#include "game/shell/telemetry/GameTelemetry.h"

namespace zyn {
namespace {

constexpr uint64_t kMinute = 60000000;  // play-clock microseconds

// Resetting on both sides keeps counts of earlier tests out and leaves none for later ones.
struct GameMetricsTest : testing::Test {
  GameMetricsTest() {
    GameMetrics::ResetTelemetry();
    GameMetrics::ResetUnitStats();
  }
  ~GameMetricsTest() override {
    GameMetrics::ResetTelemetry();
    GameMetrics::ResetUnitStats();
  }
};

TEST_F(GameMetricsTest, TextsFollowTheReportsFormats) {
  EXPECT_EQ(GameMetrics::FormatHex64(0xABCull), "0000000000000ABC");
  // 1.005 has no exact binary form and is stored slightly below, so it rounds down to 1.00.
  EXPECT_EQ(GameMetrics::FormatFloat2(1.005), "1.00");
  EXPECT_EQ(GameMetrics::FormatPlayTimeMinutes(kMinute), "1.00") << "60 x 0.01667 = 1.0002";
  // This is 90 seconds, and 90 x 0.01667 = 1.5003.
  EXPECT_EQ(GameMetrics::FormatPlayTimeMinutes(90 * kMinute / 60), "1.50");
  // Universe 1, account type 1, instance 1, account 0x00000ABC: the instance goes, the upper
  // word is padded to eight digits and the lower one is not.
  EXPECT_EQ(GameMetrics::FormatStoreUid(0x0110000100000ABCull), "01100000abc");
  // The upper word gives eight zeros and the unpadded lower word one more, nine in all.
  EXPECT_EQ(GameMetrics::FormatStoreUid(0), "000000000");
  EXPECT_STREQ(GameMetrics::GetAmmoTypeName(NameHash("Ammo", "Salvage").Value()), "Salvage");
  EXPECT_STREQ(GameMetrics::GetAmmoTypeName(NameHash("Ammo", "None").Value()), "None");
  // The group is part of the hash, so the same word under "Items" is not an ammunition type.
  EXPECT_STREQ(GameMetrics::GetAmmoTypeName(NameHash("Items", "Salvage").Value()), "Unknown");
}

TEST_F(GameMetricsTest, HitsOfOnePairCountOncePer250MillisecondsOfGameClock) {
  struct Case {
    uint32_t secondHitMs = 0;
    int32_t hits = 0;
  };
  // The first hit is at 1000 ms. One at 1249 is 249 ms later and falls into the same hit; one at
  // 1250 reaches the limit and counts again. The headshot comes from the first hit, so it stays at
  // one in both cases.
  for (const Case& c : {Case{1249, 1}, Case{1250, 2}}) {
    GameMetrics::ResetTelemetry();
    GameMetrics::CountShot(7, 21);
    GameMetrics::CountHit(7, 21, true, 1000);
    GameMetrics::CountHit(7, 21, false, c.secondHitMs);
    int32_t shots = 0, hits = 0, headshots = 0;
    ASSERT_TRUE(GameMetrics::GetWeaponUsage(7, 21, &shots, &hits, &headshots));
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(hits, c.hits) << c.secondHitMs - 1000 << " ms apart";
    EXPECT_EQ(headshots, 1);
  }
  GameMetrics::CountHit(0, 21, false, 5000);
  EXPECT_EQ(GameMetrics::GetWeaponUsageCount(), 1u) << "a hit without a player object counts nowhere";
}

TEST_F(GameMetricsTest, OfflineNoEventIsMadeAndTheCountsGrowUntilReported) {
  const uint32_t salvage = NameHash("Ammo", "Salvage").Value();
  const uint32_t arrows = NameHash("Ammo", "ArrowNormal").Value();
  GameMetrics::RestartUnitStats(3, 1, 0);
  GameMetrics::CountItemChange(0, arrows, 5, false);
  GameMetrics::CountItemChange(0, arrows, 2, false);
  GameMetrics::CountItemChange(1, arrows, 4, false);  // losses are not counted
  GameMetrics::CountItemChange(0, arrows, 0, false);
  GameMetrics::CountItemChange(0, salvage, 30, false);
  // 5 + 2 = 7: neither the loss of four nor the change by zero moves the count.
  EXPECT_EQ(GameMetrics::GetAmmoGiven(arrows), 7);
  EXPECT_EQ(GameMetrics::GetCurrentUnitStats().salvageReceived, 30) << "salvage is income of the unit";
  GameMetrics::CountShot(7, 21);
  GameMetrics::SendUsageAndFlush();
  EXPECT_EQ(GameMetrics::GetCounts().eventsMade, 0u);
  // Salvage is counted as ammunition as well as income, which makes it the second ammunition entry
  // beside the arrows.
  EXPECT_EQ(GameMetrics::GetCounts().notMadeOffline, 3u) << "two ammunition entries and one weapon entry";
  EXPECT_EQ(GameMetrics::GetAmmoUsageCount(), 0u) << "reported (as far as offline goes) and emptied";
  EXPECT_FALSE(GameMetrics::OnSessionNotification(3)) << "code 3 sends nothing";
  EXPECT_TRUE(GameMetrics::OnSessionNotification(2048));
}

TEST_F(GameMetricsTest, DeathsAndUnitChangesSendTheTimeSinceTheLastRecord) {
  GameMetrics::RestartUnitStats(3, 0, kMinute);
  // The unit's time runs from its restart at minute 1 to minute 3, so the record holds two
  // minutes. Sending also starts the next span, which is why the unit change at minute 4 records
  // only one.
  GameMetrics::SendUnitStatsNow(0, 0, 3 * kMinute);  // the player dies
  EXPECT_EQ(GameMetrics::GetSentUnitStatsCount(), 1u);
  EXPECT_EQ(GameMetrics::GetLastSentUnitStats().unitId, 3);
  EXPECT_EQ(GameMetrics::GetLastSentUnitStats().time, 2 * kMinute);
  GameMetrics::ChangeUnit(4, 4 * kMinute);
  EXPECT_EQ(GameMetrics::GetLastSentUnitStats().time, kMinute);
  // The record sent by the change belongs to the old unit; the new unit becomes current
  // afterwards.
  EXPECT_EQ(GameMetrics::GetCurrentUnitStats().unitId, 4);
  GameMetrics::SendUnitStatsNow(0, 0, 4 * kMinute);  // no time has passed
  EXPECT_EQ(GameMetrics::GetCounts().unitRecords, 2u) << "a record without time is not sent";

  GameMetrics::AddUnitIncome(0, 40);
  // Closing moves the current stats, with their 40 xp, to the pending record and leaves the
  // current ones empty.
  GameMetrics::CloseUnitStats(5 * kMinute);
  EXPECT_EQ(GameMetrics::GetPendingUnitStats().unitId, 4);
  EXPECT_EQ(GameMetrics::GetPendingUnitStats().xp, 40);
  EXPECT_EQ(GameMetrics::GetCurrentUnitStats().xp, 0);
}

TEST_F(GameMetricsTest, ASecondExecutionerDropsTheHeldEventAndOnlyTheHostCompletesIt) {
  GameMetrics::BeginExecutionerInfo("Ada");
  GameMetrics::BeginExecutionerInfo("Bo");
  EXPECT_FALSE(GameMetrics::HasExecutionerInfo()) << "offline no event is held";
  // With no event held, sending has nothing to complete and must leave that state as it is.
  GameMetrics::SendExecutionerInfo(2, true);
  EXPECT_FALSE(GameMetrics::HasExecutionerInfo());

  SessionSearchTimes times;
  times.Start(SessionSearchTimes::kSearch, 100);
  times.Start(SessionSearchTimes::kSearch, 150);  // running: the stamp stays
  // 400 - 100 = 300: the second start at 150 did not move the stamp, and the stop at 900 finds
  // nothing running.
  times.Stop(SessionSearchTimes::kSearch, 400);
  times.Stop(SessionSearchTimes::kSearch, 900);  // stopped: nothing more
  EXPECT_EQ(times.times[SessionSearchTimes::kSearch], 300);
  times.Reset();
  EXPECT_EQ(times.stamps[SessionSearchTimes::kJoin], SessionSearchTimes::kStopped);
  EXPECT_EQ(times.times[SessionSearchTimes::kSearch], 0);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// This test has no fixture, so it resets the shared counts itself at both ends.
TEST(GameTelemetryTest, OfflineNoMetricIsMadeAndTheMedkitPairIsKeptUntilForgotten) {
  GameMetrics::ResetTelemetry();
  GameTelemetry telemetry;
  EXPECT_EQ(telemetry.MakeMetric("MP_CFH_BatteryPickedUp"), nullptr);
  EXPECT_EQ(GameMetrics::GetCounts().notMadeOffline, 1u);
  telemetry.TrackMedkitPlayers(11, 12);
  // The count of events not made stays at one, so the host check comes before an event is tried.
  // The pair of players is kept too, until it is forgotten.
  telemetry.SendMedkitTracking();  // not the session host: nothing is made
  EXPECT_EQ(GameMetrics::GetCounts().notMadeOffline, 1u);
  EXPECT_EQ(telemetry.GetMedkitPlayerB(), 12u);
  telemetry.ForgetMedkitPlayers();
  EXPECT_EQ(telemetry.GetMedkitPlayerA(), 0u);
  GameMetrics::ResetTelemetry();
}

}  // namespace
}  // namespace zyn
