#pragma once
// What the engine's terrain callback needs of the render device, the material context and
// the game rendering's blend sources. The render layers install the real one; the least one
// has no device (so no node blends) and binds nothing.
//
//   zyn::ScopedService<zyn::TerrainRenderServices> use(zyn::TerrainRenderServicesSlot(), fake);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class RenderTexture;
struct TerrainBlendRecord;

/// The rectangle and texture a placement's blend source component gives.
struct TerrainBlendSource {
  float centre[2] = {};
  float halfSize[2] = {};
  RenderTexture* texture = nullptr;
};

class TerrainRenderServices {
 public:
  virtual ~TerrainRenderServices() = default;
  /// True when the render device exists, is ready and has a current view.
  virtual bool IsViewReady() const = 0;
  /// The translation of the view being rendered.
  virtual Vector3 ViewTranslation() const = 0;
  /// The draw context's mode and value for a node.
  virtual void SetDrawContext(bool mode, uint32_t value) = 0;
  /// The blend source of the instance placed by `placementId` in `unitId`; false without the
  /// instance or its component.
  virtual bool FindBlendSource(int32_t unitId, int32_t placementId, TerrainBlendSource& source) = 0;
  /// A render texture for the blend record (its width, height, format and flags).
  virtual RenderTexture* CreateBlendTexture(const TerrainBlendRecord& record) = 0;
  /// Material constant `index`.
  virtual void SetMaterialConstant(int index, const Vector4& value) = 0;
  /// Redraws the blend texture at `factor` with the global blend shader inputs and the
  /// source's rectangle, and binds its working view as texture 0.
  virtual void RedrawBlendTexture(const TerrainBlendRecord& record, float factor, const TerrainBlendSource& source) = 0;
  /// Binds the blend texture's finished view as texture 0.
  virtual void BindFinishedBlendTexture(const TerrainBlendRecord& record) = 0;
  /// The base texture value of a material.
  virtual void SetBaseTextureValue(uint32_t value) = 0;
  /// The material section's texture of `textureId`, bound with `value`.
  virtual void BindMaterialTexture(uint32_t textureId, uint32_t value) = 0;
  /// Texture `textureId` bound to slot `slot`.
  virtual void BindTextureSlot(int slot, uint32_t textureId) = 0;
};

/// The services in force.
ServiceSlot<TerrainRenderServices>& TerrainRenderServicesSlot();
/// TerrainRenderServicesSlot().Get().
TerrainRenderServices& GetTerrainRenderServices();

}  // namespace zyn
