#pragma once
// The geometry the markup manager derives from records: world points of a unit markup (in
// the record's order, or reversed when its placement mirrors), the box of a type-10 record,
// closed-loop detection, and the volume boxes it hands to the volume tree.
//
//   zyn::MarkupShape shape = zyn::BuildUnitMarkupPoints(record, unitOffset, points);
//   zyn::MarkupBox box = zyn::SegmentVolumeBox(a, b, zyn::ScaleTypeExtent(depth, height, radius), {});

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct UnitMarkupRecord;

/// Two points closer than this on each axis are the same point.
inline constexpr float kMarkupPointTolerance = 1.0f / 16384.0f;
/// The type extents grow volumes by this factor.
inline constexpr float kMarkupExtentScale = 1.414214f;
/// A segment volume is at least this tall.
inline constexpr float kMinimumVolumeHeight = 1.0f;

/// A world-aligned box.
struct MarkupBox {
  Vector3 minimum;
  Vector3 maximum;
};

/// A markup's centre and its box relative to the centre.
struct MarkupShape {
  Vector3 centre;
  Vector3 boxMinimum;
  Vector3 boxMaximum;
};

/// How far a segment volume reaches below, above and sideways of the segment.
struct MarkupGrowth {
  float depth;
  float height;
  float radius;
};

/// Each of x, y and z differs by less than kMarkupPointTolerance.
bool MarkupPointsCoincide(const Vector3& a, const Vector3& b);
/// The scalar triple product of rows 0-2 is negative.
bool MatrixMirrors(const Matrix& m);
/// The record's placement as a matrix.
Matrix UnitMarkupPlacement(const UnitMarkupRecord& record);
/// The record's points through its placement plus `offset`, written to `out` (room for the
/// record's point count; reversed when the placement mirrors), with their centre and box.
MarkupShape BuildUnitMarkupPoints(const UnitMarkupRecord& record, const Vector3& offset, Vector3* out);
/// A type-10 record: the box whose corners are its first and last points.
MarkupShape BuildUnitMarkupBox(const UnitMarkupRecord& record, const Vector3& offset);
/// The type extents as volumes use them.
MarkupGrowth ScaleTypeExtent(float depth, float height, float radius);
/// The volume of segment a-b swept by `sweep`: grown sideways by the radius, down by the depth
/// and up by the height, and at least kMinimumVolumeHeight tall.
MarkupBox SegmentVolumeBox(const Vector3& a, const Vector3& b, const MarkupGrowth& growth, const Vector3& sweep);
/// The world box of a box markup turned by `frame`: centre +- the rows' absolute values
/// applied to the half size of lo-hi.
MarkupBox TurnedBoxVolume(const Vector3& centre, const Vector3& lo, const Vector3& hi, const Matrix& frame);

}  // namespace zyn
