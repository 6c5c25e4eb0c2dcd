#pragma once
// Slows or speeds the game through nine prioritised channels (index 0 first). The first
// channel that is active or has a factor other than 1.0 is in force; its two factors are
// blended in over its blend time with an ease-in-out curve. Factor A scales the frame
// (and is taken back off for exempt instances while offline); factor B scales it again
// unless a cinematic plays.
//
//   zyn::TimeScaleChannel slow;
//   slow.Init(3, 0.25f, 1.0f);                   // kind 3: a quarter speed
//   slow.active = 1;
//   zyn::GetTimeScaleManager().SetChannel(slow);
//   per frame (frame timing): GetTimeScaleManager().Update(worldClockMs);
//   GetTimeScaleManager().ResetChannel(3);       // back to normal, blended
//
// Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

/// Channels of the manager; kind 9 marks an empty channel, and combined kind 9 none.
constexpr int32_t kTimeScaleChannels = 9;
constexpr int32_t kTimeScaleKindNone = 9;
/// The channel that pausing holds.
constexpr int32_t kTimeScalePauseChannel = 1;
/// Milliseconds of a channel's blend unless it says otherwise.
extern float g_defaultTimeScaleBlendMs;

struct TimeScaleChannel {
  int32_t kind = kTimeScaleKindNone;
  float factorA = 1.0f;
  float factorB = 1.0f;
  uint8_t active = 0;
  uint8_t pending = 1;       ///< the channel changed and must be applied
  float startTime = 0.0f;    ///< world clock ms when set
  float blendDuration = 0.0f;
  float lastChangeTime = 0.0f;

  /// Fills a request for SetChannel: inactive, pending, started now (world clock), the
  /// default blend time, no last change (-1).
  void Init(int32_t kind, float factorA, float factorB);
};

struct TimeScaleBlend {
  float target = 0.0f;
  float duration = -1.0f;  ///< below 0: idle
  float startValue = 0.0f;
  float startTime = 0.0f;

  /// The blended value at `now` (current while idle); becomes idle on reaching the target.
  float Evaluate(float current, float now);
  /// Starts a blend from `from` to `to`.
  void Start(float from, float to, float duration, float startTime);
};

class TimeScaleManager {
 public:
  /// Nine empty channels, factors 1.0, idle blends, an exempt set with room for 64.
  TimeScaleManager();

  /// Copies the request over its channel, started now; a channel in force keeps its
  /// former last-change time.
  void SetChannel(const TimeScaleChannel& request);
  /// Empties channel `index` (factors 1.0, pending), changed now.
  void ResetChannel(int32_t index);
  /// Picks the channel in force and advances the blends; nothing while frozen.
  void Update(float nowMs);
  /// Every channel empty, factors 1.0, blends idle, not frozen, exempt set emptied.
  void Reset();
  /// Factor A x factor B.
  float GetTimeScale() const { return combinedFactorA * combinedFactorB; }
  float GetFactorB() const { return combinedFactorB; }

  /// Appends an instance whose own update ignores the time scale offline.
  void AddExemptInstance(InstanceHandle handle);
  bool IsExemptInstance(InstanceHandle handle) const;
  /// Removes the first entry with that handle, when there is one.
  void RemoveExemptInstance(InstanceHandle handle);

  TimeScaleChannel channels[kTimeScaleChannels];
  int32_t combinedKind = kTimeScaleKindNone;
  float combinedFactorA = 1.0f;
  float combinedFactorB = 1.0f;
  TimeScaleBlend blendB;
  TimeScaleBlend blendA;
  Array<InstanceHandle> exemptInstances;
  uint8_t frozen = 0;  ///< no updates while set; cleared by every UpdateFrameTiming

 private:
  void EmptyChannel(int32_t index, float lastChangeTime);
};

/// The one time-scale manager.
TimeScaleManager& GetTimeScaleManager();

/// Around code that needs the frame without the time scale: unless the manager is frozen
/// or a cinematic plays, saves the frame scale and divides it by factor A. Follow with
/// FrameTimeScale::Restore.
void UnscaleFrameForCaller();

}  // namespace zyn
