/*
 * Steps a bounded meter value and the state machine that depends on it. Add changes the value
 * between frames; Update drains it first and then tests the transitions in order, so one call can
 * carry the meter from charging through full to active. The value stored at the end of each Update
 * lets the next one detect the threshold being crossed.
 */
#include "game/player/aim/AdrenalineMeter.h"

#include "game/player/aim/AimUnits.h"
#include "game/player/aim/AimWorld.h"

namespace zyn {

void AdrenalineMeter::Bind(Instance* owner, const AdrenalineMeterData* meterData, float savedValue) {
  instance = owner;
  data = meterData;
  // Both values start equal, so a saved value already at the threshold is no crossing: it must
  // first fall below and rise again.
  value = savedValue;
  previousValue = savedValue;
}

void AdrenalineMeter::SendStoredEvent(const char* name) {
  if (name != nullptr && instance != nullptr) GetAimWorld().SendEvent(*instance, name);
}

bool AdrenalineMeter::Add(float amount) {
  if (state == kCooling) return false;
  const float maximum = data != nullptr ? data->maximum : 0.0f;
  value += amount;
  if (value > maximum) value = maximum;
  if (value < 0.0f) value = 0.0f;
  return true;
}

// The value itself is kept; only the state and the flag change.
void AdrenalineMeter::Reset() {
  state = kCharging;
  activateNow = 0;
  if (data != nullptr) SendStoredEvent(data->cooldownEvent);
}

void AdrenalineMeter::Update() {
  if (data == nullptr) return;
  AimWorld& world = GetAimWorld();
  const float frameMs = world.FrameStep() * aim_units::kMsPerFrameUnit;
  const uint32_t now = world.NowMs();
  if (state != kHeld && value > 0.0f) {
    const float rate = state == kActive ? data->activeDrainRate : data->drainRate;
    // At 3 per second, one frame unit (33.3 ms) drains 0.1.
    value -= frameMs * aim_units::kSecondsPerMs * rate;
    if (value < 0.0f) value = 0.0f;
    if (value > data->maximum) value = data->maximum;
  }
  if (state == kCharging && previousValue < data->fullThreshold && data->fullThreshold <= value) state = kFull;
  if (state == kFull) {
    bool allowed = true;
    const bool hasValue = instance != nullptr && world.ReadControl(*instance, AimControl::kMeterHold, &allowed);
    // An unreadable control counts as permission. Only a control that reads false keeps the meter
    // waiting in kFull, and activateNow overrides even that.
    if (!hasValue || allowed || activateNow != 0) {
      SetState(kActive);
      SendStoredEvent(data->activationEvent);
      activateNow = 0;
    }
  }
  if (state == kActive && value <= 0.0f) {
    state = kCooling;
    cooldownEndMs = now + static_cast<uint32_t>(static_cast<int32_t>(data->cooldownSeconds * aim_units::kMsPerSecond));
    SendStoredEvent(data->cooldownEvent);
  }
  // Tested after the cooldown is set, so a cooldown of 0 seconds ends within the same call.
  if (state == kCooling && now >= cooldownEndMs) state = kCharging;
  previousValue = value;
}

}  // namespace zyn
