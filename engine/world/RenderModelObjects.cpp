#include "engine/world/RenderModelObjects.h"

namespace zyn {
namespace {

class LeastMatrixState final : public RenderMatrixState {
 public:
  bool IsValid() const override { return valid_; }
  void Reset() override { valid_ = false; }
  // Stores no matrix but turns valid, so RMIDrawableBase::UpdateMatrixState returns early from
  // then on.
  void SetMatrices(const Matrix*, int) override { valid_ = true; }
  void Commit() override {}

 private:
  bool valid_ = false;
};

class LeastModelInstance final : public RenderModelInstance {
 public:
  bool GetMeshBox(Vector3&, Vector3&) const override { return false; }
  // With this 0 to 0 range RMIDrawableBase::GetRangeInfo returns true, since 0 is below the
  // largest float.
  void GetRange(float range[2]) const override { range[0] = range[1] = 0.0f; }
  int32_t GetKindWord() const override { return 0; }
  void Draw(RenderMatrixState&, float) override {}
  void DrawWithMode(uint32_t, RenderMatrixState&) override {}
};

class LeastRenderModelFactory final : public RenderModelFactory {
 public:
  std::unique_ptr<RenderModelInstance> CreateModelInstance(const void*) override {
    // Never null: RMIDrawableBase uses the result unchecked.
    return std::make_unique<LeastModelInstance>();
  }
  std::unique_ptr<RenderMatrixState> CreateMatrixState() override { return std::make_unique<LeastMatrixState>(); }
};

}  // namespace

ServiceSlot<RenderModelFactory>& RenderModelFactorySlot() {
  static LeastRenderModelFactory least;
  static ServiceSlot<RenderModelFactory> slot(least);
  return slot;
}

// Looked up on each call, so objects created earlier keep coming from the factory that made them.
RenderModelFactory& GetRenderModelFactory() { return RenderModelFactorySlot().Get(); }

}  // namespace zyn
