#include "game/player/handlers/attach/AttachStart.h"

#include <cstdint>

#include "game/player/activities/ActivityAccess.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace attach_start {

/// Whole 30 Hz frames in a span of milliseconds.
constexpr uint64_t kFramesPerSecond = 30, kMsPerSecond = 1000;

}  // namespace attach_start

void Attach_StampStart(StateControl* ctx) { ctx->activityStartMs = activity::NowMs(); }

bool Attach_FramesSinceStart(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  using namespace attach_start;
  if (!StateControl::CacheValid(ctx, cache)) {
    // The span wraps like the clock; its frame count is taken wide so that a long span does
    // not wrap a second time.
    const uint64_t span = activity::NowMs() - ctx->activityStartMs;
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(span * kFramesPerSecond / kMsPerSecond));
  }
  return StateControl::CompareInt(ctx, cache, cond, static_cast<int32_t>(cache->value), StateControl::kCompareAtLeast);
}

}  // namespace zyn
