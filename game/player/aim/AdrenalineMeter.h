#pragma once
// The player's adrenaline meter: it fills from play (Add), drains over time, and once full
// waits for her state control to let it activate; active it drains faster, then cools down
// before it may fill again.
//
//   zyn::AdrenalineMeter meter;
//   meter.Bind(instance, &data, savedValue);
//   meter.Add(10.0f);          // a kill, a trait
//   meter.Update();            // once per frame
//
// States: 0 charging, 1 full and waiting, 2 active, 3 cooling down, 4 held (set and left by
// other code; the drain stops). Main thread only.

#include <cstdint>

namespace zyn {

class Instance;

/// The meter's block of the player's object data.
struct AdrenalineMeterData {
  float fullThreshold = 0.0f;
  float drainRate = 0.0f;        ///< per second, outside the active state
  float activeDrainRate = 0.0f;  ///< per second, while active
  float maximum = 0.0f;
  float cooldownSeconds = 0.0f;
  const char* activationEvent = nullptr;  ///< sent to her on activation; null: none
  const char* cooldownEvent = nullptr;    ///< sent when the cooldown starts and on Reset
};

class AdrenalineMeter {
 public:
  static constexpr int32_t kCharging = 0;
  static constexpr int32_t kFull = 1;
  static constexpr int32_t kActive = 2;
  static constexpr int32_t kCooling = 3;
  static constexpr int32_t kHeld = 4;

  /// Binds the meter to her instance, its data (null: no meter) and a saved value.
  void Bind(Instance* owner, const AdrenalineMeterData* meterData, float savedValue);
  /// The frame's drain and state step.
  void Update();
  /// Back to charging, the activate-now flag cleared; sends the cooldown event.
  void Reset();
  /// Stores the state.
  void SetState(int32_t next) { state = next; }
  /// Unless cooling down, adds to the value held in [0, maximum]; false while cooling down.
  bool Add(float amount);

  Instance* instance = nullptr;
  float value = 0.0f;
  float previousValue = 0.0f;
  const AdrenalineMeterData* data = nullptr;
  int32_t state = kCharging;
  uint8_t activateNow = 0;      ///< forces activation once full
  uint32_t cooldownEndMs = 0;   ///< game clock

 private:
  void SendStoredEvent(const char* name);
};

}  // namespace zyn
