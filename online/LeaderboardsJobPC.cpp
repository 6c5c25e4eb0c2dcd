/*
 * Runs a leaderboard read or write as a chain of store calls, each answered by a callback that
 * starts the next. Start sends the find call, OnFindResult follows with the download or upload,
 * and a write then goes on to find the next record's board. The id of a pending call sits in
 * calls_ until its callback zeroes it, so Poll needs only those ids and ioFailure_ to tell
 * running, failed and done apart.
 */
#include "online/LeaderboardsJobPC.h"

#include <cstring>
#include <vector>

#include "engine/core/text/Utf8.h"
#include "online/LeaderboardViews.h"
#include "platform/store/StoreFriends.h"

namespace zyn {
namespace Leaderboards {

using platform::StoreLeaderboards;

// The store holds a plain pointer to the job as listener, so a job deleted with a call still out
// must withdraw it, or the answer would reach a dead object.
PendingStoreCalls::~PendingStoreCalls() {
  if (store_ == nullptr) return;
  for (const uint64_t call : {first_, second_}) {
    if (call != 0) store_->SetCallListener(call, nullptr);
  }
}

void PendingStoreCalls::Await(StoreLeaderboards& store, uint64_t& slot, uint64_t call,
                              StoreLeaderboards::CallListener& listener) {
  store_ = &store;
  slot = call;
  // An id of 0 means the call was not sent: the slot then stays empty, no listener is set and the
  // job does not wait.
  if (call != 0) store.SetCallListener(call, &listener);
}

uint32_t LeaderboardsJobPCRead::Start() {
  store_ = platform::GetStoreLeaderboards();
  const char* name = GetViewName(viewId);
  if (store_ == nullptr || name == nullptr) return kResultFailure;
  ioFailure_ = false;
  const uint64_t call = store_->FindLeaderboard(name);
  if (call == 0) return kResultFailure;
  calls_.Await(*store_, calls_.First(), call, *this);
  return kResultRunning;
}

void LeaderboardsJobPCRead::OnFindResult(const StoreLeaderboards::FindResult& result) {
  calls_.First() = 0;
  ioFailure_ = result.ioFailure;
  // No call is out after this return, so the next Poll ends the job: as a failure after an
  // input/output error, as a success with no new rows when the board does not exist.
  if (ioFailure_ || !result.found) return;
  board_ = result.board;
  int32_t request = StoreLeaderboards::kRequestFriends;
  int32_t first = 0;
  int32_t last = 0;
  switch (kind) {
    case kKindFriends: break;
    case kKindAroundUser:
      request = StoreLeaderboards::kRequestGlobalAroundUser;
      // Offsets relative to the user's own row: a count of 10 asks for -5 to 5.
      first = -(count / 2);
      last = count / 2;
      break;
    case kKindGlobal:
      request = StoreLeaderboards::kRequestGlobal;
      first = rangeStart;
      last = rangeStart + count;
      break;
    default: return;
  }
  const uint64_t call = store_->DownloadLeaderboardEntries(board_, request, first, last);
  // The refused call leaves both slots at 0, so the next Poll reports the failure.
  if (call == 0) ioFailure_ = true;
  calls_.Await(*store_, calls_.Second(), call, *this);
}

void LeaderboardsJobPCRead::OnScoresDownloaded(const StoreLeaderboards::ScoresDownloaded& result) {
  calls_.Second() = 0;
  ClearEntries(entries);
  ioFailure_ = result.ioFailure;
  if (ioFailure_) return;
  // A friends read starts at 0 and counts the rows TakeRow accepts below; the other kinds take the
  // size of the whole board, however few rows were downloaded.
  total = kind != kKindFriends ? store_->GetLeaderboardEntryCount(board_) : 0;
  for (int32_t index = 0; index < result.entryCount; ++index) {
    if (TakeRow(result.entries, index) && kind == kKindFriends) ++total;
  }
}

bool LeaderboardsJobPCRead::TakeRow(uint64_t downloaded, int32_t index) {
  StoreLeaderboards::Entry row;
  int32_t details[kMaxRowDetails] = {};
  if (!store_->GetDownloadedLeaderboardEntry(downloaded, index, &row, details, kMaxRowDetails)) return false;
  LeaderboardEntry entry;
  entry.userId = row.userId;
  entry.globalRank = row.globalRank;
  entry.score = row.score;
  // The count is held to the eight details the array has room for, so FillColumns never reads past
  // it.
  entry.columns = FillColumns(viewId, row.score, details, row.detailCount < kMaxRowDetails ? row.detailCount : kMaxRowDetails);
  const char* name = platform::StoreFriends::GetFriendPersonaName(row.userId);
  // The name is cut to 192 bytes, which leaves the last byte of the 193-byte array for the
  // terminator.
  const uint32_t length = Utf8CutLength(name, static_cast<uint32_t>(std::strlen(name)), LeaderboardEntry::kPlayerNameBytes);
  std::memcpy(entry.playerName, name, length);
  entry.playerName[length] = '\0';
  PushEntry(entries, entry);
  return true;
}

uint32_t LeaderboardsJobPCRead::Poll() {
  // Asked before ioFailure_, because the outcome is settled only when no call is out. A callback
  // sends the follow-up call before it returns, so Poll does not see a gap between the two.
  if (calls_.Waiting()) return kResultRunning;
  return ioFailure_ ? kResultFailure : kResultSuccess;
}

uint32_t LeaderboardsJobPCWrite::Start() {
  store_ = platform::GetStoreLeaderboards();
  if (store_ == nullptr || records.Count() > kMaxRecords) return kResultFailure;
  ioFailure_ = false;
  return StartNextRecord(0) ? kResultRunning : kResultFailure;
}

bool LeaderboardsJobPCWrite::StartNextRecord(uint32_t from) {
  for (uint32_t i = from; i < records.Count(); ++i) {
    const char* name = GetViewName(records[i].viewId);
    // A record whose view has no board is skipped and does not fail the write.
    if (name == nullptr) continue;
    // OnFindResult reads this index to know which record the found board belongs to.
    current_ = i;
    const uint64_t call =
        store_->FindOrCreateLeaderboard(name, StoreLeaderboards::kSortDescending, StoreLeaderboards::kDisplayNumeric);
    if (call == 0) ioFailure_ = true;
    calls_.Await(*store_, calls_.First(), call, *this);
    return true;
  }
  return false;
}

void LeaderboardsJobPCWrite::OnFindResult(const StoreLeaderboards::FindResult& result) {
  calls_.First() = 0;
  // A board the store neither found nor made is no board to upload to.
  ioFailure_ = result.ioFailure || !result.found;
  if (ioFailure_) return;
  const LeaderboardWriteRecord& record = records[current_];
  const int32_t scoreStat = GetScoreStat(record.viewId);
  int32_t score = 0;
  std::vector<int32_t> details;
  for (const LeaderboardStatPair& pair : record.pairs) {
    // The pair holding the view's score statistic becomes the score and the rest become details in
    // their order. For view 2, whose score statistic is 5, the pairs {4, 10}, {5, 7}, {6, 3}
    // upload score 7 with details 10 and 3. Without such a pair the score is 0.
    if (pair.statistic == scoreStat) score = pair.value;
    else details.push_back(pair.value);
  }
  const uint64_t call = store_->UploadLeaderboardScore(result.board, StoreLeaderboards::kUploadForceUpdate, score,
                                                       details.data(), static_cast<int32_t>(details.size()));
  if (call == 0) ioFailure_ = true;
  calls_.Await(*store_, calls_.Second(), call, *this);
}

void LeaderboardsJobPCWrite::OnScoreUploaded(const StoreLeaderboards::ScoreUploaded& result) {
  calls_.Second() = 0;
  // An upload the store answers as not taken failed as surely as one that could not be sent.
  ioFailure_ = result.ioFailure || !result.success;
  // A failure stops the chain, and the remaining records are not sent. When no named record is
  // left, nothing new starts and Poll reports success.
  if (!ioFailure_) StartNextRecord(current_ + 1);
}

uint32_t LeaderboardsJobPCWrite::Poll() {
  if (calls_.Waiting()) return kResultRunning;
  return ioFailure_ ? kResultFailure : kResultSuccess;
}

}  // namespace Leaderboards
}  // namespace zyn
