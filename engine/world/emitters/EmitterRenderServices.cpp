/*
 * Supplies a do-nothing set of render services, so that emitter code can run with no render layer
 * installed, and holds the slot through which callers reach the services in force. Queries answer
 * no, zero or their own input, and drawing calls have empty bodies. GetEmitterRenderServices asks
 * the slot on each call.
 */
#include "engine/world/emitters/EmitterRenderServices.h"

namespace zyn {
namespace {

class LeastEmitterRenderServices final : public EmitterRenderServices {
 public:
  void EnsureGameRender() override {}
  bool DrawsInEveryPass() override { return false; }
  bool IsInstanceLive(uint32_t) override { return false; }
  void CopyHostMaterialParameters(const void*, PlacedModelInstance&) override {}
  // A null projector is a normal answer: FXEmitterDrawable::Draw tests for it before drawing.
  EmitterProjector* CreateProjector(const Matrix&, float, float, float) override { return nullptr; }
  void DrawProjector(EmitterProjector&, const void*) override {}
  Vector4 EvaluateLight(const FxLight&, const Vector3&, const Vector3&) override { return {}; }
  Vector4 CombineColour(uint8_t, const Vector4& colour, const Vector4&) override { return colour; }
  Vector3 OrientAxis(const Vector3& offset, float, const Vector3&) override { return offset; }
  float ViewDepth(const Vector3&) override { return 0.0f; }
  bool IsOffscreenAlphaSetUp() override { return false; }
  bool IsOffscreenAlphaUsable() override { return false; }
  uint32_t TakeOffscreenAlphaTechnique(int) override { return kDefaultEmitterTechnique; }
  void OpenBatch(uint32_t, const FxEmitter&) override {}
  void PrepareBatchBuffer(uint32_t, const EmitterDrawParameters&) override {}
  void CopyPrebuiltVertices(const void*, uint32_t) override {}
  void AppendBatchQuad(const EmitterBatchVertex (&)[4]) override {}
  void SubmitBatch(float) override {}
  void SubmitBatchQuad(float) override {}
  void DrawQuad(const EmitterQuadVertex (&)[4], const void*, uint32_t) override {}
  void PrepareEmitterPass() override {}
};

}  // namespace

// Function statics are built on first use. The default service comes before the slot that refers
// to it, so it is also destroyed after it.
ServiceSlot<EmitterRenderServices>& EmitterRenderServicesSlot() {
  static LeastEmitterRenderServices least;
  static ServiceSlot<EmitterRenderServices> slot(least);
  return slot;
}

EmitterRenderServices& GetEmitterRenderServices() { return EmitterRenderServicesSlot().Get(); }

}  // namespace zyn
