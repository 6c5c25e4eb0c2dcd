// Nodes that watch and change the menu states: one hears each change of a phase between two
// states (either may be any), one pushes, pops or replaces the top menu state.
//
//   515 UiMenuStateNode    516 UiMenuStateSetNode

#include <memory>

#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/ui/MenuLayer.h"

namespace zyn::nodes {

/// Sends the state of each menu-state change that matches its phase and states.
class UiMenuStateNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  /// A state of the data that matches any.
  static constexpr int32_t kAnyState = -2;
  /// The menu states announce their changes without instance.
  static constexpr uint32_t kNoInstance = 0;

  UiMenuStateNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 1),
        phase_(Read<int32_t>(data, 0)),
        first_(Read<int32_t>(data, 4)),
        second_(Read<int32_t>(data, 8)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      listener_.reset();
      listener_ = std::make_unique<Listener>(*this);
    }
  }

 private:
  class Listener final : public EventListener {
   public:
    explicit Listener(UiMenuStateNode& node)
        : EventListener("evMenuStateChanged", kNoInstance, nullptr, kUnsetUserWord, kUnsetUserWord,
                        kRegistered | kImmediate),
          node_(node) {}
    void HandleEvent(EventId, Msg* msg) override {
      const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
      if (payload != nullptr) node_.Match(*static_cast<const MenuStateChange*>(payload));
    }

   private:
    UiMenuStateNode& node_;
  };

  void Match(const MenuStateChange& change) {
    if (change.phase != phase_) return;
    if ((first_ != kAnyState && first_ != change.first) || (second_ != kAnyState && second_ != change.second)) return;
    SendInt(*this, 0, change.phase != MenuStateChange::kMenuStateEntered ? change.first : change.second);
  }

  int32_t phase_;
  int32_t first_;
  int32_t second_;
  std::unique_ptr<Listener> listener_;
};

/// Pushes, pops (with the back sound) or replaces the top menu state, and tells whether the
/// request succeeded.
class UiMenuStateSetNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  static constexpr uint8_t kPush = 0;
  static constexpr uint8_t kPop = 1;
  static constexpr uint8_t kReplace = 2;
  /// A push without transition.
  static constexpr float kNoBlend = 0.0f;

  UiMenuStateSetNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 2),
        mode_(data[0]),
        state_(mode_ == kReplace ? static_cast<int32_t>(Read<uint16_t>(data, 4)) : Read<int32_t>(data, 4)) {
    BindSignalInput(0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Signal(*this, Apply() ? 0 : 1);
  }

 private:
  bool Apply() {
    UiMenuStateManager& states = GetUiMenuStateManager();
    switch (mode_) {
      case kPush:
        states.PushState(state_, kNoBlend);
        return states.IsOnStack(state_);
      case kPop: return states.PopStateWithBackSound();  // a graph's back is the player's
      case kReplace: return states.ReplaceTopState(state_);
      default: return false;
    }
  }

  uint8_t mode_;
  int32_t state_;
};

namespace {

const int32_t kMenuStateRegistered[] = {
    Add<UiMenuStateNode>(515),
    Add<UiMenuStateSetNode>(516),
};

}  // namespace

}  // namespace zyn::nodes
