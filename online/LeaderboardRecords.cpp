/*
 * Maps statistic ids 4 to 21 onto the three arrays of a match record, and gives the engine array
 * operations on entries and write records their free-function names. Get and Set share one lookup,
 * Slot, so an id outside that range reads 0 and is ignored when set.
 */
#include "online/LeaderboardRecords.h"

#include <type_traits>
#include <utility>

namespace zyn {
namespace {

constexpr int32_t kFirstKillStat = 4;
constexpr int32_t kLastKillStat = 7;
constexpr int32_t kFirstSalvageDetailStat = 19;
constexpr int32_t kLastSalvageDetailStat = 21;
constexpr int32_t kFirstOtherStat = 8;
constexpr int32_t kLastOtherStat = 18;

/// The record's word for the statistic, or null.
template <class Stats>
auto* Slot(Stats& stats, int32_t statistic) {
  using Word = std::remove_reference_t<decltype(stats.stats4To7[0])>;
  // Word is const int32_t when Get passes a const record and int32_t when Set passes a writable
  // one. The typed null keeps the deduced return type the same on every path.
  Word* none = nullptr;
  if (statistic >= kFirstKillStat && statistic <= kLastKillStat) return &stats.stats4To7[statistic - kFirstKillStat];
  if (statistic >= kFirstSalvageDetailStat && statistic <= kLastSalvageDetailStat) {
    return &stats.stats19To21[statistic - kFirstSalvageDetailStat];
  }
  // The three ranges do not overlap, so the order of the tests is free. Id 12 lands in
  // stats8To18[4] and id 20 in stats19To21[1].
  if (statistic >= kFirstOtherStat && statistic <= kLastOtherStat) return &stats.stats8To18[statistic - kFirstOtherStat];
  return none;
}

}  // namespace

int32_t MatchLeaderboardStats::Get(int32_t statistic) const {
  const int32_t* slot = Slot(*this, statistic);
  return slot != nullptr ? *slot : 0;
}

void MatchLeaderboardStats::Set(int32_t statistic, int32_t value) {
  if (int32_t* slot = Slot(*this, statistic)) *slot = value;
}

namespace Leaderboards {

void PushEntry(EntryArray& entries, const LeaderboardEntry& entry) { entries.PushBack(entry); }
void ClearEntries(EntryArray& entries) { entries.Clear(); }
void CopyEntries(EntryArray& to, const EntryArray& from) { to = from; }
void DestroyEntries(EntryArray& entries) { entries.Release(); }
void FreeEntryArray(EntryArray& entries) { DestroyEntries(entries); }

void PushWriteRecord(WriteRecordList& records, const LeaderboardWriteRecord& record) { records.PushBack(record); }
void CopyWriteRecords(WriteRecordList& to, const WriteRecordList& from) { to = from; }
void AssignWriteRecords(WriteRecordList& to, WriteRecordList&& from) { to = std::move(from); }

}  // namespace Leaderboards
}  // namespace zyn
