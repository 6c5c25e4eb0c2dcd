// Instance nodes for the fire of flammable objects: igniting, putting out and spreading it
// with its transitions heard, reading its settings and writing them.
//
//   115 AGInstanceFlammableNode      116 AGInstanceFlammableProps    117 AGInstanceSetFlammableProps
//
// The fire's seven settings, in the order the nodes read them: the fuel it started with, the
// fuel, the intensity, the spread distance, the burn time in total and left, and the value
// it hands its neighbours; its one integer setting is the area damage rate.

#include <cstdio>
#include <memory>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/fx/spawn/InstanceEffects.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/ModifiableStateCore.h"
#include "game/components/fire/GameFlammableState.h"
#include "game/physics/families/reactions/FlammableParts.h"

namespace zyn::nodes {

/// The fire of an instance with a flammable component, or null.
inline GameFlammableState* FireOf(Instance* instance) {
  return instance != nullptr && FindFlammableComponent(instance) != nullptr ? FindGameFlammableState(instance)
                                                                            : nullptr;
}

/// Ignites, puts out and spreads the fire of an instance, and hears its transitions.
class AGInstanceFlammableNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 37;
  /// The transitions heard, in output order; the last one sends its yes-or-no value.
  static constexpr int32_t kTransitions[] = {48, 46, 47, 44, 49, 50, 51, 52};
  static constexpr uint32_t kListeners = sizeof kTransitions / sizeof kTransitions[0];
  /// The burn message's data: ignite, burn state 6, put out for good, put out.
  static constexpr int32_t kIgnite = 2;
  static constexpr int32_t kStateSix = 6;
  static constexpr int32_t kDouse = -1;
  static constexpr int32_t kExtinguish = 0;

  AGInstanceFlammableNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 13, 8), usePoint_(Flag(data, 36)) {
    BindUnsignedInput(0, &target_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(1, &igniter_.introId, Read<uint32_t>(data, 4));
    for (uint32_t input = 2; input < 7; ++input) BindSignalInput(input);
    BindIntInput(7, &setting_, Read<int32_t>(data, 8));
    BindBoolInput(8, &nonFlammable_, Flag(data, 12));
    BindSignalInput(9);
    BindFloatInput(10, &strength_, Read<float>(data, 16));
    BindVectorInput(11, point_, Read<float>(data, 20), Read<float>(data, 24), Read<float>(data, 28));
    BindFloatInput(12, &unused_, Read<float>(data, 32));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    const bool retarget = reason == kActivateInputWritten && Written(*this, 0);
    if (retarget) target_.cached = {0, 0};
    if (reason == kActivateInputWritten && Written(*this, 1)) igniter_.cached = {0, 0};
    if (retarget || reason == kActivateStart) Listen();
    Instance* instance = Resolve(*this, target_);
    GameFlammableState* fire = FireOf(instance);
    if (fire == nullptr || reason != kActivateInputWritten) return;
    const Vector3 point = VectorOf(point_);
    if (Written(*this, 2)) {
      if (usePoint_) {
        fire->Record().ignitionPoint = point;
        fire->Record().flags |= FireRecord::kIgnitionPointValid;
      }
      if (const Instance* igniter = Resolve(*this, igniter_)) fire->SetHeatSource(igniter->handle);
      Burn(*instance, kIgnite);
    } else if (Written(*this, 5)) {
      Burn(*instance, kStateSix);
    } else if (Written(*this, 3)) {
      Burn(*instance, kDouse);
    } else if (Written(*this, 4)) {
      Burn(*instance, kExtinguish);
    } else if (Written(*this, 6)) {
      FlammablePartsSlot().Get().StartFire(*instance, usePoint_ ? &point : nullptr);
    } else if (Written(*this, 7)) {
      // Only clearing the burn profile is open to a graph: the object's data gives no count
      // of its profile rows, so a row number from a port cannot be checked.
      if (setting_ == kNoFlammableProfile) FindFlammableComponent(instance)->profile = nullptr;
    } else if (Written(*this, 8)) {
      fire->SetFireBlocked(nonFlammable_ != 0);
    } else if (Written(*this, 9)) {
      fire->ReceiveHeat(strength_, usePoint_ ? &point : nullptr);
    }
  }

 private:
  // Hears one transition of the object: fires its output (the last sends its payload's
  // yes-or-no byte, false without one).
  class TransitionListener final : public EventListener {
   public:
    TransitionListener(const char* name, uint32_t instanceId, AGInstanceFlammableNode& node, uint32_t output)
        : EventListener(name, instanceId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          node_(node),
          output_(output) {}
    void HandleEvent(EventId, Msg* msg) override {
      if (output_ + 1 < kListeners) {
        Signal(node_, output_);
        return;
      }
      const auto* payload = msg != nullptr ? static_cast<const uint8_t*>(msg->GetPayload()) : nullptr;
      const bool yes = payload != nullptr && payload[0] != 0;
      SendBool(node_, output_, yes);
    }

   private:
    AGInstanceFlammableNode& node_;
    uint32_t output_;
  };

  // The listeners name the object by intro id (the graph's owner for 0), so they are made
  // even before the object is born.
  void Listen() {
    const uint32_t id = target_.introId != 0 ? target_.introId : GetOwnerInstanceId();
    for (uint32_t i = 0; i < kListeners; ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "%s%d", "ObjTrans_", kTransitions[i]);
      listeners_[i] = std::make_unique<TransitionListener>(name, id, *this, i);
    }
  }
  static void Burn(Instance& instance, int32_t state) {
    if (EventManager* events = GetEventManager()) {
      events->SendMessage(&instance, kObjectBurnMessage, reinterpret_cast<uintptr_t>(&state));
    }
  }

  bool usePoint_;
  AGInstanceRef target_;
  AGInstanceRef igniter_;
  int32_t setting_ = -1;
  uint8_t nonFlammable_ = 0;
  float strength_ = 0.0f;
  float point_[3] = {};
  float unused_ = 0.0f;
  std::unique_ptr<TransitionListener> listeners_[kListeners];
};

/// Reads whether an instance burns and the settings of its fire.
class AGInstanceFlammableProps final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGInstanceFlammableProps(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 9) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    const GameFlammableState* fire = FireOf(instance);
    if (fire == nullptr) {
      Signal(*this, 8);
      return;
    }
    if (reason != kActivateInputWritten) return;
    const FireRecord& record = fire->Record();
    SendBool(*this, 0, fire->IsActive(fire));
    const float settings[] = {record.initialFuel,   record.fuel,     record.intensity, record.spreadDistance,
                              record.burnTimeTotal, record.burnTime, record.fireValue};
    for (uint32_t i = 0; i < 7; ++i) SendFloat(*this, 1 + i, settings[i]);
  }

 private:
  AGInstanceRef ref_;
};

/// Writes the settings of an instance's fire.
class AGInstanceSetFlammableProps final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 36;
  /// The burn state input 1 sets.
  static constexpr int32_t kResetState = 9;

  AGInstanceSetFlammableProps(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 11, 2) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    for (uint32_t i = 0; i < 5; ++i) BindFloatInput(2 + i, &settings_[i], Read<float>(data, 4 + 4 * i));
    BindIntInput(7, &integer_, Read<int32_t>(data, 24));
    BindFloatInput(8, &scale_, Read<float>(data, 28));
    BindIntInput(9, &emitter_, Read<int32_t>(data, 32));
    BindUnsignedInput(10, &igniter_.introId, 0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    GameFlammableState* fire = FireOf(instance);
    if (fire == nullptr) {
      Signal(*this, 1);
      return;
    }
    if (reason != kActivateInputWritten) return;
    FireRecord& record = fire->Record();
    float* targets[] = {&record.fuel, &record.intensity, &record.spreadDistance, &record.burnTimeTotal,
                        &record.fireValue};
    if (Written(*this, 1)) {
      record.fireState = kResetState;
      Signal(*this, 0);
    }
    for (uint32_t i = 0; i < 5; ++i) {
      if (!Written(*this, 2 + i)) continue;
      *targets[i] = settings_[i];
      if (targets[i] == &record.burnTimeTotal) record.burnTime = settings_[i];
      Signal(*this, 0);
    }
    if (Written(*this, 7)) {
      fire->SetAreaDamageRate(integer_);
      Signal(*this, 0);
    }
    if (Written(*this, 10)) {
      // The igniter input has no default: 0 names no igniter, not the graph's owner.
      igniter_.cached = {0, 0};
      bool changed = false;
      fire->SetHeatSource(HandleOf(ResolveInstanceRefIfSet(igniter_, &changed)));
      Signal(*this, 0);
    }
    if (Written(*this, 8) && scale_ > 0.0f) ScaleEmitters(*instance, *fire);
  }

 private:
  // The fire's emitters are the flames of its flame points: one by index, or all for an
  // index below 0; an index the fire does not have scales none.
  void ScaleEmitters(Instance& instance, const GameFlammableState& fire) const {
    const uint32_t count = fire.FlamePointCount();
    InstanceEffects& effects = GetInstanceEffects();
    if (emitter_ < 0) {
      for (uint32_t i = 0; i < count; ++i) effects.SetFireEmitterScale(instance, i, scale_);
    } else if (static_cast<uint32_t>(emitter_) < count) {
      effects.SetFireEmitterScale(instance, static_cast<uint32_t>(emitter_), scale_);
    }
  }

  AGInstanceRef ref_;
  float settings_[5] = {};
  int32_t integer_ = 0;
  float scale_ = 0.0f;
  int32_t emitter_ = -1;
  AGInstanceRef igniter_;
};

namespace {

const int32_t kFireRegistered[] = {
    Add<AGInstanceFlammableNode>(115),
    Add<AGInstanceFlammableProps>(116),
    Add<AGInstanceSetFlammableProps>(117),
};

}  // namespace

}  // namespace zyn::nodes
