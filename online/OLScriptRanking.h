#pragma once
// The script natives' ranking services over the game's leaderboards: a script's read is a
// leaderboards read for the active user (refused with -1 while the online layer exists and
// that user is not online); its finished job becomes the result the script keeps, row by row
// (rank, score, user, player name); a row's user page opens in the store overlay ("steamid").
//
//   zyn::InstallScriptRanking();     // game start-up
//
// Main thread only.

#include <cstdint>
#include <map>

#include "engine/script/natives/online/ScriptRankingServices.h"
#include "online/LeaderboardsJobs.h"

namespace zyn {

class OLScriptRanking final : public ScriptRankingServices {
 public:
  /// The most rows one read asks for.
  static constexpr int32_t kMaxReadCount = 255;

  int32_t StartLeaderboardRead(const ScriptLeaderboardQuery& query, ScriptLeaderboardListener& listener) override;
  void CancelLeaderboardReads(ScriptLeaderboardListener& listener) override;
  void OpenUserPage(uint64_t userId) override;

 private:
  void OnRead(Leaderboards::LeaderboardsReadJob* job);

  /// The listener of each read still out, by task id.
  std::map<int32_t, ScriptLeaderboardListener*> readers_;
  Callback1P<OLScriptRanking, void, Leaderboards::LeaderboardsReadJob*> onRead_{this, &OLScriptRanking::OnRead};
};

/// Puts the leaderboards' ranking services in force for the scripts (once).
void InstallScriptRanking();

}  // namespace zyn
