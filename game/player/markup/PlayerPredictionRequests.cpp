/*
 * Looks up prediction requests by id in the table inside the player's object data, and resolves
 * her three link requests through that lookup. A request is returned only after the table and the
 * request's links pass the bounds checks; every failure gives null, so users of the links must
 * test them.
 */
#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/traversal/TraversalRecords.h"

namespace zyn {

const PredictionRequest* Player::FindPredictionRequest(int32_t id) const {
  if (!data.Valid() || instance == nullptr || instance->objectData == nullptr) return nullptr;
  const uint32_t count = data.U32(PlayerRecordField::kPredictionRequestCount);
  const auto table = Ptr32<const PredictionRequest>::FromWord(data.U32(PlayerRecordField::kPredictionRequests));
  const void* section = instance->objectData->familyRecord;
  const uint32_t size = instance->objectData->familyRecordSize;
  if (count == 0) return nullptr;
  // The table and every link of the request taken lie inside her object data.
  if (count > size / sizeof(PredictionRequest) || !data.Holds(table.Get(), count * sizeof(PredictionRequest))) {
    Log("player: her prediction request table lies outside her object data\n");
    return nullptr;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const PredictionRequest* request = &table[i];
    // The first entry with the id decides: if its links fail the check, a later duplicate is not
    // tried.
    if (request->id != id) continue;
    if (CheckPredictionRequest(request, section, size)) return request;
    Log("player: prediction request %d links outside her object data and is not used\n", id);
    return nullptr;
  }
  return nullptr;
}

void Player::LoadLinkRequests() {
  const PredictionRequest** links[] = {&locomotion.grabRequest, &locomotion.secondaryRequest,
                                       &locomotion.coverRequest};
  // The ids are consecutive 32-bit words: grab at +0, secondary at +4, cover at +8. An id of 0
  // clears its link.
  uint32_t slot = PlayerRecordField::kLinkRequestIds;
  for (const PredictionRequest** link : links) {
    const int32_t id = data.I32(slot);
    slot += sizeof(int32_t);
    *link = id != 0 ? FindPredictionRequest(id) : nullptr;
  }
}

}  // namespace zyn
