#pragma once
// A camera spline as a controller holds it: the unit's stored spline (points with tangents,
// evaluated as cubic Bezier segments over a parameter 0..1, placed by a matrix and moved by
// its unit's shift) and an index of its keyed tracks by kind, each sorted by time.
//
//   zyn::CameraSpline path;
//   path.Set(zyn::GetUnitCameraSpline(unitId, 0));
//   float u = path.NearestParameter(followed, &onPath);
//   float ahead = path.ParameterAtDistance(onPath, 300.0f, false);
//   if (const zyn::CameraSplineTrack* fov = path.FindTrack(zyn::kCameraTrackFieldOfView)) ...
//   path.Release();

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/units/CameraSplineData.h"

namespace zyn {

/// A track's value at a parameter: scalar kinds in `value` (angles in radians), the offset
/// track's (x, 0, z) in `vector`.
struct CameraTrackValue {
  uint32_t kind;
  float value;
  Vector3 vector;
};

/// The keys of one kind, sorted by time (equal times in stored order).
struct CameraSplineTrack {
  uint32_t kind = 0;
  Array<const CameraSplineKey*> keys;

  /// The track's value at parameter u (interpolated towards the next key by the earlier
  /// key's interpolation). An empty track gives 0.
  CameraTrackValue Evaluate(float u) const;
};

struct CameraSpline {
  /// The step cache after Set: the smallest normal float.
  static constexpr float kStepCacheReset = 1.1754944e-38f;
  /// Bisection steps of ParameterAtDistance at most.
  static constexpr int kMaxBisectionSteps = 64;

  CameraSpline() = default;
  CameraSpline(const CameraSpline& other) { Set(other.data); }
  CameraSpline& operator=(const CameraSpline& other) {
    if (this != &other) Set(other.data);
    return *this;
  }

  /// Holds `spline` (or nothing), resets the step cache and rebuilds the track index.
  void Set(const CameraSplineData* spline);
  /// Frees the track index.
  void Release();
  uint32_t PointCount() const { return data != nullptr ? data->pointCount : 0; }
  /// Point i placed and shifted with its unit.
  Vector3 Point(uint32_t i) const;
  /// The point at parameter u: the zero vector without points, the first point at u <= 0
  /// (and for a one-point spline), the last at u >= 1.
  Vector3 Evaluate(float u) const;
  /// The parameter of the spline point nearest to p and that point in *q (optional). Without
  /// points: 1 and the zero vector; one point: 0 and that point.
  float NearestParameter(const Vector3& p, Vector3* q) const;
  /// The length measured on 31 chords a segment; 0 below two points.
  float Length() const;
  /// A parameter whose point lies d from p (within 1 %), searched from p's nearest point
  /// forwards or backwards. Below two points, or for a spline of no length, p's nearest
  /// parameter.
  float ParameterAtDistance(const Vector3& p, float d, bool backwards);
  /// The track of a kind, null when the spline has no key of it.
  const CameraSplineTrack* FindTrack(uint32_t kind) const;

  const CameraSplineData* data = nullptr;
  float stepCache = kStepCacheReset;  ///< |last parameter step| of ParameterAtDistance
  Array<CameraSplineTrack> tracks;    ///< sorted by kind

 private:
  /// The four Bezier control points of segment i (placed and shifted).
  void ControlPoints(uint32_t i, Vector3 (&b)[4]) const;
  /// The unit's shift (zero without a unit).
  Vector3 UnitShift() const;
};

/// The index-th camera spline of the loaded unit with that id, its unit written into it (so
/// it moves with the unit); null when the unit is not loaded or has no such spline.
CameraSplineData* GetUnitCameraSpline(int32_t unitId, uint32_t index);

/// The cubic Bezier of four control points at t, by repeated linear interpolation.
Vector3 EvaluateBezier(const Vector3 (&b)[4], float t);

}  // namespace zyn
