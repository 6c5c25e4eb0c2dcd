/*
 * Wraps the device's model instances and kept draw parameters in the interfaces the world code
 * draws through. The factory makes both kinds of object: a matrix state is filled and committed by
 * its caller, then handed to a placed model's Draw, which unwraps it and passes the parameters to
 * the instance. Each wrapper owns what it wraps and gives it up through Release. A placed model
 * may hold no instance, so its methods test for that and fall back to neutral values.
 */
#include "engine/render/models/CommonRenderModelFactory.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/models/CommonRenderModel.h"
#include "engine/render/models/CommonRenderModelInstance.h"
#include "engine/render/models/DrawMatrices.h"

namespace zyn {
namespace {

/// The parameter vector a placed model's highlight lives in.
constexpr uint32_t kHighlightVector = 1;

class PlacedMatrices final : public RenderMatrixState {
 public:
  // Ownership moves from the maker's plain unique_ptr to one with the Releaser deleter, so the
  // parameters end through Release and not through delete.
  explicit PlacedMatrices(std::unique_ptr<DrawMatrices> params) : params_(params.release()) {}
  bool IsValid() const override { return params_->GetMatrixCount() != 0; }
  void Reset() override { params_->SetMatrixCount(0); }
  void SetMatrices(const Matrix* matrices, int count) override {
    // A negative count would turn into a huge unsigned number, so it is bound as 0, which IsValid
    // then reports as not valid.
    params_->BindMatrices(matrices, nullptr, count > 0 ? static_cast<uint32_t>(count) : 0);
  }
  void Commit() override { params_->Finish(); }
  void SetSlotVector(int slot, const Vector4& value) override {
    if (slot >= 0) params_->SetVector(static_cast<uint32_t>(slot), value);
  }
  DrawMatrices& Params() { return *params_; }

 private:
  // Kept draw parameters release themselves.
  struct Releaser {
    void operator()(DrawMatrices* params) const { params->Release(); }
  };
  std::unique_ptr<DrawMatrices, Releaser> params_;
};

/// Operations whose meaning for this device's models is not settled (group switches, the
/// placed scale and offset, material swaps, shader inputs, pass modes) change nothing.
class PlacedModel final : public PlacedModelInstance {
 public:
  /// `instance` null: a placed model without a mesh.
  explicit PlacedModel(CommonRenderModelInstance* instance) : instance_(instance) {}
  // The one Release that matches the instance taken over in the constructor; copying is deleted
  // because a second wrapper would release it again.
  ~PlacedModel() override {
    if (instance_ != nullptr) instance_->Release();
  }
  PlacedModel(const PlacedModel&) = delete;
  PlacedModel& operator=(const PlacedModel&) = delete;

  bool GetMeshBox(Vector3& minimum, Vector3& maximum) const override {
    float low[3] = {};
    float high[3] = {};
    // On failure the caller's minimum and maximum are left untouched, since the box is read into
    // locals first.
    if (instance_ == nullptr || !instance_->GetModel()->GetBoundingBox(low, high)) return false;
    minimum = {low[0], low[1], low[2], 0.0f};
    maximum = {high[0], high[1], high[2], 0.0f};
    return true;
  }
  void GetRange(float range[2]) const override {
    range[0] = range[1] = 0.0f;
    if (instance_ != nullptr) instance_->MeshRange(range[0], range[1]);
  }
  int32_t GetKindWord() const override { return instance_ != nullptr ? instance_->KindWord() : 0; }
  void Draw(RenderMatrixState& state, float fade) override {
    // A null state or one of another class yields null from the cast, and the draw is skipped.
    auto* placed = dynamic_cast<PlacedMatrices*>(&state);
    if (instance_ != nullptr && placed != nullptr) instance_->Draw(placed->Params(), fade);
  }
  void DrawWithMode(uint32_t, RenderMatrixState&) override {}
  int GetMatrixCount() const override {
    // Without a mesh the count is 1, not 0.
    return instance_ != nullptr ? static_cast<int>(instance_->MatrixCount()) : 1;
  }
  void SetFade(float fade) override {
    if (instance_ != nullptr) instance_->SetFade(fade, RenderModelInstance::kAllGroups);
  }
  void SetGroupSwitch(uint32_t, uint32_t) override {}
  void SetScaleOffset(float, float) override {}
  void SwapMaterial(uint32_t, uint32_t) override {}
  void SetShaderInputs(const uint32_t (&)[4], const float*, const float (&)[4], uint32_t) override {}
  uint32_t GetPassMask() const override { return instance_ != nullptr ? instance_->GetPassMask() : 0; }
  void SetPassMask(uint32_t mask) override {
    if (instance_ != nullptr) instance_->SetPassMask(mask);
  }
  Vector4 GetHighlightVector() const override {
    return instance_ != nullptr ? instance_->GetParamVector(kHighlightVector) : Vector4{};
  }
  void SetHighlightVector(const Vector4& value) override {
    if (instance_ != nullptr) instance_->SetParamVector(kHighlightVector, value);
  }
  void SetOverlayValue(float value) override {
    if (instance_ != nullptr) instance_->SetOverlayValue(value);
  }

 private:
  CommonRenderModelInstance* instance_;
};

}  // namespace

std::unique_ptr<PlacedModelInstance> CommonRenderModelFactory::CreateModelInstance(const void* modelResource) {
  // The record's word points at the section's resource object; only a render model of this
  // device makes an instance (anything else gives none).
  auto* resource = static_cast<RenderResource*>(const_cast<void*>(modelResource));
  // The cast from void* adjusts nothing, so the word must hold the address of the RenderResource
  // base itself.
  RenderModelInstance* instance = resource != nullptr ? device_->CreateRenderModelInstance(resource) : nullptr;
  auto* own = dynamic_cast<CommonRenderModelInstance*>(instance);
  // An instance of another class cannot be wrapped, and this function holds the only pointer it
  // was given, so it is released here. `own` stays null, and the caller still gets a placed model,
  // never a null pointer.
  if (own == nullptr && instance != nullptr) instance->Release();
  return std::make_unique<PlacedModel>(own);
}

std::unique_ptr<RenderMatrixState> CommonRenderModelFactory::CreateMatrixState() {
  return std::make_unique<PlacedMatrices>(makeMatrices_(device_));
}

}  // namespace zyn
