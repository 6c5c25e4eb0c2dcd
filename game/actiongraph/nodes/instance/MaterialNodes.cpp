// Instance nodes that swap one material of an instance's drawable for another, or show a
// model of its own in place of the drawable's.
//
//   147 AGInstanceSwapMaterial      148 AGInstanceSwapModel

#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/MaterialSwap.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

/// Replaces one material of an instance's drawable by another and restores it; the node
/// restores it when it goes.
class AGInstanceSwapMaterial final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  /// The replacement that gives the groups their default material back.
  static constexpr uint32_t kDefaultMaterial = 0;

  AGInstanceSwapMaterial(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1), material_(Read<uint32_t>(data, 0)), replacement_(Read<uint32_t>(data, 4)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 8));
    BindSignalInput(1);
    BindSignalInput(2);
  }
  ~AGInstanceSwapMaterial() override {
    if (Instance* instance = GetInstance(swapped_)) Replace(*instance, kDefaultMaterial);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) ref_.cached = {0, 0};
    const bool swap = Written(*this, 1);
    if (!swap && !Written(*this, 2)) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    Replace(*instance, swap ? replacement_ : kDefaultMaterial);
    swapped_ = swap ? instance->handle : InstanceHandle{0, 0};
    Signal(*this, 0);
  }

 private:
  void Replace(Instance& instance, uint32_t replacement) const {
    MaterialTargets& targets = MaterialTargetsSlot().Get();
    targets.ReplaceMaterial(instance, material_, replacement);
    targets.RefreshMaterialFlags(instance);
  }

  uint32_t material_;
  uint32_t replacement_;
  AGInstanceRef ref_;
  InstanceHandle swapped_{0, 0};  ///< the instance whose material the node replaced; {0, 0}: none
};

/// Shows a model made from a model resource in place of an instance's own (the drawable's
/// override model) and takes it away again; the node takes it away when it goes.
class AGInstanceSwapModel final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGInstanceSwapModel(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1),
        model_(DrawableRenderDeviceSlot().Get().CreateRenderModelInstanceOfResource(Read<uint32_t>(data, 0))) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 4));
    BindSignalInput(1);
    BindSignalInput(2);
  }
  ~AGInstanceSwapModel() override {
    TakeAway();
    if (model_ != nullptr) model_->Release();
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) ref_.cached = {0, 0};
    const bool show = Written(*this, 1);
    if (!show && !Written(*this, 2)) return;
    Instance* instance = Resolve(*this, ref_);
    InstanceDrawable* drawable = InstanceDrawable::Of(instance);
    if (drawable == nullptr) return;
    if (show) {
      if (model_ == nullptr) return;
      TakeAway();
      drawable->overrideModel = model_;
      drawable->MarkVisibilityDirty();
      shownOn_ = instance->handle;
    } else {
      drawable->overrideModel = nullptr;
      drawable->MarkVisibilityDirty();
      if (instance->handle == shownOn_) shownOn_ = {0, 0};
    }
    Signal(*this, 0);
  }

 private:
  // The override goes from the drawable that shows this node's model, while it still does.
  void TakeAway() {
    InstanceDrawable* drawable = InstanceDrawable::Of(GetInstance(shownOn_));
    if (drawable != nullptr && drawable->overrideModel == model_) {
      drawable->overrideModel = nullptr;
      drawable->MarkVisibilityDirty();
    }
    shownOn_ = {0, 0};
  }

  RenderModelInstance* model_;
  AGInstanceRef ref_;
  InstanceHandle shownOn_{0, 0};  ///< the instance showing the node's model; {0, 0}: none
};

namespace {

const int32_t kMaterialRegistered[] = {
    Add<AGInstanceSwapMaterial>(147),
    Add<AGInstanceSwapModel>(148),
};

}  // namespace

}  // namespace zyn::nodes
