#pragma once
// Where an in-game frame's time goes. Each top-level step of the frame (the world, the
// scripts, physics, animation, cloth and the render glue) is timed by one clock read at
// its end: the time since the previous read goes to that step. Steps that follow one
// another share their reads, so a frame costs one read per step.
//
// Times gather per benchmark window: a measured window adds what it gathered to the
// totals, a warm-up window drops it, so the means cover the frames the benchmark's frame
// rates came from.
//
//   zyn::StartFrameSteps();                      // before a run of steps
//   ... instances, streaming ...   zyn::EndFrameStep(zyn::FrameStep::kWorld);
//   ... the physics step ...       zyn::EndFrameStep(zyn::FrameStep::kPhysics);
//   inside one: zyn::BeginNestedFrameStep(); ... zyn::EndNestedFrameStep(zyn::FrameStep::kPlayer);
//   the benchmark, as each window closes: zyn::CloseFrameStepWindow(measured);
//   at its end: zyn::LogFrameStepTimes(measuredFrames);
//
// Main thread only.

#include <cstdint>

namespace zyn {

/// The top-level steps of the in-game frame. The player's own step (her frame update and
/// her placement after physics) runs inside the world's passes and is timed apart from them.
enum class FrameStep : uint32_t { kWorld, kScripts, kPhysics, kAnimation, kCloth, kRenderGlue, kPlayer, kCount };
inline constexpr uint32_t kFrameStepCount = static_cast<uint32_t>(FrameStep::kCount);

/// Nanoseconds of a monotonic clock.
using FrameStepClock = uint64_t (*)();

/// Reads the clock: the next step starts now.
void StartFrameSteps();
/// Reads the clock: the time since the previous read goes to the step, and the next step
/// starts now.
void EndFrameStep(FrameStep step);
/// Starts timing a step that runs inside another (the player's inside the world's).
void BeginNestedFrameStep();
/// The time since BeginNestedFrameStep goes to `step` and not to the step around it.
void EndNestedFrameStep(FrameStep step);
/// Ends the benchmark window: with `measured` its times join the totals, else they are
/// dropped.
void CloseFrameStepWindow(bool measured);
/// Nanoseconds each step took over the measured windows.
uint64_t GetMeasuredFrameStepNanoseconds(FrameStep step);
/// Logs each step's mean time per frame over that many measured frames, and its share
/// of the frame's time.
void LogFrameStepTimes(uint32_t measuredFrames, double measuredSeconds);
/// Puts a clock in force (null: the steady clock); answers the previous one (tests).
FrameStepClock SetFrameStepClock(FrameStepClock clock);
/// Clears every time gathered.
void ResetFrameStepTimes();

}  // namespace zyn
