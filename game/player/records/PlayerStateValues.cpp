// The player's reads of her state-control values: one controller's, or the merged view of
// controller 4 (the main controller while it is in a state, else the second), and the
// values that read through them: her move speeds, her speed factor and the layer query 402
// names.

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/stick/PlayerStickInput.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn {

namespace player_state_values {

// Entries read here.
constexpr int16_t kFirstMoveSpeedEntry = 44;
constexpr int16_t kLayerEntry = 465;
constexpr uint32_t kMoveSpeedCount = 4;
constexpr int16_t kSpeedEntry = 312;
constexpr int16_t kStickScalesSpeedEntry = 310;
constexpr float kClockMsPerSecond = 1000.0f;

// Folds a missing state control, a missing controller and one that is not ready into null, so
// callers need a single test.
const StateControl* ReadyController(const Player& player, uint32_t index) {
  const StateControl* control = player.stateControl != nullptr ? player.stateControl->Controller(index) : nullptr;
  return control != nullptr && control->IsReady() ? control : nullptr;
}

// A current state whose identifier is 0 counts as no state.
bool InState(const StateControl* control) {
  return control != nullptr && control->currentState != nullptr && control->currentState->identifier != 0;
}

bool ValidEntry(int16_t entry) { return entry >= 0 && entry < kStateControlEntryCount; }

}  // namespace player_state_values

using namespace player_state_values;

// Returns the entry's value, or null for an entry out of range, a controller index above the
// merged one, or a chosen controller that is not ready. The owner is cleared first, so it is set
// only when a controller was chosen; even then the value can be null.
const StateControlValue* Player::GetStateControlValue(int16_t entry, uint32_t controller,
                                                      const StateControl** owner) const {
  if (owner != nullptr) *owner = nullptr;
  if (!ValidEntry(entry)) return nullptr;
  const StateControl* chosen = nullptr;
  if (controller < kMergedController) {
    chosen = ReadyController(*this, controller);
  } else if (controller == kMergedController) {
    const StateControl* first = ReadyController(*this, 0);
    const StateControl* second = ReadyController(*this, 1);
    if (first == nullptr && second == nullptr && ReadyController(*this, 2) == nullptr) return nullptr;
    if (InState(first)) {
      chosen = first;
    } else if (InState(second)) {
      // With neither controller in a state, the second still wins if it holds its own value for
      // this entry. A missing or from-leader value there falls back to the first, which may itself
      // be null.
      chosen = second;
    } else if (second != nullptr && second->Entry(entry).value != nullptr &&
               second->Entry(entry).value->type != StateControlValue::kFromLeader) {
      chosen = second;
    } else {
      chosen = first;
    }
  }
  if (chosen == nullptr) return nullptr;
  if (owner != nullptr) *owner = chosen;
  return chosen->Entry(entry).value;
}

// On failure the output is left untouched, so callers can preload a default and ignore the result.
// The owner goes along because the conversion takes the controller the value came from. The float
// and bool forms work the same way.
bool Player::GetStateControlInt(int16_t entry, int32_t* out, uint32_t controller) const {
  const StateControl* owner = nullptr;
  const StateControlValue* value = GetStateControlValue(entry, controller, &owner);
  if (value == nullptr) return false;
  *out = StateControlValue::ToInt(value, owner);
  return true;
}

bool Player::GetStateControlFloat(int16_t entry, float* out, uint32_t controller) const {
  const StateControl* owner = nullptr;
  const StateControlValue* value = GetStateControlValue(entry, controller, &owner);
  if (value == nullptr) return false;
  *out = StateControlValue::ToFloat(value, owner);
  return true;
}

bool Player::GetStateControlBool(int16_t entry, bool* out, uint32_t controller) const {
  const StateControl* owner = nullptr;
  const StateControlValue* value = GetStateControlValue(entry, controller, &owner);
  if (value == nullptr) return false;
  *out = StateControlValue::ToBool(value, owner);
  return true;
}

// The record supplies the base speed and controller 0 may override it. For n = 2 that is the float
// 8 bytes into the record's speeds and entry 46. An override of 0 is ignored, and an n of 4 or
// more gives 0.
float Player::GetMoveSpeed(uint32_t n) const {
  if (n >= kMoveSpeedCount) return 0.0f;
  float speed = data.F32(PlayerRecordField::kMoveSpeeds + 4 * n);
  float state = 0.0f;
  if (GetStateControlFloat(static_cast<int16_t>(kFirstMoveSpeedEntry + n), &state, 0) && state != 0.0f) speed = state;
  return speed;
}

// Multiplies the speed entries of controllers 0 and 1, a missing one counting as 1, and caches the
// product. Changes in those entries or in the stick go unseen until InvalidateSpeedFactor marks
// the cache stale.
float Player::GetSpeedFactor() {
  if (speedFactorValid && speedMultiplierStale == 0) return speedFactorCache;
  float first = 1.0f;
  float second = 1.0f;
  GetStateControlFloat(kSpeedEntry, &first, 0);
  GetStateControlFloat(kSpeedEntry, &second, 1);
  float factor = first * second;
  // Her cover state is not kept yet, so no cover test scales the factor (entry 311).
  bool stickScales = false;
  // Maps stick magnitude 0 to half speed and 1 to full. With entries 0.5 and 1.2 and a magnitude
  // of 0.5, the factor is 0.6 * 0.75 = 0.45.
  if (GetStateControlBool(kStickScalesSpeedEntry, &stickScales, 0) && stickScales && stickInput != nullptr &&
      stickInput->current != nullptr)
    factor *= (stickInput->current->magnitude + 1.0f) * 0.5f;
  speedFactorCache = factor;
  speedFactorValid = true;
  speedMultiplierStale = 0;
  return factor;
}

// Marks the cached factor stale at most once per interval, given in seconds: at 0.25, calls less
// than 250 ms after the last accepted one do nothing and do not restart the wait.
void Player::InvalidateSpeedFactor(float interval) {
  const uint32_t now = GetShellNeighbour().GameClockMs();
  // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps past its
  // 32-bit limit.
  if (static_cast<float>(now - speedInvalidatedMs) < interval * kClockMsPerSecond) return;
  speedInvalidatedMs = now;
  speedMultiplierStale = 1;
}

bool Player::GetLayerBlendInputs(Vector3* out) const {
  int32_t layerIndex = 0;
  // Controller 1 is asked only when controller 0 has no value; an unusable index from controller 0
  // is not retried there.
  const bool named = GetStateControlInt(kLayerEntry, &layerIndex, 0) || GetStateControlInt(kLayerEntry, &layerIndex, 1);
  AnimComponent* animation = named && instance != nullptr ? FindLayeredInstance(*instance) : nullptr;
  // The negative test must precede the cast, which would turn -1 into a huge unsigned index. On
  // failure the output is zeroed, unlike in the getters above.
  if (animation == nullptr || layerIndex < 0 || static_cast<uint32_t>(layerIndex) >= animation->LayerCount()) {
    *out = {};
    return false;
  }
  const AnimLayer& layer = *animation->GetLayer(static_cast<uint32_t>(layerIndex));
  *out = {layer.blendX, layer.blendY, layer.blendZ, 0.0f};
  return true;
}

}  // namespace zyn
