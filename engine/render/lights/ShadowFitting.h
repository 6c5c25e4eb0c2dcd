#pragma once
// The projections a light's shadow maps are drawn with. A directional light's cascade is
// an orthographic box around a sphere that holds the cascade's slice of the view, its
// centre snapped to whole texels across the light so the map does not shimmer as the
// camera moves. A local light's perspective window can be narrowed to the part of it that
// receivers cover, so the map's texels go where they are seen.
//
//   const zyn::CascadeSphere sphere = zyn::FitCascadeSphere(view, slice);
//   zyn::CascadeProjection box = zyn::CascadeOrthographic(sphere, right, up, lightDirection, 1024, reach);
//   zyn::NarrowProjectionWindow(&projection, receiverMin, receiverMax);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/lights/CascadeBounds.h"

namespace zyn {

/// A sphere around one cascade's slice: its centre in world space and its radius.
struct CascadeSphere {
  Vector4 centre;
  float radius;
};

/// The sphere of slice `slice` (0 the nearest) of the view: centred on the view axis at the
/// point as far from the slice's near corners as from its far corners (no farther than its
/// far split), reaching the farther of them.
CascadeSphere FitCascadeSphere(const CascadeView& view, uint32_t slice);

/// Orthographic projection rows-first: 2 / (right - left), 2 / (top - bottom),
/// 1 / (far - near) and the three offsets.
Matrix OrthographicMatrix(float left, float bottom, float right, float top, float nearZ, float farZ);

/// The view and projection a cascade's map is drawn with.
struct CascadeProjection {
  Matrix view;
  Matrix projection;
  /// The sphere's centre across the light after snapping, in light units.
  float snappedRight;
  float snappedUp;
};

/// A box of twice the sphere's radius across the light, looking along `lightDirection`,
/// starting `reach` behind the sphere so casters outside it still shadow it; the centre's
/// place on `right` and `up` is snapped down to whole texels of a `texels`-wide map.
CascadeProjection CascadeOrthographic(const CascadeSphere& sphere, const Vector4& right, const Vector4& up,
                                      const Vector4& lightDirection, uint32_t texels, float reach);

/// Narrows a projection's x and y to the window [min, max] (each clamped to [-1, 1]) so the
/// window fills clip space. A window with no area (no receiver seen) leaves it as it is.
/// True when narrowed.
bool NarrowProjectionWindow(Matrix* projection, const Vector4& min, const Vector4& max);

}  // namespace zyn
