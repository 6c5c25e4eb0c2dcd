#pragma once
// Projection of world points to the screen.
//
//   zyn::ScreenProjection projection;              // the caller's own scratch: safe from jobs
//   projection.SetTempMatrix(worldToView);
//   zyn::Vector3 screen;
//   zyn::ProjectToScreen(&projection, worldPoint, &screen, true);   // x, y in 0..1; z view depth
//
// The projection matrix comes from the render device's current scene; without one, the copy
// the scratch took last time is used (the identity at first).

#include "engine/core/math/Matrix.h"

namespace zyn {

/// The two matrices a projection works with, owned by the caller.
struct ScreenProjection {
  /// Both matrices start as the identity.
  ScreenProjection();
  /// Copies the world-to-view matrix in and returns the copy.
  Matrix* SetTempMatrix(const Matrix& m);
  /// Copies a projection matrix in and returns the copy.
  Matrix* SetTempMatrix2(const Matrix& m);
  /// x, y and z of the point (w = 1) in view space.
  Vector3 TransformPointByTempMatrix(const Vector3& p) const;

  Matrix view;        ///< world to view
  Matrix projection;  ///< the last projection taken from a scene, or set
};

/// Screen position of world point p: x and y in 0..1 with unitScreen, else on a 512 x 448
/// screen; z the view-space depth. x and y are left as they were when the point projects to
/// w = 0.
void ProjectToScreen(ScreenProjection* scratch, const Vector3& p, Vector3* out, bool unitScreen);

}  // namespace zyn
