/*
 * Draws a quad of four corners over the current view; two thin wrappers differ only in the flags
 * they pass. The quad is built either in camera space, sized from the field of view and placed by
 * the camera's transform, or from 0-1 corners under an identity matrix, each with its own view
 * direction. Without a material, device or scene view nothing is drawn.
 */
#include "game/render/ScreenQuads.h"

#include <cmath>

#include "engine/camera/CameraState.h"
#include "engine/core/math/Matrix.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "game/render/GameRenderFront.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

constexpr int kCorners = 4;
// The quad sits this far past the near plane so the near clip never cuts it.
constexpr float kNearGap = 0.01f;
// A camera-space quad is this much larger than the view, so no edge shows.
constexpr float kCameraSpaceMargin = 1.1f;
// Camera-space quads sort before everything else of their pass.
constexpr float kCameraSpaceSortOffset = -300000.0f;
// Texture coordinates of the corners, in drawing order.
constexpr float kCornerU[kCorners] = {0.0f, 0.0f, 1.0f, 1.0f};
// Read with kCornerU this gives (0,0), (0,1), (1,0), (1,1); the code below compares these with 0
// to choose a side, so they must stay exact.
constexpr float kCornerV[kCorners] = {0.0f, 1.0f, 0.0f, 1.0f};

// The negated view ray (x, y, z), normalised.
void StoreDirection(ScreenQuadVertex& corner, float x, float y, float z) {
  // A ray of (0, 3, 4) has length 5 and is stored as about (0, -0.6, -0.8).
  const float inverse = InverseSqrtEstimate(x * x + y * y + z * z);
  corner.dx = -x * inverse;
  corner.dy = -y * inverse;
  corner.dz = -z * inverse;
}

}  // namespace

void DrawViewQuad(Material* material, const MaterialParamBlock* params, float depth, uint32_t flags,
                  bool cameraSpace, uint32_t passMask, float sortValue) {
  CommonRenderDevice* device = g_renderDevice;
  if (material == nullptr || device == nullptr) return;
  const SceneViewDesc* view = device->GetSceneViewData();
  if (view == nullptr) return;
  const float nearPlane = view->nearDistance;
  const float tangent = std::tan(view->fieldOfView * 0.5f);
  const float aspect = view->aspect;
  // With a near plane of 0.1 and depth 2 the quad lies at 2.11.
  const float distance = nearPlane + kNearGap + depth;
  ScreenQuadVertex corners[kCorners];
  for (int i = 0; i < kCorners; ++i) {
    corners[i].u = kCornerU[i];
    corners[i].v = kCornerV[i];
  }
  if (cameraSpace) {
    const CameraState* camera = GameRenderFront::Get().GetCurrentCameraSettings();
    if (camera == nullptr) return;
    // Negative, so a corner at 0 takes the low side and the others mirror it: distance 10, tangent
    // 1 and aspect 2 give x from -22 to 22.
    const float x0 = -distance * tangent * aspect * kCameraSpaceMargin;
    const float y0 = -distance * tangent * kCameraSpaceMargin;
    for (int i = 0; i < kCorners; ++i) {
      corners[i].x = corners[i].u == 0.0f ? x0 : -x0;
      corners[i].y = corners[i].v == 0.0f ? y0 : -y0;
      corners[i].z = distance;
      corners[i].dx = 0.0f;
      corners[i].dy = 0.0f;
      corners[i].dz = -1.0f;
    }
    // The caller's sortValue is not used here; depth 5 sorts at -299995, so order among these
    // quads follows depth.
    device->DrawWithMatrixA(&camera->transform, material, corners, kCorners, flags,
                            depth + kCameraSpaceSortOffset, params, passMask);
    return;
  }
  // Half extents on the near plane, matching the ray's z of nearPlane; the quad's distance does
  // not alter the directions.
  const float halfWidth = nearPlane * tangent * aspect;
  const float halfHeight = nearPlane * tangent;
  for (int i = 0; i < kCorners; ++i) {
    corners[i].x = corners[i].u;
    corners[i].y = corners[i].v;
    corners[i].z = distance;
    const float rayX = corners[i].u == 0.0f ? -halfWidth : halfWidth;
    // Here v 0 is the positive y side, the reverse of the camera-space corners above.
    const float rayY = corners[i].v == 0.0f ? halfHeight : -halfHeight;
    StoreDirection(corners[i], rayX, rayY, nearPlane);
  }
  Matrix identity;
  identity.SetIdentity();
  // The positions are plain 0-1 values, so this path adds the screen-space flag to the caller's
  // flags.
  device->DrawWithMatrixA(&identity, material, corners, kCorners, flags | kScreenSpaceQuadFlag, sortValue, params,
                          passMask);
}

void DrawScreenQuad(Material* material, const MaterialParamBlock* params, float depth, bool cameraSpace,
                    uint32_t passMask, float sortValue) {
  DrawViewQuad(material, params, depth, kScreenQuadFlags, cameraSpace, passMask, sortValue);
}

void DrawScreenQuadAtDepth(Material* material, const MaterialParamBlock* params, float depth, bool cameraSpace,
                           uint32_t passMask, float sortValue) {
  DrawViewQuad(material, params, depth, kScreenQuadAtDepthFlags, cameraSpace, passMask, sortValue);
}

}  // namespace zyn
