/*
 * Starts leaderboard reads for scripts and hands each finished job to the listener that asked,
 * found through a map from task id to listener.
 */
#include "online/OLScriptRanking.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "online/Leaderboards.h"
#include "platform/store/StoreClient.h"

namespace zyn {

int32_t OLScriptRanking::StartLeaderboardRead(const ScriptLeaderboardQuery& query, ScriptLeaderboardListener& listener) {
  // Clamped before narrowing: 300 becomes 255, where the bare cast would give 44.
  const auto count = static_cast<uint8_t>(std::clamp(query.count, 0, kMaxReadCount));
  const int32_t id = Leaderboards::ReadLeaderboard(query.board, query.kind, &onRead_, query.first, count,
                                                   Leaderboards::LeaderboardsReadJob::kActiveUser);
  if (id != kReadNotStarted) readers_[id] = &listener;
  return id;
}

void OLScriptRanking::CancelLeaderboardReads(ScriptLeaderboardListener& listener) {
  // Only the map entries go; the job is not stopped, and OnRead drops it when its id is missing.
  // The map holds bare pointers, so a listener must cancel before it is destroyed.
  std::erase_if(readers_, [&](const auto& entry) { return entry.second == &listener; });
}

void OLScriptRanking::OpenUserPage(uint64_t userId) { platform::StoreClient::ActivateOverlayToUser("steamid", userId); }

void OLScriptRanking::OnRead(Leaderboards::LeaderboardsReadJob* job) {
  const auto it = readers_.find(job->GetTaskId());
  if (it == readers_.end()) return;
  ScriptLeaderboardListener* listener = it->second;
  // Erased before the listener is called, so its callback may start or cancel reads freely.
  readers_.erase(it);
  auto result = std::make_unique<ScriptLeaderboardResult>();
  result->succeeded = job->Succeeded();
  for (const Leaderboards::LeaderboardEntry& entry : job->entries) {
    result->rows.push_back(ScriptLeaderboardRow{entry.globalRank, entry.score, entry.userId, entry.playerName});
  }
  listener->OnLeaderboardResult(std::move(result));
}

void InstallScriptRanking() {
  static OLScriptRanking ranking;
  ScriptRankingServicesSlot().Install(ranking);
}

}  // namespace zyn
