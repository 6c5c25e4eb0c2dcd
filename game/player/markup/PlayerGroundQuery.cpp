/*
 * Collects the probe box, area word and four water-level depths into a record, asks the ground
 * query service about it, and keeps both the answer and the record on the player.
 */
#include "game/player/services/world/PlayerGroundQuery.h"

#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"

namespace zyn {

namespace player_ground_query {

// The record carries her water-level depths in this order of the data's four.
constexpr uint32_t kDepthOrder[RegionQueryRecord::kValues] = {1, 0, 2, 3};

}  // namespace player_ground_query

void Player::RefreshTarget() {
  namespace pgq = player_ground_query;
  // With the flag off the previous answer is dropped, while groundQueryRecord keeps its last
  // contents.
  if ((hangOptions & kGroundQueryOn) == 0) {
    groundAnswer = kNoGroundAnswer;
    return;
  }
  RegionQueryRecord record;
  record.parity = static_cast<uint8_t>(probeCounter & 1u);
  record.boxMin = probeBoxMin;
  record.boxMax = probeBoxMax;
  // kDepthOrder swaps the first two 16-bit depths: values[0] comes from byte offset 2, values[1]
  // from 0.
  for (uint32_t i = 0; i < RegionQueryRecord::kValues; ++i)
    record.values[i] = data.I16(PlayerRecordField::kWaterLevelDepths + 2 * pgq::kDepthOrder[i]);
  record.area = areaWord;
  groundAnswer = GetPlayerGroundQuery().Answer(record, kGroundQueryMode);
  groundQueryRecord = record;
}

ServiceSlot<PlayerGroundQuery>& PlayerGroundQuerySlot() {
  static LeastPlayerGroundQuery least;
  static ServiceSlot<PlayerGroundQuery> slot(least);
  return slot;
}

}  // namespace zyn
