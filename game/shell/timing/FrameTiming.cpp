#include "game/shell/timing/FrameTiming.h"

#include <algorithm>

#include "engine/cinematic/CinematicHandler.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/FrameTimeScale.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "game/shell/tracker/MainTracker.h"

namespace zyn {

namespace {

constexpr uint32_t kHistoryLength = 6;

struct FrameHistory {
  uint32_t lengths[kHistoryLength] = {};
  uint32_t index = 0;
};
FrameHistory g_history;
FrameTimingClock g_clock = &GetTimeMicroseconds;

// Paused timing: half-speed updates; the frame is measured but not averaged.
void MeasurePausedFrame(GameFlowState& flow) {
  flow.frameMs = kPausedFrameMs;
  GetFrameTimeScale().Set(0.5f);
  uint64_t now = g_clock();
  uint32_t length = static_cast<uint32_t>(now) - flow.lastFrameTime;  // the low words wrap, as unpaused
  flow.averagedFrameMicroseconds = length;
  flow.lastFrameTime = static_cast<uint32_t>(now);
  flow.frameScale = static_cast<float>(length) / kMicrosecondsPer30HzFrame;
}

// Steps the frame as timed: a fixed step, or the smoothed frame at most two frames long; its
// milliseconds and scales, a playing cinematic's share of the time scale applied.
void ScaleTimedFrame(GameFlowState& flow) {
  uint32_t timed;
  if (flow.timingFlags & kTimingFixedStep) {
    timed = kFixedStepMicroseconds;
    flow.frameMs = kFixedStepMs;
  } else {
    timed = std::min(flow.averagedFrameMicroseconds, kMaxTimedFrameMicroseconds);
    flow.frameMs = timed / 1000;
  }
  float x = static_cast<float>(timed) / kMicrosecondsPer30HzFrame;
  GetFrameTimeScale().Set(x);
  flow.frameScale = x;
  flow.rawFrameScale = x;
  if (IsCinematicActive()) flow.cinematicHandler->ApplyTimeScale();
}

void ApplyFactorA(GameFlowState& flow, float a) {
  flow.frameScale *= a;
  flow.gameFrameScale *= a;
}

// Factor B unless a cinematic plays, and the game frame scale's copies.
void FinishFrameScales(GameFlowState& flow) {
  flow.frameScale = std::max(flow.frameScale, 0.0f);
  const TimeScaleManager& timeScale = GetTimeScaleManager();
  if (!IsCinematicActive() && timeScale.combinedFactorB != 1.0f) {
    flow.frameScale *= timeScale.combinedFactorB;
    flow.gameFrameScale *= timeScale.combinedFactorB;
  }
  flow.gameFrameScaleCopy = flow.gameFrameScale;
  flow.gameFrameScaleX4096 = flow.gameFrameScale * 4096.0f;
}

void MeasureNormalFrame(GameFlowState& flow) {
  uint64_t now = g_clock();
  uint32_t d = static_cast<uint32_t>(now) - flow.lastFrameTime;  // the low words wrap
  uint64_t sum = d;
  for (uint32_t back = 0; back < kHistoryLength - 1; ++back)
    sum += g_history.lengths[(g_history.index + kHistoryLength - back) % kHistoryLength];
  g_history.index = (g_history.index + 1) % kHistoryLength;
  g_history.lengths[g_history.index] = d;
  flow.averagedFrameMicroseconds = static_cast<uint32_t>(std::min<uint64_t>(sum / kHistoryLength, kMaxAveragedFrameMicroseconds));
  flow.lastFrameTime = static_cast<uint32_t>(now);
  flow.frameRateDivisor = std::clamp(flow.frameRateDivisor, 1, 3);

  ScaleTimedFrame(flow);
  TimeScaleManager& timeScale = GetTimeScaleManager();
  timeScale.Update(static_cast<float>(flow.worldClockMs));
  ApplyFactorA(flow, timeScale.combinedFactorA);
  flow.tickCounter = (flow.tickCounter + static_cast<uint32_t>(static_cast<int32_t>(flow.gameFrameScale * 4096.0f))) & 0x7FFFFFFFu;
}

}  // namespace

void ResetFrameHistory() { g_history = FrameHistory(); }

void SetFrameTimingClock(FrameTimingClock clock) { g_clock = clock != nullptr ? clock : &GetTimeMicroseconds; }

void UpdateFrameTiming() {
  GameFlowState& flow = GetGameFlowState();
  if (flow.flagsB & kFlagsBPausedTiming)
    MeasurePausedFrame(flow);
  else
    MeasureNormalFrame(flow);

  FinishFrameScales(flow);

  int32_t state = GetMainTracker().currentState;
  bool playing = state == MainTracker::kPlayGame || state == MainTracker::kEndNetRound;
  bool worldRuns = flow.worldState != kWorldResumedByScript && flow.worldState != kWorldPausedOrLoading &&
                   flow.worldState != kWorldFrozen;
  if (playing && worldRuns) {
    flow.gameMicroseconds += flow.averagedFrameMicroseconds;
    flow.gameClockMs += flow.frameMs;
    StorePlayTime();
  }
  flow.totalClockMs += flow.frameMs;
  GetTimeScaleManager().frozen = 0;
}

void StartFixedStepTiming() {
  GameFlowState& flow = GetGameFlowState();
  flow.timingFlags |= kTimingFixedStep;
  // A paused frame is a half step with fixed steps or without.
  if (flow.flagsB & kFlagsBPausedTiming) return;
  ScaleTimedFrame(flow);
  ApplyFactorA(flow, GetTimeScaleManager().combinedFactorA);  // the manager already ran for this frame
  FinishFrameScales(flow);
}

}  // namespace zyn
