#pragma once
// What the gameplay components' own drawing asks of the camera and the renderers above them:
// the camera's aim and heading, immediate lines (the throw preview), camera-facing rope pieces,
// the two surface-view render targets with the scene rendered into them, and the material
// parameters and textures of a render model. The least neighbour draws nothing and counts
// each kind of call, so a test can see what would have been drawn.
//
//   zyn::DrawingNeighbour& draw = zyn::GetDrawingNeighbour();
//   draw.DrawLine(from, to, colour, isEnd, angle);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class DrawingNeighbour {
 public:
  /// Surface views: side of each render target and its texture format.
  static constexpr uint32_t kSurfaceViewSize = 50;
  static constexpr uint32_t kSurfaceViewFormat = 13;

  virtual ~DrawingNeighbour() = default;
  /// The aim direction of the camera settings stored for the thrower's camera; false when none.
  virtual bool CameraAim(Instance& thrower, Vector3& direction) = 0;
  /// The camera's heading (radians).
  virtual float CameraHeading() = 0;
  /// An immediate line with the camera's rotation; `end` marks the last piece of a preview.
  virtual void DrawLine(const Vector3& from, const Vector3& to, uint32_t argb, bool end, float markerAngle) = 0;
  /// A camera-facing rope piece between two points.
  virtual void DrawRopePiece(const Vector3& from, const Vector3& to) = 0;
  /// Creates the two surface-view render targets when missing; false unless both exist.
  virtual bool EnsureSurfaceTargets() = 0;
  /// Renders the scene into both targets with the current view clipped by the plane of normal
  /// (0, 0, -1) at `clipOffset`.
  virtual void RenderSurfaceViews(float clipOffset) = 0;
  /// Sets parameter `index` of the instance's render model.
  virtual void SetModelParameter(Instance& instance, uint32_t index, const Vector4& value) = 0;
  /// Binds the surface-view targets to texture slots 1 and 2 of every part of the model.
  virtual void BindSurfaceTargets(Instance& instance) = 0;
  /// The game's drawing mode (1: the views are not drawn).
  virtual uint32_t DrawingMode() = 0;
  /// The world position of a segment of the instance; false when it has no such segment.
  virtual bool SegmentPosition(Instance& instance, int32_t segment, Vector3& out) = 0;
  /// Whether the game is paused (a slack rope keeps its sag then).
  virtual bool Paused() = 0;
};

class LeastDrawingNeighbour final : public DrawingNeighbour {
 public:
  bool CameraAim(Instance&, Vector3&) override { return false; }
  float CameraHeading() override { return 0.0f; }
  void DrawLine(const Vector3&, const Vector3&, uint32_t argb, bool end, float) override {
    ++lines;
    ends += end ? 1 : 0;
    lastColour = argb;
  }
  void DrawRopePiece(const Vector3&, const Vector3&) override { ++ropePieces; }
  bool EnsureSurfaceTargets() override {
    ++targetRequests;
    return true;
  }
  void RenderSurfaceViews(float) override { ++viewRenders; }
  void SetModelParameter(Instance&, uint32_t, const Vector4&) override { ++parameters; }
  void BindSurfaceTargets(Instance&) override { ++bindings; }
  uint32_t DrawingMode() override { return 0; }
  bool SegmentPosition(Instance&, int32_t, Vector3&) override { return false; }
  bool Paused() override { return false; }

  uint32_t lines = 0;
  uint32_t ends = 0;
  uint32_t lastColour = 0;  ///< of the last line drawn
  uint32_t ropePieces = 0;
  uint32_t targetRequests = 0;
  uint32_t viewRenders = 0;
  uint32_t parameters = 0;
  uint32_t bindings = 0;
};

ServiceSlot<DrawingNeighbour>& DrawingNeighbourSlot();
inline DrawingNeighbour& GetDrawingNeighbour() { return DrawingNeighbourSlot().Get(); }

}  // namespace zyn
