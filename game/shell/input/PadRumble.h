#pragma once
// Pad rumble: authored effects from pad-shock libraries and timed motor requests, mixed
// once per frame into the pad's two motors.
//
//   SetRumbleDevice(combinationDevice);
//   LoadPadShockLibrary("padshocklib.tfb", true);
//   uint32_t handle = StartPadShock(0, "explosion_big", nullptr);  // starts paused
//   PlayPadShock(handle);
//   RequestRumble(0, 0.5f, 0.25f, 0.0f, 0.0f, this);               // amplitude, seconds
//   each frame:  UpdateRumble(dt);
//
// Nothing reaches the motors while vibration is off; the pad itself only rumbles in pad
// mode. Main thread only; only player 0 has rumble state.

#include <cstddef>
#include <cstdint>

#include "game/shell/input/InputDevice.h"
#include "game/shell/input/PadShockLibrary.h"

namespace zyn {

constexpr int kRumbleRequests = 8;
constexpr int kPadShockSlots = 16;
constexpr int kPadShockLibrarySlots = 2;
constexpr uint32_t kDefaultPadShockPriority = 128;

struct RumbleRequest {
  float timeLow, timeHigh;   ///< seconds left per motor
  float ampLow, ampHigh;
  const void* owner;         ///< the requester, or null
};

struct PadShockSlot {
  const PadShockEffect* effect;
  PadShockLibrary* library;
  uint8_t active, running, releasing;
  uint8_t heldByPause;       ///< running when PauseAllPadShocks stopped it
  float time, total, speed, scale;
  uint32_t priority;
  uint32_t handle;
};

struct PlayerRumble {
  RumbleRequest requests[kRumbleRequests];
  RumbleRequest saved[kRumbleRequests];
  PadShockSlot slots[kPadShockSlots];
  InputDevice* device;       ///< never null: a device without motors while none is set
  uint32_t motorMode[2];     ///< 0 none, 1 variable speed, 2 on/off
};

/// Reads a library file by name into `*bytes` (new[]); false when it cannot be read.
using PadShockFileReader = bool (*)(const char* fileName, uint8_t** bytes, size_t* size);

/// Player 0's rumble state (for inspection).
const PlayerRumble& GetPlayerRumble();
/// The device the motors are driven through (the combination device); null: none, a
/// device that is never connected takes its place.
void SetRumbleDevice(InputDevice* device);
/// Installs the reader that LoadPadShockLibrary uses (null: the game data's, ReadPadShockFile).
void SetPadShockFileReader(PadShockFileReader reader);

/// Loads a library into the first empty slot; null when none is free or the file is unreadable/broken.
PadShockLibrary* LoadPadShockLibrary(const char* name, bool makeCurrent);
/// The same from bytes already read.
PadShockLibrary* LoadPadShockLibraryFromBytes(const uint8_t* bytes, size_t size, bool makeCurrent,
                                              const char** error);
/// Frees both library slots and clears every effect that used them.
void UnloadPadShockLibraries();
/// The current library, or null.
PadShockLibrary* GetCurrentPadShockLibrary();

/// Starts an effect paused; its handle, 0 when not found (library null: the current one).
uint32_t StartPadShock(int player, const char* name, PadShockLibrary* library);
/// Sets a started effect running.
void PlayPadShock(uint32_t handle);
bool IsPadShockPlaying(uint32_t handle);
bool IsPadShockLooping(uint32_t handle);
/// Ends an effect; with `release` a looping one plays out its loop and ends at its last point.
void StopPadShock(uint32_t handle, bool release);
/// Playback speed (<= 0 means 1.0).
void SetPadShockSpeed(uint32_t handle, float speed);
void SetPadShockScale(uint32_t handle, float scale);
/// Clears every effect (looping ones released with `release`); without it requests and motors too.
void StopAllPadShocks(bool release);
/// Running effects stop advancing / go on.
void PauseAllPadShocks();
void ResumeAllPadShocks();

/// A timed request: amplitudes 0..1, times in seconds.
void RequestRumble(int player, float lowAmplitude, float lowTime, float highAmplitude, float highTime,
                   const void* owner);
/// A request from raw motor values 0..255 and times in frames.
void RequestMotorRumble(int player, int low, int lowFrames, bool forceOnOffLow, int high, int highFrames,
                        bool forceOnOffHigh, const void* owner);
void RequestRumbleSimple(int player, bool on, int frames, int highValue, int highFrames);
void RequestLowRumble(int player, bool on, int frames);
void RequestHighRumble(int player, int value, int frames);
/// Clears the requests; with input initialised every motor goes to 0 at once.
void ResetRumble(int player);
/// Clears requests, effects, motor modes and the effect handle numbering (start-up state).
void ClearRumbleState();
/// Mixes effects and requests into the motors.
void UpdateRumble(float dt);

void SetVibrationEnabled(bool on);
bool IsVibrationEnabled();

/// Copies the requests aside and clears them (input snapshots).
void SaveRumbleRequests(int player);
/// Copies the saved requests back.
void RestoreRumbleRequests(int player);

}  // namespace zyn
