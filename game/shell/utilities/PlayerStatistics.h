#pragma once
// The game information's eight statistics records and the one each player's player-info
// selects.
//
//   if (zyn::StatisticsRecord* record = zyn::GetPlayerStatisticsRecord(player)) record->counter += n;
//   zyn::ResetPlayerStatisticsRecord(player);   // a fresh record, marked in use

#include <cstdint>

namespace zyn {

class Player;

/// A statistics record: in use, its counter and its two tables of listener values.
struct StatisticsRecord {
  static constexpr uint32_t kTableEntries = 50;
  struct Entry {
    uint32_t listener;
    int32_t value;
  };
  uint32_t inUse;
  int32_t counter;
  Entry listenerValues[kTableEntries];
  Entry otherValues[kTableEntries];
};

/// The eight records of the game information.
class StatisticsRecords {
 public:
  static constexpr int32_t kCount = 8;
  /// The record of an index in 0..7; any other index gives the first.
  StatisticsRecord& GetStatisticsRecord(int32_t index);
  /// Clears all eight.
  void ResetStatisticsRecords();

 private:
  StatisticsRecord records_[kCount] = {};
};

/// The game information's records.
StatisticsRecords& GameStatisticsRecords();

/// Null for no player, a player not in play, one without player-info or with a negative
/// index; record 0 for an index of 8 or more; else the indexed record.
StatisticsRecord* GetPlayerStatisticsRecord(const Player* player);
/// The same record cleared whole, its first word 1 (in use); null as above.
StatisticsRecord* ResetPlayerStatisticsRecord(const Player* player);

}  // namespace zyn
