#pragma once
// How a directional light's four cascade slots cover a view for the Direct3D 9 shadow atlas:
// slot 3 is the nearest, slot 0 the farthest; a light with n cascades draws slots 3 down to
// f = 4 - n, and slot f, its farthest, is fitted whole (a sphere through its far corner)
// while every other slot keeps within 0.65 of its depth and the view's cone. Each slot's
// centre is snapped to whole texels across the light, so the maps do not shimmer as the
// camera moves; the slots' shadow matrices then give the constants the shadow shaders use
// to step from slot f's map coordinates to each other slot's.
//
//   zyn::CascadeView view{camera, projection.m[0][0], projection.m[1][1], {near, d3, d2, d1, d0}, cascades};
//   zyn::PCCascadeFit fit = zyn::FitLightCascades(view, lightWorld, 1024);
//   zyn::FinishCascadeFit(fit, view, tiles, 4096, 2048);   // shadow matrices and constants

#include <array>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/dx9/lights/PCShadowAtlasLayout.h"
#include "engine/render/lights/CascadeBounds.h"

namespace zyn {

/// Slots beyond the farthest may not reach past this share of their depth.
constexpr float kCascadeDepthShare = 0.65f;
/// Pixel registers: slot ratios and offsets (202-207), the slot ends (208), the extents (213).
constexpr uint32_t kCascadeRatioRegister = 202;
constexpr uint32_t kCascadeRatioRegisters = 6;
constexpr uint32_t kCascadeEndsRegister = 208;
constexpr uint32_t kCascadeExtentsRegister = 213;
/// Vertex register of a cascade frame's position row while its casters draw.
constexpr uint32_t kCascadePositionRegister = 24;

struct PCCascadeSlot {
  /// The light's world matrix with its position moved to the slot's snapped centre.
  Matrix frame;
  /// The inverse of the frame, and the orthographic box from -radius to radius.
  Matrix lightView;
  Matrix box;
  /// Light view x box, then the slot's tile transform when the slot has a tile.
  Matrix shadow;
  float radius = 0.0f;
  float extent = 0.0f;
  /// The slot is one of the light's (3 down to its farthest).
  bool own = false;
};

struct PCCascadeFit {
  std::array<PCCascadeSlot, kMaxCascadeSlices> slots{};
  /// The light's farthest slot, 4 - its cascade count.
  uint32_t farthest = kMaxCascadeSlices - 1;
  /// Registers 202 to 207, 208 and 213.
  std::array<Vector4, kCascadeRatioRegisters> ratios{};
  Vector4 ends{};
  Vector4 extents{};
  /// Slot f's shadow matrix with its fourth column the view-depth plane.
  Matrix lightShadow;
};

/// Fits all four slots of the view (its count, 1 to 4, the light's cascades) for a light
/// whose world matrix is `lightWorld` and whose tiles are `tileSize` texels wide; the shadow
/// matrices are light view x box until FinishCascadeFit.
PCCascadeFit FitLightCascades(const CascadeView& view, const Matrix& lightWorld, uint32_t tileSize);

/// The light's own slots take their tiles' transforms (`tiles[i]` for slot 3 - i) in an
/// atlas of `width` x `height`; then the ratio, end and extent constants and the light's
/// shadow matrix are made.
void FinishCascadeFit(PCCascadeFit& fit, const CascadeView& view, const PCShadowTilePlace* tiles, uint32_t width,
                      uint32_t height);

}  // namespace zyn
