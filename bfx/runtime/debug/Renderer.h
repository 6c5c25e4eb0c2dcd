#pragma once
// The host's debug drawing, as the middleware would draw through it: coloured lines and
// triangles in world coordinates, text at a world position and lines of text on the screen.

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

/// Red, green, blue and alpha, each nominally 0 to 1.
struct Colour {
  float r;
  float g;
  float b;
  float a;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  /// `count` lines of two points each.
  virtual void DrawLines(const Vec3 (*lines)[2], int32_t count, const Colour& colour) = 0;
  /// `count` triangles of three points each.
  virtual void DrawTriangles(const Vec3 (*triangles)[3], int32_t count, const Colour& colour) = 0;
  virtual void DrawText3D(uint32_t context, const Vec3& position, const char* text) = 0;
  virtual void DrawText2D(uint32_t context, const char* text) = 0;
};

}  // namespace bfx
