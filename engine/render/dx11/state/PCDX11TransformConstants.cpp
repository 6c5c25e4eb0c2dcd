// The state manager's transforms: the world, view and projection in force, and the constants
// the vertex shaders read them from.
#include <algorithm>
#include <cmath>

#include "engine/render/dx11/state/PCDX11StateManager.h"

namespace zyn {

namespace {

constexpr int32_t kMatrixRegisters = 4;
constexpr float kScreenSpaceRow[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// Compares the last row exactly. Points multiply from the left as row vectors, so this row sends
// the origin to itself with w 1. A perspective matrix, whose last row has w 0, fails the test.
bool IsScreenSpace(const Matrix& projection) {
  return projection.m[3][0] == kScreenSpaceRow[0] && projection.m[3][1] == kScreenSpaceRow[1] &&
         projection.m[3][2] == kScreenSpaceRow[2] && projection.m[3][3] == kScreenSpaceRow[3];
}

float SquaredAxisLength(const Matrix& m, int row) {
  return m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2];
}

}  // namespace

void PCDX11StateManager::SetStereoDepth(float depth) {
  // The depth feeds StereoProjection, so a new value has to rebuild the view-projection.
  if (depth == stereoDepth_) return;
  stereoDepth_ = depth;
  projectionChanged_ = true;
}

void PCDX11StateManager::SetWorldMatrix(const Matrix& world) {
  if (world.Equals(world_)) return;
  world_ = world;
  worldChanged_ = true;
}

void PCDX11StateManager::SetViewMatrices(const Matrix& view, const Matrix& camera) {
  view_ = view;
  camera_ = camera;
  viewChanged_ = true;
}

void PCDX11StateManager::SetProjection(const Matrix& projection) {
  projection_ = projection;
  projectionChanged_ = true;
}

// Keeps the pointer, not a copy, so the matrix must outlive the updates that read it. Only a
// different pointer marks a change, not new values behind the same one. Null brings back the
// matrix from SetProjection.
void PCDX11StateManager::SetProjectionReplacement(const Matrix* projection) {
  if (projection == projectionReplacement_) return;
  projectionReplacement_ = projection;
  projectionChanged_ = true;
}

float PCDX11StateManager::GetMinimumAxisScale() const {
  // Comparing squares leaves one root to take: axis lengths 2, 3 and 0.5 give min(4, 9, 0.25), so
  // 0.5.
  return std::sqrt(std::min({SquaredAxisLength(world_, 0), SquaredAxisLength(world_, 1), SquaredAxisLength(world_, 2)}));
}

void PCDX11StateManager::SetUberMatrix(int32_t buffer, int32_t firstRegister, const Matrix& matrix) {
  for (int32_t row = 0; row < kMatrixRegisters; ++row) SetUberRegister(buffer, firstRegister + row, matrix.m[row]);
}

void PCDX11StateManager::StereoProjection(Matrix* out) const {
  const Matrix& projection = projectionReplacement_ != nullptr ? *projectionReplacement_ : projection_;
  *out = projection;
  if (!stereo_) return;
  if (!IsScreenSpace(projection)) {
    ApplyStereo(out);
    return;
  }
  if (stereoDepth_ == kNoStereoDepth) return;
  // A screen-space draw moves sideways in clip space as a point at its stereo depth would.
  Matrix reference = stereoReference_;
  // ApplyStereo changes its argument in place, so it works on a copy and stereoReference_ stays as
  // it was.
  ApplyStereo(&reference);
  const float depthPoint[4] = {0.0f, 0.0f, stereoDepth_, 1.0f};
  float shifted[4];
  for (int column = 0; column < 4; ++column) {
    shifted[column] = 0.0f;
    for (int row = 0; row < 4; ++row) shifted[column] += depthPoint[row] * reference.m[row][column];
  }
  *out = kIdentityTransform;
  // Dividing by w gives the shift after projection: x 0.5 at w 10 moves the draw by 0.05. The rest
  // of the result is the identity.
  out->m[3][0] = shifted[0] / shifted[3];
}

void PCDX11StateManager::UpdateTransformConstants(uint32_t instanceIndex) {
  // Instances above 0 have their own block of registers, so world and view-projection are written
  // there even when nothing changed.
  const bool forced = instanceIndex > 0;
  const int32_t unit = static_cast<int32_t>(instanceIndex) * kInstanceTransformRegisters;
  if (worldChanged_ || forced) SetUberMatrix(kUberInstance, unit + kWorldRegister, world_);
  if (viewChanged_) {
    SetUberMatrix(kUberFrame, kFrameViewRegister, view_);
    SetUberMatrix(kUberFrame, kFrameCameraRegister, camera_);
  }
  if (viewChanged_ || projectionChanged_) {
    Matrix projection;
    // StereoProjection picks the replacement if one is set, so viewProjection_ already holds the
    // stereo shift.
    StereoProjection(&projection);
    MatrixMultiply(&viewProjection_, projection, view_);
    SetUberMatrix(kUberInstance, unit + kViewProjectionRegister, viewProjection_);
    if (viewChanged_) SetUberMatrix(kUberFrame, kFrameViewProjectionRegister, viewProjection_);
  } else if (forced) {
    SetUberMatrix(kUberInstance, unit + kViewProjectionRegister, viewProjection_);
  }
  Matrix worldViewProjection;
  MatrixMultiply(&worldViewProjection, viewProjection_, world_);
  // Written on every call, since it depends on both the world and the view-projection.
  SetUberMatrix(kUberInstance, unit + kWorldViewProjectionRegister, worldViewProjection);
  if (viewChanged_) SetUberRegister(kUberFrame, kFrameEyeRegister, camera_.m[3]);
  // The flags stay set after a higher instance, so the next update of instance 0 still writes its
  // own block.
  if (forced) return;
  worldChanged_ = viewChanged_ = projectionChanged_ = false;
}

}  // namespace zyn
