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
#include "game/render/VisionCue.h"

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
