/*
 * Supplies a default team change service that grants each request at once by setting the alliance
 * locally.
 */
#include "game/net/player/TeamChangeRequests.h"

#include "game/net/player/NetPlayerInfo.h"

namespace zyn {
namespace {

class LeastTeamChangeRequests final : public TeamChangeRequests {
 public:
  bool RequestTeamChange(NetPlayerInfo& player, uint8_t alliance) override {
    player.SetAllianceLocal(alliance);
    return true;
  }
};

}  // namespace

ServiceSlot<TeamChangeRequests>& TeamChangeRequestsSlot() {
  // Declared before the slot, which is constructed from it.
  static LeastTeamChangeRequests least;
  static ServiceSlot<TeamChangeRequests> slot(least);
  return slot;
}

}  // namespace zyn
