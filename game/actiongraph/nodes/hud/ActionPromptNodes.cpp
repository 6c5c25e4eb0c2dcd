// The nodes that put an action prompt in a player's HUD prompt list (the menu manager shows
// the one of highest priority) and end it: removed, passed or failed. Each holds at most one
// prompt and removes it when it is destroyed.
//
//   498 ScaleformActionPromptNode   (its prompt named by its record)
//   508 UIPlusDangerPrompt          (its prompt named by the stick kind)

#include <utility>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventWorld.h"
#include "engine/core/hash/NameHash.h"
#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/ui/MenuManagerImpl.h"

namespace zyn::nodes {

/// What both prompt nodes share: the player, the label, flag and number of the prompt, and
/// its removal, pass and failure.
class ActionPromptNodeBase : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  enum Input : uint32_t { kPlayer = 0, kShow = 1, kRemove = 2, kPass = 3, kFail = 4, kLabel = 5, kFlag = 6, kNumber = 7 };
  enum Output : uint32_t { kShown = 0, kRemoved = 1, kPassed = 2, kFailed = 3 };
  static constexpr const char* kPromptScope = "ActionPrompt";

  ~ActionPromptNodeBase() override {
    if (prompt_ != MenuManagerImpl::kNoPrompt) GetMenuManagerImpl().RemoveActionPrompt(promptPlayer_, prompt_);
  }
  ActionPromptNodeBase(const ActionPromptNodeBase&) = delete;
  ActionPromptNodeBase& operator=(const ActionPromptNodeBase&) = delete;

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    const Instance* player = Resolve(*this, player_);
    if (player == nullptr || (player->flags & Instance::kPlayerFlag) == 0) return;
    if (Written(*this, kShow)) {
      Drop();
      const EventId name = PromptName();
      if (name != EventId{0}) {
        promptPlayer_ = IntroIdOfInstance(player);
        prompt_ = GetMenuManagerImpl().QueueActionPrompt(promptPlayer_, name, label_ != nullptr ? label_->Text() : "",
                                                         flag_ != 0, static_cast<int32_t>(number_));
      }
      Signal(*this, kShown);
    }
    if (prompt_ == MenuManagerImpl::kNoPrompt) return;
    if (Written(*this, kRemove)) {
      Drop();
      Signal(*this, kRemoved);
    } else if (Written(*this, kPass) || Written(*this, kFail)) {
      const bool passed = Written(*this, kPass);
      MenuManagerImpl& menus = GetMenuManagerImpl();
      if (passed) menus.PassActionPrompt(promptPlayer_, prompt_);
      else menus.FailActionPrompt(promptPlayer_, prompt_);
      // Without its movie the HUD could not end the prompt: it goes all the same, so that it
      // never waits in the list after the node has let it go.
      Drop();
      Signal(*this, passed ? kPassed : kFailed);
    }
  }

 protected:
  ActionPromptNodeBase(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 8, 4) {
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 4));
    BindSignalInput(kShow);
    BindSignalInput(kRemove);
    BindSignalInput(kPass);
    BindSignalInput(kFail);
    BindStringInput(kLabel, &label_, DataText(graph, data, 8));
    BindBoolInput(kFlag, &flag_, Flag(data, 12));
    BindUnsignedInput(kNumber, &number_, Read<uint32_t>(data, 16));
  }
  /// The key of the prompt a show adds (0: none).
  virtual EventId PromptName() const = 0;

 private:
  void Drop() {
    if (prompt_ == MenuManagerImpl::kNoPrompt) return;
    GetMenuManagerImpl().RemoveActionPrompt(promptPlayer_, std::exchange(prompt_, MenuManagerImpl::kNoPrompt));
  }

  AGInstanceRef player_;
  AGRCString* label_ = nullptr;
  uint8_t flag_ = 0;
  uint32_t number_ = 0;
  uint32_t promptPlayer_ = 0;
  int32_t prompt_ = MenuManagerImpl::kNoPrompt;
};

/// A prompt named by its record's key word.
class ScaleformActionPromptNode final : public ActionPromptNodeBase {
 public:
  ScaleformActionPromptNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionPromptNodeBase(graph, typeId, data), name_(Read<uint32_t>(data, 0)) {}

 private:
  EventId PromptName() const override { return EventId{name_}; }
  uint32_t name_;
};

/// A dodge or alternating-trigger prompt, named by its stick kind.
class UIPlusDangerPrompt final : public ActionPromptNodeBase {
 public:
  UIPlusDangerPrompt(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionPromptNodeBase(graph, typeId, data), stick_(Read<int32_t>(data, 0)) {}

 private:
  EventId PromptName() const override {
    const char* name = stick_ == 2    ? "TriggerAlternating"
                       : stick_ == -1 ? "LeftStickDodgeLeft"
                       : stick_ == 0  ? "LeftStickDodgeRight"
                       : stick_ == 1  ? "LeftStick"
                                      : nullptr;
    return name != nullptr ? EventId{NameHash(kPromptScope, name).Value()} : EventId{0};
  }
  int32_t stick_;
};

namespace {

const int32_t kActionPromptRegistered[] = {
    Register<ScaleformActionPromptNode>(498, ActionPromptNodeBase::kDataBytes),
    Register<UIPlusDangerPrompt>(508, ActionPromptNodeBase::kDataBytes),
};

}  // namespace

}  // namespace zyn::nodes
