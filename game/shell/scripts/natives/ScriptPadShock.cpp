/*
 * Lets scripts handle vibration effects by id alone, without knowing which controller plays them.
 * Calls that take an id search the controllers' players for it and do nothing, or answer false,
 * when none holds it. The raw rumble calls bypass the players and go straight to the motor
 * requests.
 */
#include "game/shell/scripts/natives/ScriptPadShock.h"

#include "engine/padshock/PadShock.h"
#include "game/shell/input/PadRumble.h"

namespace zyn::ScriptPadShock {

namespace {

// Controllers with a pad-shock record.
constexpr int32_t kControllers = 4;
constexpr float kDefaultDurationSeconds = 1.0f;

// The player holding the effect, or null.
PadShockPlayer* PlayerOf(uint32_t effect) {
  // Id 0 is what a failed PlayNamed returns, so it must never match a slot.
  if (effect == 0) return nullptr;
  for (int32_t controller = 0; controller < kControllers; ++controller) {
    PadShockPlayer* player = PadShock::GetPlayer(controller);
    // The first player holding the id wins: an effect on controller 2 is found on the third pass.
    if (player != nullptr && player->FindSlot(effect) != nullptr) return player;
  }
  return nullptr;
}

}  // namespace

uint32_t PlayNamed(int32_t controller, const char* name) { return PadShock::Play(controller, name, nullptr); }

bool IsActive(uint32_t effect) { return PlayerOf(effect) != nullptr; }

void Stop(uint32_t effect, bool release) {
  PadShockPlayer* player = PlayerOf(effect);
  // IsLooping tells a sustained effect from a one-shot, which a release must not cut short.
  if (player == nullptr || (release && !player->IsLooping(effect))) return;
  player->Stop(effect, release);
}

void SetDuration(uint32_t effect, float seconds) {
  // The rate is the inverse of the duration: 2 seconds give 0.5 and 0.25 seconds give 4. The test
  // also keeps zero from being divided by, so 0 or -3 gives a rate of 1.
  if (PadShockPlayer* player = PlayerOf(effect))
    player->SetRate(effect, 1.0f / (seconds > 0.0f ? seconds : kDefaultDurationSeconds));
}

void SetStrength(uint32_t effect, float strength) {
  if (PadShockPlayer* player = PlayerOf(effect)) player->SetGain(effect, strength);
}

void Start(uint32_t effect) {
  if (PadShockPlayer* player = PlayerOf(effect)) player->SetRunning(effect);
}

bool HasSustain(uint32_t effect) {
  PadShockPlayer* player = PlayerOf(effect);
  return player != nullptr && player->IsLooping(effect);
}

void Rumble(int32_t controller, int32_t lowOn, int32_t lowFrames, int32_t highStrength, int32_t highFrames) {
  // Any non-zero number turns the low motor on, while the high motor's strength is passed
  // unchanged.
  RequestRumbleSimple(controller, lowOn != 0, lowFrames, highStrength, highFrames);
}

void RumbleLow(int32_t controller, int32_t on, int32_t frames) { RequestLowRumble(controller, on != 0, frames); }

void RumbleHigh(int32_t controller, int32_t strength, int32_t frames) {
  RequestHighRumble(controller, strength, frames);
}

}  // namespace zyn::ScriptPadShock
