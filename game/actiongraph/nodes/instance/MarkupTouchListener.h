#pragma once
// What the markup nodes share: a listener for one of the touch events that hands the touch
// to its node, and the touch outputs (out2 the toucher's intro id, then out3/out4 for a
// player's touch beginning/ending, out5/out6 for another's), sent only for the node's markup
// (any markup when its id is 0 or less).
//
//   touched_ = std::make_unique<MarkupTouchListener<MyNode>>("MarkupTouched", id, *this, true);
//   void OnTouch(const MarkupTouchPayload& touch, bool player) { SendMarkupTouch(*this, id_, touch, player); }

#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "engine/script/natives/world/MarkupTouches.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

/// Hears one touch event (on one instance, or any with id 0); `player` tells which event.
template <class Node>
class MarkupTouchListener final : public EventListener {
 public:
  MarkupTouchListener(const char* name, uint32_t instanceId, Node& node, bool player)
      : EventListener(name, instanceId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
        node_(node),
        player_(player) {}
  void HandleEvent(EventId, Msg* msg) override {
    const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
    if (payload != nullptr) node_.OnTouch(*static_cast<const MarkupTouchPayload*>(payload), player_);
  }

 private:
  Node& node_;
  bool player_;
};

/// The touch outputs for a touch of the node's markup.
inline void SendMarkupTouch(ActionGraphNode& node, int32_t markupId, const MarkupTouchPayload& touch, bool player) {
  if (markupId > 0 && static_cast<uint32_t>(markupId) != touch.markupId) return;
  if (touch.toucher != nullptr) SendUnsigned(node, 2, touch.toucher->uniqueId);
  Signal(node, (player ? 3 : 5) + (touch.began != 0 ? 0 : 1));
}

}  // namespace zyn::nodes
