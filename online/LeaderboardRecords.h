#pragma once
// The records the leaderboards hand around: a row of a read with its columns, the statistics
// of one player's match that the end of a match uploads, and the write records built from
// them (a view and its {statistic, value} pairs). Entry and record arrays are engine arrays
// (capacity doubles from 1); the free functions below are their operations under the names
// the screens and natives use.
//
//   zyn::Leaderboards::EntryArray copy;  zyn::Leaderboards::CopyEntries(copy, job->entries);
//
// Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn::Leaderboards {

/// The column block of a row: bit k of the mask is set when column k holds a value.
struct LeaderboardColumns {
  static constexpr uint32_t kColumnCount = 32;
  uint32_t mask = 0;
  int64_t values[kColumnCount] = {};
};

/// One row of a read.
class LeaderboardEntry {
 public:
  /// UTF-8 bytes of the player name at most (the terminator follows).
  static constexpr uint32_t kPlayerNameBytes = 192;
  virtual ~LeaderboardEntry() = default;

  char playerName[kPlayerNameBytes + 1] = {};
  uint64_t userId = 0;
  int32_t globalRank = 0;
  int64_t score = 0;
  LeaderboardColumns columns;
};

using EntryArray = Array<LeaderboardEntry>;

void PushEntry(EntryArray& entries, const LeaderboardEntry& entry);
/// Destroys the entries and keeps the storage.
void ClearEntries(EntryArray& entries);
/// Replaces `to` by a copy of `from`.
void CopyEntries(EntryArray& to, const EntryArray& from);
/// Destroys the entries and frees the storage.
void DestroyEntries(EntryArray& entries);
/// DestroyEntries, under the name the screens use when they drop a copy.
void FreeEntryArray(EntryArray& entries);

}  // namespace zyn::Leaderboards

namespace zyn {

/// One player's statistics of a match, filled by the end of the match.
struct MatchLeaderboardStats {
  uint64_t userId = 0;
  int32_t stats4To7[4] = {};
  int32_t stats19To21[3] = {};
  int32_t stats8To18[11] = {};

  /// The statistic's value; 0 for a statistic the record does not hold.
  int32_t Get(int32_t statistic) const;
  /// Sets a statistic the record holds (others are ignored).
  void Set(int32_t statistic, int32_t value);
};

/// One {statistic id, value} pair of a write record.
struct LeaderboardStatPair {
  int32_t statistic = 0;
  int32_t value = 0;
};

/// The pairs one leaderboard view is sent.
struct LeaderboardWriteRecord {
  int32_t viewId = 0;
  Array<LeaderboardStatPair> pairs;
};

namespace Leaderboards {

using WriteRecordList = Array<LeaderboardWriteRecord>;

void PushWriteRecord(WriteRecordList& records, const LeaderboardWriteRecord& record);
/// Replaces `to` by a deep copy of `from`.
void CopyWriteRecords(WriteRecordList& to, const WriteRecordList& from);
/// Takes over `from`'s records; `from` is left empty.
void AssignWriteRecords(WriteRecordList& to, WriteRecordList&& from);

}  // namespace Leaderboards
}  // namespace zyn
