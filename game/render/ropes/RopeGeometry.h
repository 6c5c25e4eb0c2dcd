#pragma once
// The geometry of a drawn rope: the frame of a segment, the rounded corners of a polyline
// and the eighteen vertices of the eight-sided tube between two frames.
//
//   zyn::RopeFrame frame;
//   if (zyn::BuildRopeFrame(a, b, zyn::RopeSideFor(b - a), &frame)) {
//     zyn::RopeVertex vertices[zyn::kRopeTubeVertices];
//     float vSums[zyn::kRopeSides] = {};
//     zyn::BuildRopeTube(frame.At(a), frame.At(b), thickness, textureLength, vSums, vertices);
//   }

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"

namespace zyn {

/// Points around the tube's cross-section; the strip closes with a ninth pair.
constexpr uint32_t kRopeSides = 8;
constexpr uint32_t kRopeTubeVertices = 2 * (kRopeSides + 1);
/// Points of one rounded corner (t = 0, 0.1, ..., 1).
constexpr uint32_t kRopeCornerPoints = 11;

/// One tube vertex: "Position", "Texcoord1", "Normal", "Tangent", "Binormal".
struct RopeVertex {
  float position[3];
  float texcoord[2];
  float normal[3];
  float tangent[3];
  float binormal[3];
};
static_assert(sizeof(RopeVertex) == 56);

/// A basis (rows 0 and 1 across the rope, row 2 along it) and a translation.
struct RopeFrame {
  Vector3 rows[3] = {};
  Vector3 translation = {};
  /// The same basis placed at `point`.
  RopeFrame At(const Vector3& point) const {
    RopeFrame placed = *this;
    placed.translation = point;
    return placed;
  }
};

/// Whether the frame takes its side from Z (true) or X: Z unless the rope runs closer to Z
/// than to X.
bool RopeSideFor(const Vector3& direction);
/// The frame of the segment P-Q at the origin; false when Q - P is near zero.
bool BuildRopeFrame(const Vector3& p, const Vector3& q, bool side, RopeFrame* out);
/// The frame of a joint between two segments' frames: the rows averaged and normalised when
/// every average is long enough, else the first frame's rows.
RopeFrame AverageRopeFrames(const RopeFrame& first, const RopeFrame& second);
/// The strip of the tube between two frames of width w; v grows by the distance over
/// textureLength on each side, carried in vSums across the segments of one rope.
void BuildRopeTube(const RopeFrame& a, const RopeFrame& b, float w, float textureLength, float vSums[kRopeSides],
                   RopeVertex out[kRopeTubeVertices]);
/// The polyline with every interior corner rounded into a quadratic curve: 11 n - 20 points
/// for n >= 3 points; unchanged otherwise.
std::vector<Vector3> SmoothRopePoints(const std::vector<Vector3>& points);

}  // namespace zyn
