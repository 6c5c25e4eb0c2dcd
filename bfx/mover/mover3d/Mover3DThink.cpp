// The 3D mover's think step: steering toward the target, the speed governor, and the push
// and sidestep terms from the neighbours of its proximity node.
#include <cmath>

#include "bfx/mover/mover3d/FlightUnits.h"
#include "bfx/mover/mover3d/Mover3DImpl.h"
#include "bfx/mover/mover3d/ProximityNode.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"
#include "platform/processor/PortableMath.h"

namespace bfx {
namespace {

// A previous velocity this long or shorter gives no travel direction of its own.
constexpr float kMovingSpeedSq = 0.0009765625f;
// Turns of up to 2 degrees need no lateral change; 45 degrees and more take the most.
constexpr float kLeastTurnDegrees = 2.0f;
constexpr float kFullTurnDegrees = 45.0f;
// The largest sideways velocity change in one think: a quarter of the maximum speed.
constexpr float kLateralShare = 0.25f;
// Applied once per think, whatever its dt.
constexpr float kIdleDamping = 0.5f;
constexpr float kIdleStillSpeed = 0.1f;
constexpr float kTurnTooTightShare = 0.1f;
// Pushes.
constexpr float kCoincidentSq = 1.1754944e-38f;
constexpr float kSeparatingSpeed = 0.1f;
constexpr float kSpreadDegreesPerId = 10.0f;
constexpr float kDampingGain = 0.7f;
// Avoidance.
constexpr float kFlightContactHorizon = 2.0f;  // seconds
constexpr float kFasterShare = 1.2f;
constexpr float kFallBack = -0.2f;
// An acceleration, as Think multiplies the avoidance sum by dt.
constexpr float kSidestep = 50.0f;

// The first axis of the orientation turned by `angle` about the orientation's own rotation axis.
Vec3 SpreadAxis(const Quaternion& q, float angle) {
  const Vec3 first = ForwardAxis(q);
  // The vector part of a rotation quaternion lies along its axis; with no rotation it is zero and
  // gives no axis.
  const Vec3 axis = Vec3Normalize({q.x, q.y, q.z});
  if (axis == Vec3{0.0f, 0.0f, 0.0f}) return first;
  return ForwardAxis(QuatMultiply(q, QuatFromAxisAngle(axis, angle)));
}

}  // namespace

// Does nothing without a path, even in idle mode. Otherwise it changes only the velocity and the
// terms behind it; position and orientation wait for Advance.
void Mover3DImpl::Think(float dt) {
  if (frozen || path == nullptr) return;
  velocityCorrection = {0.0f, 0.0f, 0.0f};
  turnTooTight = false;
  const float u = GetWorldScale();
  Vec3 push{0.0f, 0.0f, 0.0f};
  Vec3 avoidance{0.0f, 0.0f, 0.0f};
  switch (mode) {
    case kIdle:
      if (tune.hover) {
        HoverStep(dt);
      } else {
        velocity = velocity * kIdleDamping;
        if (Vec3Length(velocity) < kIdleStillSpeed * u) velocity = {0.0f, 0.0f, 0.0f};
      }
      return;
    case kStart:
      target = NextTarget();
      NeighbourSums(&push, &avoidance);
      // Push, avoidance and governor are accelerations and take dt here; Steering returns a
      // velocity change with dt already in it. Departing by turning first, the wanted speed of 0
      // leaves out its forward part.
      velocity = velocity + push * dt + avoidance * dt +
                 Steering(dt, tune.departure == kDepartTurnFirst ? 0.0f : tune.maximumSpeed) +
                 Governor(dt, tune.maximumSpeed) * dt;
      return;
    case kFollowPath: {
      target = NextTarget();
      distanceToTarget = Vec3Length(target - surfer.position);
      NeighbourSums(&push, &avoidance);
      const Vec3 steer = Steering(dt, tune.maximumSpeed);
      // Steering must run first, as it sets `turnTooTight`. The governor then brakes toward a
      // tenth of the present speed, which narrows the turn.
      const float wanted = turnTooTight ? kTurnTooTightShare * Vec3Length(velocity) : tune.maximumSpeed;
      velocity = velocity + push * dt + avoidance * dt + steer + Governor(dt, wanted) * dt;
      return;
    }
    default:
      // Arriving, the mover no longer steers: it brakes along its velocity while neighbours can
      // still push it aside.
      NeighbourSums(&push, &avoidance);
      velocity = velocity + push * dt + avoidance * dt + Governor(dt, 0.0f) * dt;
      return;
  }
}

// At rest there is no direction of travel, so the departure setting picks the facing or the
// straight line to the target.
Vec3 Mover3DImpl::TravelDirection() const {
  if (Dot(previousVelocity, previousVelocity) > kMovingSpeedSq) return Vec3Normalize(velocity);
  if (tune.departure == kDepartAlongFacing) return Vec3Normalize(ForwardAxis(orientation));
  return Vec3Normalize(target - surfer.position);
}

Vec3 Mover3DImpl::Steering(float dt, float wantedSpeed) {
  if (tune.maximumSpeed == 0.0f || dt == 0.0f) return {0.0f, 0.0f, 0.0f};
  const Vec3 toTarget = Vec3Normalize(target - surfer.position);
  const Vec3 d = TravelDirection();
  const float speed = Vec3Length(velocity);
  const float a = tune.accelerationTime != 0.0f ? wantedSpeed / tune.accelerationTime : 0.0f;
  // With maximum speed 10, acceleration time 2 and dt 0.1, the gain is at most 0.5 a step, and
  // only 0.2 at speed 9.8. A negative value is dropped, since slowing down is the governor's part.
  const float w = Clamp(wantedSpeed - speed, -dt * a, dt * a);
  Vec3 forward{0.0f, 0.0f, 0.0f};
  if (w > 0.0f) forward = d * w;
  Vec3 lateral{0.0f, 0.0f, 0.0f};
  // The clamp keeps a dot product rounded just past 1 from making acos return NaN.
  const float angle = std::acos(Clamp(Dot(d, toTarget), -1.0f, 1.0f)) * flight::kRadiansToDegrees;
  if (angle > kLeastTurnDegrees) {
    const Vec3 along = Vec3Normalize(velocity);
    // The unit direction square to the velocity, on the side where the target lies.
    Vec3 n = Vec3Normalize(toTarget - along * Dot(toTarget, along));
    // A target straight behind leaves no side to turn to: turn about up (or, flying straight
    // up or down, toward the side axis), or the mover would fly away from it for ever.
    if (n == Vec3{0.0f, 0.0f, 0.0f}) n = Vec3Normalize(Cross(flight::WorldUp(), d));
    if (n == Vec3{0.0f, 0.0f, 0.0f}) n = Vec3Normalize(SideAxis(orientation));
    // The sideways change of the tightest turn at full speed, v * v / r over dt: maximum speed 10,
    // turn radius 5 and dt 0.1 give 2.
    const float j = (tune.maximumSpeed * tune.maximumSpeed / tune.minimumTurnRadius) * dt;
    // The same sideways acceleration at the present speed: at half the maximum speed the circle
    // has a quarter of the minimum turn radius. A target inside that circle cannot be reached by
    // turning at this speed.
    const float radius = speed * speed / (j / dt);
    const Vec3 centre = surfer.position + n * radius;
    if (Vec3Length(target - centre) < radius) turnTooTight = true;
    // Rises from 0 at 2 degrees to 1 at 45; 23.5 degrees gives 0.5.
    const float f = (Clamp(angle, kLeastTurnDegrees, kFullTurnDegrees) - kLeastTurnDegrees) /
                    (kFullTurnDegrees - kLeastTurnDegrees);
    const float most = kLateralShare * tune.maximumSpeed;
    const float x = Clamp(j * f, -most, most);
    if (j * f > x) turnTooTight = true;
    lateral = n * x;
  }
  // Gaining speed would widen the turn further.
  if (turnTooTight) forward = {0.0f, 0.0f, 0.0f};
  return forward + lateral;
}

// Brakes only, and returns an acceleration. The second limit stops it from undershooting: 0.1 too
// fast with dt 0.1 needs a rate of 1, even if 5 is allowed.
Vec3 Mover3DImpl::Governor(float dt, float wantedSpeed) const {
  const float speed = Vec3Length(velocity);
  if (speed - wantedSpeed <= kEpsilon) return {0.0f, 0.0f, 0.0f};
  const float rate = MinFloat(tune.maximumSpeed / tune.accelerationTime, (speed - wantedSpeed) / dt);
  return Vec3Normalize(velocity) * -rate;
}

// v * v / (2a), with the governor's largest rate as a: maximum speed 10 and acceleration time 2
// give 5, so speed 10 needs 10 to stop.
float Mover3DImpl::StoppingDistance() const {
  const float speed = Vec3Length(velocity);
  return speed * speed / (2.0f * tune.maximumSpeed / tune.accelerationTime);
}

void Mover3DImpl::NeighbourSums(Vec3* push, Vec3* avoidance) const {
  *push = {0.0f, 0.0f, 0.0f};
  *avoidance = {0.0f, 0.0f, 0.0f};
  if (tune.maximumSpeed == 0.0f || node == nullptr) return;
  Array<ProximityNode*> neighbours(kCategoryMover3D);
  node->CollectNeighbours(&neighbours);
  for (const ProximityNode* other : neighbours) {
    *push = *push + PushFrom(*other);
    *avoidance = *avoidance + AvoidanceOf(*other);
  }
}

Vec3 Mover3DImpl::PushFrom(const ProximityNode& other) const {
  const float reach = node->FullRadius() + other.FullRadius();
  const Vec3 d = surfer.position - other.position;
  const float distance = Vec3Length(d);
  if (!(distance < reach)) return {0.0f, 0.0f, 0.0f};
  const bool still = frozen || tune.reportNoVelocity != 0;
  const Vec3 own = still ? Vec3{0.0f, 0.0f, 0.0f} : velocity;
  Vec3 n = Vec3Normalize(d);
  // Movers on the same spot have no direction between them. The push then goes against their
  // relative motion or, when that is slow, along an axis turned by 10 degrees per id.
  if (Dot(d, d) < kCoincidentSq) {
    const Vec3 relative = own - other.velocity;
    n = Vec3Length(relative) > kSeparatingSpeed * GetWorldScale()
            ? Vec3Normalize(relative) * -1.0f
            : SpreadAxis(orientation, static_cast<float>(id) * kSpreadDegreesPerId * flight::kDegreesToRadians);
  }
  // Three distances grade the push: touching bodies, the inner margins and the full reach. At 2, 3
  // and 5, a distance of 4 gives an outer share of 0.5 and no inner one; 2.5 gives the full outer
  // share and 0.5 inner.
  const float inner = node->bodyRadius + node->innerMargin + other.innerMargin + other.bodyRadius;
  const float bodies = node->bodyRadius + other.bodyRadius;
  const float outerShare = node->outerMargin + other.outerMargin > kEpsilon
                               ? 1.0f - Clamp((distance - inner) / (reach - inner), 0.0f, 1.0f)
                               : 0.0f;
  const float innerShare = 1.0f - Clamp((distance - bodies) / (inner - bodies), 0.0f, 1.0f);
  float stiffness = 0.0f;
  if (outerShare > 0.0f && node->outerMargin != 0.0f) stiffness = node->outerPushGain / node->outerMargin;
  // Inside the inner margin its stiffness replaces the outer one.
  if (innerShare > 0.0f && node->innerMargin != 0.0f) stiffness = node->innerPushGain / node->innerMargin;
  // `n` points away from the neighbour, so this is positive while the two close, adding to the
  // push, and negative while they part.
  const float damping = kDampingGain * std::sqrt(stiffness) * Dot(other.velocity - own, n);
  return n * (damping + node->outerPushGain * outerShare + node->basePush + node->innerPushGain * innerShare);
}

Vec3 Mover3DImpl::AvoidanceOf(const ProximityNode& other) const {
  const Vec3 zero{0.0f, 0.0f, 0.0f};
  const Vec3 position = surfer.position;
  if (Vec3Length(position - other.position) < kEpsilon) return zero;
  const float reach = node->FullRadius() + other.FullRadius();
  // Takes the other mover as standing still and flies this one at it with the relative velocity;
  // the other's sphere has the combined reach.
  const Vec3 relative = previousVelocity - other.velocity;
  const float closing = Vec3Length(relative);
  if (!(closing > kEpsilon)) return zero;
  const Vec3 along = relative * (1.0f / closing);
  const float entry = RaySphereEntry(position, along, other.position, reach);
  // Overlaps are left to PushFrom. Closing at 5, an entry 10 or more ahead lies beyond the
  // two-second horizon and is ignored.
  if (entry == kMaxFloat || entry < 0.0f || kFlightContactHorizon * closing <= entry) return zero;
  const float t = entry / closing;
  const Vec3 p = position + previousVelocity * t;
  const Vec3 q = other.position + other.velocity * t;
  // Divides the line between the two predicted centres by their radii: 1 of a reach of 3 puts the
  // contact a third of the way.
  const Vec3 contact = p + (q - p) * (node->FullRadius() / reach);
  if (Dot(contact - p, previousVelocity) < 0.0f) return zero;
  const float s = Vec3Length(previousVelocity);
  const float ns = Vec3Length(other.velocity);
  const bool otherFaster = ns >= kFasterShare * s || (s == 0.0f && ns > 0.0f);
  const bool selfFaster = s >= kFasterShare * ns || ns == 0.0f;
  const float k = Dot(Vec3Normalize(other.velocity), Vec3Normalize(previousVelocity));
  const bool headOn = k < -zyn::Cos(10.0f * flight::kDegreesToRadians);
  const bool sameWay = k > zyn::Cos(20.0f * flight::kDegreesToRadians);
  const bool crossing = zyn::Cos(120.0f * flight::kDegreesToRadians) <= k && k <= zyn::Cos(60.0f * flight::kDegreesToRadians);
  const Vec3 up = flight::WorldUp();
  const Vec3 g = Vec3Normalize(other.position - position);
  const bool onLeft = Dot(up, Cross(previousVelocity, g)) > 0.0f;
  // True means holding course: the other is clearly faster, or crosses from the side that is not
  // left while this one is not clearly faster, or flies the same way from behind.
  bool rightOfWay = otherFaster || (crossing && !onLeft && !selfFaster) || (sameWay && Dot(previousVelocity, g) < 0.0f);
  // The other is moving away from the contact, so this mover cannot count on it to give way.
  if (Dot(contact - q, other.velocity) < 0.0f) rightOfWay = false;
  if (rightOfWay) return zero;
  if (sameWay) return previousVelocity * kFallBack;
  // At the angles left over, the mover with the higher id sidesteps, the reverse of the rule for
  // hover layers.
  if (!headOn && !crossing && other.owner != nullptr && other.owner->id >= id) return zero;
  const float c = Dot(Vec3Normalize(previousVelocity), along);
  Vec3 side;
  // With the relative motion within 5 degrees of this mover's own line, the cross product below
  // nearly vanishes, so the side is taken from world up instead.
  if (c >= zyn::Cos(5.0f * flight::kDegreesToRadians) || c <= zyn::Cos(175.0f * flight::kDegreesToRadians)) {
    side = Vec3Normalize(Cross(up, g));
  } else {
    // The part of the relative velocity square to this mover's own, which points against the
    // other's sideways motion: with the other crossing to +y, the step goes to -y and passes
    // behind it.
    side = Vec3Normalize(Cross(Cross(previousVelocity, along), previousVelocity));
  }
  return side * kSidestep;
}

}  // namespace bfx
