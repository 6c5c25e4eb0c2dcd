#include "engine/anim/AnimationRuntime.h"

#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/components/AnimatedComponentParts.h"
#include "engine/anim/nodes/poses/AnimFragmentNode.h"
#include "engine/core/log/Log.h"
#include "engine/core/text/SafeFormat.h"

namespace zyn {

AnimationRuntime::AnimationRuntime() = default;

// The IK array waits for its solves, the frame jobs for theirs, before they go.
AnimationRuntime::~AnimationRuntime() = default;

void AnimationRuntime::SetUp() {
  if (jobs_ == nullptr) jobs_ = std::make_unique<AnimFrameJobs>(kFrameArenaBytes);
  if (ik_ == nullptr) ik_ = std::make_unique<IKComponentArray>();
}

void AnimationRuntime::Reset() {
  if (jobs_ != nullptr) jobs_->WaitAll();
  if (ik_ != nullptr) {
    ik_->Wait();
    ik_->Clear();
  }
  ikQueued_ = ikSolved_ = false;
}

void AnimationRuntime::EndOfUpdateStep() {
  if (jobs_ == nullptr) return;
  // Clips and channel maps the jobs read may be released only after this wait.
  jobs_->WaitAll();
  totals_.ikSolved += ik_->Submit(AnimatedComponentPartsSlot().Get().FrameTime());
  ikQueued_ = true;
}

void AnimationRuntime::FirstLateStep() {
  if (!ikQueued_) return;
  ik_->Wait();
  ikQueued_ = false;
  ikSolved_ = true;
}

void AnimationRuntime::SecondLateStep() {
  // The late steps run twice in a streaming-only frame: the frame's work is done once.
  if (!ikSolved_) return;
  ikSolved_ = false;
  totals_.ikWritten += ik_->WriteBack();
  ForEachAnimatedComponent([](AnimatedComponent& animated) { animated.RaiseUpdateSerial(); });
  ++totals_.frames;
}

AnimationRuntime& GetAnimationRuntime() {
  // Never destroyed: its job chains must not be torn down after the job system at exit.
  static AnimationRuntime* runtime = new AnimationRuntime();
  return *runtime;
}

namespace {
AnimInstanceCounter g_layeredCounter = nullptr;
}  // namespace

void SetLayeredInstanceCounter(AnimInstanceCounter counter) { g_layeredCounter = counter; }

std::string AnimationSummaryText() {
  const AnimationRuntime::Totals& totals = GetAnimationRuntime().GetTotals();
  const IKComponentArray* ik = GetAnimationRuntime().IKComponents();
  const AnimFrameJobs* jobs = GetAnimationRuntime().FrameJobs();
  return SafeFormat(
      "Animation: %u animated instance(s), %u layered instance(s), %u pose(s) built, %u frame(s), %u IK component(s), "
      "%u IK solve(s), %u decompression job(s) (%u used), %u transition(s) taken",
      {AnimatedComponents().Count(), g_layeredCounter != nullptr ? g_layeredCounter() : 0u, AnimatedComponent::PosesBuilt(),
       totals.frames, ik != nullptr ? ik->Count() : 0u, totals.ikSolved, jobs != nullptr ? jobs->DecompressJobs() : 0u,
       AnimFragmentNode::JobPosesTaken(), AnimatedComponent::TransitionsTaken()});
}

void LogAnimationSummary() { Log("%s", AnimationSummaryText().c_str()); }

}  // namespace zyn
