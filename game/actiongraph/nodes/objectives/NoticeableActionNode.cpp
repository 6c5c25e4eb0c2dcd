// The node through which level logic follows one of a player's noticeable actions (the
// counted actions of the multiplayer rules): it reads whether the action is enabled and its
// count, switches and resets it on the host, or reports the action's notifications.
//
//   64 AGNoticeableActionNode   (mode 0 query, 1 control, 2 watch)
//
// The action is entry +8 of the action table held by the rules of object +4, found once
// when the node is built; a node without its entry does nothing.

#include <cstring>
#include <memory>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventWorld.h"
#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/net/rules/NoticeableActionManager.h"
#include "game/net/session/NetManagerBase.h"
#include "game/player/Player.h"

namespace zyn::nodes {

class AGNoticeableActionNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  enum Mode : int32_t { kQuery = 0, kControl = 1, kWatch = 2 };
  enum Input : uint32_t { kPlayer = 0, kRead = 1, kEnable = 1, kDisable = 2, kReset = 3 };
  /// The notification types, one watch output each.
  static constexpr uint32_t kNotificationTypes = 5;
  static constexpr const char* kEvent = "noticeable_action_event";

  AGNoticeableActionNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(Read<int32_t>(data, 0)), OutputsOf(Read<int32_t>(data, 0))),
        mode_(Read<int32_t>(data, 0)) {
    hasEntry_ = GetNoticeableActionManager().FindEntry(Read<uint16_t>(data, 4), Read<uint32_t>(data, 8), &entry_);
    if (InputsOf(mode_) == 0) return;
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 12));
    for (uint32_t i = 1; i < InputsOf(mode_); ++i) BindSignalInput(i);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (!hasEntry_ || InputsOf(mode_) == 0) return;
    if (reason == kActivateStart) {
      listener_.reset();
      if (mode_ == kWatch) Listen();
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (Written(*this, kPlayer)) {
      player_.cached = {0, 0};
      if (mode_ == kWatch) {
        listener_.reset();
        Listen();
      }
    }
    Player* player = PlayerOf(Resolve(*this, player_));
    if (player == nullptr) return;
    NoticeableActionManager& actions = GetNoticeableActionManager();
    if (mode_ == kQuery && Written(*this, kRead)) {
      const int32_t count = actions.GetCount(*player, entry_.key);
      SendBool(*this, 0, actions.IsEnabled(*player, entry_.key));
      SendInt(*this, 1, count);
      SendBool(*this, 2, count == entry_.largestCount);
    }
    if (mode_ == kControl && (Written(*this, kEnable) || Written(*this, kDisable) || Written(*this, kReset))) {
      // Only the station that owns the rules changes a player's actions; offline that is this one.
      if (NetManagerBase::IsHost() || NetManagerBase::IsOffline()) {
        if (Written(*this, kEnable)) actions.SetEnabled(*player, entry_.key, true);
        if (Written(*this, kDisable)) actions.SetEnabled(*player, entry_.key, false);
        if (Written(*this, kReset)) actions.Reset(*player, entry_.key);
      }
      Signal(*this, 0);
    }
  }

 private:
  class Listener final : public EventListener {
   public:
    Listener(uint32_t introId, AGNoticeableActionNode& node)
        : EventListener(kEvent, introId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          node_(node) {}
    void HandleEvent(EventId, Msg* msg) override { node_.OnNotification(msg); }

   private:
    AGNoticeableActionNode& node_;
  };

  static uint32_t InputsOf(int32_t mode) { return mode == kQuery ? 2 : mode == kControl ? 4 : mode == kWatch ? 1 : 0; }
  static uint32_t OutputsOf(int32_t mode) {
    return mode == kQuery ? 3 : mode == kControl ? 1 : mode == kWatch ? kNotificationTypes : 0;
  }
  static Player* PlayerOf(Instance* instance) {
    return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 ? Player::Of(instance) : nullptr;
  }

  void Listen() {
    Instance* instance = Resolve(*this, player_);
    const uint32_t introId = instance != nullptr ? IntroIdOfInstance(instance) : player_.introId;
    listener_ = std::make_unique<Listener>(introId, *this);
  }

  void OnNotification(Msg* msg) {
    const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
    if (payload == nullptr) return;
    NoticeableActionEvent event;
    memcpy(&event, payload, sizeof event);
    Player* player = PlayerOf(Resolve(*this, player_));
    if (player == nullptr || event.player != player || event.key != entry_.key) return;
    if (event.type < kNotificationTypes) Signal(*this, event.type);
  }

  int32_t mode_;
  bool hasEntry_ = false;
  NoticeableActionEntry entry_;
  AGInstanceRef player_;
  std::unique_ptr<Listener> listener_;
};

namespace {

const int32_t kNoticeableActionRegistered[] = {Add<AGNoticeableActionNode>(64)};

}  // namespace

}  // namespace zyn::nodes
