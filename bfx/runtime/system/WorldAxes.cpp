/*
 * Turns an up-axis code into vectors and a rotation frame by fixed cases; codes outside 0 to 5
 * fall into the +Z defaults.
 */
#include "bfx/runtime/system/WorldAxes.h"

namespace bfx {

Vec3 AxisVector(int32_t code) {
  switch (code) {
    case 0: return {1.0f, 0.0f, 0.0f};
    case 1: return {0.0f, 1.0f, 0.0f};
    case 3: return {-1.0f, 0.0f, 0.0f};
    case 4: return {0.0f, -1.0f, 0.0f};
    case 5: return {0.0f, 0.0f, -1.0f};
    default: return {0.0f, 0.0f, 1.0f};
  }
}

// The sign of the axis is ignored: for code 4 and v = (1, 7, 3) the result is 7, not -7.
float AxisComponent(const Vec3& v, int32_t code) {
  switch (code) {
    case 0:
    case 3: return v.x;
    case 1:
    case 4: return v.y;
    default: return v.z;
  }
}

Matrix4 AxisFrame(int32_t code) {
  const auto frame = [](Vec3 r0, Vec3 r1, Vec3 r2) {
    return Matrix4{{{r0.x, r0.y, r0.z, 0.0f}, {r1.x, r1.y, r1.z, 0.0f}, {r2.x, r2.y, r2.z, 0.0f},
                    {0.0f, 0.0f, 0.0f, 1.0f}}};
  };
  // In each frame row 0 cross row 1 gives row 2, so all are right-handed rotations, and an edited
  // row must keep that. For code 1, (0, 0, 1) cross (1, 0, 0) is (0, 1, 0).
  switch (code) {
    case 0: return frame({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    case 1: return frame({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    case 3: return frame({0, 0, 1}, {0, 1, 0}, {-1.0f, -0.0f, -0.0f});
    case 4: return frame({1, 0, 0}, {0, 0, 1}, {-0.0f, -1.0f, -0.0f});
    case 5: return frame({0, 1, 0}, {1, 0, 0}, {-0.0f, -0.0f, -1.0f});
    default: return IdentityMatrix();
  }
}

WorldAxes AxesOf(int32_t code) {
  WorldAxes axes{AxisVector(code), {1.0f, 0.0f, 0.0f}};
  // Code 2 keeps the preset reference (1, 0, 0); code 1 takes row 0 of its frame, (0, 0, 1).
  if (code != kDefaultUpAxis) {
    const Matrix4 frame = AxisFrame(code);
    axes.referenceAxis = {frame.m[0][0], frame.m[0][1], frame.m[0][2]};
  }
  return axes;
}

}  // namespace bfx
