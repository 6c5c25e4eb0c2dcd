/*
 * Smooths the followed point into the pivot and keeps pivot and camera out of geometry.
 * FollowPivot::Step yields the pivot and the raised point, ResolvePivot corrects the pivot, and
 * ResolveCameraPosition sweeps from it towards the wished camera point, shortens the boom and
 * tells whether the distance should be pulled in. Load has to run first, because it makes the
 * sphere that the camera sweeps use. The collision count and side push outlive a call, so an extra
 * call within a frame changes the pull-in decision.
 */
#include "engine/camera/controllers/exploration/ExplorationCollision.h"

#include <cmath>

#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/CameraAngles.h"
#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraPassThrough.h"
#include "engine/camera/controllers/exploration/ExplorationCameraData.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/instance/Instance.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"

namespace zyn {

namespace {

// Pivot springs: the height holds through smaller moves; the closeness spring and the
// stiffness of the x and y springs as the camera comes within 280 (loosest) to 100 (tightest).
constexpr float kHeightHold = 0.5f;
// Closeness is 180 at a distance of 100 or less and falls to 0 at 280; the x and y springs use the
// cube of its share. At distance 190 closeness settles at 90, the cube is 0.125, the frequency 20
// + 40 * 0.125 = 25 and the damping 4 - 3 * 0.125 = 3.625. Loose value plus or minus gain must
// equal the tight values 60 and 1, or the stiffness jumps at 180.
constexpr float kClosenessRange = 180.0f;
constexpr float kClosenessNear = 100.0f;
constexpr float kClosenessFrequency = 30.0f;
constexpr float kClosenessDamping = 1.5f;
constexpr float kTightFrequency = 60.0f;
constexpr float kTightDamping = 1.0f;
constexpr float kLooseFrequency = 20.0f;
constexpr float kFrequencyGain = 40.0f;
constexpr float kLooseDamping = 4.0f;
constexpr float kDampingGain = 3.0f;
constexpr float kHeightFrequency = 15.0f;
constexpr float kHeightDamping = 6.0f;
// Collision probes.
constexpr float kPivotProbeMargin = 5.0f;
constexpr float kRaisedAttachRadii = 1.2f;
constexpr float kHeadHeight = 45.0f;
constexpr float kSettledDistance = 4.0f;
constexpr float kSideCapsuleRadius = 10.0f;
constexpr float kSideCapsuleStart = 10.1f;
constexpr float kSideTargetBack = 15.0f;
constexpr uint32_t kSideProbeFlags = 0x34245881;
constexpr float kPullInLow = 0.3f;
constexpr float kPullInHigh = 0.8f;

// Frequency and damping are left alone; Step sets them itself.
void SeatSpring(SpringDamper* spring, float value) {
  spring->input = value;
  spring->offset = 0.0f;
  spring->velocity = 0.0f;
}

// The lift of one attach point: how far the camera must rise to stand `height` above it,
// eased out between the inner and the outer horizontal range.
float LiftOver(const Vector3& camera, Instance* instance, int16_t attach, int16_t height, int16_t outer,
               int16_t inner) {
  const Vector3 point = GetInstanceAttachPoint(instance, attach);
  const Vector3 across = cam::Sub(camera, point);
  const float h = across.LengthXY();
  // The negated test also returns no lift when the range is NaN.
  if (!(h < static_cast<float>(outer))) return 0.0f;
  float lift = point.z + static_cast<float>(height) - camera.z;
  // Here h lies between inner and outer, so the span is above zero. With inner 50, outer 100 and h
  // 75 the ease is evaluated at 0.5. The lift is negative when the camera is already higher than
  // asked.
  if (h > inner) {
    const float span = static_cast<float>(outer - inner);
    lift *= EvalBezierEase(1.0f - (h - static_cast<float>(inner)) / span, kBlendEaseInOut);
  }
  return lift;
}

}  // namespace

void FollowPivot::Seat(const Vector3& p) {
  SeatSpring(&x, p.x);
  SeatSpring(&y, p.y);
  SeatSpring(&z, p.z);
  lastHeight = p.z;
}

Vector3 FollowPivot::Step(Vector3 p, float dt, float distance, const Vector3& offset, const Vector3& right,
                          const Vector3& forward, bool firstFrame, Vector3* raised) {
  // lastHeight is the held height, not the previous input, so slow drift still gets through:
  // rising 0.2 a frame is ignored at 0.2 and 0.4 and taken at 0.6.
  if (std::fabs(p.z - lastHeight) < kHeightHold) p.z = lastHeight;
  lastHeight = p.z;
  const float over = distance - kClosenessNear > 0.0f ? distance - kClosenessNear : 0.0f;
  const float c0 = kClosenessRange - over > 0.0f ? kClosenessRange - over : 0.0f;
  if (firstFrame) {
    SeatSpring(&x, p.x);
    SeatSpring(&y, p.y);
    SeatSpring(&z, p.z);
    SeatSpring(&closeness, c0);
    closeness.frequency = kClosenessFrequency;
    closeness.damping = kClosenessDamping;
  }
  if (dt > 0.0f) closeness.Update(c0, dt);
  const float c = closeness.Value();
  // A spring value beyond 180 gets the tight values; fed into the cube it would push the damping
  // below 1 and the frequency above 60.
  if (c > kClosenessRange) {
    x.frequency = y.frequency = kTightFrequency;
    x.damping = y.damping = kTightDamping;
  } else {
    const float k = (c / kClosenessRange) * (c / kClosenessRange) * (c / kClosenessRange);
    x.frequency = y.frequency = kLooseFrequency + kFrequencyGain * k;
    x.damping = y.damping = kLooseDamping - kDampingGain * k;
  }
  z.frequency = kHeightFrequency;
  z.damping = kHeightDamping;
  if (dt > 0.0f) {
    x.Update(p.x, dt);
    y.Update(p.y, dt);
    z.Update(p.z, dt);
  }
  const Vector3 s = {x.Value(), y.Value(), z.Value(), 0.0f};
  *raised = cam::Add(s, cam::Up(offset.z));
  // Unlike the raised point, the pivot also takes the x and y offsets and the side offset. The
  // side springs are only read here; UpdateSideOffset drives them.
  Vector3 pivot = cam::Sub(cam::Sub(s, cam::Scale(right, offset.x)), cam::Scale(forward, offset.y));
  return cam::Add(pivot, {sideX.Value(), sideY.Value(), offset.z, 0.0f});
}

// Defined here because the header only forward-declares GeomSphere, and destroying the unique_ptr
// needs the complete type.
CameraCollisionState::CameraCollisionState() = default;
CameraCollisionState::~CameraCollisionState() = default;

// With null the members keep whatever they hold, which are the defaults only if nothing was loaded
// before; Lift then returns 0.
void CameraCollisionState::Load(const CameraCollisionParams* from) {
  params = from;
  if (from != nullptr) {
    enabled = from->enabled;
    suppressed = from->suppressed;
    pivotProbeRadius = from->pivotProbeRadius;
    cameraProbeRadius = from->cameraProbeRadius;
    attachA = from->attachA;
    attachB = from->attachB;
    attachC = from->attachC;
    easeMaxStep = from->easeMaxStep;
    easeDivisor = from->easeDivisor;
    pullInDivisorLow = from->pullInDivisorLow;
    pullInDivisorHigh = from->pullInDivisorHigh;
    sideTarget = {};
    sideHit = {};
  }
  // Must follow the copy, so that the sphere gets the loaded radius.
  sphere = std::make_unique<GeomSphere>(Vector3{}, pivotProbeRadius);
}

// A wide sphere decides whether anything is in the way; its stop point is dropped. Only then is
// the pivot rebuilt with two zero-radius sweeps, so the result can be false although the wide
// sphere touched something.
bool CameraCollisionState::ResolvePivot(Vector3* pivot, Instance* instance) const {
  if (!Active() || instance == nullptr) return false;
  const ProxyComponent* proxy = FindProxyComponent(instance);
  const Vector3 centre = proxy != nullptr ? proxy->GetBodyPosition() : instance->position;
  const Vector3 d = cam::Sub(*pivot, centre);
  const float radius = pivotProbeRadius + kPivotProbeMargin;
  const GeomSphere probe({}, radius);
  Vector3 stop;
  if (!SweepSphere(&stop, centre, *pivot, radius, &probe, instance, kCameraCollisionMask)) return false;
  Vector3 v = cam::Add(centre, cam::Up(d.z));
  bool hit = false;
  // With a proxy whose collision is off, the rise is taken unchecked.
  if (proxy == nullptr || (proxy->flags & ProxyComponent::kCollisionOn) != 0)
    hit = SweepSphere(&v, centre, v, 0.0f, nullptr, instance, kCameraCollisionMask);
  Vector3 end = cam::Add(v, {d.x, d.y, 0.0f, 0.0f});
  // The sweep stands left of the || so that it runs even after the vertical sweep hit; the other
  // way round, the horizontal move would go unchecked.
  hit = SweepSphere(&end, v, end, 0.0f, nullptr, instance, kCameraCollisionMask) || hit;
  *pivot = end;
  return hit;
}

// The boom is shortened on a hit even when the result is false, so the caller must not take false
// to mean that nothing changed. A non-finite body position or test point returns false with the
// boom and count untouched.
bool CameraCollisionState::ResolveCameraPosition(Vector3* boom, const Vector3& pivot, const Vector3& raised,
                                                 Instance* instance, float distance, float mixedDistance,
                                                 bool sideProbe) {
  if (!Active() || instance == nullptr) {
    count = 0;
    return false;
  }
  Vector3 r = *boom;
  const bool hit = SweepSpherePassThrough(&r, pivot, *boom, cameraProbeRadius, sphere.get(), instance);
  // Done before the early return, so the side push is refreshed on frames without a hit too.
  sidePush = sideProbe ? ProbeSideClearance(sideDirection, raised, r) : 0.0f;
  if (!hit) {
    count = 0;
    return false;
  }
  const ProxyComponent* proxy = FindProxyComponent(instance);
  const Vector3 w = proxy != nullptr ? proxy->GetBodyPosition() : instance->position;
  if (!w.IsFinite()) return false;
  Vector3 points[4] = {GetInstanceAttachPoint(instance, attachC), GetInstanceAttachPoint(instance, attachB),
                       GetInstanceAttachPoint(instance, attachA),
                       cam::Add(GetInstanceAttachPoint(instance, attachC), cam::Up(kHeadHeight))};
  // With a proxy, attach point A is raised by 1.2 probe radii, 18 at the default radius of 15.
  if (proxy != nullptr) {
    points[2] = cam::Add(points[2], cam::Up(kRaisedAttachRadii * pivotProbeRadius));
  } else if (attachA == 0) {
    points[2] = w;
  }
  // Each point is first swept out from the body position, so that the visibility lines below do
  // not start behind a wall.
  for (int32_t i = 0; i < 4; ++i) {
    // Without a proxy and attach point A at the root, point 3 is the position itself.
    if (!(i == 2 && proxy == nullptr && attachA == 0))
      SweepSphere(&points[i], w, points[i], pivotProbeRadius, sphere.get(), instance, kCameraCollisionMask);
    if (!points[i].IsFinite()) return false;
  }
  // Visibility from points 2, 1, 3 and 4 in turn: the first clear line ends the test.
  static constexpr int32_t kOrder[4] = {1, 0, 2, 3};
  bool hidden = true;
  for (int32_t i : kOrder) {
    Vector3 stop;
    if (!SweepSphere(&stop, points[i], r, cameraProbeRadius, sphere.get(), instance, kCameraCollisionMask)) {
      hidden = false;
      break;
    }
  }
  *boom = r;
  // A hidden character or a distance within 4 of the mixed one makes a counted frame. With the
  // side probe on, the first counted frame returns false and the second true, which gives the yaw
  // one frame to swing away before the pull-in. Other frames return true and leave the count
  // alone.
  if (hidden || std::fabs(distance - mixedDistance) <= kSettledDistance) {
    ++count;
    return !(sideProbe && count <= 1);
  }
  return true;
}

// Casts a capsule lying along the line from q to r sideways by reach[0]. The result is the
// distance from the contact point to the capsule's near end at the moment of contact, so it grows
// as the contact lies nearer the camera. A miss gives 0 but still moves sideTarget.
float CameraCollisionState::ProbeSideClearance(int32_t p, const Vector3& q, const Vector3& r) {
  if (p == 0) return 0.0f;
  const Vector3 d = cam::Sub(r, q);
  // The sideways direction comes from the horizontal part alone, which is meaningless when the
  // camera is almost straight above or below.
  if (!(d.LengthXY() > 1.0f)) return 0.0f;
  Vector3 side = {-d.y, d.x, 0.0f, 0.0f};
  side.NormalizeOrZero();
  side = cam::Scale(side, static_cast<float>(p));
  Vector3 f = d;
  f.NormalizeOrZero();
  // Starting 10.1 along the line leaves the radius 10 end sphere just short of q.
  const Vector3 e1 = cam::Add(q, cam::Scale(f, kSideCapsuleStart));
  const Vector3 m = cam::Scale(cam::Add(e1, r), 0.5f);
  sideTarget = cam::Sub(cam::Add(q, cam::Scale(side, reach[0])), cam::Scale(f, kSideTargetBack));
  // The end spheres are given relative to the midpoint m, since the cast moves the shape's origin
  // from m.
  GeomWrap capsule(std::make_unique<GeomSphere>(cam::Sub(e1, m), kSideCapsuleRadius),
                   std::make_unique<GeomSphere>(cam::Sub(r, m), kSideCapsuleRadius));
  RayHit hit;
  if (!GetCollisionWorld().RayCast(kSideProbeFlags, m, cam::Add(m, cam::Scale(side, reach[0])), &hit, nullptr, &capsule))
    return 0.0f;
  sideHit = hit;
  const float t = hit.fraction < 0.0f ? 0.0f : (hit.fraction > 1.0f ? 1.0f : hit.fraction);
  const float h = cam::Scale(side, t * reach[0]).Length();
  return cam::Sub(hit.point, cam::Add(cam::Scale(side, h), e1)).Length();
}

float CameraCollisionState::DollyOutDivisor(float magnitude) const {
  const float m = magnitude < 0.0f ? 0.0f : (magnitude > 1.0f ? 1.0f : magnitude);
  if (m <= kPullInLow) return pullInDivisorLow;
  if (m > kPullInHigh) return pullInDivisorHigh;
  // The factor 2 is 1 / (0.8 - 0.3) and has to change with the two limits. With divisors 4 and 8,
  // a magnitude of 0.55 gives 4 + 0.25 * 2 * 4 = 6.
  return pullInDivisorLow + (m - kPullInLow) * 2.0f * (pullInDivisorHigh - pullInDivisorLow);
}

float CameraCollisionState::Lift(const Vector3& camera, Instance* instance) const {
  if (params == nullptr || instance == nullptr) return 0.0f;
  const CameraCollisionParams& p = *params;
  float lift = LiftOver(camera, instance, p.lift1Attach, p.lift1Height, p.lift1Outer, p.lift1Inner);
  // The second lift is measured from the camera as moved by the first, so the two add up without
  // counting a height twice. It is skipped when the first is exactly 0.
  if (lift != 0.0f && p.lift2Enabled != 0) {
    const float second =
        LiftOver(cam::Add(camera, cam::Up(lift)), instance, p.lift2Attach, p.lift2Height, p.lift2Outer, p.lift2Inner);
    if (second > 0.0f) lift += second;
  }
  return lift > 0.0f ? lift : 0.0f;
}

}  // namespace zyn
