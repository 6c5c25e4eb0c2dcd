/*
 * Sets up the root volume of a view from its camera and render parameters. InitFromView takes the
 * axes, depth range and screen rectangle, lets ExtendWindow widen the rectangle, and only then
 * places the corners from which EdgePlane makes the four planes. EdgePlane reads the projection
 * flag, the eye and the forward axis, so these are set before it is called. Nodes come from
 * AllocNode, so the volume needs its allocator first.
 */
#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/render/params/RenderParams.h"
#include "engine/render/scene/SceneProjections.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

namespace {

/// How far along the view the screen corners are placed: the edge planes pass through the
/// eye, so only the corners' directions matter.
constexpr float kRootCornerDepth = 1000.0f;
constexpr uint32_t kRootVolumeCorners = 4;

Vector4 CameraRow(const Matrix& m, uint32_t row) { return {m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]}; }

float RootDot3(const Vector4& a, const Vector4& b) { return a.x * b.x + (a.y * b.y + a.z * b.z); }

}  // namespace

void ExtendWindow(const ProjectionWindow* window, float* minX, float* minY, float* maxX, float* maxY) {
  if (window == nullptr || window->enabled == 0 || window->width == 0 || window->height == 0) return;
  // Width and height are taken before any edge moves, since all four shifts are in units of one
  // tile. For a 200 x 100 display and a 100 x 100 tile at x = 100, y = 0, the range -1..1 has w =
  // 2: minX drops by 2 to -3 and maxX stays 1, two tiles wide. A tile's y raises maxY, so it
  // counts from the top.
  const float w = *maxX - *minX;
  const float h = *maxY - *minY;
  const float tileX = window->x, tileY = window->y, tileW = window->width, tileH = window->height;
  *minX -= (tileX / tileW) * w;
  *minY -= (window->baseHeight / tileH - (tileY + tileH) / tileH) * h;
  *maxX += (window->baseWidth / tileW - (tileX + tileW) / tileW) * w;
  *maxY += (tileY / tileH) * h;
}

void ViewVolume::InitFromView(const RenderParams& view, const ProjectionWindow* window) {
  const bool perspective = view.fieldOfView != 0.0f;
  flags = static_cast<uint8_t>((perspective ? kPerspective : 0) | kDepthRange |
                               (view.userClipPlaneEnabled != 0 ? kUserPlane : 0) | kKeepScreenBounds |
                               kScreenBoundsValid);
  eye = CameraRow(view.camera, 3);
  viewPoint = eye;
  forward = CameraRow(view.camera, 2);
  right = CameraRow(view.camera, 0);
  up = CameraRow(view.camera, 1);
  const float eyeAlong = RootDot3(eye, forward);
  // Both limits are positions along the forward axis, not distances from the eye, so they compare
  // directly with projected points: an eye at 50 with near 1 and far 100 gives 51 and 150.
  nearDistance = view.nearDistance + eyeAlong;
  farDistance = eyeAlong + view.farDistance;
  userWord = 0;
  userIndex = 0;
  // The sign of w flips because planes here are written as n.p = w: a clip plane (0, 1, 0, -3)
  // becomes w = 3.
  userPlane = {view.userClipPlane.x, view.userClipPlane.y, view.userClipPlane.z, -view.userClipPlane.w};

  float halfWidth = view.parallelHalfWidth;
  float halfHeight = view.parallelHalfHeight;
  if (perspective) {
    // The field of view is the vertical one: 90 degrees with aspect 2 gives half height 1 and half
    // width 2.
    const float t = std::tan(view.fieldOfView * 0.5f);
    halfWidth = view.aspect * t;
    halfHeight = t;
  }
  screenMinX = -halfWidth;
  screenMaxX = halfWidth;
  screenMinY = -halfHeight;
  screenMaxY = halfHeight;
  ExtendWindow(window, &screenMinX, &screenMinY, &screenMaxX, &screenMaxY);

  const float local[kRootVolumeCorners][2] = {
      {screenMinX, screenMinY}, {screenMaxX, screenMinY}, {screenMaxX, screenMaxY}, {screenMinX, screenMaxY}};
  Vector4 corners[kRootVolumeCorners];
  for (uint32_t i = 0; i < kRootVolumeCorners; ++i) {
    const Vector3 p = TransformPoint({local[i][0] * kRootCornerDepth, local[i][1] * kRootCornerDepth, kRootCornerDepth, 1.0f},
                                     view.camera);
    corners[i] = {p.x, p.y, p.z, 1.0f};
  }
  // A mirrored camera (right x up along the view, as the frustum judges it) winds the corners
  // the other way round; the edge planes face in only when they are wound as the eye sees
  // an unmirrored frame.
  const Vector4 rightCrossUp{right.y * up.z - right.z * up.y, right.z * up.x - right.x * up.z,
                             right.x * up.y - right.y * up.x, 0.0f};
  if (RootDot3(rightCrossUp, forward) > 0.0f) {
    // Exchanging corners 1 and 3 turns the order 0, 1, 2, 3 into 0, 3, 2, 1, which reverses each
    // edge and so each plane's inner side.
    const Vector4 second = corners[1];
    corners[1] = corners[3];
    corners[3] = second;
    up = {-up.x, -up.y, -up.z, -up.w};
  }

  ViewVolumeNode* node = AllocNode();
  root = node;
  // A direction must be on the inner side of all four planes to reach the last node. The chain
  // takes 9 nodes (1 + 4 x 2), which fit in one block.
  for (uint32_t i = 0; i < kRootVolumeCorners; ++i) {
    node->plane = EdgePlane(corners[i], corners[(i + 1) % kRootVolumeCorners]);
    ViewVolumeNode* blocked = AllocNode();
    blocked->flags = ViewVolumeNode::kLeaf | ViewVolumeNode::kBlocked;
    ViewVolumeNode* inner = AllocNode();
    node->outer = blocked;
    node->inner = inner;
    node = inner;
  }
  node->flags = ViewVolumeNode::kLeaf;
}

}  // namespace zyn
