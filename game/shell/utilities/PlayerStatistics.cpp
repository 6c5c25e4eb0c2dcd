/*
 * Keeps one static set of statistics records and picks a player's record by the index the player
 * carries. The reset goes through the same lookup, so it refuses the same players.
 */
#include "game/shell/utilities/PlayerStatistics.h"

#include "game/player/Player.h"

namespace zyn {

StatisticsRecord& StatisticsRecords::GetStatisticsRecord(int32_t index) {
  // An index of 8 and one of -1 both land on record 0.
  return records_[index >= 0 && index < kCount ? index : 0];
}

void StatisticsRecords::ResetStatisticsRecords() {
  for (StatisticsRecord& record : records_) record = StatisticsRecord();
}

StatisticsRecords& GameStatisticsRecords() {
  static StatisticsRecords records;
  return records;
}

StatisticsRecord* GetPlayerStatisticsRecord(const Player* player) {
  if (player == nullptr || player->notInPlay != 0 || !player->hasPlayerInfo || player->statisticsIndex < 0) {
    return nullptr;
  }
  return &GameStatisticsRecords().GetStatisticsRecord(player->statisticsIndex);
}

StatisticsRecord* ResetPlayerStatisticsRecord(const Player* player) {
  StatisticsRecord* record = GetPlayerStatisticsRecord(player);
  if (record == nullptr) return nullptr;
  *record = StatisticsRecord();
  // Set after the assignment above, which zeroes this word too.
  record->inUse = 1;
  return record;
}

}  // namespace zyn
