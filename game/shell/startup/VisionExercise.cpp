#include "game/shell/startup/VisionExercise.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "game/player/PlayerHooks.h"
#include "game/render/vision/VisionModeImpl.h"

namespace zyn {
namespace {

constexpr int32_t kVisionPlayer = 0;
/// Frames (30 a second) before she enters the mode, and how long she holds it.
constexpr uint32_t kEnterAfterFrames = 300;
constexpr uint32_t kHoldFrames = 60;

struct VisionExerciseState {
  uint32_t playerFrames = 0;
  VisionExerciseCounts counts;
};

VisionExerciseState& ExerciseState() {
  static VisionExerciseState state;
  return state;
}

}  // namespace

void StepVisionExercise() {
  VisionExerciseState& state = ExerciseState();
  Instance* player = FindPlayerInstance(kVisionPlayer);
  if (player == nullptr) return;
  ++state.playerFrames;
  VisionModeImpl& vision = VisionModeImpl::Get();
  if (state.playerFrames == kEnterAfterFrames && !vision.IsRunning()) {
    vision.Enter(player, VisionMode::kWithTargets);
    if (vision.IsRunning()) {
      ++state.counts.entries;
      if (vision.mode == VisionMode::kPulse) ++state.counts.pulses;
    }
  }
  if (state.playerFrames == kEnterAfterFrames + kHoldFrames) vision.Exit(player);
  if (vision.IsRunning()) ++state.counts.runningFrames;
  if (vision.overlayActive != 0) ++state.counts.overlayFrames;
  state.counts.mostTargets = std::max(state.counts.mostTargets, vision.targetCount);
}

const VisionExerciseCounts& GetVisionExerciseCounts() { return ExerciseState().counts; }

void LogVisionSummary() {
  const VisionExerciseCounts& counts = ExerciseState().counts;
  Log("[Vision] instinct mode entered %u time(s) (%u as a pulse without targets), running %u frames, overlay "
      "shown %u frames, most targets %u",
      counts.entries, counts.pulses, counts.runningFrames, counts.overlayFrames, counts.mostTargets);
}

}  // namespace zyn
