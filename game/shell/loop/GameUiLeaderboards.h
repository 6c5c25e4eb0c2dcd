#pragma once
// The menus' leaderboard reads over the game's leaderboards: a screen's read is a read job for
// the active user; its finished job becomes the screen's rows (name, user, rank, the score as
// the level, the column block shifted so that mask bit 1 << (i + 1) goes with value i). The
// rows' names stay valid until the screen cancels its reads.
//
//   UiLeaderboardReads reads;
//   reads.Request(view, UiOnlineServices::kReadGlobal, 1, 10, &screen);   // false: refused
//   reads.Cancel(&screen);                                                 // on leaving
//
// Main thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/UiOnlineServices.h"
#include "online/LeaderboardsJobs.h"

namespace zyn {

class UiLeaderboardReads {
 public:
  /// The most rows one read asks for.
  static constexpr uint32_t kMaxReadCount = 255;

  /// Starts the read; false when the leaderboards refuse it (not online, no task lists).
  bool Request(int32_t view, int32_t kind, uint32_t firstRank, uint32_t count, LeaderboardReadListener* listener);
  /// The listener hears nothing more, and its rows' names go.
  void Cancel(LeaderboardReadListener* listener);

  /// A row of the screens from a row of a read.
  static LeaderboardEntry ScreenRow(const Leaderboards::LeaderboardEntry& entry, const char* name);

 private:
  void OnRead(Leaderboards::LeaderboardsReadJob* job);

  std::map<int32_t, LeaderboardReadListener*> readers_;
  /// The names of the rows each listener was given (a deque keeps them in place).
  std::map<LeaderboardReadListener*, std::deque<std::string>> names_;
  Callback1P<UiLeaderboardReads, void, Leaderboards::LeaderboardsReadJob*> onRead_{this, &UiLeaderboardReads::OnRead};
};

}  // namespace zyn
