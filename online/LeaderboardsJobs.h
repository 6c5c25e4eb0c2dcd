#pragma once
// The leaderboards jobs as their callers see them: a read of one view's rows for a user, and
// the write of a match's records. A job is created and started by the leaderboards manager;
// its listener hears it once, on the main thread, when it has finished, and reads the entries
// and total from inside that call. The base operations answer as a job that never ran.
//
//   job->SetListener(&onRead_);   int32_t id = job->StartJob();   // -1: not registered
//
// Main thread only.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "online/LeaderboardRecords.h"

namespace zyn {
namespace Leaderboards {

class LeaderboardsJob {
 public:
  /// The request kinds of a read.
  static constexpr int32_t kKindFriends = 0;
  static constexpr int32_t kKindAroundUser = 1;
  static constexpr int32_t kKindGlobal = 2;
  static constexpr int32_t kNoTask = -1;

  virtual ~LeaderboardsJob() = default;
  virtual int32_t GetTaskId() { return kNoTask; }
  /// Registers the job to run; its task id, or kNoTask when it could not be registered.
  virtual int32_t StartJob() { return 0; }
  /// The job finished with success.
  virtual bool Succeeded() { return false; }
  /// Whether the job is deleted once done (it is by default).
  virtual void SetAutoDelete(bool /*deletes*/) {}

  uint64_t userId = 0;
  int32_t kind = kKindGlobal;
};

class LeaderboardsReadJob : public LeaderboardsJob {
 public:
  using Listener = CallbackBase1P<void, LeaderboardsReadJob*>;
  /// The active user's index.
  static constexpr uint8_t kActiveUser = 255;

  virtual void SetUser(uint8_t user) { userIndex = user; }
  /// Stores the listener while the job is new or done; ignored otherwise.
  virtual void SetListener(Listener* /*listener*/) {}
  virtual Listener* GetListener() { return nullptr; }

  int32_t viewId = 0;
  int32_t rangeStart = 1;
  uint8_t count = 10;
  uint8_t userIndex = kActiveUser;
  /// Friends read: the rows accepted; other reads: the board's row count.
  int32_t total = 0;
  EntryArray entries;
};

class LeaderboardsWriteJob : public LeaderboardsJob {
 public:
  using Listener = CallbackBase1P<void, LeaderboardsWriteJob*>;

  virtual void SetListener(Listener* /*listener*/) {}
  virtual Listener* GetListener() { return nullptr; }

  WriteRecordList records;
};

}  // namespace Leaderboards
}  // namespace zyn
