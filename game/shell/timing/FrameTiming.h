#pragma once
// Once per frame: measures the frame, smooths it over six frames, turns it into frame
// scales (1.0 = one 30 Hz frame, at most 2.0) with the time scale applied, and advances
// the millisecond clocks of the game-flow record.
//
//   zyn::ResetFrameHistory();      // with the clocks at game initialisation
//   per frame: zyn::UpdateFrameTiming();
//   float step = zyn::GetGameFlowState().gameFrameScale;

#include <cstdint>

namespace zyn {

/// The length of one 30 Hz frame in microseconds.
constexpr float kMicrosecondsPer30HzFrame = 33333.332f;
/// The timed frame at most (2.0 frames) and the average at most, in microseconds.
constexpr uint32_t kMaxTimedFrameMicroseconds = 66666;
constexpr uint32_t kMaxAveragedFrameMicroseconds = 1000000;
/// Fixed steps: microseconds and milliseconds of every frame.
constexpr uint32_t kFixedStepMicroseconds = 33333;
constexpr uint32_t kFixedStepMs = 33;
/// Frame milliseconds while the timing is paused.
constexpr uint32_t kPausedFrameMs = 16;

/// The microsecond clock the timing reads.
using FrameTimingClock = uint64_t (*)();

/// Measures the frame and advances the clocks.
void UpdateFrameTiming();
/// Fixed steps from the coming frame on. That frame was timed at the end of the one before
/// it, by real time; it is timed again as a fixed step, so that nothing it steps (her first
/// fall, the world clock) depends on how long the frames before fixed steps took.
void StartFixedStepTiming();
/// Empties the six-frame history.
void ResetFrameHistory();
/// Reads frames from another clock (tests; null: the game clock, GetTimeMicroseconds).
void SetFrameTimingClock(FrameTimingClock clock);

}  // namespace zyn
