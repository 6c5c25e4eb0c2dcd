// Instance nodes for an amount that drains and fills over time.
//
//   187 AGInstanceConsumableNode

#include <memory>

#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/components/neighbours/NetComponentNeighbour.h"

namespace zyn::nodes {

/// Sets, adds, takes and reads a consumable's amount and rates, and hears it fill and drain.
class AGInstanceConsumableNode final : public ActionGraphNode {
 public:
  // Four 4-byte values: the instance reference at 0, then the defaults for the amount at 4, the
  // drain rate at 8 and the fill rate at 12.
  static constexpr uint32_t kDataBytes = 16;
  /// The component's events, in the order of outputs 1 to 5.
  static constexpr const char* kEvents[] = {"evConsumableComponentIsFull", "evConsumableComponentIsEmpty",
                                            "evConsumableComponentFillStarted", "evConsumableComponentDrainStarted",
                                            "evConsumableComponentFillDrainStopped"};
  // Five events, so outputs 1 to 5 belong to the listeners, which leaves 0 and 6 to 9 for Activate
  // to send.
  static constexpr uint32_t kListeners = sizeof kEvents / sizeof kEvents[0];

  AGInstanceConsumableNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 10, 10) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindFloatInput(2, &amount_, Read<float>(data, 4));
    // Inputs 3, 4 and 5 set, add and subtract; all three work with the one amount from input 2.
    for (uint32_t input = 3; input < 6; ++input) BindSignalInput(input);
    BindFloatInput(6, &drainRate_, Read<float>(data, 8));
    BindSignalInput(7);
    BindFloatInput(8, &fillRate_, Read<float>(data, 12));
    BindSignalInput(9);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // A new reference drops the cached handle, so that Resolve below does not go on with the
    // previous instance.
    if (Written(*this, 0)) ref_.cached = {0, 0};
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    if (reason == kActivateStart) {
      // Listening needs the instance but not its component, which is looked up further down.
      // Listener i serves output 1 + i, so the order of kEvents must match the outputs.
      for (uint32_t i = 0; i < kListeners; ++i) {
        listeners_[i] = std::make_unique<OutputListener>(kEvents[i], instance->uniqueId, *this, 1 + i);
      }
      return;
    }
    ConsumableComponent* consumable = FindConsumableComponent(instance);
    if (reason != kActivateInputWritten || consumable == nullptr) return;
    struct Request {
      uint32_t input;
      ConsumableRequest request;
      float value;
    };
    // Built anew on each activation, so it holds the values as now bound. Row order is the order
    // of application: with inputs 3 and 4 written together and an amount of 5, Change gets a set
    // of 5, then an add of 5.
    const Request requests[] = {{3, ConsumableRequest::kSetAmount, amount_},
                                {4, ConsumableRequest::kAddAmount, amount_},
                                {5, ConsumableRequest::kSubtractAmount, amount_},
                                {7, ConsumableRequest::kSetDecayRate, drainRate_},
                                {9, ConsumableRequest::kSetGainRate, fillRate_}};
    // Input 1 alone reads the values out without changing them. Writing just a value input (2, 6
    // or 8) sends nothing.
    bool acted = Written(*this, 1);
    for (const Request& r : requests) {
      if (!Written(*this, r.input)) continue;
      consumable->Change(r.request, r.value);
      acted = true;
    }
    if (!acted) return;
    // In a session the outputs report the values as they stand before the request is applied.
    Signal(*this, 0);
    SendFloat(*this, 6, consumable->GetAmount());
    SendFloat(*this, 7, consumable->GetPercent());
    SendFloat(*this, 8, consumable->decayRate);
    SendFloat(*this, 9, consumable->gainRate);
  }

 private:
  AGInstanceRef ref_;
  float amount_ = 0.0f;
  float drainRate_ = 0.0f;
  float fillRate_ = 0.0f;
  std::unique_ptr<OutputListener> listeners_[kListeners];
};

namespace {

const int32_t kConsumableRegistered[] = {
    Add<AGInstanceConsumableNode>(187),
};

}  // namespace

}  // namespace zyn::nodes
