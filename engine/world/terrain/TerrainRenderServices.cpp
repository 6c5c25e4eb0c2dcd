/*
 * Supplies the slot through which terrain rendering reaches its services, starting on an
 * implementation that reports no ready view, finds no blend source and ignores each binding.
 */
#include "engine/world/terrain/TerrainRenderServices.h"

namespace zyn {
namespace {

class LeastTerrainRenderServices final : public TerrainRenderServices {
 public:
  bool IsViewReady() const override { return false; }
  Vector3 ViewTranslation() const override { return {}; }
  void SetDrawContext(bool, uint32_t) override {}
  // Leaves `source` as the caller passed it, so its fields mean something only after a true
  // return.
  bool FindBlendSource(int32_t, int32_t, TerrainBlendSource&) override { return false; }
  RenderTexture* CreateBlendTexture(const TerrainBlendRecord&) override { return nullptr; }
  void SetMaterialConstant(int, const Vector4&) override {}
  void RedrawBlendTexture(const TerrainBlendRecord&, float, const TerrainBlendSource&) override {}
  void BindFinishedBlendTexture(const TerrainBlendRecord&) override {}
  void SetBaseTextureValue(uint32_t) override {}
  void BindMaterialTexture(uint32_t, uint32_t) override {}
  void BindTextureSlot(int, uint32_t) override {}
};

}  // namespace

ServiceSlot<TerrainRenderServices>& TerrainRenderServicesSlot() {
  // Must come before the slot that refers to it: constructed first, it is also destroyed last.
  static LeastTerrainRenderServices least;
  static ServiceSlot<TerrainRenderServices> slot(least);
  return slot;
}

TerrainRenderServices& GetTerrainRenderServices() { return TerrainRenderServicesSlot().Get(); }

}  // namespace zyn
