/*
 * Computes world points, centres and boxes for unit markups, and the world-aligned boxes used as
 * their volumes. A record's points go through its placement matrix and then the unit offset; the
 * resulting box is kept relative to the centre. Nothing here holds state, so the results depend
 * only on the arguments.
 */
#include "engine/world/markup/MarkupShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/world/markup/MarkupRecords.h"

namespace zyn {
namespace {

Vector3 Point(float x, float y, float z) { return Vector3{x, y, z, 0.0f}; }
Vector3 Plus(const Vector3& a, const Vector3& b) { return Point(a.x + b.x, a.y + b.y, a.z + b.z); }
Vector3 MarkupMinus(const Vector3& a, const Vector3& b) { return Point(a.x - b.x, a.y - b.y, a.z - b.z); }
Vector3 Lower(const Vector3& a, const Vector3& b) { return Point(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)); }
Vector3 Upper(const Vector3& a, const Vector3& b) { return Point(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)); }

Vector3 RecordPoint(const UnitMarkupRecord& record, int32_t i) {
  const float* p = record.points[i].position;
  return Point(p[0], p[1], p[2]);
}

}  // namespace

bool MarkupPointsCoincide(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < kMarkupPointTolerance && std::fabs(a.y - b.y) < kMarkupPointTolerance &&
         std::fabs(a.z - b.z) < kMarkupPointTolerance;
}

// Takes row 0 dot (row 1 cross row 2). Rows (-1,0,0), (0,1,0), (0,0,1) give -1 and mirror;
// negating two rows gives +1 and does not. A flat matrix gives 0 and counts as not mirrored.
bool MatrixMirrors(const Matrix& m) {
  const float* r0 = m.m[0];
  const float* r1 = m.m[1];
  const float* r2 = m.m[2];
  const float cx = r1[1] * r2[2] - r1[2] * r2[1];
  const float cy = r1[2] * r2[0] - r1[0] * r2[2];
  const float cz = r1[0] * r2[1] - r1[1] * r2[0];
  return r0[0] * cx + r0[1] * cy + r0[2] * cz < 0.0f;
}

Matrix UnitMarkupPlacement(const UnitMarkupRecord& record) {
  Matrix m;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m.m[r][c] = record.placement[r][c];
  }
  return m;
}

MarkupShape BuildUnitMarkupPoints(const UnitMarkupRecord& record, const Vector3& offset, Vector3* out) {
  const Matrix placement = UnitMarkupPlacement(record);
  const bool mirrors = MatrixMirrors(placement);
  const int32_t count = record.pointCount;
  MarkupShape shape{};
  // Leaves the shape zeroed and the output array untouched; past this point the division by the
  // count and the read of out[0] need at least one point.
  if (count <= 0) return shape;
  Vector3 sum = Point(0, 0, 0);
  for (int32_t j = 0; j < count; ++j) {
    const Vector3 p = Plus(TransformPoint(RecordPoint(record, j), placement), offset);
    // A mirroring placement flips the winding of the points, and storing them backwards restores
    // it: of four points, the first goes to out[3] and the last to out[0].
    out[mirrors ? count - 1 - j : j] = p;
    sum = Plus(sum, p);
  }
  const float inverse = 1.0f / static_cast<float>(count);
  shape.centre = Point(sum.x * inverse, sum.y * inverse, sum.z * inverse);
  Vector3 lo = out[0], hi = out[0];
  for (int32_t j = 1; j < count; ++j) {
    lo = Lower(lo, out[j]);
    hi = Upper(hi, out[j]);
  }
  // The centre is the average of the points, not the middle of the box, so the two corners need
  // not be opposite: x values 0, 0 and 3 give centre 1 and a box from -1 to 2.
  shape.boxMinimum = MarkupMinus(lo, shape.centre);
  shape.boxMaximum = MarkupMinus(hi, shape.centre);
  return shape;
}

MarkupShape BuildUnitMarkupBox(const UnitMarkupRecord& record, const Vector3& offset) {
  MarkupShape shape{};
  if (record.pointCount <= 0) return shape;
  const Vector3 first = RecordPoint(record, 0);
  const Vector3 last = RecordPoint(record, record.pointCount - 1);
  const Vector3 middle = Point((first.x + last.x) * 0.5f, (first.y + last.y) * 0.5f, (first.z + last.z) * 0.5f);
  shape.centre = Plus(TransformPoint(middle, UnitMarkupPlacement(record)), offset);
  // The half size stays in the record's own axes, since the placement is applied to the centre
  // alone. The absolute values allow the first and last points to be any two opposite corners.
  const Vector3 half =
      Point(std::fabs((last.x - first.x) * 0.5f), std::fabs((last.y - first.y) * 0.5f), std::fabs((last.z - first.z) * 0.5f));
  shape.boxMinimum = Point(-half.x, -half.y, -half.z);
  shape.boxMaximum = half;
  return shape;
}

MarkupGrowth ScaleTypeExtent(float depth, float height, float radius) {
  return {depth * kMarkupExtentScale, height * kMarkupExtentScale, radius * kMarkupExtentScale};
}

MarkupBox SegmentVolumeBox(const Vector3& a, const Vector3& b, const MarkupGrowth& growth, const Vector3& sweep) {
  // The box covers the segment at both ends of the sweep; a zero sweep repeats the same two points
  // and changes nothing.
  const Vector3 a2 = Plus(a, sweep), b2 = Plus(b, sweep);
  const Vector3 lo = Lower(Lower(a, b), Lower(a2, b2));
  const Vector3 hi = Upper(Upper(a, b), Upper(a2, b2));
  MarkupBox box;
  box.minimum = MarkupMinus(lo, Point(growth.radius, growth.radius, growth.depth));
  box.maximum = Plus(hi, Point(growth.radius, growth.radius, growth.height));
  // Only the bottom gives way. A level segment at z 5 with depth 0.1 and height 0.2 spans 4.9 to
  // 5.2, so the minimum drops to 4.2 and the top stays at 5.2.
  box.minimum.z = std::min(box.minimum.z, box.maximum.z - kMinimumVolumeHeight);
  return box;
}

MarkupBox TurnedBoxVolume(const Vector3& centre, const Vector3& lo, const Vector3& hi, const Matrix& frame) {
  const Vector3 half = Point(std::fabs(hi.x - lo.x) * 0.5f, std::fabs(hi.y - lo.y) * 0.5f, std::fabs(hi.z - lo.z) * 0.5f);
  float extent[3];
  for (int k = 0; k < 3; ++k) {
    const float* row = frame.m[k];
    extent[k] = std::fabs(row[0]) * half.x + std::fabs(row[1]) * half.y + std::fabs(row[2]) * half.z;
  }
  const Vector3 e = Point(extent[0], extent[1], extent[2]);
  return {MarkupMinus(centre, e), Plus(centre, e)};
}

}  // namespace zyn
