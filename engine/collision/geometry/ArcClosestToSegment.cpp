#include "engine/collision/geometry/ArcClosestToSegment.h"

#include <cmath>

#include "engine/collision/geometry/ClosestPointOnSegment.h"
#include "engine/core/math/Geometry.h"
#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {

constexpr float kDegenerate = 0.001f;

Vector3 Sub(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// v minus its component along the unit direction u.
Vector3 Across(const Vector3& v, const Vector3& u) {
  const float along = Dot3(v, u);
  return Vector3{v.x - along * u.x, v.y - along * u.y, v.z - along * u.z, 0.0f};
}

// point - distance * u, keeping the point's w lane.
Vector3 StepBack(const Vector3& point, float distance, const Vector3& u) {
  return Vector3{point.x - distance * u.x, point.y - distance * u.y, point.z - distance * u.z, point.w};
}

// x, y and w of a column point at the given height.
Vector3 AtHeight(const Vector3& column, float z) { return Vector3{column.x, column.y, z, column.w}; }

float AtMost(float t, float limit) { return t < limit ? t : limit; }

int WriteOne(float* times, Vector3* points, float t, const Vector3& point) {
  times[0] = t;
  points[0] = point;
  return 1;
}

// The later time at which z0 + vz t + g t^2 / 2 = height, for a flight that falls onto it.
// Without gravity the height is met at the straight-line time; a flight that never comes down
// to it ends at the duration.
float TimeToFallTo(float z0, float vz, float g, float height, float duration) {
  if (g == 0.0f) return vz < 0.0f ? AtMost((height - z0) / vz, duration) : duration;
  const float disc = vz * vz - 2.0f * g * (z0 - height);
  if (disc < 0.0f) return duration;
  return AtMost((-vz - std::sqrt(disc)) / g, duration);
}

// The earlier time at which a rising flight (vz > 0) reaches the height.
float TimeToRiseTo(float z0, float vz, float g, float height) {
  if (g == 0.0f) return (height - z0) / vz;
  const float disc = vz * vz - 2.0f * g * (z0 - height);
  return (std::sqrt(disc > 0.0f ? disc : 0.0f) - vz) / g;
}

// One result for an upright segment under a nearly vertical flight, matched by height.
int MatchHeight(float* times, Vector3* points, const BallisticArc& arc, const Vector3& a, const Vector3& b,
                bool steepSegment) {
  const float z0 = arc.start.z, vz = arc.velocity.z, g = arc.gravity, duration = arc.duration;
  const float zlo = a.z < b.z ? a.z : b.z;
  const float zhi = a.z < b.z ? b.z : a.z;
  if (vz <= 0.0f) {
    if (z0 < zlo) return WriteOne(times, points, 0.0f, AtHeight(a, zlo));
    if (z0 <= zhi) return WriteOne(times, points, 0.0f, AtHeight(a, z0));
    return WriteOne(times, points, TimeToFallTo(z0, vz, g, zhi, duration), AtHeight(a, zhi));
  }
  // Rising start: the apex, or the end of a flight that never turns down.
  const float apexTime = g < 0.0f ? AtMost(-vz / g, duration) : duration;
  const float apexHeight = z0 + vz * apexTime + 0.5f * g * apexTime * apexTime;
  if (z0 >= zhi) return WriteOne(times, points, 0.0f, AtHeight(b, zhi));
  if (steepSegment) {
    if (apexHeight <= zhi) return WriteOne(times, points, apexTime, AtHeight(a, apexHeight > zlo ? apexHeight : zlo));
    return WriteOne(times, points, TimeToRiseTo(z0, vz, g, zhi), AtHeight(a, zhi));
  }
  if (z0 >= zlo) return WriteOne(times, points, 0.0f, AtHeight(a, z0));
  // Below the span: the first crossing of its foot, or the apex when the flight stays below.
  const float t = apexHeight >= zlo ? TimeToRiseTo(z0, vz, g, zlo) : apexTime;
  return WriteOne(times, points, AtMost(t, duration), AtHeight(a, zlo));
}

// One result for a flight that moves along the segment.
int MatchAlongSegment(float* times, Vector3* points, const BallisticArc& arc, const Vector3& a, const Vector3& b,
                      Vector3 u, bool steepRules) {
  const Vector3& v = arc.velocity;
  const float g = arc.gravity, duration = arc.duration;
  const float lastTime = duration > 0.0f ? duration : 0.0f;
  const float apexTime = g < 0.0f ? ClampFloat(-v.z / g, 0.0f, lastTime) : (v.z > 0.0f ? lastTime : 0.0f);

  // Orient the segment along the travel: S the near end, E the far end.
  Vector3 nearEnd = a, farEnd = b;
  if (v.x * u.x + v.y * u.y + (v.z + g) * u.z < 0.0f) {
    nearEnd = b;
    farEnd = a;
    u = Vector3{-u.x, -u.y, -u.z, 0.0f};
  }
  const Vector3 apex = ArcPosition(arc, apexTime);
  const Vector3 last = ArcPosition(arc, lastTime);
  const float dS0 = Dot3(Sub(nearEnd, arc.start), u), dE0 = Dot3(Sub(farEnd, arc.start), u);
  const float dS1 = Dot3(Sub(nearEnd, apex), u), dE1 = Dot3(Sub(farEnd, apex), u);
  const float dS2 = Dot3(Sub(nearEnd, last), u), dE2 = Dot3(Sub(farEnd, last), u);

  const float speed = v.Length();
  auto timeToReach = [&](const Vector3& end) {
    float t;
    if (g == 0.0f) {
      // Straight flight: the distance along the segment over the speed along it.
      const float alongSpeed = Dot3(v, u);
      t = alongSpeed != 0.0f ? Dot3(Sub(end, arc.start), u) / alongSpeed : 0.0f;
    } else {
      const float disc = speed * speed - 2.0f * g * (arc.start.z - end.z);
      t = (-speed - std::sqrt(disc > 0.0f ? disc : 0.0f)) / g;
    }
    return AtMost(t, duration);
  };

  if (!steepRules) {
    if (dE0 < 0.0f) return WriteOne(times, points, 0.0f, farEnd);
    if (dS2 > 0.0f) return WriteOne(times, points, lastTime, nearEnd);
    if (dS0 > 0.0f) return WriteOne(times, points, timeToReach(nearEnd), nearEnd);
    return WriteOne(times, points, 0.0f, StepBack(nearEnd, dS0, u));
  }
  if (dS1 <= 0.0f && dE1 >= 0.0f) return WriteOne(times, points, apexTime, StepBack(nearEnd, dS1, u));
  if (dS1 > 0.0f) return WriteOne(times, points, dS2 < dS1 ? timeToReach(nearEnd) : apexTime, nearEnd);
  return WriteOne(times, points, dE2 > dE1 ? timeToReach(farEnd) : apexTime, farEnd);
}

}  // namespace

int ArcClosestToSegment(float* times, Vector3* points, const BallisticArc& arc, const Vector3& a, const Vector3& b,
                        bool steepSegment, bool clampNegative) {
  const Vector3 span = Sub(b, a);
  if (span.IsNearZero()) return ArcClosestToPoint(times, points, arc, a, clampNegative);

  Vector3 u;
  span.GetNormalized(&u);
  const Vector3& v = arc.velocity;
  const Vector3 acceleration{0.0f, 0.0f, arc.gravity, 0.0f};
  const Vector3 r0 = Across(Sub(arc.start, a), u);
  const Vector3 vAcross = Across(v, u);
  const Vector3 aAcross = Across(acceleration, u);
  const float k3 = 0.5f * aAcross.LengthSquared();
  const float k1 = vAcross.LengthSquared() + Dot3(aAcross, r0);

  const float uz = std::fabs(u.z) > 0.001f ? std::fabs(u.z) : 0.001f;
  const bool steep = std::fabs(u.x) + std::fabs(u.y) < 0.05f * uz;
  const bool nearVertical = std::fabs(v.x) + std::fabs(v.y) < (std::fabs(v.z) + 1.0f) * 0.05f;
  const bool degenerate =
      vAcross.LengthSquared() <= kDegenerate || std::fabs(k1) <= kDegenerate || (steep && nearVertical);

  if (degenerate && std::fabs(k3) <= kDegenerate)
    return MatchAlongSegment(times, points, arc, a, b, u, steepSegment && steep);
  if (steep && nearVertical) return MatchHeight(times, points, arc, a, b, steepSegment);
  if (steep) {
    // Closest approach of the across-plane motion, taken as straight.
    float t = -Dot3(v, r0) / k1;
    if (!(t >= 0.0f)) t = 0.0f;  // a NaN from k1 = 0 counts as the start
    t = AtMost(t, arc.duration);
    Vector3 point;
    ClosestPointOnSegment(nullptr, &point, ArcPosition(arc, t), a, b);
    return WriteOne(times, points, t, point);
  }

  float roots[3];
  const int rootCount = SolveCubic(roots, k3, 1.5f * Dot3(aAcross, vAcross), k1, Dot3(vAcross, r0));
  int accepted = 0;
  int written = 0;
  for (int i = 0; i < rootCount && accepted < 2; ++i) {
    const float t = roots[i] > 0.0f ? roots[i] : 0.0f;
    const Vector3 position = ArcPosition(arc, t);
    const Vector3 velocity = ArcVelocity(arc, t);
    // Second derivative of half the squared across-plane distance: a minimum when positive.
    const float curvature = Dot3(Across(Sub(position, a), u), acceleration) + velocity.LengthSquared();
    const float alongSpeed = Dot3(velocity, u);
    if (!(curvature > 0.0f) || !(curvature - alongSpeed * alongSpeed > 0.0f)) continue;
    ++accepted;
    const float clamped = AtMost(t, arc.duration);
    float s;
    Vector3 point;
    ClosestPointOnSegment(&s, &point, ArcPosition(arc, clamped), a, b);
    if (s == 0.0f) {
      written += ArcClosestToPoint(times + written, points + written, arc, a, clampNegative);
    } else if (s == 1.0f) {
      written += ArcClosestToPoint(times + written, points + written, arc, b, clampNegative);
    } else {
      written += WriteOne(times + written, points + written, clamped, point);
    }
  }
  return written;
}

}  // namespace zyn
