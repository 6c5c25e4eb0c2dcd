#pragma once
// A material drawn over the whole current view, the quad every screen effect draws: either
// just beyond the near plane in screen space (each corner carrying the negated view ray
// through it) or in the current camera's space, a tenth larger than the view. Nothing is
// drawn without a material, a device or a current scene.
//
//   zyn::DrawScreenQuad(material, params, 0.0f, false, passMask, 0.0f);

#include <cstdint>

namespace zyn {

class Material;
struct MaterialParamBlock;

/// One corner: position, texture coordinates and a direction.
struct ScreenQuadVertex {
  float x, y, z;
  float u, v;
  float dx, dy, dz;
};
static_assert(sizeof(ScreenQuadVertex) == 32);

/// The immediate draw's flags of the two screen quads, and the flag of the screen-space form.
inline constexpr uint32_t kScreenQuadFlags = 136768;
inline constexpr uint32_t kScreenQuadAtDepthFlags = 131648;
inline constexpr uint32_t kScreenSpaceQuadFlag = 0x10000000u;

/// The quad lies `depth` beyond 0.01 past the near plane of the current scene's camera.
void DrawViewQuad(Material* material, const MaterialParamBlock* params, float depth, uint32_t flags,
                  bool cameraSpace, uint32_t passMask, float sortValue);
void DrawScreenQuad(Material* material, const MaterialParamBlock* params, float depth, bool cameraSpace,
                    uint32_t passMask, float sortValue);
void DrawScreenQuadAtDepth(Material* material, const MaterialParamBlock* params, float depth, bool cameraSpace,
                           uint32_t passMask, float sortValue);

}  // namespace zyn
