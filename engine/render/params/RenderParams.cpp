#include "engine/render/params/RenderParams.h"

namespace zyn {

RenderParams::RenderParams()
    : nearDistance(kDefaultNear), farDistance(kDefaultFar), fieldOfView(0.0f), aspect(1.0f), viewScale(1.0f),
      parallelHalfWidth(0.0f), parallelHalfHeight(0.0f), userClipPlaneEnabled(0), userClipPlane{0.0f, 0.0f, 1.0f, 0.0f} {
  camera.SetIdentity();
  secondMatrix.SetIdentity();
}

}  // namespace zyn
