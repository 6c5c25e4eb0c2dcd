// The lobby countdown's decisions: a full lobby or its minimum starts it by itself (never in
// a private match), losing the minimum cancels it, everyone ready starts reason 2 once, a
// full lobby's long countdown is cut, a sooner running countdown is kept, and the map vote
// lengthens a start.

#include "game/net/session/machine/LobbyCountdown.h"

#include <gtest/gtest.h>

namespace {

using Change = zyn::LobbyCountdownChange;

// Times are in seconds, while the decisions return absolute milliseconds. The values for full
// lobby, minimum and each reason differ, so a result tells which entry was used.
zyn::LobbyTimes Times() {
  zyn::LobbyTimes times;
  times.fullLobbyStart = 10.0f;
  times.minimumPlayersStart = 30.0f;
  times.reasonStart[0] = 3.0f;
  times.reasonStart[1] = 5.0f;
  times.reasonStart[2] = 20.0f;
  times.vote = 15.0f;
  return times;
}

// The clock stands at 1000 in every case. The countdown is the absolute time it ends, and 0 means
// none is running.
zyn::LobbyCountdownFacts Lobby(bool full, bool minimum, uint64_t countdown = 0) {
  zyn::LobbyCountdownFacts facts;
  facts.now = 1000;
  facts.full = full;
  facts.minimumReached = minimum;
  facts.countdownTime = countdown;
  return facts;
}

TEST(LobbyCountdown, StartsByItselfWhenFullOrAtTheMinimum) {
  const zyn::LobbyTimes times = Times();
  Change change = zyn::DecideAutomaticCountdown(Lobby(true, true), times);
  EXPECT_EQ(change.kind, Change::kStart);
  // 1000 plus 10 seconds. The minimum is reached as well, but the full lobby's shorter time wins;
  // with the minimum alone the end is 1000 plus 30 seconds, 31000.
  EXPECT_EQ(change.time, 11000u);
  change = zyn::DecideAutomaticCountdown(Lobby(false, true), times);
  EXPECT_EQ(change.time, 31000u);
  EXPECT_EQ(zyn::DecideAutomaticCountdown(Lobby(false, false), times).kind, Change::kNone);
  zyn::LobbyCountdownFacts privateMatch = Lobby(true, true);
  privateMatch.privateMatch = true;
  EXPECT_EQ(zyn::DecideAutomaticCountdown(privateMatch, times).kind, Change::kNone);
}

TEST(LobbyCountdown, ARunningCountdownIsCancelledWhenTheMinimumIsLost) {
  const zyn::LobbyTimes times = Times();
  // 5000 is still ahead of the clock at 1000, so there is a countdown to cancel. An end of 900 has
  // already passed and is left alone.
  EXPECT_EQ(zyn::DecideAutomaticCountdown(Lobby(false, false, 5000), times).kind, Change::kCancel);
  EXPECT_EQ(zyn::DecideAutomaticCountdown(Lobby(false, true, 5000), times).kind, Change::kNone);
  EXPECT_EQ(zyn::DecideAutomaticCountdown(Lobby(false, false, 900), times).kind, Change::kNone) << "already run out";
}

TEST(LobbyCountdown, EveryoneReadyStartsReasonTwoOnceAndKeepsASoonerEnd) {
  const zyn::LobbyTimes times = Times();
  zyn::LobbyCountdownFacts facts = Lobby(false, true);
  facts.present = 3;
  facts.ready = 3;
  Change change = zyn::DecideReadyCheck(facts, times);
  EXPECT_EQ(change.kind, Change::kStart);
  EXPECT_EQ(change.reason, zyn::kStartupAllReady);
  // 1000 plus the 5 seconds of the all-ready entry. A countdown already ending at 2000 is sooner
  // than 6000, so its end is kept although the reason changes.
  EXPECT_EQ(change.time, 6000u);
  facts.countdownTime = 2000;
  EXPECT_EQ(zyn::DecideReadyCheck(facts, times).time, 2000u) << "a countdown that ends sooner stays";
  // Once the reason is recorded the check does nothing more, so running it again cannot restart
  // the countdown.
  facts.startupReason = zyn::kStartupAllReady;
  EXPECT_EQ(zyn::DecideReadyCheck(facts, times).kind, Change::kNone);
  facts = Lobby(false, false);
  facts.present = 1;
  facts.ready = 1;
  EXPECT_EQ(zyn::DecideReadyCheck(facts, times).kind, Change::kNone) << "below the minimum";
}

TEST(LobbyCountdown, AFullLobbysLongCountdownIsCutToTheFullLobbyTime) {
  const zyn::LobbyTimes times = Times();
  zyn::LobbyCountdownFacts facts = Lobby(true, true, 60000);
  facts.present = 4;
  // Only two of four are ready, so the all-ready start does not apply and the full-lobby rule is
  // tested by itself.
  facts.ready = 2;
  const Change change = zyn::DecideReadyCheck(facts, times);
  // An end of 60000 lies beyond 1000 plus 10 seconds, so it is pulled in to 11000. An end of 9000
  // is already sooner and is never pushed out.
  EXPECT_EQ(change.kind, Change::kShorten);
  EXPECT_EQ(change.time, 11000u);
  facts.countdownTime = 9000;
  EXPECT_EQ(zyn::DecideReadyCheck(facts, times).kind, Change::kNone);
}

TEST(LobbyCountdown, StartTimesByReasonAndTheMapVote) {
  const zyn::LobbyTimes times = Times();
  EXPECT_FLOAT_EQ(zyn::StartSeconds(zyn::kStartupPrivateMatch, times, false), 3.0f);
  EXPECT_FLOAT_EQ(zyn::StartSeconds(zyn::kStartupAllReady, times, false), 5.0f);
  // A reason without an entry of its own, such as 7, falls back to the last one.
  EXPECT_FLOAT_EQ(zyn::StartSeconds(7, times, false), 20.0f);
  // The vote time is added to the reason's own: 5 plus 15 seconds.
  EXPECT_FLOAT_EQ(zyn::StartSeconds(zyn::kStartupAllReady, times, true), 20.0f);
  zyn::LobbyCountdownFacts facts = Lobby(false, true);
  facts.startupReason = zyn::kStartupPrivateMatch;
  EXPECT_EQ(zyn::DecideStart(facts, zyn::kStartupAllReady, times).kind, Change::kNone) << "a private start holds";
  // A negative duration becomes 0 instead of wrapping to a huge unsigned value.
  EXPECT_EQ(zyn::LobbyMilliseconds(-1.0f), 0u);
}

}  // namespace
