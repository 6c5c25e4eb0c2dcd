/*
 * Sets the model parameters of surfaces from one shared record of frame state, which
 * BeginSurfaceFrame must refresh before the surfaces are updated. UpdateSurfaceMaterial takes the
 * scroll time from it and calls RenderSurfaceViews for a surface with views; the mark in the
 * record keeps later surfaces from drawing them again.
 */
#include "game/components/SurfaceMaterials.h"

#include <cmath>

#include "game/components/neighbours/DrawingNeighbour.h"

namespace zyn {

namespace surface_materials {

// A hundred turns of 2 pi, so a sine of the wrapped time runs on without a jump.
constexpr float kScrollPeriod = 628.3185f;  // 200 pi
constexpr float kClipAbove = 30.0f;
constexpr uint32_t kViewlessDrawingMode = 1;

struct SurfaceFrame {
  bool viewsRendered = false;
  uint32_t wantingViews = 0;
  float highestLevel = 0.0f;
  float time = 0.0f;
};

SurfaceFrame& Frame() {
  static SurfaceFrame frame;
  return frame;
}

}  // namespace surface_materials

using namespace surface_materials;

void BeginSurfaceFrame(float highestLevel, uint32_t surfacesWantingViews, float surfaceTime) {
  SurfaceFrame& frame = Frame();
  frame.viewsRendered = false;
  frame.wantingViews = surfacesWantingViews;
  frame.highestLevel = highestLevel;
  frame.time = surfaceTime;
}

void RenderSurfaceViews() {
  SurfaceFrame& frame = Frame();
  DrawingNeighbour& draw = GetDrawingNeighbour();
  if (frame.viewsRendered || draw.DrawingMode() == kViewlessDrawingMode || frame.wantingViews == 0) return;
  if (!draw.EnsureSurfaceTargets()) return;
  draw.RenderSurfaceViews(frame.highestLevel + kClipAbove);
  // Marked after the drawing, so when the targets could not be had the next surface tries again.
  frame.viewsRendered = true;
}

void UpdateSurfaceMaterial(Instance& instance, const SurfaceMaterial& surface) {
  DrawingNeighbour& draw = GetDrawingNeighbour();
  if ((surface.flags & SurfaceMaterial::kScrolling) != 0) {
    draw.SetModelParameter(instance, kSurfaceScrollParameter,
                           Vector4{std::fmod(Frame().time, kScrollPeriod), 0.0f, 0.0f, 0.0f});
  } else if ((surface.viewFlags & SurfaceMaterial::kFitted) != 0) {
    // A rectangle without width or depth fits nothing: the parameter keeps its value.
    const float width = surface.x1 - surface.x0;
    const float depth = surface.y1 - surface.y0;
    if (width != 0.0f && depth != 0.0f) {
      // Maps the rectangle to 0 to 1: x0 = 10 and x1 = 30 give scale 0.05 and offset -0.5, so 10
      // lands on 0 and 30 on 1.
      const float sx = 0.5f / (width / 2.0f);
      const float sy = 0.5f / (depth / 2.0f);
      draw.SetModelParameter(instance, kSurfaceFittedParameter,
                             Vector4{sx, sy, 0.5f - sx * (surface.x0 + surface.x1) / 2.0f,
                                     0.5f - sy * (surface.y0 + surface.y1) / 2.0f});
    }
  }
  if ((surface.viewFlags & SurfaceMaterial::kViews) != 0) {
    RenderSurfaceViews();
    draw.BindSurfaceTargets(instance);
  }
}

}  // namespace zyn
