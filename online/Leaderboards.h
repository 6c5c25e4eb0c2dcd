#pragma once
// The game's leaderboards: one manager, made at start-up, that reads a view's rows for a local
// user and writes a match's statistics, each as a network task over the store's leaderboards.
// A read is refused while the online layer exists and its user is not online; a match's
// statistics go out as four records (kills, wins, revives, salvage; the ranked views when the
// match was ranked).
//
//   zyn::Leaderboards::CreateManager();                                    // start-up
//   int32_t id = zyn::Leaderboards::ReadLeaderboard(2, 1, &onRead_, 1, 10, 255);  // -1: refused
//   zyn::Leaderboards::WriteMatchStats(stats, /*ranked=*/true, nullptr);
//
// Main thread only.

#include <cstdint>

#include "online/LeaderboardRecords.h"
#include "online/LeaderboardsJobs.h"

namespace zyn {
namespace Leaderboards {

class LeaderboardsManager {
 public:
  virtual ~LeaderboardsManager() = default;
  /// Starts a read job; its task id, or -1 when it could not be registered.
  virtual int32_t Read(int32_t viewId, int32_t kind, LeaderboardsReadJob::Listener* listener, int32_t start,
                       uint8_t count, uint8_t user) = 0;
  /// Starts a write job over a deep copy of the records; its task id, or -1.
  virtual int32_t Write(const WriteRecordList& records, uint64_t userId, LeaderboardsWriteJob::Listener* listener) = 0;
};

/// Makes this platform's jobs.
class LeaderboardsManagerPC final : public LeaderboardsManager {
 public:
  int32_t Read(int32_t viewId, int32_t kind, LeaderboardsReadJob::Listener* listener, int32_t start, uint8_t count,
               uint8_t user) override;
  int32_t Write(const WriteRecordList& records, uint64_t userId, LeaderboardsWriteJob::Listener* listener) override;
};

/// Makes the single manager; false when one exists.
bool CreateManager();
/// The manager, or null before CreateManager.
LeaderboardsManager* GetManager();

/// The statistics AddWriteRecord sends, by flag bit.
enum WriteStatFlags : uint32_t {
  kWriteStat4 = 0x1,
  kWriteStat5 = 0x2,
  kWriteStat6 = 0x4,
  kWriteStat7 = 0x8,
  kWriteStats8To10 = 0x10,
  kWriteStat11 = 0x20,
  kWriteStat12 = 0x40,
  kWriteStat13 = 0x80,
  kWriteStat14 = 0x100,
  kWriteStat15 = 0x200,
  kWriteStat16 = 0x400,
  kWriteStat17 = 0x800,
  kWriteStats18To21 = 0x1000,
  kWriteStat22One = 0x2000,  ///< statistic 22 with the value 1
};

/// Reads the view for the local user (255: the active one); the task id, or -1 when refused
/// (not online, no manager) or not registered. Kinds: LeaderboardsJob::kKindFriends,
/// kKindAroundUser, kKindGlobal.
int32_t ReadLeaderboard(int32_t viewId, int32_t kind, LeaderboardsReadJob::Listener* listener, int32_t start,
                        uint8_t count, uint8_t user);
/// Sends the match's four records; the task id, or -1.
int32_t WriteMatchStats(const MatchLeaderboardStats& stats, bool ranked, LeaderboardsWriteJob::Listener* listener);
/// Appends a record for the view with the pairs of the flagged statistics, in flag order.
void AddWriteRecord(const MatchLeaderboardStats& stats, WriteRecordList& records, int32_t viewId, uint32_t flags);

}  // namespace Leaderboards
}  // namespace zyn
