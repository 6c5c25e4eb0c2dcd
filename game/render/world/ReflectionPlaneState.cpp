/*
 * Collects the reflective surfaces of a view that lie in one common plane, and derives the
 * mirrored camera and texture matrix they share. Terrain nodes and model instances come in by
 * separate methods that work out a plane and pass it to AddPlane. The first accepted surface fixes
 * the camera and matrix, so view has to be set before it arrives. The calling method then copies
 * the matrix into the surface's own shader parameters. A planeCount of zero marks the start of a
 * new collection.
 */
#include "game/render/world/ReflectionPlaneState.h"

#include <cmath>

#include "engine/render/DeviceManager.h"
#include "engine/render/IPCDeviceManager.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/world/terrain/TerrainNodes.h"
#include "game/render/GameRenderView.h"

namespace zyn {
namespace {

float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector4 Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]}; }

// r - 2 k n over x, y and z, with the given w.
Vector4 ReflectRow(const Vector4& r, const Vector4& n, float k, float w) {
  // With n of unit length and k the distance along it, this mirrors r: for the plane z = 5, a
  // point at z = 8 has k = 3 and lands at z = 2.
  return {r.x - 2.0f * k * n.x, r.y - 2.0f * k * n.y, r.z - 2.0f * k * n.z, w};
}

// The narrowed (left, top, right, bottom) range of the whole target, -0.5..0.5 on each axis.
void TargetRange(const SurroundViewport* surround, float range[4]) {
  range[0] = -0.5f;
  range[1] = -0.5f;
  range[2] = 0.5f;
  range[3] = 0.5f;
  // A missing or zero-sized surround layout keeps the whole target, which also avoids dividing by
  // zero below.
  if (surround == nullptr || surround->centreDisplay == 0 || surround->fullWidth == 0 || surround->fullHeight == 0)
    return;
  const float width = surround->fullWidth;
  const float height = surround->fullHeight;
  // A 1920-wide centre display starting at 1920 of 5760 gives -0.167..0.167 across, a third of the
  // target.
  range[0] = -0.5f + surround->centreLeft / width;
  range[1] = -0.5f + surround->centreTop / height;
  range[2] = range[0] + surround->centreWidth / width;
  range[3] = range[1] + surround->centreHeight / height;
}

// The plane through an intro, its normal the third row of the intro's rotation.
Vector4 IntroPlane(const IntroRecord& intro) {
  const Euler angles = {intro.rotation[0], intro.rotation[1], intro.rotation[2], kEulerOrderDefault};
  Matrix rotation;
  rotation.FromEuler(angles);
  return PlaneThroughPoint({rotation.m[2][0], rotation.m[2][1], rotation.m[2][2], 0.0f},
                           {intro.position[0], intro.position[1], intro.position[2], 0.0f});
}

}  // namespace

ReflectionPlaneState::AddResult ReflectionPlaneState::AddPlane(const Vector4& newPlane, int32_t id) {
  // Surfaces drawn into the reflection itself would recurse.
  if (rendering != 0) return AddResult::kIgnoredWhileRendering;
  if (planeCount > 0) {
    const float error = std::fabs(newPlane.w - plane.w);
    // Written as a negated test so that a NaN in either comparison refuses the plane. The check
    // comes before the capacity check, so a differing plane answers kOtherPlane even when the list
    // is full.
    if (!(Dot3(newPlane, plane) >= kSameNormalDot && error <= kSameDistance)) {
      // Holds the distance difference even when it was the normals that disagreed.
      lastRefusedError = error;
      return AddResult::kOtherPlane;
    }
  }
  if (planeCount >= kMaxSurfaces) return AddResult::kFull;
  surfaceIds[planeCount++] = id;
  // Set before the mirroring below, which reads it. Later matching surfaces replace the plane too,
  // but the camera stays mirrored about the first one.
  plane = newPlane;
  if (planeCount == 1 && view != nullptr) {
    const Matrix& camera = view->params.viewMatrix;
    Vector4 rows[4];
    // The axes are directions, so the plane's distance is left out and w is 0. The position in row
    // 3 does include the distance and takes w = 1.
    for (int row = 0; row < 3; ++row) rows[row] = ReflectRow(Row(camera, row), plane, Dot3(plane, Row(camera, row)), 0.0f);
    const Vector4 position = Row(camera, 3);
    rows[3] = ReflectRow(position, plane, Dot3(plane, position) + plane.w, 1.0f);
    mirroredCamera.SetRows(rows[0], rows[1], rows[2], rows[3]);
    // The surfaces take the texture matrix as they register.
    IPCDeviceManager* manager = GetDeviceManager();
    // Has to follow SetRows, because the matrix is built from the mirrored camera.
    BuildTextureMatrix(manager != nullptr ? manager->GetSurroundViewport() : nullptr);
  }
  return AddResult::kAdded;
}

ReflectionPlaneState::AddResult ReflectionPlaneState::AddTerrainSurface(const TerrainCallbackQuery& node) {
  const TerrainNodeData* data = node.data;
  const TerrainSurfaceRecord* surface = data != nullptr ? data->surface : nullptr;
  // The first intro wins, then the second; with neither, the plane is level at the node's height
  // plus the surface's. A node at z = 10 with height 2.5 gives (0, 0, 1, -12.5).
  const IntroRecord* intro = surface != nullptr ? (surface->intro != nullptr ? surface->intro : surface->secondIntro)
                                                : nullptr;
  Vector4 surfacePlane;
  if (intro != nullptr) {
    surfacePlane = IntroPlane(*intro);
  } else {
    // Units carry no water level of their own: the node and its surface object give the height.
    const float height = (data != nullptr ? data->position.z : 0.0f) + (surface != nullptr ? surface->height : 0.0f);
    surfacePlane = {0.0f, 0.0f, 1.0f, -height};
  }
  const AddResult result = AddPlane(surfacePlane, static_cast<int32_t>(node.idWord));
  fullResolution = surface != nullptr ? surface->fullResolution : 0;
  // Written whatever AddPlane answered: a surface refused for its plane is handed the matrix
  // already built for the registered one.
  if (node.parameters != nullptr)
    for (uint32_t row = 0; row < kTextureRowParameters; ++row)
      node.parameters->SetParameter(row, {textureMatrix.m[row][0], textureMatrix.m[row][1], textureMatrix.m[row][2],
                                          textureMatrix.m[row][3]});
  return result;
}

ReflectionPlaneState::AddResult ReflectionPlaneState::AddInstanceSurface(const ReflectiveSurfaceData& surface,
                                                                         IMatrixState* parameters,
                                                                         const RenderModelInstance* model,
                                                                         int32_t modelId) {
  // Leaves before any state changes, so the count, plane and parameters stay as they were.
  if (model == nullptr || parameters == nullptr) return AddResult::kNoSurface;
  Vector4 surfacePlane;
  // The linked instance is preferred because its current world matrix follows movement, whereas an
  // intro holds a fixed placement. A link that no longer resolves falls through to the intro.
  Instance* linked = surface.linkedInstance.IsSet() ? GetInstance(surface.linkedInstance) : nullptr;
  if (linked != nullptr) {
    Matrix world;
    linked->GetWorldMatrix(world);
    // Row 2 of the world matrix serves as the normal and row 3 as the point, matching the row
    // IntroPlane takes from its rotation.
    surfacePlane = PlaneThroughPoint({world.m[2][0], world.m[2][1], world.m[2][2], 0.0f},
                                     {world.m[3][0], world.m[3][1], world.m[3][2], 0.0f});
  } else if (surface.intro != nullptr) {
    surfacePlane = IntroPlane(*surface.intro);
  } else {
    // Neither the instance nor the intro is there: the surface cannot be placed.
    return AddResult::kNoSurface;
  }
  const AddResult result = AddPlane(surfacePlane, modelId);
  fullResolution = surface.fullResolution;
  // Only vectors 0 to 2: the instance's other parameter vectors stay as its drawable set them.
  for (uint32_t row = 0; row < kTextureRowParameters; ++row)
    parameters->SetVector(row, {textureMatrix.m[row][0], textureMatrix.m[row][1], textureMatrix.m[row][2],
                                textureMatrix.m[row][3]});
  return result;
}

void ReflectionPlaneState::BuildTextureMatrix(const SurroundViewport* surround) {
  if (view == nullptr) return;
  Matrix rotation = {};
  // Transposing the mirrored axes inverts them as long as they are orthonormal, which mirroring
  // preserves. The camera's position is left out, so the matrix transforms directions from the eye
  // rather than world points.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) rotation.m[row][column] = mirroredCamera.m[column][row];
  rotation.m[3][3] = 1.0f;
  const GameViewParams& params = view->params;
  Matrix projection;
  BuildPerspectiveMatrix(&projection, params.fieldOfView, params.aspectRatio, params.nearPlane, params.farPlane);
  float range[4];
  TargetRange(surround, range);
  const float width = range[2] - range[0];
  const float height = range[3] - range[1];
  Matrix toTexture = {};
  // For the full range the scales are 0.5 and -0.5: clip x -1..1 becomes 0..1, and y is flipped so
  // that 1 lands on 0. A range a third as wide gives 1.5, so the centre display alone fills 0..1.
  toTexture.m[0][0] = 0.5f / width;
  toTexture.m[1][1] = -0.5f / height;
  toTexture.m[3][0] = 0.5f;
  toTexture.m[3][1] = 0.5f;
  // With row 2 left at zero, the third output is the incoming w instead of depth, ready to serve
  // as the divisor for projected texture coordinates.
  toTexture.m[3][2] = 1.0f;
  Matrix rotated;
  MatrixMultiply(&rotated, projection, rotation);  // rotation first, then the projection
  MatrixMultiply(&textureMatrix, toTexture, rotated);
}

Vector4 PlaneThroughPoint(const Vector3& normal, const Vector3& point) {
  const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
  const float along = normal.x * point.x + normal.y * point.y + normal.z * point.z;
  // For the unit normal (0, 0, 1) and a point at z = 5, w is -5, so points on the plane give zero.
  // A zero-length normal gets w = 0 instead of a division by zero.
  return {normal.x, normal.y, normal.z, length > 0.0f ? -along / length : 0.0f};
}

}  // namespace zyn
