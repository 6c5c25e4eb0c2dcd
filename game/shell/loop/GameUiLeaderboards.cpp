/*
 * Turns a screen's request into a leaderboard job and files the listener under the job's task id.
 * When the job finishes, that id leads back to the listener, which gets the rows even if the read
 * failed. Cancelling drops the id, so a late result finds nobody.
 */
#include "game/shell/loop/GameUiLeaderboards.h"

#include <algorithm>
#include <vector>

#include "online/Leaderboards.h"

namespace zyn {

bool UiLeaderboardReads::Request(int32_t view, int32_t kind, uint32_t firstRank, uint32_t count,
                                 LeaderboardReadListener* listener) {
  if (listener == nullptr) return false;
  // The cap keeps the narrowing cast exact: a count of 300 asks for 255 rows, where the cast alone
  // would give 44.
  const int32_t id = Leaderboards::ReadLeaderboard(view, kind, &onRead_, static_cast<int32_t>(firstRank),
                                                   static_cast<uint8_t>(std::min(count, kMaxReadCount)),
                                                   Leaderboards::LeaderboardsReadJob::kActiveUser);
  if (id == Leaderboards::LeaderboardsJob::kNoTask) return false;
  readers_[id] = listener;
  return true;
}

void UiLeaderboardReads::Cancel(LeaderboardReadListener* listener) {
  // Searches by listener, since one screen can have several reads pending under different ids.
  std::erase_if(readers_, [&](const auto& entry) { return entry.second == listener; });
  names_.erase(listener);
}

LeaderboardEntry UiLeaderboardReads::ScreenRow(const Leaderboards::LeaderboardEntry& entry, const char* name) {
  LeaderboardEntry row;
  row.name = name;
  row.userId = entry.userId;
  row.rank = entry.globalRank;
  row.level = entry.score;
  row.columnMask = entry.columns.mask;
  row.hiddenValue = entry.columns.values[0];
  for (uint32_t i = 0; i < LeaderboardEntry::kValueCount; ++i) row.values[i] = entry.columns.values[i + 1];
  return row;
}

void UiLeaderboardReads::OnRead(Leaderboards::LeaderboardsReadJob* job) {
  const auto it = readers_.find(job->GetTaskId());
  if (it == readers_.end()) return;
  LeaderboardReadListener* listener = it->second;
  // Erased before the listener is called, so it can request or cancel from inside its callback.
  readers_.erase(it);
  // Names from earlier reads stay, and appending to the deque doesn't move them.
  std::deque<std::string>& names = names_[listener];
  std::vector<LeaderboardEntry> rows;
  for (const Leaderboards::LeaderboardEntry& entry : job->entries) {
    names.emplace_back(entry.playerName);
    rows.push_back(ScreenRow(entry, names.back().c_str()));
  }
  // A negative total becomes 0; cast to unsigned, -1 would read as 4294967295.
  const int32_t total = std::max(job->total, 0);
  listener->OnLeaderboardRead(job->Succeeded(), rows.data(), static_cast<uint32_t>(rows.size()),
                              static_cast<uint32_t>(total));
}

}  // namespace zyn
