#include "game/shell/objectmodel/GamePlayerNeighbour.h"

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/PlayerList.h"

namespace zyn {

namespace {

class GamePlayerNeighbour final : public PlayerNeighbour {
 public:
  Instance* LocalPlayer() override {
    PlayerList& players = GetPlayerList();
    for (uint32_t i = 0; i < players.Count(); ++i) {
      const Player& player = players.At(i);
      if (player.controlKind == Player::kControlLocal && player.instance != nullptr) return player.instance;
    }
    return nullptr;
  }
  // An instance of the player family is a player from its birth on: its components are made
  // before the family's birth slot lists it, and they must already treat it as one.
  bool IsPlayer(const Instance& instance) override {
    return FamilyOfRecord(instance.objectRecord) == kPlayerFamily || GetPlayerList().FindPlayerOf(instance) != nullptr;
  }
  uint32_t PlayerCount() override { return GetPlayerList().Count(); }
  bool ProgressionItemClass(uint32_t item, int32_t& itemClass) override {
    return least_.ProgressionItemClass(item, itemClass);
  }
  uint32_t UpgradeChainCount(uint32_t kind) override { return least_.UpgradeChainCount(kind); }
  uint16_t UpgradeChainItem(uint32_t kind, uint32_t index) override { return least_.UpgradeChainItem(kind, index); }
  bool PlayerHasGainedTrait(const Instance& player, uint32_t item) override {
    return least_.PlayerHasGainedTrait(player, item);
  }
  PlayerInteractState* InteractStateOf(const Instance& instance) override {
    Player* player = GetPlayerList().FindPlayerOf(instance);
    return player != nullptr ? &player->interact : nullptr;
  }
  // The player's interaction activities end an interaction whose profile went away; until they
  // run, nothing uses one.
  void InteractProfileRemoved(Instance&, const void*) override {}

 private:
  LeastPlayerNeighbour least_;
};

}  // namespace

void InstallGamePlayerNeighbour() {
  static GamePlayerNeighbour players;
  PlayerNeighbourSlot().Install(players);
}

}  // namespace zyn
