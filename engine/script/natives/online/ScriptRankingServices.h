#pragma once
// What the leaderboard natives ask of the online layer: a read of a board for the signed-in
// user, whose result reaches a listener later on the main thread, and the store overlay's
// page of a row's user. The game's start-up installs the online layer's services over the
// store leaderboards; until then (and in a program without them) the least services have no
// board: every read answers kReadNotStarted, nothing is ever delivered and no page opens.
//
//   zyn::ScopedService<zyn::ScriptRankingServices> use(zyn::ScriptRankingServicesSlot(), fake);
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"

namespace zyn {

/// One row of a finished read.
struct ScriptLeaderboardRow {
  int32_t rank = 0;
  int64_t score = 0;
  uint64_t userId = 0;
  std::string playerName;
};

/// A finished read: whether it succeeded, and its rows in order.
struct ScriptLeaderboardResult {
  bool succeeded = false;
  std::vector<ScriptLeaderboardRow> rows;
};

/// What a read asks for.
struct ScriptLeaderboardQuery {
  static constexpr int32_t kFriends = 0;
  static constexpr int32_t kAroundUser = 1;  ///< count rows from -count/2 to +count/2 of the user
  static constexpr int32_t kGlobalRange = 2;  ///< the rows from first to first + count
  int32_t board = 0;
  int32_t kind = kFriends;
  int32_t first = 0;
  int32_t count = 0;
};

class ScriptLeaderboardListener {
 public:
  virtual ~ScriptLeaderboardListener() = default;
  /// A read started for this listener finished; the listener owns its result from here.
  virtual void OnLeaderboardResult(std::unique_ptr<ScriptLeaderboardResult> result) = 0;
};

class ScriptRankingServices {
 public:
  /// The start result of a read that was refused (no board, not signed in).
  static constexpr int32_t kReadNotStarted = -1;

  virtual ~ScriptRankingServices() = default;
  /// Starts the read: its task id, or kReadNotStarted. A started read tells the listener once,
  /// unless its reads were cancelled first.
  virtual int32_t StartLeaderboardRead(const ScriptLeaderboardQuery& query, ScriptLeaderboardListener& listener) = 0;
  /// No read started for the listener tells it anything from now on.
  virtual void CancelLeaderboardReads(ScriptLeaderboardListener& listener) = 0;
  /// Opens the store overlay's page of the user.
  virtual void OpenUserPage(uint64_t userId) = 0;
};

ServiceSlot<ScriptRankingServices>& ScriptRankingServicesSlot();
/// ScriptRankingServicesSlot().Get(): never null.
ScriptRankingServices& GetScriptRankingServices();

}  // namespace zyn
