#pragma once
// The animation system the game runs: it owns the per-frame animation jobs (clip decompression
// and bone matrices on a bounded arena) and the IK components with their job chain, and runs the
// animation part of the in-game frame on the shell's hooks:
//   end of update: every animation job of the frame waited for, then the IK solves queued;
//   first late step: the IK solves waited for;
//   second late step: solved bones written back, every animated component's serial raised.
//
//   zyn::GetAnimationSystem().SetUp();            // game initialisation, the job system running
//   zyn::LogAnimationSummary();                   // "Animation: 1 animated instance(s), 2 layered ..."

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/graph/components/AnimFrameJobs.h"
#include "engine/anim/ik/IKComponentArray.h"

namespace zyn {

class AnimationRuntime final : public AnimationSystem {
 public:
  /// Per-frame job memory; what does not fit is decoded or built inline.
  static constexpr uint32_t kFrameArenaBytes = 512 * 1024;

  AnimationRuntime();
  ~AnimationRuntime() override;

  /// Waits for every job and frees the IK components (their instances are going).
  void Reset() override;
  /// Makes the job chains (the job system must be running).
  void SetUp() override;
  /// Nothing: the frame's steps below carry the animation work.
  void InstallEndOfFrameHook() override {}
  void EndOfUpdateStep() override;
  void FirstLateStep() override;
  void SecondLateStep() override;

  /// The frame's animation jobs, or null before SetUp.
  AnimFrameJobs* FrameJobs() { return jobs_.get(); }
  /// The IK components, or null before SetUp.
  IKComponentArray* IKComponents() { return ik_.get(); }

  /// What the frames did so far.
  struct Totals {
    uint32_t frames = 0;
    uint32_t ikSolved = 0;   ///< component solves queued
    uint32_t ikWritten = 0;  ///< write-backs that changed bones
  };
  const Totals& GetTotals() const { return totals_; }

 private:
  std::unique_ptr<AnimFrameJobs> jobs_;
  std::unique_ptr<IKComponentArray> ik_;
  bool ikQueued_ = false;
  bool ikSolved_ = false;
  Totals totals_;
};

/// The game's runtime (what AnimationSystemSlot holds from the start).
AnimationRuntime& GetAnimationRuntime();

/// Counts instances animated by a higher system (the layered keyframe player installs one).
using AnimInstanceCounter = uint32_t (*)();
/// Puts the counter the summary asks (null: none, counted as 0).
void SetLayeredInstanceCounter(AnimInstanceCounter counter);

/// Animated and layered instances now, poses built, frames and IK work of the game's runtime.
std::string AnimationSummaryText();
/// Writes the summary to the log.
void LogAnimationSummary();

}  // namespace zyn
