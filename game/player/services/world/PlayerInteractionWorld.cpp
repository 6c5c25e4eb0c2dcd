#include "game/player/services/world/PlayerInteractionWorld.h"

namespace zyn {
namespace {

// No interaction or advertisement managers yet: nothing found, no replica to tell.
class LeastPlayerInteractionWorld final : public PlayerInteractionWorld {
 public:
  bool FindBestInteraction(Instance&, int32_t, BestInteraction*) override { return false; }
  bool FindAdvertised(Instance&, int32_t, AdvertisedObject*) override { return false; }
  bool IsReplicaHeld(Instance&) override { return false; }
  void TellReplicatedInteraction(Instance&, Instance*, int16_t) override {}
};

}  // namespace

ServiceSlot<PlayerInteractionWorld>& PlayerInteractionWorldSlot() {
  static LeastPlayerInteractionWorld least;
  static ServiceSlot<PlayerInteractionWorld> slot(least);
  return slot;
}

}  // namespace zyn
