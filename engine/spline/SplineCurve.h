#pragma once
// Time-parameterised curves as object data stores them: a vector curve of cubic segments
// (Hermite or Bezier) and a rotation curve of quaternion keys, each a 16-byte header
// followed by its records. A curve is checked once, when its owner loads it; every
// operation here (SplineEvaluate.h, SplineCursor.h) relies on that check.
//
//   if (const char* fault = zyn::ValidateVectorCurve(bytes, size)) return Refuse(fault);
//   const auto* curve = reinterpret_cast<const zyn::VectorCurve*>(bytes);
//   zyn::Vector3 at;
//   zyn::EvaluateCurve(&at, *curve, cursor.segment, cursor.time);
//
// Segment i runs from the point of record i to the point of record i + 1; the last record
// holds only the end point. Times are in frames of the 30 Hz clock.

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Flag bit of a curve: Bezier segments (else Hermite).
constexpr uint8_t kSplineBezier = 0x08;
/// Flag bits of a curve: wrap at the ends (else clamp).
constexpr uint8_t kSplineWrapBits = 0x06;

/// The header both curve kinds start with.
struct SplineCurveHeader {
  uint16_t count;      ///< number of records, at least 1
  uint8_t unused;
  uint8_t flags;       ///< kSplineBezier, kSplineWrapBits
  float duration;      ///< total duration
  uint32_t reserved[2];
};
static_assert(sizeof(SplineCurveHeader) == 16);

/// One record of a vector curve.
struct SplineSegment {
  float point[4];
  float control1[4];   ///< first control vector
  float control2[4];   ///< second control vector
  float start;         ///< start time
  float end;           ///< end time
  uint32_t unused;
  float inverseDuration;  ///< 1 / (end - start)
};
static_assert(sizeof(SplineSegment) == 64);
static_assert(offsetof(SplineSegment, start) == 48 && offsetof(SplineSegment, inverseDuration) == 60);

/// One key of a rotation curve.
struct SplineKey {
  float rotation[4];   ///< quaternion x, y, z, w
  float start;
  float end;
  uint32_t unused;
  float inverseDuration;
};
static_assert(sizeof(SplineKey) == 32);
static_assert(offsetof(SplineKey, start) == 16 && offsetof(SplineKey, inverseDuration) == 28);

/// A curve: its header with `header.count` records right behind it.
template <typename Record>
struct SplineCurve {
  SplineCurveHeader header;

  /// Number of records.
  uint32_t Count() const { return header.count; }
  /// Record i (i < Count()).
  const Record& At(uint32_t i) const { return reinterpret_cast<const Record*>(this + 1)[i]; }
  /// True when the cursor wraps at the ends.
  bool Wraps() const { return (header.flags & kSplineWrapBits) != 0; }
  /// True for Bezier segments.
  bool IsBezier() const { return (header.flags & kSplineBezier) != 0; }
};

using VectorCurve = SplineCurve<SplineSegment>;
using RotationCurve = SplineCurve<SplineKey>;
static_assert(sizeof(VectorCurve) == 16 && sizeof(RotationCurve) == 16);

/// Null when `size` bytes at `bytes` (4-byte aligned) hold a sound vector curve, else what
/// is wrong: at least one record; a finite total duration, above 0 unless the curve is a
/// single point; every record's times within [0, total duration]; and every segment (each
/// record but the last) with its end after its start and a finite positive inverse duration.
/// The cursor operations end on such a curve whatever time step they are given.
const char* ValidateVectorCurve(const void* bytes, size_t size);
/// The same for a rotation curve.
const char* ValidateRotationCurve(const void* bytes, size_t size);

}  // namespace zyn
