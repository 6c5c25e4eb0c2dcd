#pragma once
// The instance a vocal or microphone node speaks for: its instance input when that input is
// connected, else the first player when its data asks for her, else the graph's owner.
//
//   Instance* speaker = zyn::nodes::VocalPlayer(*this, 0, ref_, playerByte_);

#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn::nodes {

/// The data's player byte that names the first player.
inline constexpr uint8_t kFirstPlayerByte = 1;

/// Null when the chosen instance is gone (or there is no first player).
inline Instance* VocalPlayer(const ActionGraphNode& node, uint32_t input, AGInstanceRef& ref, uint8_t playerByte) {
  if (input < node.inputCount && node.inputs[input].IsConnected()) return Resolve(node, ref);
  if (playerByte == kFirstPlayerByte) {
    const Player* first = GetPlayerList().GetPlayer(0);
    return first != nullptr ? first->instance : nullptr;
  }
  return node.GetOwnerInstance();
}

}  // namespace zyn::nodes
