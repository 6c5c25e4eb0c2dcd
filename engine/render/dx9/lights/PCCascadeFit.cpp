/*
 * Computes a sphere around part of the view cone for each cascade slot, a light-aligned box around
 * it and the constants that relate the slots' maps. FitLightCascades walks from the nearest slot
 * outwards, because each slot starts where the one before it stopped covering the cone.
 * FinishCascadeFit needs the placed tiles and must run once per fit, as it multiplies the tile
 * transforms into the shadow matrices in place.
 */
#include "engine/render/dx9/lights/PCCascadeFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/MatrixInverse.h"
#include "engine/render/lights/ShadowFitting.h"

namespace zyn {

namespace {

struct Point3 {
  float x, y, z;
};

float LengthSquared(const Point3& p) { return p.x * p.x + p.y * p.y + p.z * p.z; }

float Dot3(const Vector4& a, const float* row) { return a.x * row[0] + a.y * row[1] + a.z * row[2]; }

/// The view-space distance `k` of the slots' ends: d0 (the farthest) to d3, then the near plane.
float SlotEnd(const CascadeView& view, uint32_t slot) { return view.splits[kMaxCascadeSlices - slot]; }

// Takes the largest absolute value of each column over the three axis rows. The slots share the
// light's axes, so dividing these gives the scale between two maps even where single elements are
// zero.
Vector4 Scales(const Matrix& m) {
  float s[4];
  for (uint32_t column = 0; column < 4; ++column) {
    s[column] = std::max({std::fabs(m.m[0][column]), std::fabs(m.m[1][column]), std::fabs(m.m[2][column])});
  }
  return {s[0], s[1], s[2], s[3]};
}

float Ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace

PCCascadeFit FitLightCascades(const CascadeView& view, const Matrix& lightWorld, uint32_t tileSize) {
  PCCascadeFit fit;
  const uint32_t count = std::clamp(view.count, 1u, kMaxCascadeSlices);
  fit.farthest = kMaxCascadeSlices - count;
  const float tx = 1.0f / view.projectionX;
  const float ty = 1.0f / view.projectionY;
  const float widest = std::max(tx, ty);
  // A corner of the view at depth d is (d * tx, d * ty, d), so its squared length is d * d times
  // this.
  const float spread = 1.0f + tx * tx + ty * ty;
  const float nearestScale = std::min(view.projectionX, view.projectionY);
  const auto half = static_cast<float>(tileSize / 2);
  const Matrix& camera = view.camera;
  float start = view.splits[0];
  for (int32_t k = kMaxCascadeSlices - 1; k >= 0; --k) {
    PCCascadeSlot& slot = fit.slots[k];
    const float end = SlotEnd(view, static_cast<uint32_t>(k));
    const float depth = end - start;
    float centre = end;
    // With tx = ty = 0.5, start 1 and end 10, spread is 1.5 and the centre is 99 * 1.5 / 18 =
    // 8.25. In wide views that point would lie beyond the slot, hence the cap at end.
    if (static_cast<uint32_t>(k) == fit.farthest) {
      // The whole slot: the axis point as far from the near-plane corner as from the far one.
      if (depth > 0.0f) centre = std::min((end * end - start * start) * spread / (2.0f * depth), end);
      slot.radius = std::sqrt(LengthSquared({end * tx, end * ty, end - centre}));
      slot.extent = end * widest;
      start = end;
    } else {
      const float reach = std::min(kCascadeDepthShare * depth, end * widest);
      const Point3 far = {std::min(reach, end * tx), std::min(reach, end * ty), end};
      const Point3 near = {start * tx, start * ty, start};
      if (depth > 0.0f) centre = (LengthSquared(far) - LengthSquared(near)) / (2.0f * depth);
      slot.radius = std::sqrt(LengthSquared({far.x, far.y, far.z - centre}));
      slot.extent = reach;
      // The next slot starts where the cone grows wider than reach, which can be before this
      // slot's end. With both projection terms 1, start 1 and end 11, reach is 6.5 and so is the
      // next start.
      start = std::min(reach * nearestScale, end);
    }
    // The centre in world space, snapped to whole texels of the light's right and up axes.
    Vector4 world{camera.m[3][0] + camera.m[2][0] * centre, camera.m[3][1] + camera.m[2][1] * centre,
                  camera.m[3][2] + camera.m[2][2] * centre, 1.0f};
    if (slot.radius > 0.0f && half > 0.0f) {
      // The box is two radii wide, hence half a tile per radius. At 1024 texels and radius 64 that
      // is 8 texels per unit, so u = 82.4 moves back by 0.4 / 8 = 0.05 units.
      const float texels = half / slot.radius;
      const float u = Dot3(world, lightWorld.m[0]) * texels;
      const float v = Dot3(world, lightWorld.m[1]) * texels;
      const float du = (std::floor(u) - u) / texels;
      const float dv = (std::floor(v) - v) / texels;
      world.x += du * lightWorld.m[0][0] + dv * lightWorld.m[1][0];
      world.y += du * lightWorld.m[0][1] + dv * lightWorld.m[1][1];
      world.z += du * lightWorld.m[0][2] + dv * lightWorld.m[1][2];
    }
    slot.frame = lightWorld;
    slot.frame.m[3][0] = world.x;
    slot.frame.m[3][1] = world.y;
    slot.frame.m[3][2] = world.z;
    if (!MatrixInverse(&slot.lightView, slot.frame)) slot.lightView.SetIdentity();
    const float r = std::max(slot.radius, 1e-6f);
    slot.box = OrthographicMatrix(-r, -r, r, r, -r, r);
    MatrixMultiply(&slot.shadow, slot.box, slot.lightView);
    slot.own = static_cast<uint32_t>(k) >= fit.farthest;
  }
  return fit;
}

void FinishCascadeFit(PCCascadeFit& fit, const CascadeView& view, const PCShadowTilePlace* tiles, uint32_t width,
                      uint32_t height) {
  for (uint32_t k = fit.farthest; k < kMaxCascadeSlices; ++k) {
    PCCascadeSlot& slot = fit.slots[k];
    // Slot 3 takes tiles[0]; with three cascades, slots 3, 2 and 1 take tiles 0, 1 and 2.
    slot.shadow = ShadowTileMatrix(slot.shadow, tiles[kMaxCascadeSlices - 1 - k], width, height);
  }
  const PCCascadeSlot& farthest = fit.slots[fit.farthest];
  const Vector4 sf = Scales(farthest.shadow);
  const Matrix& tf = farthest.shadow;
  for (uint32_t k = 1; k < kMaxCascadeSlices; ++k) {
    const Matrix& m = fit.slots[k].shadow;
    const Vector4 s = Scales(m);
    const Vector4 q{Ratio(s.x, sf.x), Ratio(s.y, sf.y), Ratio(s.z, sf.z), 0.0f};
    const uint32_t at = 2 * (k - 1);
    fit.ratios[at] = {q.x, q.y, q.z, k == 1 ? 1.0f : 0.0f};
    // Completes the step between maps: a coordinate in slot k is the ratio times the one in slot
    // f, plus this offset.
    fit.ratios[at + 1] = {m.m[3][0] - tf.m[3][0] * q.x, m.m[3][1] - tf.m[3][1] * q.y, m.m[3][2] - tf.m[3][2] * q.z,
                          k == 1 ? 0.0f : m.m[3][3]};
  }
  fit.ends = {SlotEnd(view, 0), SlotEnd(view, 1), SlotEnd(view, 2), SlotEnd(view, 3)};
  fit.extents = {fit.slots[0].extent, fit.slots[1].extent, fit.slots[2].extent, fit.slots[3].extent};
  // The fourth output becomes the distance along the view axis.
  fit.lightShadow = farthest.shadow;
  const Matrix& camera = view.camera;
  for (uint32_t row = 0; row < 3; ++row) fit.lightShadow.m[row][3] = camera.m[2][row];
  // With the camera at z = 10 looking along +z, a point at z = 25 gets 25 - 10 = 15.
  fit.lightShadow.m[3][3] =
      -(camera.m[2][0] * camera.m[3][0] + camera.m[2][1] * camera.m[3][1] + camera.m[2][2] * camera.m[3][2]);
}

}  // namespace zyn
