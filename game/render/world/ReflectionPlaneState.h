#pragma once
// The reflection-plane record of the render front: one for the whole front, pointed at each
// view as the view's scene begins, so the reflective surfaces the world registers while it
// draws belong to the view being drawn. One plane per view and frame: the first registered
// plane defines the mirrored camera and the texture matrix, and later surfaces must lie in
// the same plane.
//
//   reflection.AddPlane({0, 0, 1, -waterHeight}, surfaceId);   // while the world draws
//   const zyn::Matrix& toTexture = reflection.textureMatrix;    // the surfaces' parameters
//   if (reflection.view != nullptr && reflection.planeCount == 0) ...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/drawing/ReflectiveSurfaces.h"

namespace zyn {

class IMatrixState;
class RenderModelInstance;
struct GameRenderView;
struct SurroundViewport;
struct TerrainCallbackQuery;

struct ReflectionPlaneState {
  /// Surfaces one frame can register.
  static constexpr int32_t kMaxSurfaces = 32;
  /// Two planes are one when their normals' dot product and their distances are this close.
  static constexpr float kSameNormalDot = 0.9999f;
  static constexpr float kSameDistance = 3.0f;
  /// The side of the reflection target, at full resolution and not.
  static constexpr int32_t kFullResolutionSide = 100;
  static constexpr int32_t kReducedSide = 50;

  /// What AddPlane did with a plane.
  enum class AddResult { kAdded, kIgnoredWhileRendering, kOtherPlane, kFull, kNoSurface };
  /// The texture matrix rows a registered surface takes as its shader parameters 0 to 2.
  static constexpr uint32_t kTextureRowParameters = 3;

  /// Registers a surface's plane (normal x, y, z and d, with n.p + d = 0 on the plane) with
  /// its id; the first of the frame mirrors the view's camera in it.
  AddResult AddPlane(const Vector4& plane, int32_t id);
  /// Registers a reflective terrain node with its id: the plane of its linked intro (first
  /// link, else the second), else the horizontal plane at the node's height plus its surface
  /// object's; full resolution as its surface asks.
  AddResult AddTerrainSurface(const TerrainCallbackQuery& node);
  /// Registers a reflective instance's surface with its model instance's id: the plane of its
  /// linked instance's world matrix, else of its intro; full resolution as its data asks; the
  /// draw parameters take the texture matrix's first three rows as parameters 0 to 2. Nothing
  /// without a model instance or draw parameters (kNoSurface).
  AddResult AddInstanceSurface(const ReflectiveSurfaceData& surface, IMatrixState* parameters,
                               const RenderModelInstance* model, int32_t modelId);
  /// Rebuilds the texture matrix of the mirrored camera for the view's projection; the
  /// spanning display's centre narrows the range when it has one (null: none).
  void BuildTextureMatrix(const SurroundViewport* surround);
  /// The side of the reflection target this frame's surfaces ask for.
  int32_t TargetSide() const { return fullResolution != 0 ? kFullResolutionSide : kReducedSide; }
  /// The distance error of the last plane refused as another plane.
  float lastRefusedError = 0.0f;

  /// The view being drawn; none before the first view's scene.
  const GameRenderView* view = nullptr;
  /// Set while the reflection pass draws: surfaces registered then are ignored.
  uint8_t rendering = 0;
  /// Surfaces registered this frame.
  int32_t planeCount = 0;
  int32_t surfaceIds[kMaxSurfaces] = {};
  Vector4 plane = {0.0f, 0.0f, 1.0f, 0.0f};
  /// The view's camera reflected in the plane.
  Matrix mirroredCamera = {};
  /// Maps a world position (row vector) to projective coordinates of the reflection target.
  Matrix textureMatrix = {};
  /// Cleared by the world draw every frame.
  uint8_t flip = 0;
  /// A reflection target of 100 x 100 pixels instead of 50 x 50.
  uint8_t fullResolution = 0;
};

/// The plane (n, -(n.p) / |n|) through a point with a normal (d = 0 for a zero normal).
Vector4 PlaneThroughPoint(const Vector3& normal, const Vector3& point);

}  // namespace zyn
