/*
 * Solves an NPC's ballistic jump and picks the steepness and the state that go with it. The solver
 * turns speeds per second into speeds per tick, takes a flight time from the run or from the
 * height, and derives the launch that covers the distance in that time. ClassifyLinkJump's result
 * fits the request's mode and spares the solver its own slope test.
 */
#include "game/npc/locomotion/NpcJumps.h"

#include <cmath>

#include "game/npc/locomotion/NpcMotionRecord.h"
#include "game/player/motion/BallisticLaunch.h"

namespace {

/// A long shallow jump that barely rises or falls gets at least this share of its forward
/// speed upward.
constexpr float kLongJumpRun = 300.0f;
constexpr float kLongJumpLeastRise = -50.0f;
constexpr float kLongJumpSlowUp = 50.0f;
constexpr float kLongJumpUpShare = 0.33f;
/// An upward speed below this (downwards) on a steep jump takes the vertical roots, not a drop.
constexpr float kSteepDownwardLaunch = -0.25f;
/// A drop-allowed jump this high and this near is a high jump.
constexpr float kHighJumpRise = 200.0f;
constexpr float kHighJumpRun = 200.0f;
/// The near jump states.
constexpr float kNearRise = 250.0f;
constexpr float kNearRun = 175.0f;

// A tiny run comes back as exactly 0, which the callers test before dividing by it.
float Run(const zyn::Vector3& delta) {
  const float squared = delta.LengthSquaredXY();
  return squared > zyn::kSmallestUsableLengthSquared ? std::sqrt(squared) : 0.0f;
}

}  // namespace

bool SolveNpcJump(const NpcJumpRequest& jump, float gravity, zyn::Vector3* out, float* outTime) {
  // Every later step divides by the forward speed or the gravity.
  if (!(jump.forwardSpeed != 0.0f) || !(gravity < 0.0f)) return false;
  const zyn::Vector3 delta = {jump.target.x - jump.start.x, jump.target.y - jump.start.y, jump.target.z - jump.start.z,
                              0.0f};
  const float w = delta.z;
  const float run = Run(delta);
  const bool steep = jump.mode == NpcJumpRequest::kSteep ||
                     (jump.mode == NpcJumpRequest::kDecide && (run == 0.0f || std::fabs(w / run) >= 1.0f));
  float upSpeed = jump.upSpeed;
  const float minTime = steep ? jump.minTimeSteep : jump.minTimeShallow;
  if (!steep && run > kLongJumpRun && w > kLongJumpLeastRise && std::fabs(upSpeed) < kLongJumpSlowUp)
    upSpeed = std::fmax(upSpeed, kLongJumpUpShare * jump.forwardSpeed);

  const float k = upSpeed / kNpcTicksPerSecond;
  const float v = jump.forwardSpeed / kNpcTicksPerSecond;
  const float th = run / v;
  // Height over time is k*t + gravity*t*t/2 = w. With k 10, gravity -1 and w 32 the root is 6, so
  // t1 is 4 (rising past the landing) and t2 is 16 (falling back). A landing above the apex gives
  // a negative radicand; r is then 0 and both times are the apex's.
  const float radicand = k * k + 2.0f * gravity * w;
  const float r = radicand > 0.0f ? std::sqrt(radicand) : 0.0f;
  const float t1 = (r - k) / gravity;
  const float t2 = (-k - r) / gravity;
  const float tf = w <= 0.0f ? std::sqrt(2.0f * w / gravity) : -1.0f;

  float t = tf;
  // The drop time from rest counts only for a lower landing with falling allowed; otherwise the
  // earlier positive crossing wins.
  if (!(tf > 0.0f) || !jump.allowFall || (steep && upSpeed < kSteepDownwardLaunch)) t = t1 > 0.0f ? t1 : t2;
  float flight = 0.0f;
  if (!steep) {
    // A shallow jump lasts as long as its run takes at the forward speed; the vertical time only
    // stands in when there is no run.
    flight = th > 0.0f ? th : std::fmax(th, t);
  } else {
    flight = !(t > 0.0f) && th > t ? th : t;
  }
  if (!(flight > 0.0f) || !std::isfinite(flight)) return false;

  // The upward speed that reaches w in `flight` ticks, held between 0 and k so that it neither
  // exceeds the requested speed nor changes its sign. For w 32, gravity -1 and 4 ticks it is 8 + 2
  // = 10.
  float u = w / flight - gravity * flight * 0.5f;
  u = k >= 0.0f ? std::fmin(std::fmax(u, 0.0f), k) : std::fmin(std::fmax(u, k), 0.0f);
  const zyn::Vector3 launch = {delta.x / flight, delta.y / flight, u, 0.0f};
  const bool highJump = jump.allowFall && w > kHighJumpRise && run < kHighJumpRun;
  return zyn::SolveBallisticLaunch(out, outTime, launch, delta, gravity, highJump, minTime);
}

int32_t ChooseJumpState(bool high, const zyn::Vector3& delta) {
  const bool close = std::fabs(delta.z) < kNearRise && Run(delta) < kNearRun;
  if (high) return close ? kNpcHighJumpNear : kNpcHighJumpFar;
  return close ? kNpcLowJumpNear : kNpcLowJumpFar;
}

int32_t ClassifyLinkJump(const zyn::Vector3& start, const zyn::Vector3& end) {
  const zyn::Vector3 delta = {end.x - start.x, end.y - start.y, end.z - start.z, 0.0f};
  const bool coincide = std::fabs(delta.x) < zyn::kNearZeroLane && std::fabs(delta.y) < zyn::kNearZeroLane &&
                        std::fabs(delta.z) < zyn::kNearZeroLane;
  const float run = Run(delta);
  if (coincide || run == 0.0f || std::fabs(delta.z) / run >= 1.0f) return NpcJumpRequest::kSteep;
  return NpcJumpRequest::kShallow;
}
