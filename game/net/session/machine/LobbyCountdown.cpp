/*
 * Pure decisions on the lobby countdown: each function reads the facts and times it is given and
 * returns a change for the caller to apply. Nothing is stored here, so the running end and the
 * startup reason must come back in with the next facts.
 */
#include "game/net/session/machine/LobbyCountdown.h"

namespace zyn {
namespace {

/// The start time index of reasons other than 1 and 2.
constexpr uint32_t kOtherReasonIndex = 2;

}  // namespace

uint64_t LobbyMilliseconds(float seconds) {
  // Fractions of a millisecond are cut off; 2.5 seconds give 2500.
  return seconds > 0.0f ? static_cast<uint64_t>(seconds * static_cast<float>(kMillisecondsPerSecond)) : 0;
}

float StartSeconds(uint32_t reason, const LobbyTimes& times, bool mapVote) {
  // Reasons 1 and 2 map to entries 0 and 1. With the default times, reason 2 during a map vote
  // gives 5 + 15 = 20 seconds.
  const uint32_t index = reason == kStartupPrivateMatch ? 0 : reason == kStartupAllReady ? 1 : kOtherReasonIndex;
  return times.reasonStart[index] + (mapVote ? times.vote : 0.0f);
}

LobbyCountdownChange DecideAutomaticCountdown(const LobbyCountdownFacts& facts, const LobbyTimes& times) {
  LobbyCountdownChange change;
  if (facts.privateMatch) return change;
  if (facts.countdownTime == 0) {
    // Tested before the minimum, so a full lobby gets its own time.
    if (facts.full) {
      change = {LobbyCountdownChange::kStart, facts.now + LobbyMilliseconds(times.fullLobbyStart), facts.startupReason};
    } else if (facts.minimumReached) {
      change = {LobbyCountdownChange::kStart, facts.now + LobbyMilliseconds(times.minimumPlayersStart), facts.startupReason};
    }
    return change;
  }
  // Once the end is reached, losing the minimum no longer cancels.
  if (facts.now < facts.countdownTime && !facts.minimumReached) change.kind = LobbyCountdownChange::kCancel;
  return change;
}

LobbyCountdownChange DecideStart(const LobbyCountdownFacts& facts, uint32_t reason, const LobbyTimes& times) {
  LobbyCountdownChange change;
  if (facts.startupReason == kStartupPrivateMatch || facts.startupReason == kStartupAllReady) return change;
  const uint64_t end = facts.now + LobbyMilliseconds(StartSeconds(reason, times, facts.mapVote));
  // At now 100000 with a 5 second start, a countdown ending at 103000 keeps its end; one ending at
  // 130000 moves to 105000.
  const bool soonerRuns = facts.countdownTime != 0 && facts.countdownTime < end;
  change = {LobbyCountdownChange::kStart, soonerRuns ? facts.countdownTime : end, reason};
  return change;
}

LobbyCountdownChange DecideReadyCheck(const LobbyCountdownFacts& facts, const LobbyTimes& times) {
  LobbyCountdownChange change;
  if (facts.startupReason == kStartupAllReady) return change;
  if (facts.present > 0 && facts.ready == facts.present && facts.minimumReached) {
    return DecideStart(facts, kStartupAllReady, times);
  }
  const uint64_t fullEnd = facts.now + LobbyMilliseconds(times.fullLobbyStart);
  // With no countdown the time is 0, never above fullEnd, so nothing is shortened.
  if (facts.full && facts.countdownTime > fullEnd) change = {LobbyCountdownChange::kShorten, fullEnd, facts.startupReason};
  return change;
}

}  // namespace zyn
