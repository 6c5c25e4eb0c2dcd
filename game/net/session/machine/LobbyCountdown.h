#pragma once
// The host's lobby countdown decisions, apart from the session they act on: when a countdown
// starts by itself, when it is cancelled, when everyone being ready starts it, and how long
// each startup reason counts down.
//
//   LobbyCountdownFacts facts{...};
//   LobbyCountdownChange change = DecideAutomaticCountdown(facts, times);
//   if (change.kind == LobbyCountdownChange::kStart) manager.SetCountdown(change.time, true);

#include <cstdint>

#include "game/net/session/machine/NetMatchServices.h"

namespace zyn {

/// Startup reasons of the lobby countdown.
inline constexpr uint32_t kStartupNone = 0;
inline constexpr uint32_t kStartupPrivateMatch = 1;
inline constexpr uint32_t kStartupAllReady = 2;

struct LobbyCountdownFacts {
  uint64_t now = 0;
  /// The countdown's end in session time; 0 when none runs.
  uint64_t countdownTime = 0;
  uint32_t startupReason = kStartupNone;
  bool full = false;
  bool minimumReached = false;
  /// Session flag 4: the host starts the match himself.
  bool privateMatch = false;
  /// Session flag 6: a map vote runs and lengthens each start.
  bool mapVote = false;
  /// Present and ready players.
  uint32_t present = 0;
  uint32_t ready = 0;
};

struct LobbyCountdownChange {
  enum Kind { kNone, kStart, kCancel, kShorten };
  Kind kind = kNone;
  /// The countdown's new end (kStart, kShorten).
  uint64_t time = 0;
  /// The startup reason to store (kStart).
  uint32_t reason = kStartupNone;
};

/// Seconds of the lobby's times in milliseconds (0 for none or less).
uint64_t LobbyMilliseconds(float seconds);

/// Seconds of the start of the reason, with the vote time while a map vote runs.
float StartSeconds(uint32_t reason, const LobbyTimes& times, bool mapVote);

/// Every update: without a countdown (and not private), a full lobby starts the full-lobby
/// time and a lobby with its minimum the minimum-players time; a running countdown of a
/// lobby that lost its minimum (not private) is cancelled.
LobbyCountdownChange DecideAutomaticCountdown(const LobbyCountdownFacts& facts, const LobbyTimes& times);

/// A start for the reason: nothing when a private or all-ready start is stored; else the
/// reason's time, unless a running countdown ends sooner (then only the reason is stored).
LobbyCountdownChange DecideStart(const LobbyCountdownFacts& facts, uint32_t reason, const LobbyTimes& times);

/// When players join, leave or change flags: everyone present ready with the minimum starts
/// with reason 2; else a full lobby's countdown is cut to the full-lobby time.
LobbyCountdownChange DecideReadyCheck(const LobbyCountdownFacts& facts, const LobbyTimes& times);

}  // namespace zyn
