#pragma once
// What the navigation's debug renderer draws with: debug lines and triangles, the debug
// screen projection, the view's depth limit and the debug text state. The navigation lies
// below the renderer, so the game installs the real one at start-up; the least one (the
// slot's initial value, and what the navigation's own tests see) draws nothing.
//
//   zyn::GetNavDebugDraw().DrawLines(vertices, lineCount);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// One end of a debug line: a point and its packed colour.
struct NavLineVertex {
  float x, y, z;
  uint32_t colour;
};
static_assert(sizeof(NavLineVertex) == 16);

/// One corner of a debug triangle: a point, its packed colour and four words left zero.
struct NavTriangleVertex {
  float x, y, z;
  uint32_t colour;
  uint32_t unused[4];
};
static_assert(sizeof(NavTriangleVertex) == 32);

/// Where a point lands on the 512 x 448 debug screen, with its view-space depth.
struct NavScreenPoint {
  float x, y, depth;
};

class NavDebugDraw {
 public:
  virtual ~NavDebugDraw() = default;
  /// `lineCount` lines, two vertices each.
  virtual void DrawLines(const NavLineVertex* vertices, uint32_t lineCount) = 0;
  /// `triangleCount` triangles, three vertices each, with the render flags and texture (null: none).
  virtual void DrawTriangles(uint32_t renderFlags, const void* texture, const NavTriangleVertex* vertices,
                             uint32_t triangleCount) = 0;
  /// The point placed by `placement` as line points are, then through the current view.
  virtual NavScreenPoint ProjectToDebugScreen(const Matrix& placement, const Vector3& point) = 0;
  /// The current view's depth limit into `*limit`; false when the device reports none.
  virtual bool ViewDepthLimit(float* limit) = 0;
  virtual void GetTextScale(float* x, float* y) = 0;
  virtual void SetTextScale(float x, float y) = 0;
  virtual float GetTextFixedAdvance() = 0;
  virtual void SetTextFixedAdvance(float advance) = 0;
  virtual void SetTextColour(uint8_t red, uint8_t green, uint8_t blue) = 0;
  virtual void SetTextCursor(float x, float y) = 0;
  /// One debug text line's height; 0 when there is no debug font.
  virtual float TextLineHeight() = 0;
};

/// The slot of the debug drawing in force (the least one until the game installs its own).
ServiceSlot<NavDebugDraw>& NavDebugDrawSlot();
/// The debug drawing in force; never null.
NavDebugDraw& GetNavDebugDraw();

}  // namespace zyn
