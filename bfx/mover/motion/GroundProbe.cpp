/*
 * Finds the ground near a point with segment casts and glides an offset toward it between casts.
 * Step is the per-frame entry: it gets a cast's answer at once or, where probes are deferred,
 * through a request that is sent in one step and read in a later one. Either way the answer
 * becomes a correction speed and a countdown, which Step then uses to move the offset. Start sets
 * the offset directly, without a glide.
 */
#include "bfx/mover/motion/GroundProbe.h"

#include <algorithm>

#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/runtime/debug/DebugSettings.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/probes/ProbeService.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

/// The second cast reaches this many layer heights up and down.
constexpr float kFarReach = 4.0f;
/// A miss lets the offset fall back toward the surface at this share of its height per second.
constexpr float kMissDecay = -10.0f;
/// Ids spread the intervals over ten steps of a fiftieth each.
constexpr uint32_t kIdSpread = 10;
constexpr float kSpreadShare = 0.2f;

}  // namespace

float LayerHeight(const PlannerLayer& layer) { return layer.GetParameters()[kLayerHeightParameter]; }

bool CastForGround(const PlannerLayer& layer, uint32_t filterA, const Vec3& position, const Vec3& up, float* distance) {
  return CastForGround(*layer.GetSpace(), LayerHeight(layer), filterA, position, up, distance);
}

// For a height of 2 the first cast runs from 2 above position to 2 below, and the fallback reaches
// 8 each way. Ground half a unit under position gives -0.5. On a miss distance is left unwritten.
bool CastForGround(Space& space, float height, uint32_t filterA, const Vec3& position, const Vec3& up,
                   float* distance) {
  if (!g_probeForGround) return false;
  Vec3 end = position - up * height;
  if (!CastProbeNow(space, filterA, position + up * height, &end)) {
    end = position + up * (kFarReach * height);
    // The result goes untested, since either way end becomes the start of the downward cast.
    CastProbeNow(space, filterA, position, &end);
    const Vec3 from = end;
    end = position - up * (kFarReach * height);
    if (!CastProbeNow(space, filterA, from, &end)) return false;
  }
  *distance = Dot(end - position, up);
  return true;
}

GroundProbe::GroundProbe(float interval, uint32_t filterA, uint32_t filterB, uint32_t id)
    : interval_(interval), id_(id), filter_{filterA, filterB} {}

GroundProbe::~GroundProbe() { CancelRequest(); }

float GroundProbe::NextInterval() const {
  // With an interval of 0.5, id 17 adds 7 / 10 * 0.2 * 0.5 = 0.07, so it probes every 0.57
  // seconds.
  return interval_ + static_cast<float>(id_ % kIdSpread) / static_cast<float>(kIdSpread) * kSpreadShare * interval_;
}

void GroundProbe::CancelRequest() {
  ReleaseProbe(request_);
  request_ = nullptr;
}

void GroundProbe::Start(const PlannerLayer* layer, const Vec3& position, const Vec3& up) {
  if (layer == nullptr) return;
  float distance = 0.0f;
  // A miss keeps the offset as it was.
  if (CastForGround(*layer, filter_[0], position, up, &distance)) offset_ = up * distance;
  CancelRequest();
  state_ = kWaiting;
  countdown_ = 0.0f;
}

void GroundProbe::StepDeferred(const PlannerLayer& layer, const Vec3& position, const Vec3& up, float dt) {
  if (state_ == kWaiting) {
    countdown_ -= dt;
    if (countdown_ > 0.0f) return;
    if (request_ == nullptr) {
      const float height = LayerHeight(layer);
      // The surfer's position rides along as the request's own point: the answer is measured
      // from where the probe was asked.
      request_ = RequestProbe(*layer.GetSpace(), position + up * height, position - up * height, position, filter_[0],
                              filter_[1]);
    }
    // No fresh gap is known until the answer arrives, so the offset holds its height along up
    // meanwhile.
    correctionSpeed_ = 0.0f;
    state_ = kPending;
    return;
  }
  if (request_ == nullptr || !request_->done) return;
  countdown_ = NextInterval();
  // A gap of 0.3 with 0.5 seconds to the next probe gives a speed of 0.6. After a miss an offset
  // 0.5 high sinks at 0.05 per second. The record has to be read before CancelRequest gives it up.
  correctionSpeed_ = request_->hit ? Dot(request_->resultPoint - (request_->extra + offset_), up) / countdown_
                                   : Dot(offset_, up) / kMissDecay;
  CancelRequest();
  state_ = kWaiting;
}

void GroundProbe::StepAtOnce(const PlannerLayer& layer, const Vec3& position, const Vec3& up, float dt) {
  countdown_ -= dt;
  if (countdown_ > 0.0f) return;
  countdown_ = NextInterval();
  float distance = 0.0f;
  correctionSpeed_ = CastForGround(layer, filter_[0], position, up, &distance)
                         ? (distance - Dot(offset_, up)) / countdown_
                         : Dot(offset_, up) / kMissDecay;
}

void GroundProbe::Step(const PlannerLayer* layer, const Vec3& position, const Vec3& up, float dt) {
  const bool deferred = ProbesDeferred();
  // With the switch off a deferred probe freezes its offset here, while the at-once way goes on,
  // counts each cast as a miss and lets the offset decay.
  if (deferred && !g_probeForGround) return;
  if (layer != nullptr) {
    if (deferred) StepDeferred(*layer, position, up, dt);
    else StepAtOnce(*layer, position, up, dt);
  }
  // Capping the time by the countdown prevents overshoot: an interval of 1 with steps of 0.3 moves
  // for 0.3, 0.3, 0.3 and 0.1, which sums to exactly 1.
  offset_ = offset_ + up * (correctionSpeed_ * Clamp(std::min(dt, countdown_), 0.0f, kMaxFloat));
  const Vec3 across = offset_ - up * Dot(offset_, up);
  const float length = Vec3Length(across);
  // The part across up is left over when up changes or Shift moves the offset. The length test
  // also keeps the division away from zero.
  if (length > kEpsilon) offset_ = offset_ - across * (std::min(length, GetWorldScale() * dt) / length);
}

}  // namespace bfx
