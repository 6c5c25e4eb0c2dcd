// The player's property handlers that reach the input layer (her device's stick actions and
// axes, the input action types) and the game's time scale.

#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/input/PlayerInputControls.h"
#include "game/player/services/input/PlayerTimeScale.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"

namespace zyn::player_properties {

namespace {

namespace pv = player_values;

/// The device's stick-direction actions whose angle parameter entry 214 sets, and the one a
/// released reference disables.
constexpr int32_t kFirstStickAction = 208, kLastStickAction = 215;
constexpr int32_t kReleasedStickAction = 212;
/// The angle a locked stick reference gives every stick action (15 degrees).
constexpr float kLockedStickAngle = 0.2617994f;
/// The axes whose analog parameter entry 412 sets.
constexpr int32_t kAnalogAxes[] = {0, 1};
/// Entry 413's value type that names one action type to reset.
constexpr uint16_t kActionTypeValue = 3;
constexpr int32_t kActionTypeReset = -1;
/// The time scale: a value of type 0 lets it go; it acts while at most one player plays.
constexpr uint16_t kReleaseTimeScale = 0;
constexpr uint32_t kMaxTimeScalePlayers = 1;
constexpr int16_t kEntryFactorB = 396, kEntryFactorA = 397;
constexpr float kNormalFactor = 1.0f;

bool IsNetworkControlled(const Player& player) { return player.controlKind == Player::kControlRemote; }

/// Every stick action's angle; the actions enabled, or (false) only the released one disabled.
void SetStickActions(int32_t device, float angle, bool enable) {
  PlayerInputControls& input = GetPlayerInputControls();
  for (int32_t action = kFirstStickAction; action <= kLastStickAction; ++action) {
    input.SetActionAngle(device, action, angle);
    if (enable) input.SetActionEnabled(device, action, true);
  }
  if (!enable) input.SetActionEnabled(device, kReleasedStickAction, false);
}

/// The time-scale factor of an entry: its current value as a float, 1.0 without one.
float StoredFactor(StateControl* ctx, int16_t entry) {
  const StateControlValue* stored = ctx->Entry(entry).value;
  return stored != nullptr && !pv::IsNoValue(stored) ? StateControlValue::ToFloat(stored, ctx) : kNormalFactor;
}

}  // namespace

void StickReference(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  const int32_t device = player->GetInputDeviceIndex();
  const bool known = device >= 0;
  if (pv::IsTruth(value)) {
    const bool lock = pv::Truth(value);
    player->moveStickReferenceLocked = lock ? 1 : 0;
    if (known) SetStickActions(device, lock ? kLockedStickAngle : 0.0f, lock);
    return;
  }
  if (known) SetStickActions(device, StateControlValue::ToFloat(value, ctx) * pv::kDegreesToRadians, true);
}

void AnalogParameter(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || value->type != StateControlValue::kFloat || player->GetInputDeviceIndex() < 0) return;
  const float v = StateControlValue::ToFloat(value, ctx);
  for (int32_t axis : kAnalogAxes) GetPlayerInputControls().SetAxisAnalogParameter(player->GetInputDeviceIndex(), axis, v);
}

void ActionTypeStates(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || IsNetworkControlled(*player)) return;
  if (pv::IsTrue(value)) {
    GetPlayerInputControls().ResetActionTypeStates();
  } else if (value->type == kActionTypeValue) {
    GetPlayerInputControls().SetActionTypeState(value->PayloadInt(), kActionTypeReset);
  }
}

void TimeScale(StateControl* ctx, Value value) {
  if (pv::PlayerOf(ctx) == nullptr || GetPlayerList().Count() > kMaxTimeScalePlayers || pv::IsNoValue(value)) return;
  PlayerTimeScale& scale = GetPlayerTimeScale();
  if (value->type == kReleaseTimeScale) {
    scale.Release();
    return;
  }
  const float mine = StateControlValue::ToFloat(value, ctx);
  const float a = value->entryId == kEntryFactorA ? mine : StoredFactor(ctx, kEntryFactorA);
  const float b = value->entryId == kEntryFactorB ? mine : StoredFactor(ctx, kEntryFactorB);
  if (a == kNormalFactor && b == kNormalFactor) {
    scale.Release();
  } else {
    scale.SetFactors(a, b);
  }
}

}  // namespace zyn::player_properties
