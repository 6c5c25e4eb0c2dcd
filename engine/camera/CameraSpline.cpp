/*
 * Finds points, nearest parameters and keyed values on a stored spline. Set sorts pointers to the
 * stored keys into tracks, so the stored data has to outlive that index. Placement and the unit's
 * current shift are applied on every point query, so answers follow a unit that moves.
 * ParameterAtDistance starts from NearestParameter and remembers its last bisected step in
 * stepCache, so it is a query that changes the spline.
 */
#include "engine/camera/CameraSpline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/collision/geometry/ClosestPointOnSegment.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr float kThird = 0.33333334f;
constexpr float kFarAway = 1e10f;
constexpr int kRefineChords = 16;
constexpr int kLengthSamples = 32;
constexpr float kLengthEstimateFactor = 1.4f;
// A cached step below this counts as none. The value Set stores is far smaller, so the first
// search after Set estimates its step from the length.
constexpr float kSmallestStep = 1e-6f;
constexpr float kNearFraction = 0.99f;
constexpr float kFarFraction = 1.01f;

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return cam::Add(a, cam::Scale(cam::Sub(b, a), t)); }

Vector3 Stored(const float (&v)[4]) { return {v[0], v[1], v[2], 0.0f}; }

bool IsDegreeTrack(uint32_t kind) {
  return kind == kCameraTrackFieldOfView || kind == kCameraTrackYaw || kind == kCameraTrackPitch ||
         kind == kCameraTrackRoll;
}

// A key's value as (x, 0, z): degrees become radians, only the offset track has a z.
Vector3 KeyValue(const CameraSplineKey& key) {
  if (key.kind == kCameraTrackOffset) return {key.value, 0.0f, key.z, 0.0f};
  return {IsDegreeTrack(key.kind) ? key.value * cam::kDegreesToRadians : key.value, 0.0f, 0.0f, 0.0f};
}

// f runs from 0 at p to 1 at j. Halfway, with p = 0 and j = 1, ease-in gives about 0.29, ease-out
// 0.71, ease-in-out and the default 0.5. The outer neighbours pp and n matter to Catmull-Rom
// alone.
float Interpolate(uint32_t interpolation, float pp, float p, float j, float n, float f) {
  switch (interpolation) {
    case kCameraKeyEaseIn: return p + (j - p) * (Sin(f * kPi / 2.0f - kPi / 2.0f) + 1.0f);
    case kCameraKeyEaseOut: return p + (j - p) * Sin(f * kPi / 2.0f);
    case kCameraKeyEaseInOut: return p + (j - p) * ((Sin(f * kPi - kPi / 2.0f) + 1.0f) / 2.0f);
    case kCameraKeyCatmullRom:
      return ((3.0f * p - pp - 3.0f * j + n) * f * f * f + (2.0f * pp - 5.0f * p + 4.0f * j - n) * f * f +
              (j - pp) * f + 2.0f * p) /
             2.0f;
    default: return p + f * (j - p);
  }
}

float Angle(const Vector3& a, const Vector3& b) { return SafeAcos(Dot3(a, b)); }

Vector3 UnitDirection(const Vector3& from, const Vector3& to) {
  Vector3 d = cam::Sub(to, from);
  d.NormalizeOrZero();
  return d;
}

}  // namespace

Vector3 EvaluateBezier(const Vector3 (&b)[4], float t) {
  const Vector3 ab = Lerp(b[0], b[1], t), bc = Lerp(b[1], b[2], t), cd = Lerp(b[2], b[3], t);
  return Lerp(Lerp(ab, bc, t), Lerp(bc, cd, t), t);
}

CameraTrackValue CameraSplineTrack::Evaluate(float u) const {
  CameraTrackValue out = {kind, 0.0f, {}};
  const uint32_t m = keys.Count();
  if (m == 0) return out;
  // j becomes the first key at or after u, so an earlier key kp has kp.time < u and the division
  // below is not by zero, even with duplicate times. Keys at 0, 0.5 and 1 with u = 0.625 give j =
  // 2 and f = 0.25. Past the last key, or for a NaN u, the last value holds.
  uint32_t j = 0;
  while (j < m && !(u <= keys[j]->time)) ++j;
  Vector3 v;
  if (j == m) {
    v = KeyValue(*keys[m - 1]);
  } else {
    const CameraSplineKey& kj = *keys[j];
    const uint32_t p = j > 0 ? j - 1 : j;
    const CameraSplineKey& kp = *keys[p];
    const CameraSplineKey& kpp = *keys[p > 0 ? p - 1 : p];
    const CameraSplineKey& kn = *keys[j + 1 < m ? j + 1 : j];
    // Before the first key the fraction is that key's own time.
    const float f = p == j ? kj.time : (u - kp.time) / (kj.time - kp.time);
    // Here p and j are the same key, so these interpolations would return its value whatever f is.
    if (p == j && kp.interpolation != kCameraKeyCatmullRom) {
      v = KeyValue(kp);
    } else {
      const Vector3 vpp = KeyValue(kpp), vp = KeyValue(kp), vj = KeyValue(kj), vn = KeyValue(kn);
      v = {Interpolate(kp.interpolation, vpp.x, vp.x, vj.x, vn.x, f), 0.0f,
           Interpolate(kp.interpolation, vpp.z, vp.z, vj.z, vn.z, f), 0.0f};
    }
  }
  out.value = v.x;
  if (kind == kCameraTrackOffset) out.vector = v;
  return out;
}

void CameraSpline::Set(const CameraSplineData* spline) {
  data = spline;
  // The old step belonged to another spline. Clearing the tracks before the null test keeps a null
  // spline from leaving stale keys behind.
  stepCache = kStepCacheReset;
  tracks.Clear();
  if (spline == nullptr) return;
  for (uint32_t k = 0; k < spline->keyCount; ++k) {
    const CameraSplineKey* key = &spline->keys.Get()[k];
    uint32_t t = 0;
    while (t < tracks.Count() && tracks[t].kind < key->kind) ++t;
    if (t == tracks.Count() || tracks[t].kind != key->kind) {
      CameraSplineTrack& added = tracks.EmplaceBack();
      added.kind = key->kind;
      // Sorted by kind: the new track moves down to its place.
      for (uint32_t at = tracks.Count() - 1; at > t; --at) std::swap(tracks[at], tracks[at - 1]);
    }
    Array<const CameraSplineKey*>& keys = tracks[t].keys;
    // Keys of equal time are passed over: stored times 0.5, 0, 0.5 become 0, first 0.5, second
    // 0.5.
    uint32_t at = 0;
    while (at < keys.Count() && !(keys[at]->time > key->time)) ++at;
    keys.Insert(keys.begin() + at, &key, &key + 1);
  }
}

void CameraSpline::Release() { tracks.Release(); }

// A binary search for the first kind not below the wanted one; it relies on the order Set builds.
const CameraSplineTrack* CameraSpline::FindTrack(uint32_t kind) const {
  uint32_t lo = 0, hi = tracks.Count();
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    if (tracks[mid].kind < kind) lo = mid + 1;
    else hi = mid;
  }
  return lo < tracks.Count() && tracks[lo].kind == kind ? &tracks[lo] : nullptr;
}

// Needs data to be set. A unit recorded at x = 1100 with its reference at x = 1000 shifts its
// points by +100 on x.
Vector3 CameraSpline::UnitShift() const {
  const StreamUnit* unit = data->unit.Get();
  if (unit == nullptr) return {};
  CameraComponentArray& cameras = CameraComponentArray::Get();
  const auto id = static_cast<uint32_t>(unit->unitId);
  return cam::Sub(cameras.UnitRecordedPosition(id), cameras.UnitReferencePosition(id));
}

Vector3 CameraSpline::Point(uint32_t i) const {
  Matrix placement;
  std::memcpy(&placement, data->placement, sizeof placement);
  return cam::Add(TransformPoint(Stored(data->points.Get()[i].position), placement), UnitShift());
}

// The inner control points lie a third of a tangent from the ends: points 0 and 30 with tangents
// of 30 give 0, 10, 20, 30. Point i + 1 is read, so i may be at most PointCount() - 2.
void CameraSpline::ControlPoints(uint32_t i, Vector3 (&b)[4]) const {
  const CameraSplinePoint& a = data->points.Get()[i];
  const CameraSplinePoint& c = data->points.Get()[i + 1];
  const Vector3 p0 = Stored(a.position), p1 = Stored(c.position);
  const Vector3 local[4] = {p0, cam::Add(p0, cam::Scale(Stored(a.tangent), kThird)),
                            cam::Sub(p1, cam::Scale(Stored(c.tangent), kThird)), p1};
  Matrix placement;
  std::memcpy(&placement, data->placement, sizeof placement);
  const Vector3 shift = UnitShift();
  for (int k = 0; k < 4; ++k) b[k] = cam::Add(TransformPoint(local[k], placement), shift);
}

Vector3 CameraSpline::Evaluate(float u) const {
  const uint32_t n = PointCount();
  if (n == 0) return {};
  // Not above 0 (NaN too): the first point.
  if (n == 1 || !(u > 0.0f)) return Point(0);
  if (u >= 1.0f) return Point(n - 1);
  // Each segment gets an equal share of the parameter whatever its length. With 5 points, u =
  // 0.625 gives c = 2.5: segment 2, halfway.
  const float c = u * static_cast<float>(n - 1);
  // Rounding may carry c to n - 1: the last segment's end, not a segment past it.
  const uint32_t i = std::min(static_cast<uint32_t>(c), n - 2);
  Vector3 b[4];
  ControlPoints(i, b);
  return EvaluateBezier(b, c - static_cast<float>(i));
}

// Works in two stages: the straight lines between neighbouring points choose the segment, then 16
// chords along that segment's curve refine the place on it. On a tie the earlier segment stays.
float CameraSpline::NearestParameter(const Vector3& p, Vector3* q) const {
  const uint32_t n = PointCount();
  if (n == 0) {
    if (q != nullptr) *q = {};
    return 1.0f;
  }
  if (n == 1) {
    if (q != nullptr) *q = Point(0);
    return 0.0f;
  }
  uint32_t segment = 0;
  float best = kFarAway;
  Vector3 start = Point(0);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const Vector3 end = Point(i + 1);
    const float d = ClosestPointOnSegment(nullptr, nullptr, p, start, end);
    if (d < best) {
      best = d;
      segment = i;
    }
    start = end;
  }
  Vector3 b[4];
  ControlPoints(segment, b);
  Vector3 samples[kRefineChords + 1];
  samples[0] = b[0];
  samples[kRefineChords] = b[3];
  for (int k = 1; k < kRefineChords; ++k) samples[k] = EvaluateBezier(b, static_cast<float>(k) / kRefineChords);
  float bestD = kFarAway, bestF = 0.0f, bestT = 0.0f;
  Vector3 bestC = {};
  bool found = false;
  for (int k = 0; k < kRefineChords; ++k) {
    const float tk = static_cast<float>(k) / kRefineChords;
    float f = 0.0f;
    Vector3 c;
    const float d = ClosestPointOnSegment(&f, &c, p, samples[k], samples[k + 1]);
    const float previousStart = static_cast<float>(k - 1) / kRefineChords;
    if (found && bestT >= previousStart && bestF > 0.0f && bestF < 1.0f && f > 0.0f && f < 1.0f) {
      // The best so far and this chord's point lie either side of the joint: weigh by angles.
      const Vector3 u0 = UnitDirection(p, bestC), u1 = UnitDirection(p, samples[k]), u2 = UnitDirection(p, c);
      Vector3 m = cam::Add(u0, u2);
      m.NormalizeOrZero();
      const float b2 = Angle(m, u1);
      // Both branches slide the parameter towards the joint at k / 16. When the middle direction m
      // points straight at the joint, b2 is 0, w is 1 and both land on it. A zero sum of angles
      // also counts as w = 1, which avoids 0 / 0.
      if (d < bestD) {
        const float a = Angle(u0, u1);
        const float w = a + b2 == 0.0f ? 1.0f : a / (a + b2);
        bestD = d;
        bestC = c;
        bestF = (1.0f - w) * f;
        bestT = tk + bestF / kRefineChords;
      } else {
        const float g = Angle(u2, u1);
        const float w = g + b2 == 0.0f ? 1.0f : g / (g + b2);
        bestT += (1.0f - bestF) * w / kRefineChords;
        bestF += (1.0f - bestF) * w;
      }
    } else if (d < bestD) {
      bestD = d;
      bestC = c;
      bestF = f;
      bestT = tk + f / kRefineChords;
      found = true;
    }
  }
  // Taken from the curve, not the chord, so *q matches the returned parameter. The return undoes
  // Evaluate's split: segment 2 of 5 points at 0.5 gives 2.5 / 4 = 0.625.
  if (q != nullptr) *q = EvaluateBezier(b, bestT);
  return (static_cast<float>(segment) + bestT) / static_cast<float>(n - 1);
}

float CameraSpline::Length() const {
  const uint32_t n = PointCount();
  float length = 0.0f;
  for (uint32_t i = 0; i + 1 < n; ++i) {
    Vector3 b[4];
    ControlPoints(i, b);
    Vector3 previous = EvaluateBezier(b, 0.0f);
    for (int k = 1; k < kLengthSamples; ++k) {
      const Vector3 next = EvaluateBezier(b, static_cast<float>(k) / kLengthSamples);
      length += Distance(previous, next);
      previous = next;
    }
  }
  return length;
}

// Distances are straight lines from p, not lengths along the curve. If the cached or estimated
// step already lands within 1 %, no bisection runs and the cache stays as it is.
float CameraSpline::ParameterAtDistance(const Vector3& p, float d, bool backwards) {
  Vector3 q;
  const float r = NearestParameter(p, &q);
  if (PointCount() < 2) return r;
  float e = stepCache;
  if (!(e >= kSmallestStep)) {
    const float length = Length();
    // No length to step along: the nearest parameter is the answer.
    if (!(length > 0.0f)) return r;
    e = d / (length * kLengthEstimateFactor);
  }
  const float low = kNearFraction * d, high = kFarFraction * d;
  const float s = backwards ? -e : e;
  const float first = Distance(Evaluate(r + s), p);
  if (first >= low && first <= high) return r + s;
  // Both ends are offsets from r. If the first step fell short, the far end becomes the spline's
  // own end in that direction; should that also be nearer than d, the midpoints close in on it and
  // the result is about the spline's end.
  float nearEnd = 0.0f, farEnd = s;
  if (!(first > d)) {
    nearEnd = s;
    farEnd = s > 0.0f ? 1.0f - r : -r;
  }
  float m = 0.0f;
  for (int step = 0; step < kMaxBisectionSteps; ++step) {
    m = (nearEnd + farEnd) / 2.0f;
    const float distance = Distance(Evaluate(r + m), p);
    if (distance > d) farEnd = m;
    else nearEnd = m;
    if (distance > low && distance < high) break;
  }
  // Stored without its sign, so the next search can use it in either direction.
  stepCache = std::fabs(m);
  return r + m;
}

CameraSplineData* GetUnitCameraSpline(int32_t unitId, uint32_t index) {
  StreamUnit* unit = FindStreamUnit(unitId);
  const UnitData* unitData = unit != nullptr ? unit->unitData : nullptr;
  const UnitContents* contents = unitData != nullptr ? unitData->contents.Get() : nullptr;
  if (contents == nullptr || index >= contents->cameraSplineCount) return nullptr;
  CameraSplineData* spline = &contents->cameraSplines.Get()[index];
  // UnitShift reads this link; without it the shift would be zero and the spline would not move
  // with its unit.
  spline->unit = unit;
  return spline;
}

}  // namespace zyn
