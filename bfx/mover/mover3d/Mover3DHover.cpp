// The 3D mover's hovering: choosing a free circle where it stopped, circling it at the tune's
// speed and height, levelling its flight, and keeping vertical layers apart from other
// hovering flyers.
#include <cmath>

#include "bfx/mover/mover3d/FlightUnits.h"
#include "bfx/mover/mover3d/Mover3DImpl.h"
#include "bfx/mover/mover3d/ProximityNode.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// Six headings 30 degrees apart, each probed ahead and behind, give twelve spokes round the whole
// circle.
constexpr int32_t kProbeDirections = 6;
constexpr float kProbeStepDegrees = 30.0f;
constexpr float kOutsideMargin = 0.0009765625f;
// Height errors beyond this (unit lengths) are corrected directly, by at most kHeightStep.
constexpr float kHeightTolerance = 0.1f;
constexpr float kHeightStep = 0.5f;
// An up-axis dot of 0.99902 is a tilt of about 2.5 degrees.
constexpr float kLevelUpDot = 0.9990234375f;
constexpr float kLevelVertical = 0.0009765625f;

// The part of `v` at right angles to `axis`; the axis must be of unit length.
Vec3 Without(const Vec3& v, const Vec3& axis) { return v - axis * Dot(v, axis); }

}  // namespace

// Fits the circle by starting from the full tune radius at the target and letting each probed
// heading move the centre and shrink the radius. Later headings probe from the moved centre, so
// their order affects the result.
void Mover3DImpl::SetUpHover() {
  hoverAxis = flight::WorldUp();
  hoverRadius = tune.hoverRadius;
  hoverCentre = target;
  Vec3 forward;
  GetReferenceAxis(&forward);
  for (int32_t i = 0; i < kProbeDirections; ++i) {
    const Quaternion turn =
        QuatFromAxisAngle(hoverAxis, static_cast<float>(i) * kProbeStepDegrees * flight::kDegreesToRadians);
    const Vec3 w = TransformDirection(forward, MatrixFromQuatPosition(turn, {0.0f, 0.0f, 0.0f}));
    const Vec3 ahead = FreeEndPoint(hoverCentre, w, hoverRadius, nullptr);
    const Vec3 behind = FreeEndPoint(hoverCentre, w * -1.0f, hoverRadius, nullptr);
    // With radius 4 and a wall 2 ahead, the ends lie at +2 and -4: the centre moves to -1 and the
    // radius becomes 3. The radius can shrink here but not grow.
    hoverCentre = (ahead + behind) * 0.5f;
    hoverRadius = MinFloat(hoverRadius, Vec3Length(ahead - behind) * 0.5f);
  }
}

void Mover3DImpl::HoverStep(float dt) {
  const Vec3 position = surfer.position;
  const Vec3 k = hoverCentre;
  const float rh = hoverRadius;
  // Until an orbit is chosen, a mover still heading toward the centre keeps its velocity; circling
  // begins once it is level with the centre or past it.
  if (orbitDirection == 0.0f && Dot(Vec3Normalize(k - position), Vec3Normalize(velocity)) > 0.0f) return;
  const Vec3 h = Without(k - position, hoverAxis);
  const bool outside = Vec3Length(h) > rh + kOutsideMargin;
  if (orbitDirection == 0.0f) {
    const Vec3 up = UpAxis(orientation);
    // The sign makes the first turn bend away from the centre, so that the turning circle computed
    // below meets the hover circle in the direction of flight. Zero is kept for "no orbit chosen".
    orbitDirection = Dot(up, Cross(previousVelocity, position - k)) > 0.0f ? -1.0f : 1.0f;
    hoverAxis = tune.levelRoll ? flight::WorldUp() : up;
  }
  Vec3 lateral = Vec3Normalize(Cross(hoverAxis, previousVelocity));
  if (orbitDirection == 1.0f) lateral = lateral * -1.0f;
  const float speed = Vec3Length(velocity);
  const float most = tune.maximumSpeed / tune.accelerationTime;
  float radius;
  if (outside) {
    // This radius makes the turn below come out at exactly `most`, the tightest allowed.
    radius = most != 0.0f ? speed * speed / most : 0.0f;
    const Vec3 ahead = Vec3Normalize(velocity);
    const float entry = RaySphereEntry(position, ahead, k, rh);
    if (entry != kMaxFloat && entry > 0.0f) return;  // holds its course until it meets the circle
  } else {
    const Vec3 x = Without(position - k, flight::WorldUp());
    const float denominator = 2.0f * (Dot(lateral, x) + rh);
    // The radius of the turn that passes through the mover and touches the hover circle from
    // inside. With rh 4, the mover 2 from the centre and `lateral` pointing outward, it is (16 -
    // 4) / (2 * (2 + 4)) = 1. On the circle itself with `lateral` inward the denominator is zero,
    // and the hover radius is used.
    radius = denominator != 0.0f ? (rh * rh - Dot(x, x)) / denominator : rh;
  }
  const Vec3 turn = radius != 0.0f ? lateral * Clamp(speed * speed / radius, -most, most) : Vec3{0.0f, 0.0f, 0.0f};
  // This may shift the centre along the hover axis, so the height error is measured after it.
  SeparateLayers();
  const float e = Dot(hoverCentre - position, hoverAxis);
  if (std::fabs(e) > kHeightTolerance * GetWorldScale()) {
    velocity = velocity + hoverAxis * Clamp(e, -kHeightStep, kHeightStep);
  } else {
    Level(hoverAxis);
  }
  velocity = velocity + Governor(dt, MinFloat(tune.hoverSpeedFraction * tune.maximumSpeed, speed)) * dt + turn * dt;
}

void Mover3DImpl::Level(const Vec3& axis) {
  const Vec3 up = flight::WorldUp();
  const float vertical = Dot(velocity, up);
  if (Dot(UpAxis(orientation), axis) < kLevelUpDot || vertical > kLevelVertical) {
    const Vec3 flat = Vec3Normalize(Without(velocity, axis)) * Vec3Length(velocity);
    // Stored as a difference, so the governor and turn terms that HoverStep adds afterwards
    // survive when Advance applies it. The levelled velocity keeps its speed.
    velocityCorrection = flat - velocity;
  } else if (vertical != 0.0f) {
    velocity = velocity - up * vertical;
  }
}

void Mover3DImpl::SeparateLayers() {
  if (tune.maximumSpeed == 0.0f || node == nullptr) return;
  Array<ProximityNode*> neighbours(kCategoryMover3D);
  node->CollectNeighbours(&neighbours);
  Array<float> offsets(kCategoryMover3D);
  bool conflict = false;
  for (const ProximityNode* other : neighbours) {
    const Mover3DImpl* flyer = other->owner;
    // Only flyers whose id is not lower count, so of movers 3 and 7 it is 3 that changes height
    // while 7 stays.
    if (flyer == nullptr || flyer->mode != kIdle || flyer->orbitDirection == 0.0f || flyer->id < id) continue;
    if (!(Vec3Length(flyer->hoverCentre - hoverCentre) < tune.hoverRadius + flyer->tune.hoverRadius)) continue;
    const float offset = Dot(flyer->hoverCentre - hoverCentre, hoverAxis);
    // Offsets without a conflict are kept too, since the new height must not land in another
    // flyer's layer.
    offsets.Push(offset);
    if (std::fabs(offset) < (tune.hoverLayerHeight + flyer->tune.hoverLayerHeight) * 0.5f) conflict = true;
  }
  if (!conflict) return;
  for (int32_t i = 1; i < offsets.Count(); ++i) {  // ascending, by insertion
    const float held = offsets[i];
    int32_t at = i;
    for (; at > 0 && offsets[at - 1] > held; --at) offsets[at] = offsets[at - 1];
    offsets[at] = held;
  }
  int32_t nearest = 0;
  for (int32_t i = 1; i < offsets.Count(); ++i) {
    const float a = std::fabs(offsets[i]);
    const float b = std::fabs(offsets[nearest]);
    // Between -x and +x the negative one (first in order); among equal values the last.
    if (a < b || (a == b && offsets[i] == offsets[nearest])) nearest = i;
  }
  const float layer = tune.hoverLayerHeight;
  // The fallback is one layer beyond the outermost flyer; a gap wider than two layers on the way
  // there is taken at its middle. With layer 1 and offsets -0.2, 0.5 and 4, upward gives 2.25 and
  // downward -1.2, so the mover goes down.
  float upward = offsets[offsets.Count() - 1] + layer;
  for (int32_t i = nearest; i + 1 < offsets.Count(); ++i) {
    if (offsets[i + 1] - offsets[i] > 2.0f * layer) {
      upward = (offsets[i] + offsets[i + 1]) * 0.5f;
      break;
    }
  }
  float downward = offsets[0] - layer;
  for (int32_t i = nearest; i > 0; --i) {
    if (offsets[i] - offsets[i - 1] > 2.0f * layer) {
      downward = (offsets[i] + offsets[i - 1]) * 0.5f;
      break;
    }
  }
  auto freeWay = [this](float offset) {
    bool blocked = false;
    const Vec3 direction = hoverAxis * (offset < 0.0f ? -1.0f : 1.0f);
    FreeEndPoint(hoverCentre, direction, std::fabs(offset), &blocked);
    // Zero stands for a blocked way; with both ways blocked the centre stays where it is.
    return blocked ? 0.0f : offset;
  };
  upward = freeWay(upward);
  downward = freeWay(downward);
  float move = 0.0f;
  if (upward == 0.0f) {
    move = downward;
  } else if (downward == 0.0f) {
    move = upward;
  } else if (std::fabs(upward) < std::fabs(downward)) {
    move = upward;
  } else if (std::fabs(downward) < std::fabs(upward)) {
    move = downward;
  } else if ((upward < 0.0f) != (downward < 0.0f)) {
    move = downward;
  }
  hoverCentre = hoverCentre + hoverAxis * move;
}

}  // namespace bfx
