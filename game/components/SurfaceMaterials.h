#pragma once
// Surface materials: the render model of an in-world surface whose level rises and falls
// (water, tar) animates a scrolling pattern, fits a texture to a markup area, or shows two
// small views of the scene clipped at the highest surface level, rendered into two 50 x 50
// targets once per frame however many surfaces want them.
//
//   zyn::BeginSurfaceFrame(highestLevel, surfaceCount, time);   // once a frame
//   zyn::UpdateSurfaceMaterial(pool, poolSurface);              // each surface

#include <cstdint>

namespace zyn {

class Instance;

/// A surface's material settings and the rectangle of its fitted area (from its markup).
struct SurfaceMaterial {
  /// Bit of flags: a scrolling pattern.
  static constexpr uint32_t kScrolling = 0x1;
  /// Bits of viewFlags: a texture fitted to the area; the two surface views.
  static constexpr uint32_t kFitted = 0x2;
  static constexpr uint32_t kViews = 0x4;

  uint32_t flags = 0;
  uint32_t viewFlags = 0;
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

/// Model parameters the surfaces set.
inline constexpr uint32_t kSurfaceFittedParameter = 4;
inline constexpr uint32_t kSurfaceScrollParameter = 5;

/// Starts a frame: the views are not rendered yet; the highest level of all surfaces, how
/// many want views, and the surface time.
void BeginSurfaceFrame(float highestLevel, uint32_t surfacesWantingViews, float surfaceTime);
/// Renders the two views once a frame (not in drawing mode 1, nor with no surface wanting them).
void RenderSurfaceViews();
/// Sets one surface's material parameters for the frame.
void UpdateSurfaceMaterial(Instance& instance, const SurfaceMaterial& surface);

}  // namespace zyn
