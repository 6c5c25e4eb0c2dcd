#include "engine/collision/geometry/RotatedBox.h"

#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Matrix.h"

namespace zyn {
namespace {

// Keeps nearly parallel edge pairs from producing a zero cross axis that would
// separate everything.
constexpr float kParallelSlack = 1e-6f;

using vec::Lane;

Vector3 BoxAxis(const Matrix& m, int i) { return {m.m[i][0], m.m[i][1], m.m[i][2], 0.0f}; }

}  // namespace

bool OrientedBoxesOverlap(const RotatedBox& a, const RotatedBox& b) {
  Matrix frameA, frameB;
  frameA.FromQuaternion(a.rotation);
  frameB.FromQuaternion(b.rotation);
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot3(BoxAxis(frameA, i), BoxAxis(frameB, j));
      absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
    }
  }
  Vector3 between = b.centre;
  between.SubAssign(a.centre);
  float t[3] = {}, ea[3] = {}, eb[3] = {};
  for (int i = 0; i < 3; ++i) {
    t[i] = Dot3(between, BoxAxis(frameA, i));
    ea[i] = Lane(a.halfExtents, i);
    eb[i] = Lane(b.halfExtents, i);
  }
  for (int i = 0; i < 3; ++i) {  // the axes of a
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {  // the axes of b
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(distance) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {  // the cross products of an axis of a with one of b
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace zyn
