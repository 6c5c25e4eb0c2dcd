// Instance nodes for an instance's markups: enabling and disabling them, hearing who touches
// them, and starting and stopping a markup line made at run time.
//
//   292 InstanceMarkupNode      107 AGInstanceDynamicMarkupComponentNode

#include <memory>

#include "engine/core/events/EventMessages.h"
#include "engine/instance/components/MarkupComponent.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/instance/MarkupTouchListener.h"
#include "game/components/DynamicMarkupComponent.h"

namespace zyn::nodes {

/// Enables or disables an instance's markups (one, or all of them) and reports touches.
class InstanceMarkupNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  InstanceMarkupNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 7), markupId_(Read<int32_t>(data, 4)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindSignalInput(2);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    const bool retarget = reason == kActivateInputWritten && Written(*this, 0);
    if (retarget) ref_.cached = {0, 0};
    if (retarget || reason == kActivateStart) Listen();
    if (reason != kActivateInputWritten) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    if (Written(*this, 1)) {
      if (Switch(*instance, true)) Signal(*this, 0);
    } else if (Written(*this, 2)) {
      if (Switch(*instance, false)) Signal(*this, 1);
    }
  }

 private:
  friend class MarkupTouchListener<InstanceMarkupNode>;
  using TouchListener = MarkupTouchListener<InstanceMarkupNode>;

  void Listen() {
    const uint32_t id = ref_.introId != 0 ? ref_.introId : GetOwnerInstanceId();
    touched_ = std::make_unique<TouchListener>("MarkupTouched", id, *this, true);
    touchedByOther_ = std::make_unique<TouchListener>("MarkupTouchedByOther", id, *this, false);
  }
  void OnTouch(const MarkupTouchPayload& touch, bool player) { SendMarkupTouch(*this, markupId_, touch, player); }
  // Every markup of the component, or the one of the id; false (nothing fires) when the one
  // is not found. Only offline or on the host are they switched.
  bool Switch(Instance& instance, bool on) {
    if (markupId_ <= 0) {
      if (MarkupComponent* markups = FindMarkupComponent(&instance)) {
        for (Markup* markup : markups->entries) {
          if (markup != nullptr) markup->SetEnabledMirrored(on);
        }
      }
      return true;
    }
    const MarkupManager* manager = GetMarkupManager();
    Markup* markup = manager != nullptr ? manager->FindMarkup(static_cast<int16_t>(markupId_), instance.uniqueId) : nullptr;
    if (markup == nullptr) return false;
    markup->SetEnabledMirrored(on);
    return true;
  }

  int32_t markupId_;
  AGInstanceRef ref_;
  std::unique_ptr<TouchListener> touched_;
  std::unique_ptr<TouchListener> touchedByOther_;
};

/// Starts and stops the markup line of an instance's dynamic-markup component and reports
/// the line made and players taking and leaving it.
class AGInstanceDynamicMarkupComponentNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  static constexpr uint32_t kNoInstance = 0;

  AGInstanceDynamicMarkupComponentNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 4) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindSignalInput(2);
    BindVectorInput(3, point_, Read<float>(data, 4), Read<float>(data, 8), Read<float>(data, 12));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    if (reason == kActivateStart) {
      // The components announce their lines to no instance in particular.
      listener_ = std::make_unique<Listener>("DynamicMarkupComponentEvent", kNoInstance, *this);
      return;
    }
    DynamicMarkupComponent* line = FindDynamicMarkupComponent(instance);
    if (reason != kActivateInputWritten || line == nullptr) return;
    if (Written(*this, 2)) line->Stop();
    if (Written(*this, 1)) line->Start(VectorOf(point_), nullptr);
  }

 private:
  class Listener final : public EventListener {
   public:
    Listener(const char* name, uint32_t instanceId, AGInstanceDynamicMarkupComponentNode& node)
        : EventListener(name, instanceId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          node_(node) {}
    void HandleEvent(EventId, Msg* msg) override {
      const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
      if (payload != nullptr) node_.OnEvent(*static_cast<const DynamicMarkupEventPayload*>(payload));
    }

   private:
    AGInstanceDynamicMarkupComponentNode& node_;
  };

  // Only the node's own instance's line counts.
  void OnEvent(const DynamicMarkupEventPayload& event) {
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr || event.owner != instance) return;
    if (event.player != nullptr) SendUnsigned(*this, 1, event.player->uniqueId);
    switch (event.state) {
      case DynamicMarkupEvent::kPlayerTook: Signal(*this, 2); break;
      case DynamicMarkupEvent::kPlayerLeft: Signal(*this, 3); break;
      case DynamicMarkupEvent::kMade: Signal(*this, 0); break;
    }
  }

  AGInstanceRef ref_;
  float point_[3] = {};
  std::unique_ptr<Listener> listener_;
};

namespace {

const int32_t kMarkupRegistered[] = {
    Add<InstanceMarkupNode>(292),
    Add<AGInstanceDynamicMarkupComponentNode>(107),
};

}  // namespace

}  // namespace zyn::nodes
