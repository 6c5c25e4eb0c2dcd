#include "online/Leaderboards.h"

#include <memory>

#include "online/LeaderboardsJobPC.h"
#include "online/OLAPI.h"

namespace zyn {
namespace Leaderboards {
namespace {

std::unique_ptr<LeaderboardsManager> g_manager;

constexpr int32_t kNotStarted = LeaderboardsJob::kNoTask;
constexpr uint32_t kMaxMatchRecords = LeaderboardsJobPCWrite::kMaxRecords;
constexpr int32_t kOneValueStat = 22;

struct FlagStats {
  uint32_t flag = 0;
  int32_t first = 0;
  int32_t last = 0;
};

// In the order a record lists its pairs.
constexpr FlagStats kFlagStats[] = {
    {kWriteStat4, 4, 4},         {kWriteStat5, 5, 5},   {kWriteStat6, 6, 6},   {kWriteStat7, 7, 7},
    {kWriteStats8To10, 8, 10},   {kWriteStat11, 11, 11}, {kWriteStat12, 12, 12}, {kWriteStat13, 13, 13},
    {kWriteStat14, 14, 14},      {kWriteStat15, 15, 15}, {kWriteStat16, 16, 16}, {kWriteStat17, 17, 17},
    {kWriteStats18To21, 18, 21},
};

struct MatchRecord {
  int32_t rankedView = 0;
  int32_t unrankedView = 0;
  uint32_t flags = 0;
};

constexpr MatchRecord kMatchRecords[] = {
    {2, 1, kWriteStat4 | kWriteStat5 | kWriteStat6 | kWriteStat7},
    {4, 3, kWriteStat4 | kWriteStats8To10},
    {6, 5, kWriteStat4 | kWriteStat11 | kWriteStat12 | kWriteStat13},
    {16, 15, kWriteStat4 | kWriteStats18To21},
};

/// Starts the job; a job that could not be registered has no list to delete it, so it goes here.
template <class Job>
int32_t StartOrDrop(Job* job) {
  const int32_t id = job->StartJob();
  if (id == kNotStarted) delete job;
  return id;
}

}  // namespace

int32_t LeaderboardsManagerPC::Read(int32_t viewId, int32_t kind, LeaderboardsReadJob::Listener* listener,
                                    int32_t start, uint8_t count, uint8_t user) {
  auto* job = new LeaderboardsJobPCRead;
  job->viewId = viewId;
  job->kind = kind;
  job->rangeStart = start;
  job->count = count;
  job->SetUser(user);
  job->SetListener(listener);
  return StartOrDrop(job);
}

int32_t LeaderboardsManagerPC::Write(const WriteRecordList& records, uint64_t userId,
                                     LeaderboardsWriteJob::Listener* listener) {
  auto* job = new LeaderboardsJobPCWrite;
  CopyWriteRecords(job->records, records);
  job->userId = userId;
  job->SetListener(listener);
  return StartOrDrop(job);
}

bool CreateManager() {
  if (g_manager != nullptr) return false;
  g_manager = std::make_unique<LeaderboardsManagerPC>();
  return true;
}

LeaderboardsManager* GetManager() { return g_manager.get(); }

int32_t ReadLeaderboard(int32_t viewId, int32_t kind, LeaderboardsReadJob::Listener* listener, int32_t start,
                        uint8_t count, uint8_t user) {
  if (OLAPI* online = GetCreatedOLAPI()) {
    if (user == OLAPI::kNoUser) user = online->GetActiveUserIndex();
    if (online->GetSigninState(user) != OLAPI::kSignedInOnline) return kNotStarted;
  }
  return g_manager != nullptr ? g_manager->Read(viewId, kind, listener, start, count, user) : kNotStarted;
}

void AddWriteRecord(const MatchLeaderboardStats& stats, WriteRecordList& records, int32_t viewId, uint32_t flags) {
  LeaderboardWriteRecord record;
  record.viewId = viewId;
  for (const FlagStats& entry : kFlagStats) {
    if ((flags & entry.flag) == 0) continue;
    for (int32_t statistic = entry.first; statistic <= entry.last; ++statistic) {
      record.pairs.PushBack(LeaderboardStatPair{statistic, stats.Get(statistic)});
    }
  }
  if ((flags & kWriteStat22One) != 0) record.pairs.PushBack(LeaderboardStatPair{kOneValueStat, 1});
  PushWriteRecord(records, record);
}

int32_t WriteMatchStats(const MatchLeaderboardStats& stats, bool ranked, LeaderboardsWriteJob::Listener* listener) {
  WriteRecordList records;
  for (const MatchRecord& match : kMatchRecords) {
    AddWriteRecord(stats, records, ranked ? match.rankedView : match.unrankedView, match.flags);
  }
  const bool sendable = !records.IsEmpty() && records.Count() <= kMaxMatchRecords;
  return sendable && g_manager != nullptr ? g_manager->Write(records, stats.userId, listener) : kNotStarted;
}

}  // namespace Leaderboards
}  // namespace zyn
