#pragma once
// Whether a station may join the session now, from what the host knows of it: closing or
// left sessions, a session busy with a migration, and a ranked match that has started.
//
//   uint32_t reason = EvaluateJoin(facts);   // 1: may join; else a join-failure reason

#include <cstdint>

namespace zyn {

struct JoinFacts {
  /// Host or client of a session.
  bool inSession = false;
  /// Session flag 12.
  bool closing = false;
  /// The network manager reports the session busy (migration or another core operation).
  bool busy = false;
  uint16_t currentState = 0;
  /// Session flag 1.
  bool ranked = false;
  /// A lobby countdown runs.
  bool countdownRunning = false;
};

/// 19 closing or leaving, 21 busy, 20 a ranked match in progress (states 7 to 9) or counting
/// down, else 1.
uint32_t EvaluateJoin(const JoinFacts& facts);

}  // namespace zyn
