#pragma once
// The camera record of one effects pass, filled by the render front once per pass and frame
// through SetEffectsView, and the vision cue that the emitter pass start copies in. A pass has
// at most one view.
//
//   zyn::SetEffectsView(0, near, fov, aspect, 0.0f, view, camera, projection);
//   float d = zyn::DistanceSquared3(emitter.position, zyn::GetEffectsView(0).GetEye());

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "game/render/vision/VisionCue.h"

namespace zyn {

struct FXView {
  int32_t index = 0;
  float nearDistance = 0.0f;
  float fieldOfView = 0.0f;  ///< vertical
  float aspect = 1.0f;
  float fourth = 0.0f;  ///< the render front's fourth camera value, kept as given
  Matrix view = {};        ///< world to view space
  Matrix camera = {};      ///< the camera's world transform
  Matrix projection = {};
  Vector3 eye = {};      ///< the camera applied to (0, 0, near distance)
  Vector3 forward = {};  ///< the camera's third row
  VisionCue cue = {};

  const Vector3& GetEye() const { return eye; }
  /// The point on the screen: (x / 2z, -y / 2z, z, w) of the projection of `p` (taken into view
  /// space first when `world`); (0, 0, -near, 0) for a point behind the camera (z 0 or less).
  /// `depth`, when given, receives the view-space z.
  Vector4 Project(const Vector4& p, float* depth, bool world) const;
  /// The point back from the screen point `s` (z its view depth) into view space, or with
  /// `world` into the world; zero for s.z before the near plane or without a field of view.
  Vector4 Unproject(const Vector4& s, bool world) const;
};

inline constexpr int kEffectsPasses = 2;

/// Fills the pass's view when it has none yet this frame (a second call does nothing); passes
/// outside 0-1 are ignored.
void SetEffectsView(int pass, float nearDistance, float fieldOfView, float aspect, float fourth, const Matrix& view,
                    const Matrix& camera, const Matrix& projection);
/// Views of the pass this frame (0 or 1).
int32_t GetEffectsViewCount(int pass);
const FXView& GetEffectsView(int pass);
/// Forgets both passes' views; the effects frame begins with it.
void ClearEffectsViews();

}  // namespace zyn
