#pragma once
// What the player's rope release asks of the action graphs, which lie above the player: the
// instance her rope hung from may run an action graph that waits on the rope; the release
// tells its link. The least hooks have no action graph to tell.
//
//   zyn::GetPlayerRopeHooks().NotifyAnchorLink(*anchor, -1, 1);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerRopeHooks {
 public:
  virtual ~PlayerRopeHooks() = default;
  /// When the instance carries an action-graph link, notifies the link with the two values.
  virtual void NotifyAnchorLink(Instance& anchor, int32_t first, int32_t second) = 0;
};

class LeastPlayerRopeHooks final : public PlayerRopeHooks {
 public:
  void NotifyAnchorLink(Instance&, int32_t, int32_t) override {}
};

ServiceSlot<PlayerRopeHooks>& PlayerRopeHooksSlot();
inline PlayerRopeHooks& GetPlayerRopeHooks() { return PlayerRopeHooksSlot().Get(); }

}  // namespace zyn
