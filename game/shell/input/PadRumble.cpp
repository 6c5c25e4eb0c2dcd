#include "game/shell/input/PadRumble.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log/Log.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PadShockFile.h"

namespace zyn {
namespace {

enum MotorMode : uint32_t { kMotorNone = 0, kMotorVariable = 1, kMotorOnOff = 2 };
constexpr int kMotors = 2;

// The rumble device while input is shut down: never connected, without motors.
InputDevice& NoRumbleDevice() {
  static InputDevice none;
  return none;
}

struct RumbleGlobals {
  RumbleGlobals() { player.device = &NoRumbleDevice(); }
  PlayerRumble player = {};
  PadShockLibrary* libraries[kPadShockLibrarySlots] = {nullptr, nullptr};
  PadShockLibrary* current = nullptr;
  PadShockFileReader reader = &ReadPadShockFile;
  uint32_t nextHandle = 1;
  bool vibration = true;
};

RumbleGlobals& G() {
  static RumbleGlobals globals;
  return globals;
}

PadShockSlot* FindSlot(uint32_t handle) {
  if (handle == 0) return nullptr;
  for (PadShockSlot& slot : G().player.slots) {
    if (slot.active && slot.handle == handle) return &slot;
  }
  return nullptr;
}

// Frames of the game's 30 Hz step as seconds.
float FramesToSeconds(int frames) { return float(frames) / 30.0f; }

// Matches channels of the given kinds to the motors: first by fit, then any free motor.
// motorOf[c] is the motor of channel c, or -1.
void MatchChannels(const uint32_t* kinds, int count, const uint32_t modes[kMotors], int* motorOf) {
  bool taken[kMotors] = {modes[0] == kMotorNone, modes[1] == kMotorNone};
  auto fits = [](uint32_t mode, uint32_t kind) {
    if (mode == kMotorOnOff) return kind == kPadShockLinear || kind == kPadShockStep;
    return mode == kMotorVariable && kind == kPadShockStep;
  };
  for (int c = 0; c < count; ++c) {
    motorOf[c] = -1;
    for (int m = 0; m < kMotors; ++m) {
      if (!taken[m] && fits(modes[m], kinds[c])) {
        motorOf[c] = m;
        taken[m] = true;
        break;
      }
    }
  }
  for (int c = 0; c < count; ++c) {
    if (motorOf[c] >= 0) continue;
    for (int m = 0; m < kMotors; ++m) {
      if (!taken[m]) {
        motorOf[c] = m;
        taken[m] = true;
        break;
      }
    }
  }
}

void DriveMotorsToZero() {
  InputDevice& device = *G().player.device;
  const int motors = std::min(device.GetMotorCount(), kMotors);
  for (int m = 0; m < motors; ++m) device.SetMotorSpeed(m, 0.0f);
  device.ApplyMotors();
}

}  // namespace

const PlayerRumble& GetPlayerRumble() { return G().player; }
void SetRumbleDevice(InputDevice* device) { G().player.device = device != nullptr ? device : &NoRumbleDevice(); }
void SetPadShockFileReader(PadShockFileReader reader) { G().reader = reader != nullptr ? reader : &ReadPadShockFile; }

PadShockLibrary* LoadPadShockLibraryFromBytes(const uint8_t* bytes, size_t size, bool makeCurrent,
                                              const char** error) {
  RumbleGlobals& g = G();
  *error = nullptr;
  int free = -1;
  for (int i = 0; i < kPadShockLibrarySlots && free < 0; ++i) {
    if (g.libraries[i] == nullptr) free = i;
  }
  if (free < 0) {
    *error = "no free pad-shock library slot";
    return nullptr;
  }
  PadShockLibrary* library = PadShockLibrary::Create(bytes, size, error);
  if (library == nullptr) return nullptr;
  g.libraries[free] = library;
  if (makeCurrent || g.current == nullptr) g.current = library;
  return library;
}

PadShockLibrary* LoadPadShockLibrary(const char* name, bool makeCurrent) {
  uint8_t* bytes = nullptr;
  size_t size = 0;
  if (!G().reader(name, &bytes, &size)) {
    Log("Pad-shock library %s could not be read", name);
    return nullptr;
  }
  const char* error = nullptr;
  PadShockLibrary* library = LoadPadShockLibraryFromBytes(bytes, size, makeCurrent, &error);
  delete[] bytes;
  if (library == nullptr)
    Log("Pad-shock library %s rejected: %s", name, error);
  else
    Log("Pad-shock library %s loaded: %u effects", name, library->GetEffectCount());
  return library;
}

void UnloadPadShockLibraries() {
  RumbleGlobals& g = G();
  for (PadShockSlot& slot : g.player.slots) std::memset(&slot, 0, sizeof(slot));
  for (PadShockLibrary*& library : g.libraries) {
    delete library;
    library = nullptr;
  }
  g.current = nullptr;
}

PadShockLibrary* GetCurrentPadShockLibrary() { return G().current; }

uint32_t StartPadShock(int player, const char* name, PadShockLibrary* library) {
  if (player != 0) return 0;
  if (library == nullptr) library = G().current;
  if (library == nullptr || name == nullptr) return 0;
  const PadShockEffect* effect = library->Find(name);
  if (effect == nullptr) return 0;
  PadShockSlot* chosen = nullptr;
  for (PadShockSlot& slot : G().player.slots) {
    if (!slot.active) {
      chosen = &slot;
      break;
    }
  }
  if (chosen == nullptr) {
    for (PadShockSlot& slot : G().player.slots) {
      if (slot.priority < 255 && (chosen == nullptr || slot.priority < chosen->priority)) chosen = &slot;
    }
  }
  if (chosen == nullptr) return 0;
  std::memset(chosen, 0, sizeof(*chosen));
  chosen->effect = effect;
  chosen->library = library;
  chosen->speed = 1.0f;
  chosen->scale = 1.0f;
  chosen->priority = kDefaultPadShockPriority;
  chosen->handle = G().nextHandle;
  G().nextHandle += 2;
  if (G().nextHandle < 2) G().nextHandle = 1;  // skip 0 on wrap, stay odd
  chosen->active = 1;
  return chosen->handle;
}

void PlayPadShock(uint32_t handle) {
  if (PadShockSlot* slot = FindSlot(handle)) slot->running = 1;
}

bool IsPadShockPlaying(uint32_t handle) {
  const PadShockSlot* slot = FindSlot(handle);
  return slot && slot->running;
}

bool IsPadShockLooping(uint32_t handle) {
  const PadShockSlot* slot = FindSlot(handle);
  return slot && slot->effect->loopMode == 1 && !slot->releasing;
}

void StopPadShock(uint32_t handle, bool release) {
  PadShockSlot* slot = FindSlot(handle);
  if (slot == nullptr) return;
  if (release && slot->effect->loopMode == 1) {
    slot->releasing = 1;
  } else {
    std::memset(slot, 0, sizeof(*slot));
  }
}

void SetPadShockSpeed(uint32_t handle, float speed) {
  if (PadShockSlot* slot = FindSlot(handle)) slot->speed = speed <= 0.0f ? 1.0f : speed;
}

void SetPadShockScale(uint32_t handle, float scale) {
  if (PadShockSlot* slot = FindSlot(handle)) slot->scale = scale;
}

void StopAllPadShocks(bool release) {
  for (PadShockSlot& slot : G().player.slots) {
    if (!slot.active) continue;
    if (release && slot.effect->loopMode == 1) {
      slot.releasing = 1;
    } else {
      std::memset(&slot, 0, sizeof(slot));
    }
  }
  if (!release) {
    std::memset(G().player.requests, 0, sizeof(G().player.requests));
    DriveMotorsToZero();
  }
}

void PauseAllPadShocks() {
  for (PadShockSlot& slot : G().player.slots) {
    if (slot.active && slot.running) {
      slot.running = 0;
      slot.heldByPause = 1;
    }
  }
}

void ResumeAllPadShocks() {
  for (PadShockSlot& slot : G().player.slots) {
    if (slot.active && slot.heldByPause) {
      slot.running = 1;
      slot.heldByPause = 0;
    }
  }
}

void RequestRumble(int player, float lowAmplitude, float lowTime, float highAmplitude, float highTime,
                   const void* owner) {
  if (player != 0) return;
  RumbleRequest* requests = G().player.requests;
  RumbleRequest* chosen = nullptr;
  if (owner) {
    for (int i = 0; i < kRumbleRequests && !chosen; ++i) {
      if (requests[i].owner == owner) chosen = &requests[i];
    }
  }
  for (int i = 0; i < kRumbleRequests && !chosen; ++i) {
    if (requests[i].timeLow == 0.0f && requests[i].timeHigh == 0.0f) chosen = &requests[i];
  }
  if (!chosen) {
    chosen = &requests[0];
    for (int i = 1; i < kRumbleRequests; ++i) {
      const float longest = std::max(requests[i].timeLow, requests[i].timeHigh);
      if (longest < std::max(chosen->timeLow, chosen->timeHigh)) chosen = &requests[i];
    }
  }
  *chosen = {lowTime, highTime, lowAmplitude, highAmplitude, owner};
}

void RequestMotorRumble(int player, int low, int lowFrames, bool forceOnOffLow, int high, int highFrames,
                        bool forceOnOffHigh, const void* owner) {
  const uint32_t* modes = G().player.motorMode;
  auto amplitude = [](uint32_t mode, int value, bool forceOnOff) {
    if (mode == kMotorOnOff || forceOnOff) return value != 0 ? 1.0f : 0.0f;
    if (mode == kMotorVariable) return float(value) / 255.0f;
    return 0.0f;
  };
  RequestRumble(player, amplitude(modes[0], low, forceOnOffLow), FramesToSeconds(lowFrames),
                amplitude(modes[1], high, forceOnOffHigh), FramesToSeconds(highFrames), owner);
}

void RequestRumbleSimple(int player, bool on, int frames, int highValue, int highFrames) {
  RequestMotorRumble(player, on ? 255 : 0, frames, true, highValue, highFrames, false, nullptr);
}

void RequestLowRumble(int player, bool on, int frames) { RequestRumbleSimple(player, on, frames, 0, 0); }

void RequestHighRumble(int player, int value, int frames) { RequestRumbleSimple(player, false, 0, value, frames); }

void ResetRumble(int player) {
  if (player != 0) return;
  std::memset(G().player.requests, 0, sizeof(G().player.requests));
  if (Input::IsInitialised()) DriveMotorsToZero();
}

void ClearRumbleState() {
  PlayerRumble& player = G().player;
  std::memset(player.requests, 0, sizeof(player.requests));
  std::memset(player.saved, 0, sizeof(player.saved));
  std::memset(player.slots, 0, sizeof(player.slots));
  player.motorMode[0] = player.motorMode[1] = kMotorNone;
  G().nextHandle = 1;  // no effect is left, so handles number afresh as at start-up
}

void UpdateRumble(float dt) {
  PlayerRumble& player = G().player;
  InputDevice* device = player.device;
  if (!device->IsConnected()) return;
  for (int m = 0; m < kMotors; ++m) {
    const int type = device->GetMotorType(m);
    player.motorMode[m] = type == 1 ? kMotorOnOff : type == 2 ? kMotorVariable : kMotorNone;
  }

  for (PadShockSlot& slot : player.slots) {
    if (!slot.active || !slot.running) continue;
    slot.time += slot.speed * dt;
    slot.total += slot.speed * dt;
    const PadShockEffect& effect = *slot.effect;
    if (effect.loopMode == 1 && !slot.releasing) {
      while (slot.time >= effect.loopEnd) slot.time -= effect.loopEnd - effect.loopStart;
    }
  }

  float sums[kMotors] = {0.0f, 0.0f};
  for (PadShockSlot& slot : player.slots) {
    if (!slot.active || !slot.running) continue;
    const PadShockEffect& effect = *slot.effect;
    const int channels = int(std::min<uint32_t>(effect.channelCount, kMotors * 8));
    uint32_t kinds[kMotors * 8];
    int motorOf[kMotors * 8];
    for (int c = 0; c < channels; ++c) kinds[c] = slot.library->GetChannelKind(effect, uint32_t(c));
    MatchChannels(kinds, channels, player.motorMode, motorOf);
    bool ended = false;
    float samples[kMotors] = {0.0f, 0.0f};
    for (int c = 0; c < channels; ++c) {
      if (motorOf[c] < 0) continue;
      samples[motorOf[c]] += slot.library->Sample(effect, uint32_t(c), slot.time, slot.scale, &ended);
    }
    if (ended) {
      std::memset(&slot, 0, sizeof(slot));
      continue;
    }
    sums[0] += samples[0];
    sums[1] += samples[1];
  }

  int requestMotor[2];
  MatchChannels(player.motorMode, 2, player.motorMode, requestMotor);
  for (RumbleRequest& request : player.requests) {
    float* times[2] = {&request.timeLow, &request.timeHigh};
    float* amplitudes[2] = {&request.ampLow, &request.ampHigh};
    for (int c = 0; c < 2; ++c) {
      if (*times[c] <= 0.0f) continue;
      if (requestMotor[c] >= 0) sums[requestMotor[c]] += *amplitudes[c];
      *times[c] -= dt;
      if (*times[c] <= 0.0f) {
        *times[c] = 0.0f;
        *amplitudes[c] = 0.0f;
      }
    }
  }

  const int motors = std::min(device->GetMotorCount(), kMotors);
  for (int m = 0; m < motors; ++m) {
    device->SetMotorSpeed(m, G().vibration ? std::clamp(sums[m], 0.0f, 1.0f) : 0.0f);
  }
  device->ApplyMotors();
}

void SetVibrationEnabled(bool on) { G().vibration = on; }
bool IsVibrationEnabled() { return G().vibration; }

void SaveRumbleRequests(int player) {
  if (player != 0) return;
  std::memcpy(G().player.saved, G().player.requests, sizeof(G().player.requests));
  std::memset(G().player.requests, 0, sizeof(G().player.requests));
}

void RestoreRumbleRequests(int player) {
  if (player != 0) return;
  std::memcpy(G().player.requests, G().player.saved, sizeof(G().player.requests));
}

}  // namespace zyn
