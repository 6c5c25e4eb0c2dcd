/*
 * Provides the fallback render core: a factory whose models have no box and draw nothing, and
 * whose matrix states track only their validity. The service slot is built around this factory,
 * and drawables reach the one in force through GetRenderModelFactory. ModelKindFlags is
 * independent of the factory and turns a model's kind word into scene flags.
 */
#include "engine/world/drawing/RenderModelObjects.h"

namespace zyn {
namespace {

constexpr uint32_t kKindWordBit30 = 1u << 30;
constexpr uint32_t kNegativeKindFlag = 0x40;
constexpr uint32_t kKindBit0Flag = 0x80;

class LeastMatrixState final : public RenderMatrixState {
 public:
  bool IsValid() const override { return valid_; }
  void Reset() override { valid_ = false; }
  // The matrices are ignored, but validity must still change: RMIDrawableBase::UpdateMatrixState
  // relies on it to skip refilling.
  void SetMatrices(const Matrix*, int) override { valid_ = true; }
  void Commit() override {}
  void SetSlotVector(int, const Vector4&) override {}

 private:
  bool valid_ = false;
};

class LeastModelInstance final : public PlacedModelInstance {
 public:
  bool GetMeshBox(Vector3&, Vector3&) const override { return false; }
  // A far value of 0 is below the largest float, so RMIDrawableBase::GetRangeInfo returns true for
  // this model.
  void GetRange(float range[2]) const override { range[0] = range[1] = 0.0f; }
  int32_t GetKindWord() const override { return 0; }
  void Draw(RenderMatrixState&, float) override {}
  void DrawWithMode(uint32_t, RenderMatrixState&) override {}
  int GetMatrixCount() const override { return 1; }
  void SetFade(float) override {}
  void SetGroupSwitch(uint32_t, uint32_t) override {}
  void SetScaleOffset(float, float) override {}
  void SwapMaterial(uint32_t, uint32_t) override {}
  void SetShaderInputs(const uint32_t (&)[4], const float*, const float (&)[4], uint32_t) override {}
  uint32_t GetPassMask() const override { return 0; }
  void SetPassMask(uint32_t) override {}
  Vector4 GetHighlightVector() const override { return {}; }
  void SetHighlightVector(const Vector4&) override {}
  void SetOverlayValue(float) override {}
};

class LeastRenderModelFactory final : public RenderModelFactory {
 public:
  std::unique_ptr<PlacedModelInstance> CreateModelInstance(const void*) override {
    return std::make_unique<LeastModelInstance>();
  }
  std::unique_ptr<RenderMatrixState> CreateMatrixState() override { return std::make_unique<LeastMatrixState>(); }
};

}  // namespace

// For example, 0xC0000001 is negative (0x40), has bit 30 set (1) and bit 0 set (0x80), giving
// 0xC1.
uint32_t ModelKindFlags(int32_t kindWord) {
  const uint32_t word = static_cast<uint32_t>(kindWord);
  uint32_t flags = 0;
  if (kindWord < 0) flags |= kNegativeKindFlag;
  if ((word & kKindWordBit30) != 0) flags |= 1u;
  if ((word & 1u) != 0) flags |= kKindBit0Flag;
  return flags;
}

ServiceSlot<RenderModelFactory>& RenderModelFactorySlot() {
  // Declared before the slot that is built from it, so it is constructed first and destroyed last.
  static LeastRenderModelFactory least;
  static ServiceSlot<RenderModelFactory> slot(least);
  return slot;
}

RenderModelFactory& GetRenderModelFactory() { return RenderModelFactorySlot().Get(); }

}  // namespace zyn
