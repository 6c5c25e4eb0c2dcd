/*
 * Builds a view's render parameters, either plain defaults or defaults overwritten with a scene
 * view's depth range, projection and camera.
 */
#include "engine/render/params/RenderParams.h"

#include "engine/render/scene/SceneViewDesc.h"

namespace zyn {

RenderParams::RenderParams()
    : nearDistance(kDefaultNear), farDistance(kDefaultFar), fieldOfView(0.0f), aspect(1.0f), viewScale(1.0f),
      parallelHalfWidth(0.0f), parallelHalfHeight(0.0f), userClipPlaneEnabled(0), userClipPlane{0.0f, 0.0f, 1.0f, 0.0f} {
  camera.SetIdentity();
  secondMatrix.SetIdentity();
}

RenderParams RenderParamsOfSceneView(const SceneViewDesc& view) {
  RenderParams params;
  params.nearDistance = view.nearDistance;
  params.farDistance = view.farDistance;
  params.fieldOfView = view.fieldOfView;
  params.aspect = view.aspect;
  // The scene view holds full parallel extents and this block half extents: an orthoWidth of 200
  // becomes 100.
  params.parallelHalfWidth = 0.5f * view.orthoWidth;
  params.parallelHalfHeight = 0.5f * view.orthoHeight;
  params.camera = view.camera;
  return params;
}

}  // namespace zyn
