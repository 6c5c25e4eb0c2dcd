/*
 * Builds the shapes a rope is drawn from, without any state of its own. BuildRopeFrame gives a
 * segment its basis, AverageRopeFrames blends two of them at a joint, and BuildRopeTube spans a
 * strip of vertices between two placed frames. SmoothRopePoints works earlier, on the point list,
 * before frames are made. The caller carries the side choice and the texture sums from one segment
 * to the next.
 */
#include "game/render/ropes/RopeGeometry.h"

#include <cmath>

#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

// Below this squared length an averaged joint row is too short to normalise.
constexpr float kMinAveragedRowSquared = 0.001f;
// Where a rounded corner starts along the segment before it and ends along the one after.
constexpr float kCornerStart = 0.8f;
// With 0.8 and 0.2, the curves at both ends of a segment leave its middle 60 percent straight and
// cannot overlap.
constexpr float kCornerEnd = 0.2f;
constexpr Vector3 kAxisX = {1.0f, 0.0f, 0.0f, 0.0f};
constexpr Vector3 kAxisZ = {0.0f, 0.0f, 1.0f, 0.0f};

Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector3 Scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
Vector3 Negated(const Vector3& v) { return Scaled(v, -1.0f); }

void Store3(float out[3], const Vector3& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// The cross-section point k of a tube of width w, in the frame's rows 0 and 1.
struct SectionPoint {
  float x, y;
};
// For w = 6, h is 3 and s is 1, so the ring runs (1, 3), (3, 1), (3, -1), (1, -3) and on round to
// (-1, 3).
SectionPoint Section(uint32_t k, float w) {
  const float h = w / 2.0f, s = w / 6.0f;
  const SectionPoint points[kRopeSides] = {{s, h}, {h, s}, {h, -s}, {s, -h}, {-s, -h}, {-h, -s}, {-h, s}, {-s, h}};
  return points[k];
}

// The outward normal and the tangent of cross-section point k.
Vector3 SectionNormal(uint32_t k, const RopeFrame& f) {
  switch (k) {
    case 0: case 7: return f.rows[1];
    case 1: case 2: return f.rows[0];
    case 3: case 4: return Negated(f.rows[1]);
    default: return Negated(f.rows[0]);
  }
}
// Points in the direction of growing k, a quarter turn from the normal of the same point.
Vector3 SectionTangent(uint32_t k, const RopeFrame& f) {
  switch (k) {
    case 0: case 7: return f.rows[0];
    case 1: case 2: return Negated(f.rows[1]);
    case 3: case 4: return Negated(f.rows[0]);
    default: return f.rows[1];
  }
}

Vector3 SectionPosition(uint32_t k, float w, const RopeFrame& f) {
  const SectionPoint p = Section(k, w);
  return Add(Add(Scaled(f.rows[0], p.x), Scaled(f.rows[1], p.y)), f.translation);
}

}  // namespace

// Picks the axis the rope leans on less, as a cross product with a nearly parallel axis would
// vanish. A rope straight along y ties at 0 < 0 and takes X.
bool RopeSideFor(const Vector3& direction) { return std::fabs(direction.z) < std::fabs(direction.x); }

bool BuildRopeFrame(const Vector3& p, const Vector3& q, bool side, RopeFrame* out) {
  Vector3 d = Sub(q, p);
  d.w = 0.0f;
  // On failure `out` is left untouched, so callers must test the result before using the frame.
  if (d.IsNearZero()) return false;
  d = Scaled(d, InverseSqrtEstimate(d.LengthSquared()));
  out->rows[2] = d;
  if (side) {
    out->rows[0] = Cross(kAxisZ, d);
    out->rows[1] = Cross(d, out->rows[0]);
  } else {
    out->rows[1] = Cross(d, kAxisX);
    out->rows[0] = Cross(out->rows[1], d);
  }
  out->translation = {};
  return true;
}

RopeFrame AverageRopeFrames(const RopeFrame& first, const RopeFrame& second) {
  RopeFrame averaged = first;
  for (int r = 0; r < 3; ++r) {
    averaged.rows[r] = Scaled(Add(first.rows[r], second.rows[r]), 0.5f);
    // Rows that point in opposite ways cancel: where a rope doubles back, row 2 averages to about
    // zero and could not be normalised.
    if (averaged.rows[r].LengthSquared() <= kMinAveragedRowSquared) return first;
  }
  for (Vector3& row : averaged.rows) row = Scaled(row, InverseSqrtEstimate(row.LengthSquared()));
  return averaged;
}

void BuildRopeTube(const RopeFrame& a, const RopeFrame& b, float w, float textureLength, float vSums[kRopeSides],
                   RopeVertex out[kRopeTubeVertices]) {
  for (uint32_t i = 0; i < kRopeTubeVertices; ++i) {
    // Even vertices lie on ring a and odd ones on ring b. Vertices 16 and 17 come back to k = 0,
    // but with a u of 1 instead of 0.
    const uint32_t k = (i / 2) % kRopeSides;
    const bool atB = (i & 1u) != 0;
    const RopeFrame& frame = atB ? b : a;
    RopeVertex& v = out[i];
    const Vector3 position = SectionPosition(k, w, frame);
    Store3(v.position, position);
    v.texcoord[0] = static_cast<float>(i / 2) / static_cast<float>(kRopeSides);
    if (i >= 2 * kRopeSides) {
      // Copied rather than added up again, or side 0 would advance twice per segment.
      v.texcoord[1] = out[i - 2 * kRopeSides].texcoord[1];  // the seam repeats the first pair
    } else if (atB) {
      const Vector3 along = Sub(position, SectionPosition(k, w, a));
      // The even vertex of the pair has already stored the old sum. With a distance of 3 and a
      // textureLength of 2, v runs from 0 to 1.5, and the next segment starts at 1.5.
      vSums[k] += along.Length() / textureLength;
      v.texcoord[1] = vSums[k];
    } else {
      v.texcoord[1] = vSums[k];
    }
    Store3(v.normal, SectionNormal(k, frame));
    Store3(v.tangent, SectionTangent(k, frame));
    Store3(v.binormal, frame.rows[2]);
  }
}

std::vector<Vector3> SmoothRopePoints(const std::vector<Vector3>& points) {
  const size_t n = points.size();
  if (n < 3) return points;
  std::vector<Vector3> smooth;
  // Two ends plus 11 points for each of the n - 2 corners. The early return above keeps this
  // unsigned subtraction from wrapping.
  smooth.reserve(kRopeCornerPoints * n - 20);
  smooth.push_back(points[0]);
  for (size_t j = 1; j + 1 < n; ++j) {
    const Vector3 s = Add(points[j - 1], Scaled(Sub(points[j], points[j - 1]), kCornerStart));
    const Vector3 e = Add(points[j], Scaled(Sub(points[j + 1], points[j]), kCornerEnd));
    for (uint32_t step = 0; step < kRopeCornerPoints; ++step) {
      const float t = static_cast<float>(step) / static_cast<float>(kRopeCornerPoints - 1);
      const float u = 1.0f - t;
      // The corner point pulls the curve but is not on it: for (0, 0), (10, 0), (10, 10) the curve
      // runs from (8, 0) to (10, 2) and passes (9.5, 0.5) at t = 0.5.
      smooth.push_back(Add(Add(Scaled(s, u * u), Scaled(points[j], 2.0f * t * u)), Scaled(e, t * t)));
    }
  }
  smooth.push_back(points[n - 1]);
  return smooth;
}

}  // namespace zyn
