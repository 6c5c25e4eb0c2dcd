// Instance nodes that change how an instance looks: its model and draw groups, its cloth,
// its material swap sets, a shader parameter of its model, its see-through outline and the
// dynamic light that follows it.
//
//   168 AGInstanceSetModel            110 AGInstanceDrawGroups        171 AGInstanceSwitchClothConfig
//   172 AGInstanceResetCloth          145 AGInstanceMaterialSwap      146 AGInstanceMaterialSwapCO
//   167 SetMaterialParams             114 AGInstanceSeeThroughComponentNode
//   111 AGInstanceDynamicLightNode

#include <algorithm>

#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/components/MaterialSwap.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/world/lights/DynamicLights.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"

namespace zyn::nodes {

/// Makes another of its object's models the one an instance shows.
class AGInstanceSetModel final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGInstanceSetModel(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
    BindIntInput(2, &model_, Read<int32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    MeshComponent* mesh = MeshComponent::Of(instance);
    if (mesh == nullptr) return;
    // The index is the low byte; one the object has no model for leaves the model shown.
    const int8_t index = static_cast<int8_t>(model_ & 0xFF);
    if (InstanceModelRecord(*instance, index) != nullptr) mesh->currentModel = index;
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
  int32_t model_ = 0;
};

/// Hides and shows draw groups of an instance's mesh (and with its data, of its drawable).
class AGInstanceDrawGroups final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 17;

  AGInstanceDrawGroups(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 1), alsoDrawable_(Flag(data, 16)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
    BindBoolInput(2, &invert_, Flag(data, 4));
    BindUnsignedInput(3, &maskA_, Read<uint32_t>(data, 8));
    BindUnsignedInput(4, &maskB_, Read<uint32_t>(data, 12));
    BindSignalInput(5);
    BindSignalInput(6);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    Instance* instance = Resolve(*this, ref_);
    MeshComponent* mesh = MeshComponent::Of(instance);
    if (mesh == nullptr) return;
    InstanceDrawable* drawable = InstanceDrawable::Of(instance);
    // A drawable whose masks are its own keeps them unless the node is told to change those.
    if (drawable != nullptr && drawable->explicitParams != 0 && !alsoDrawable_) return;
    if (Written(*this, 5)) {
      Change(*mesh, drawable, [this](uint32_t& a, uint32_t& b) {
        a &= ~maskA_;
        b &= ~maskB_;
      });
      return;
    }
    if (Written(*this, 6)) {
      Change(*mesh, drawable, [this](uint32_t& a, uint32_t& b) {
        a |= maskA_;
        b |= maskB_;
      });
      return;
    }
    if (Written(*this, 0)) {
      Change(*mesh, drawable, [this](uint32_t& a, uint32_t& b) {
        a = invert_ != 0 ? ~maskA_ : maskA_;
        b = 0;
      });
    }
  }

 private:
  template <class Edit>
  void Change(MeshComponent& mesh, InstanceDrawable* drawable, Edit edit) {
    edit(mesh.hiddenGroupsLowA, mesh.hiddenGroupsHigh);
    if (alsoDrawable_ && drawable != nullptr) edit(drawable->explicitLow, drawable->explicitHigh);
    Signal(*this, 0);
  }

  bool alsoDrawable_;
  AGInstanceRef ref_;
  uint8_t invert_ = 0;
  uint32_t maskA_ = 0;
  uint32_t maskB_ = 0;
};

/// What both cloth nodes share: the instance (its handle dropped when input 1 names another)
/// and the done signal, fired with or without a cloth component.
class ClothNode : public ActionGraphNode {
 protected:
  ClothNode(ActionGraphInstance& graph, int32_t typeId, uint32_t inputs, const uint8_t* data)
      : ActionGraphNode(graph, typeId, inputs, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) final {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr || reason != kActivateInputWritten || !Written(*this, 0)) return;
    if (ClothComponent* cloth = FindClothComponent(instance)) Apply(*cloth);
    Signal(*this, 0);
  }
  virtual void Apply(ClothComponent& cloth) = 0;

 private:
  AGInstanceRef ref_;
};

/// Switches the cloth of an instance to another configuration.
class AGInstanceSwitchClothConfig final : public ClothNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGInstanceSwitchClothConfig(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ClothNode(graph, typeId, 3, data) {
    BindIntInput(2, &configuration_, Read<int32_t>(data, 4));
  }

 private:
  // The component refuses an index its data has no configuration for.
  void Apply(ClothComponent& cloth) override { cloth.SetConfiguration(configuration_); }

  int32_t configuration_ = 0;
};

/// Puts the cloth of an instance back on its pose and settles it there at once.
class AGInstanceResetCloth final : public ClothNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGInstanceResetCloth(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ClothNode(graph, typeId, 2, data) {}

 private:
  void Apply(ClothComponent& cloth) override {
    cloth.ResetToPose();
    cloth.StepImmediately(false);
  }
};

/// Applies or restores a material swap set of an instance (both type ids).
class AGInstanceMaterialSwap final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGInstanceMaterialSwap(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1), set_(Read<uint32_t>(data, 0)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 4));
    BindSignalInput(1);
    BindSignalInput(2);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || (!Written(*this, 1) && !Written(*this, 2))) return;
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    MaterialSwapComponent* swap =
        MaterialSwapComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
    if (swap == nullptr) return;
    // Both apply and reset skip a set number beyond the record's sets.
    if (Written(*this, 1)) swap->ApplySet(set_);
    else swap->ResetSet(set_);
    Signal(*this, 0);
  }

 private:
  uint32_t set_;
  AGInstanceRef ref_;
};

/// Writes a shader parameter of the model an instance shows, each value within 0 to 1.
class SetMaterialParams final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;

  SetMaterialParams(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
    BindIntInput(2, &parameter_, Read<int32_t>(data, 4));
    BindVectorInput(3, values_, Read<float>(data, 8), Read<float>(data, 12), Read<float>(data, 16));
    BindFloatInput(4, &w_, Read<float>(data, 20));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    const InstanceDrawable* drawable = InstanceDrawable::Of(instance);
    RenderModelInstance* model = drawable != nullptr ? drawable->GetRenderModel() : nullptr;
    if (model != nullptr && parameter_ >= 0) {
      const auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
      model->SetParamVector(static_cast<uint32_t>(parameter_),
                            {unit(values_[0]), unit(values_[1]), unit(values_[2]), unit(w_)});
    }
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
  int32_t parameter_ = 0;
  float values_[3] = {};
  float w_ = 0.0f;
};

/// Fades an instance's see-through outline in or out.
class AGInstanceSeeThroughComponentNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGInstanceSeeThroughComponentNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindSignalInput(2);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || (!Written(*this, 1) && !Written(*this, 2))) return;
    SeeThroughComponent* outline = FindSeeThroughComponent(Resolve(*this, ref_));
    if (outline == nullptr) return;
    // A request toggles the outline at its next step: fading in starts only from opaque,
    // fading out only from see-through or fading in; a pending request is not doubled.
    const bool fadeIn = Written(*this, 1);
    const int32_t state = outline->state;
    const bool allowed = fadeIn ? state == SeeThroughComponent::kOff
                                : state == SeeThroughComponent::kShown || state == SeeThroughComponent::kFadingIn;
    if (allowed && outline->request == 0) outline->request = 1;
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
};

/// Steers the dynamic light that follows an instance: intensity, colour, radius and group.
class AGInstanceDynamicLightNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;

  AGInstanceDynamicLightNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 1) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindFloatInput(1, &intensity_, Read<float>(data, 4));
    BindUnsignedInput(2, &colour_, Read<uint32_t>(data, 8));
    BindFloatInput(3, &radius_, Read<float>(data, 12));
    BindUnsignedInput(4, &group_, Read<uint32_t>(data, 16));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    DynamicLight* light = FindInstanceDynamicLight(instance, DynamicLight::kAnyId);
    if (light == nullptr) return;
    // The light applies its own fade and goes dark while the instance is hidden; it marks a
    // changed radius and refuses a group beyond its table.
    light->SetIntensity(intensity_);
    light->SetColour(static_cast<uint8_t>(colour_), static_cast<uint8_t>(colour_ >> 8),
                     static_cast<uint8_t>(colour_ >> 16));
    light->SetRadius(radius_);
    light->SetGroup(group_);
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
  float intensity_ = 0.0f;
  uint32_t colour_ = 0;
  float radius_ = 0.0f;
  uint32_t group_ = 0;
};

namespace {

const int32_t kAppearanceRegistered[] = {
    Add<AGInstanceSeeThroughComponentNode>(114),
    Add<AGInstanceSetModel>(168),
    Add<AGInstanceDrawGroups>(110),
    Add<AGInstanceSwitchClothConfig>(171),
    Add<AGInstanceResetCloth>(172),
    Add<AGInstanceMaterialSwap>(145),
    Add<AGInstanceMaterialSwap>(146),
    Add<SetMaterialParams>(167),
    Add<AGInstanceDynamicLightNode>(111),
};

}  // namespace

}  // namespace zyn::nodes
