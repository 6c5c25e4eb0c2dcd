#pragma once
// What the player node families share: the player behind a player character, her replicated
// player-info, whether an output has a connection, and the listener that hands its message
// to its node.
//
//   Player* player = zyn::nodes::PlayerOf(Resolve(*this, player_));   // null: not a player
//   if (Player* asked = zyn::nodes::SignalledPlayer(*this, player_, reason)) ...
//   if (Connected(*this, 3)) SendUnsigned(*this, 3, team);

#include <memory>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/player/Player.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/progression/PlayerInfo.h"

namespace zyn::nodes {

/// The player of an instance that carries the player-character flag; null for any other
/// instance, and for a player character without her player.
inline Player* PlayerOf(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 ? Player::Of(instance) : nullptr;
}

/// The player a node asks about when its signal input (0) fires; input 1 names her, and writing
/// it drops the cached lookup. Null on any other activation, and when she is not a player.
inline Player* SignalledPlayer(const ActionGraphNode& node, AGInstanceRef& ref, uint32_t reason) {
  return PlayerOf(CommandedInstance(node, ref, reason));
}

/// Her replicated player-info, null offline (and while she has none).
inline NetPlayerInfoFields* NetInfoOf(const Player& player) {
  const PlayerInfo* info = player.GetPlayerInfo();
  return info != nullptr ? info->netInfo : nullptr;
}

/// True when the output has a connection in the graph.
inline bool Connected(const ActionGraphNode& node, uint32_t output) {
  return output < node.outputCount && node.outputs[output].connections != nullptr;
}

/// A listener that hands each message of its event to a member of its node; with
/// kAnyInstanceId it hears the event on every instance that allows it.
template <class Node>
class MessageListener final : public EventListener {
 public:
  MessageListener(const char* event, uint32_t instanceId, Node& node, void (Node::*handler)(const Msg&))
      : EventListener(event, instanceId, nullptr, kUnsetUserWord, kUnsetUserWord,
                      kRegistered | kImmediate | (instanceId == kAnyInstanceId ? kAnyInstance : 0)),
        node_(node),
        handler_(handler) {}
  void HandleEvent(EventId, Msg* message) override {
    if (message != nullptr) (node_.*handler_)(*message);
  }

 private:
  Node& node_;
  void (Node::*handler_)(const Msg&);
};

}  // namespace zyn::nodes
