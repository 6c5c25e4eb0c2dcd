#pragma once
// The vibration player of one pad: sixteen effect slots and eight direct rows (timed motor
// values set by game code) mixed once per frame into at most two motor values.
//
//   uint32_t id = player.Play(bank, effect);      // paused until set running
//   player.SetRunning(id);
//   each frame, while the pad is there:  player.BindDevice(&motors);  player.Update(dt);
//
// Ids come from one counter shared by every player: 1, 3, 5, ... (0 names no effect).
// Main thread only (the input update's).

#include <cstdint>

#include "engine/padshock/PadShockMotorMap.h"
#include "engine/padshock/PadShockMotors.h"
#include "engine/padshock/PadShockSlot.h"

namespace zyn {

constexpr uint32_t kPadShockSlots = 16;
constexpr uint32_t kPadShockDirectRows = 8;

/// Timed motor values set directly: each channel runs until its timer reaches 0.
struct PadShockDirectRow {
  float timer[2];       ///< seconds left per channel
  float value[2];
  const void* owner;    ///< who set the row (only its writer reads it)
};

class PadShockPlayer {
 public:
  PadShockPlayer() { Init(); }

  /// Every slot idle with the never-used priority, no device, every direct row zero.
  void Init();
  /// Starts `effect` of `bank` paused in the first idle slot, or else in the active slot of
  /// lowest priority below the top (the earliest on ties), stopping what it held. The new
  /// id, or 0 when no slot can be had.
  uint32_t Play(const PadShockBank* bank, const PadShockEffect* effect);
  /// Without release every active slot goes idle at once; with it looping effects are
  /// released and the others play to their end.
  void StopAll(bool release);
  /// Every running slot stops advancing.
  void PauseAll();
  /// Every active slot that is not running starts (effects never started included).
  void ResumeAll();
  /// Uses `motors` from now on and stores the kinds of motors 0 and 1 in the player's
  /// numbering (on/off -> 2, variable -> 1, others 0): the channel kinds of the direct rows.
  void BindDevice(PadShockMotors* motors);
  /// Advances the slots and, with a device, mixes the effects and direct rows, then sets
  /// and sends the motor values (0 while vibration is disabled).
  void Update(float dt);

  /// The active slot playing `id`, or null.
  PadShockSlot* FindSlot(uint32_t id);
  /// Sets the effect running.
  void SetRunning(uint32_t id);
  /// Stops the effect at once, or with `release` lets a looping one play to its end (a
  /// one-shot effect then plays on).
  void Stop(uint32_t id, bool release);
  /// Time scale; 0 or less (or not a number) stands for 1.0.
  void SetRate(uint32_t id, float rate);
  /// Output scale; a non-finite gain is ignored.
  void SetGain(uint32_t id, float gain);
  /// True when the effect's loop mode is non-zero.
  bool IsLooping(uint32_t id);

  /// Fills a direct row: the row `owner` set before, else the first row whose timers are
  /// both 0, else the row whose longer timer is the shortest.
  void SetDirectRow(float timer0, float timer1, float value0, float value1, const void* owner);
  /// Every direct row to zero.
  void ClearDirectRows();

  const PadShockSlot& GetSlot(uint32_t i) const { return slots_[i]; }
  const PadShockDirectRow& GetDirectRow(uint32_t i) const { return rows_[i]; }
  PadShockDirectRow& GetDirectRow(uint32_t i) { return rows_[i]; }
  /// The stored kind of motor 0 or 1 in the player's numbering.
  int32_t GetStoredMotorKind(uint32_t motor) const { return storedKinds_[motor]; }
  /// The bound device, or null.
  PadShockMotors* GetDevice() const { return device_; }

 private:
  void MixEffects(float* outputs, const int32_t* motorKinds, uint32_t motors);
  void MixDirectRows(float* outputs, const int32_t* motorKinds, uint32_t motors, float dt);

  PadShockDirectRow rows_[kPadShockDirectRows];
  PadShockSlot slots_[kPadShockSlots];
  PadShockMotors* device_ = nullptr;
  int32_t storedKinds_[kPadShockMaxMotors];
};

/// The next effect id (odd, never 0).
uint32_t NextPadShockId();
/// Ids start again from 1 (program start).
void ResetPadShockIds();
/// The global vibration switch the player obeys.
bool IsPadShockEnabled();
void SetPadShockEnabled(bool on);

}  // namespace zyn
