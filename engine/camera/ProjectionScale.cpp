#include "engine/camera/ProjectionScale.h"

#include <cmath>

#include "engine/camera/CameraHostServices.h"

namespace zyn {

float GetProjectionScale(float fieldOfView) {
  // The tangent of the whole angle, not of its half: the scale is the game's own measure.
  const float tangent = std::tan(fieldOfView);
  return kProjectionScaleNumerator / tangent;
}

void AdjustReticleProjection(Matrix* projection) {
  // The reticle screen is 448 lines high where the projection's is 384; its width of 512
  // matches, leaving only the display's shape.
  constexpr float kReticleHeightScale = 448.0f / 384.0f;
  const float widthScale = 1.0f / CameraShellServicesSlot().Get().DisplayAspectRatio();
  for (int row = 0; row < 3; ++row) {
    projection->m[row][1] *= kReticleHeightScale;
    projection->m[row][0] *= widthScale;
  }
}

}  // namespace zyn
