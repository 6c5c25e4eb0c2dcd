#pragma once
// The leaderboards jobs of this platform: network tasks that the network manager's task list
// (parallel) begins, polls each frame and completes, over the store's leaderboards. A read
// finds its view's board, downloads the rows its kind asks for and turns each into an entry
// with its columns and the user's persona name; a write finds or makes each named view's board
// in turn and uploads the record's score statistic as the score and its other values as
// details. A failure of the store ends the job with result 2; results arrive through the
// store's callbacks on the main thread.
//
//   auto* job = new zyn::Leaderboards::LeaderboardsJobPCRead;   // view, kind, range set
//   job->SetListener(&onRead_);  job->StartJob();               // the list deletes it when done
//
// Main thread only.

#include <cstdint>

#include "game/net/store/StoreSessionTasks.h"
#include "online/LeaderboardsJobs.h"
#include "platform/store/StoreLeaderboards.h"

namespace zyn {
namespace Leaderboards {

/// The job operations of a leaderboards job that runs as a network task.
template <class JobBase>
class LeaderboardsPCTask : public NetPCAsyncTask, public JobBase {
 public:
  using Listener = typename JobBase::Listener;

  int32_t GetTaskId() override { return GetId(); }
  /// Registers the task with the network manager's parallel list.
  int32_t StartJob() override {
    int32_t id = kNoId;
    return Register(&id, false) ? id : LeaderboardsJob::kNoTask;
  }
  bool Succeeded() override { return GetResult() == kResultSuccess; }
  void SetAutoDelete(bool deletes) override { SetDeleteWhenDone(deletes); }
  void SetListener(Listener* listener) override {
    if (GetStatus() == kStatusInit || GetStatus() == kStatusDone) listener_ = listener;
  }
  Listener* GetListener() override { return listener_; }
  /// Tells the listener, when there is one.
  void NotifyCompleted() override {
    if (listener_ != nullptr) listener_->Call(this);
  }

 private:
  Listener* listener_ = nullptr;
};

/// The store calls a job waits for, forgotten at the store when the job goes first.
class PendingStoreCalls {
 public:
  ~PendingStoreCalls();
  void Await(platform::StoreLeaderboards& store, uint64_t& slot, uint64_t call,
             platform::StoreLeaderboards::CallListener& listener);
  /// A call is still out.
  bool Waiting() const { return first_ != 0 || second_ != 0; }
  uint64_t& First() { return first_; }
  uint64_t& Second() { return second_; }

 private:
  platform::StoreLeaderboards* store_ = nullptr;
  uint64_t first_ = 0;
  uint64_t second_ = 0;
};

class LeaderboardsJobPCRead final : public LeaderboardsPCTask<LeaderboardsReadJob>,
                                    private platform::StoreLeaderboards::CallListener {
 public:
  /// The most details a row is read with.
  static constexpr int32_t kMaxRowDetails = 8;

  const char* GetName() const override { return "LeaderboardsJobPCRead"; }
  /// Finds the view's board: 2 at once without the store's leaderboards or for a view
  /// without a board.
  uint32_t Start() override;
  /// 0 while a store call is out; then 2 after an input/output failure, else 1.
  uint32_t Poll() override;

 private:
  void OnFindResult(const platform::StoreLeaderboards::FindResult& result) override;
  void OnScoresDownloaded(const platform::StoreLeaderboards::ScoresDownloaded& result) override;
  /// Appends the downloaded row as an entry; false when the store refuses the row.
  bool TakeRow(uint64_t entries, int32_t index);

  platform::StoreLeaderboards* store_ = nullptr;
  bool ioFailure_ = false;
  uint64_t board_ = 0;
  // Find first, download second.
  PendingStoreCalls calls_;
};

class LeaderboardsJobPCWrite final : public LeaderboardsPCTask<LeaderboardsWriteJob>,
                                     private platform::StoreLeaderboards::CallListener {
 public:
  /// The most records a write takes.
  static constexpr uint32_t kMaxRecords = 5;

  const char* GetName() const override { return "LeaderboardsJobPCWrite"; }
  /// Starts the first record with a named view: 2 at once without the store's leaderboards,
  /// with more than kMaxRecords records or with none named.
  uint32_t Start() override;
  uint32_t Poll() override;

 private:
  /// Finds or makes the board of the first record from `from` whose view has one; whether
  /// one was started.
  bool StartNextRecord(uint32_t from);
  void OnFindResult(const platform::StoreLeaderboards::FindResult& result) override;
  void OnScoreUploaded(const platform::StoreLeaderboards::ScoreUploaded& result) override;

  platform::StoreLeaderboards* store_ = nullptr;
  uint32_t current_ = 0;
  bool ioFailure_ = false;
  // Find first, upload second.
  PendingStoreCalls calls_;
};

}  // namespace Leaderboards
}  // namespace zyn
