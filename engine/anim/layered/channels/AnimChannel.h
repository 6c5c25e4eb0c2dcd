#pragma once
// One keyframe animation playing on a contiguous range of a layer's bones: play time, loops,
// holds, phase sync with the layer's first channel, triggers, events and root motion.
//
//   channel.Start(clip, row, 0.0f, set, owner);    // plays from the start
//   channel.pending += 100.0f; channel.Advance();  // one 30 Hz frame

#include <cstdint>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/layered/AnimAlarms.h"
#include "engine/anim/layered/channels/AnimChannelBoneMap.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/channels/AnimSetData.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

class AnimLayer;

/// Most loop wraps one advance makes; more are logged and the rest of the advance dropped.
inline constexpr uint32_t kMaxLoopsPerAdvance = 64;

class AnimChannel {
 public:
  /// Zeroed and set up for `layer` as channel `index`: previous time -1, rate 1, no triggers.
  void Init(AnimLayer* layer, uint32_t index);

  /// Sets the animation (events of the old one stop, of the new one start) at `start`.
  void SetAnim(const AnimClip* clip, int32_t row, float start, const AnimSetData* set, const AnimEventOwner* owner);
  /// SetAnim, then advances by `start`.
  void Start(const AnimClip* clip, int32_t row, float start, const AnimSetData* set, const AnimEventOwner* owner);
  /// Stops the animation (its stopped events fire) and leaves the channel idle.
  void Clear();
  /// Moves the play time to `t`.
  void SetTime(float t);
  /// Plays the pending advance: loops, ends, triggers, events, callbacks and root motion.
  void Advance();

  /// The current frame (the transition's end time during a transition).
  int32_t CurrentFrame() const;
  float Length() const;
  float FrameStep() const { return clip != nullptr ? static_cast<float>(clip->frameDuration) : kAnimUnitsPerFrame; }
  void SetTriggers(const float* list) { triggers = list; }
  void SetEventCallback(AnimEventCallback function, void* user) {
    callback = function;
    callbackUser = user;
  }
  /// Bones first..last (inclusive); a range outside the layer's skeleton is refused (logged).
  bool SetBoneRange(int32_t first, int32_t last);
  void LoopWhole();
  void SetHold(bool on);

  /// Fires the class's events (started, stopped, restarted) with `serial`.
  void FireClassEvents(uint32_t eventClass, uint32_t serial);

  Quaternion accumulatedRotation;
  Vector3 accumulatedTranslation;
  AnimLayer* layer;
  const AnimClip* clip;
  float time;
  float previousTime;
  const AnimSetData* set;
  const AnimEventOwner* owner;
  const float* triggers;        // ended by -1.0; null: none
  float loopStart;
  float loopEnd;
  AnimEventCallback callback;
  void* callbackUser;
  uint32_t status;              // AnimChannelStatus
  float rate;
  float pending;
  uint16_t mode;                // AnimChannelMode
  int16_t row;
  uint8_t index;
  uint8_t firstBone;
  uint8_t boneCount;
  uint32_t rootModeInUse;
  uint32_t rootModeRequested;
  bool fireEvents;
  bool previousFireEvents;
  AnimChannelBoneMap boneMap;   // kept for sampling; SetAnim and Clear drop it
  AnimAlarmCallback alarmCallback;  // null: alarms go to the layer's default handler
  void* alarmUser;
  const void* pendingAlarm;     // the record of an alarm still pending on the channel, or null
  int8_t direction;             // the direction byte foot steps are read with

 private:
  bool IsFirst() const { return index == 0; }
  float PhaseSynced(float c, float target) const;
  void FireTriggers(float c, float target);
  void FireTimedEvents(float from, float to);
  void AccumulateRootMotion(float from, float to);
  bool TransitionHeld() const;
  bool EndOrLoop(float* c, float* target, float overflow);
};

}  // namespace zyn
