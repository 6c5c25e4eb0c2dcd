/*
 * Copies a player record's default stick frame into the caller's struct, checking the count, the
 * default index, the byte range and the mode in turn; the first failure sets why and returns
 * false.
 */
#include "game/player/stick/StickFrameDesc.h"

#include <cstring>

#include "game/player/records/PlayerRecord.h"

namespace zyn {

// The whole array fits the record, so an index below kMaxStickFrames addresses bytes inside it.
static_assert(PlayerRecordField::kStickFrames + PlayerRecordField::kMaxStickFrames * sizeof(StickFrameDesc) <=
              kPlayerRecordSize);

bool ReadDefaultStickFrame(const PlayerRecordView& data, StickFrameDesc* out, const char** why) {
  const uint8_t count = data.U8(PlayerRecordField::kStickFrameCount);
  const uint8_t index = data.U8(PlayerRecordField::kStickFrameDefault);
  if (count == 0) {
    *why = "the player record holds no stick frames";
    return false;
  }
  if (count > PlayerRecordField::kMaxStickFrames) {
    *why = "the player record's stick frame count is beyond its array";
    return false;
  }
  if (index >= count) {
    *why = "the player record's default stick frame is not one of its frames";
    return false;
  }
  const void* bytes =
      data.Bytes(PlayerRecordField::kStickFrames + index * sizeof(StickFrameDesc), sizeof(StickFrameDesc));
  if (bytes == nullptr) {
    *why = "the player record holds no stick frames";
    return false;
  }
  // The copy comes before the mode check, so out is already overwritten when an unknown mode
  // returns false.
  std::memcpy(out, bytes, sizeof(StickFrameDesc));
  if (out->mode > StickFrameDesc::kModeOff) {
    *why = "the player record's default stick frame has an unknown mode";
    return false;
  }
  return true;
}

}  // namespace zyn
