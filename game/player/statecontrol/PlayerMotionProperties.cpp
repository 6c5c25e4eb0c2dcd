// The player's motion property handlers that set her own motion fields and her controller's
// masks (the force table's and her facing and movement goals' handlers live with those).

#include "engine/core/Ptr32.h"
#include "game/player/Player.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"

namespace zyn::player_properties {

namespace {

namespace pv = player_values;

constexpr uint16_t kFallRecordType = 31;
constexpr float kNoSupportRate = -1.0f;
constexpr uint32_t kMaskBits = 64;
// The tuning float entry 591's truth value restores.
constexpr uint32_t kMotionFloatDefaultField = PlayerRecordField::kSpeedFactor;

}  // namespace

void SupportVelocityScale(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  const float v = StateControlValue::ToFloat(value, ctx);
  if (player != nullptr && v >= 0.0f) player->supportVelocityScale = v;
}

void SupportRateOverride(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  player->supportRateOverride =
      StateControlValue::IsNumberType(value->type) ? StateControlValue::ToFloat(value, ctx) : kNoSupportRate;
}

void FallThresholdOverride(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || value->type != kFallRecordType) return;
  player->fallThresholdOverride = Ptr32<const void>::FromWord(value->payload).Get();
}

void MotionByte(StateControl* ctx, Value value) {
  if (Player* player = pv::PlayerOf(ctx)) player->motionBytes[value->entryId == 590 ? 0 : 1] = value->payload & 0xFF;
}

void MotionFloat(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  player->motionFloat = pv::IsTruth(value) ? player->data.F32(kMotionFloatDefaultField)
                                           : StateControlValue::ToFloat(value, ctx);
}

void AirControl(StateControl* ctx, Value value) {
  if (Player* player = pv::PlayerOf(ctx)) player->airControl = pv::IsTruth(value) ? (pv::Truth(value) ? 1 : 0) : 1;
}

void FacingReference(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  if (value->entryId == 345 && StateControlValue::IsNumberType(value->type)) {
    player->facingReferenceMode = value->payload;
  } else if (value->entryId == 347 && pv::IsTruth(value)) {
    player->facingReferenceLock = pv::Truth(value) ? 1 : 0;
  }
}

void EntryMask(StateControl* ctx, Value value) {
  if (value->type == StateControlValue::kEnum) {
    ctx->entryMasks[0] = 0;
    ctx->entryMasks[1] = 0;
    return;
  }
  if (value->type != StateControlValue::kInt) return;
  // -v - 1 of the first mask or v - 1 of the second; a bit past the 64 of a mask is none.
  const int64_t v = value->PayloadInt();
  const int64_t bit = v < 0 ? -v - 1 : v - 1;
  if (v == 0 || bit >= static_cast<int64_t>(kMaskBits)) return;
  ctx->entryMasks[v < 0 ? 0 : 1] |= uint64_t{1} << static_cast<uint32_t>(bit);
}

}  // namespace zyn::player_properties
