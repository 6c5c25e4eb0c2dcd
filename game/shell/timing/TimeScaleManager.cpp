/*
 * Turns the requests held in the channels into two combined factors that the frame timing reads.
 * SetChannel and ResetChannel change only channel data; the next Update picks the first channel
 * with an effect and, if it is pending, blends from the present combined factors to that
 * channel's. Reset drops everything at once, without a blend. UnscaleFrameForCaller uses combined
 * factor A to take it back out of the frame scale.
 */
#include "game/shell/timing/TimeScaleManager.h"

#include "engine/instance/FrameTimeScale.h"
#include "game/shell/loop/GameFlowState.h"

namespace zyn {

float g_defaultTimeScaleBlendMs = 33.0f;

namespace {

constexpr uint32_t kExemptCapacity = 64;

float WorldClockNow() { return static_cast<float>(GetGameFlowState().worldClockMs); }

}  // namespace

void TimeScaleChannel::Init(int32_t channelKind, float a, float b) {
  kind = channelKind;
  factorA = a;
  factorB = b;
  active = 0;
  pending = 1;
  startTime = WorldClockNow();
  blendDuration = g_defaultTimeScaleBlendMs;
  lastChangeTime = -1.0f;
}

// Eases in over the first half and out over the second. Blending 1.0 to 0.25 over 33 ms gives
// about 0.906 after a quarter of the time (ease 0.125) and 0.625 at half. A duration of 0 skips
// the division and lands on the target at once.
float TimeScaleBlend::Evaluate(float current, float now) {
  if (duration < 0.0f) return current;
  float d = duration == 0.0f ? 1.0f : (now - startTime) / duration;
  if (d < 1.0f) {
    float ease = d < 0.5f ? 2.0f * d * d : 1.0f - 2.0f * (1.0f - d) * (1.0f - d);
    return startValue + ease * (target - startValue);
  }
  duration = -1.0f;
  return target;
}

void TimeScaleBlend::Start(float from, float to, float blendDuration, float start) {
  startValue = from;
  target = to;
  duration = blendDuration;
  startTime = start;
}

TimeScaleManager::TimeScaleManager() {
  float now = WorldClockNow();
  for (TimeScaleChannel& channel : channels) {
    channel = TimeScaleChannel();
    channel.lastChangeTime = now;
  }
  exemptInstances.Reserve(kExemptCapacity);
}

void TimeScaleManager::EmptyChannel(int32_t index, float lastChangeTime) {
  TimeScaleChannel& channel = channels[index];
  channel.kind = kTimeScaleKindNone;
  channel.factorA = 1.0f;
  channel.factorB = 1.0f;
  channel.active = 0;
  channel.pending = 1;
  channel.lastChangeTime = lastChangeTime;
}

void TimeScaleManager::SetChannel(const TimeScaleChannel& request) {
  if (request.kind < 0 || request.kind >= kTimeScaleChannels) return;  // kind names the channel
  TimeScaleChannel& channel = channels[request.kind];
  float formerLastChange = channel.lastChangeTime;
  channel = request;
  channel.startTime = WorldClockNow();
  // Updating the channel already in force is no change of channel, so the time of the last real
  // change survives the copy above.
  if (request.kind == combinedKind) channel.lastChangeTime = formerLastChange;
}

void TimeScaleManager::ResetChannel(int32_t index) {
  if (index < 0 || index >= kTimeScaleChannels) return;
  EmptyChannel(index, WorldClockNow());
}

void TimeScaleManager::Update(float now) {
  // Blends follow the clock, not a count of updates, so after a freeze they jump to where the
  // elapsed time puts them.
  if (frozen) return;
  int32_t winner = -1;
  for (int32_t i = 0; i < kTimeScaleChannels; ++i) {
    const TimeScaleChannel& channel = channels[i];
    // The lowest index wins. An active channel wins even with both factors at 1.0, and so holds
    // every later channel off.
    if (channel.active || channel.factorA != 1.0f || channel.factorB != 1.0f) {
      winner = i;
      break;
    }
  }
  if (winner >= 0) {
    TimeScaleChannel& channel = channels[winner];
    if (channel.pending) {
      if (combinedKind != winner) channel.lastChangeTime = now;
      combinedKind = winner;
      channel.pending = 0;
      // The blend starts at the moment the channel was set, not at now. A channel set at 1000 with
      // a 33 ms blend that first wins at 1100 is already past its end and takes full effect in
      // this update.
      blendB.Start(combinedFactorB, channel.factorB, channel.blendDuration, channel.startTime);
      blendA.Start(combinedFactorA, channel.factorA, channel.blendDuration, channel.startTime);
    }
  } else if (combinedKind != kTimeScaleKindNone) {
    combinedKind = kTimeScaleKindNone;
    blendB.Start(combinedFactorB, 1.0f, g_defaultTimeScaleBlendMs, now);
    blendA.Start(combinedFactorA, 1.0f, g_defaultTimeScaleBlendMs, now);
  }
  combinedFactorB = blendB.Evaluate(combinedFactorB, now);
  combinedFactorA = blendA.Evaluate(combinedFactorA, now);
}

void TimeScaleManager::Reset() {
  float now = WorldClockNow();
  for (int32_t i = 0; i < kTimeScaleChannels; ++i) EmptyChannel(i, now);
  combinedKind = kTimeScaleKindNone;
  combinedFactorA = 1.0f;
  combinedFactorB = 1.0f;
  blendA = TimeScaleBlend();
  blendB = TimeScaleBlend();
  frozen = 0;
  exemptInstances.Clear();
}

// Duplicates are kept: an instance added twice stays exempt until it has been removed twice.
void TimeScaleManager::AddExemptInstance(InstanceHandle handle) { exemptInstances.PushBack(handle); }

bool TimeScaleManager::IsExemptInstance(InstanceHandle handle) const {
  for (const InstanceHandle& held : exemptInstances)
    if (held == handle) return true;
  return false;
}

void TimeScaleManager::RemoveExemptInstance(InstanceHandle handle) {
  for (uint32_t i = 0; i < exemptInstances.Count(); ++i) {
    if (exemptInstances.Data()[i] == handle) {
      exemptInstances.EraseAt(i);
      return;
    }
  }
}

TimeScaleManager& GetTimeScaleManager() {
  static TimeScaleManager manager;
  return manager;
}

void UnscaleFrameForCaller() {
  TimeScaleManager& manager = GetTimeScaleManager();
  if (manager.frozen || IsCinematicActive()) return;
  FrameTimeScale& scale = GetFrameTimeScale();
  scale.Save();
  // Only factor A is divided out; a factor B already in the frame scale remains.
  scale.Set(scale.Get() / manager.combinedFactorA);
}

}  // namespace zyn
