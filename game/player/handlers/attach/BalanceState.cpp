/*
 * Chooses which balance block of the player's tuning applies and carries flips of layer 0's mirror
 * into the sway record. A BalanceTuning holds only an offset, so its readers add a field offset
 * and fetch the value from the player's tuning at each call. The mirror step works on the lean
 * values kept in BalanceState and writes them back to the layer, so record and animation change
 * sign together.
 */
#include "game/player/handlers/attach/BalanceState.h"

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace balance_state {

/// Entry 206's values that pick an alternate block.
constexpr int16_t kEntryBalanceBlock = 206;
constexpr int32_t kFirstAlternate = 404, kSecondAlternate = 401;
/// Markup types with their own block.
constexpr int8_t kPoleType = 4, kHorizontalPoleType = 6, kZiplineType = 7;
/// Layer 0's motion modes: b goes to the first motion parameter; b and c to both; and the
/// modes that keep the sway as it is.
constexpr uint8_t kModeFirstParameter = 7, kModeBothParameters = 23, kModeNone = 0, kModeKeep = 5;
constexpr uint32_t kFirstMotionParameter = 1, kSecondMotionParameter = 2;

}  // namespace balance_state

float BalanceTuning::Float(const Player& player, uint32_t field) const {
  return activity::TuningFloat(player, block + field);
}
float BalanceTuning::Radians(const Player& player, uint32_t field) const {
  return Float(player, field) * kRadiansPerDegree;
}
float BalanceTuning::Short(const Player& player, uint32_t field) const {
  return static_cast<float>(activity::TuningI16(player, block + field));
}
// Reads 16 bits and keeps the low eight. The flag byte at offset 58 is thus read together with
// byte 59, still inside the 60-byte block.
uint8_t BalanceTuning::Byte(const Player& player, uint32_t field) const {
  return static_cast<uint8_t>(activity::TuningI16(player, block + field) & 0xFF);
}

BalanceTuning BalanceState::SelectTuning(const StateControl* ctx) {
  using namespace balance_state;
  // The entry's code wins over the target's type; without a player or target the type stays 0 and
  // the default block is used.
  const int32_t code = activity::ReadInt(ctx, kEntryBalanceBlock, 0);
  if (code == kFirstAlternate) return {BalanceTuning::kFirstAlternateBlock};
  if (code == kSecondAlternate) return {BalanceTuning::kSecondAlternateBlock};
  const Player* player = activity::PlayerOf(ctx);
  const Markup* target = player != nullptr ? activity::TargetMarkup(*player) : nullptr;
  const int8_t type = target != nullptr ? target->GetTypeByte() : 0;
  if (type == kPoleType || type == kHorizontalPoleType) return {BalanceTuning::kPoleBlock};
  if (type == kZiplineType) return {BalanceTuning::kZiplineBlock};
  return {BalanceTuning::kDefaultBlock};
}

void BalanceState::FollowLayerMirror(BalanceState& b, StateControl* ctx) {
  using namespace balance_state;
  if (ctx->owner == nullptr) return;
  StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0);
  if (layer == nullptr) return;
  const uint8_t mirror = layer->Flag20() ? 1 : 0;
  const uint8_t previous = b.mirrorFlag;
  // Stored before the comparison, so one flip negates the lean once. Without a layer this is not
  // reached, and a flip is still noticed on a later call.
  b.mirrorFlag = mirror;
  if (mirror == previous) return;
  b.leanTarget = -b.leanTarget;
  b.lean = -b.lean;
  switch (layer->MotionMode()) {
    case kModeFirstParameter: layer->SetParameter(kFirstMotionParameter, b.lean); break;
    case kModeBothParameters:
      layer->SetParameter(kFirstMotionParameter, b.lean);
      layer->SetParameter(kSecondMotionParameter, b.slopeValue);
      break;
    // These modes leave the layer's parameters alone, but the lean and its target in the record
    // have already changed sign.
    case kModeNone:
    case kModeKeep: break;
    // In any other mode the sway values are dropped from both the record and the layer.
    default:
      b.leanTarget = b.lean = b.slopeValue = 0.0f;
      layer->SetParameter(kFirstMotionParameter, 0.0f);
      layer->SetParameter(kSecondMotionParameter, 0.0f);
      break;
  }
}

}  // namespace zyn
