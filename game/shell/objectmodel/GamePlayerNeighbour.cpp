#include "game/shell/objectmodel/GamePlayerNeighbour.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/ProgressionData.h"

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
    const ProgressionTrait* trait = ProgressionData::Current().GetItem(static_cast<int32_t>(item));
    if (trait == nullptr) return false;
    itemClass = trait->type;
    return true;
  }
  uint32_t UpgradeChainCount(uint32_t kind) override { return ProgressionData::Current().GetUpgradeCount(kind); }
  uint16_t UpgradeChainItem(uint32_t kind, uint32_t index) override {
    // Positions past an int32 are past every chain.
    if (index > static_cast<uint32_t>(INT32_MAX)) return kNoItem;
    return ProgressionData::Current().GetUpgradeId(kind, static_cast<int32_t>(index));
  }
  bool PlayerHasGainedTrait(const Instance& player, uint32_t item) override {
    const PlayerInfo* info = GetPlayerInfoList().FindByPlayer(GetPlayerList().FindPlayerOf(player));
    return info != nullptr && info->traits.HasTrait(item) != 0;
  }
  PlayerInteractState* InteractStateOf(const Instance& instance) override {
    Player* player = GetPlayerList().FindPlayerOf(instance);
    return player != nullptr ? &player->interact : nullptr;
  }
  // A profile lives in its object's data, which may go with the object: every player forgets
  // the entries naming it, so no later selection reads it.
  void InteractProfileRemoved(Instance& object, const void* profile) override {
    PlayerList& players = GetPlayerList();
    const auto value = reinterpret_cast<uintptr_t>(profile);
    for (uint32_t i = 0; i < players.Count(); ++i) players.At(i).RemoveInteractionEntries(value, &object);
  }
};

}  // namespace

void InstallGamePlayerNeighbour() {
  static GamePlayerNeighbour players;
  PlayerNeighbourSlot().Install(players);
}

}  // namespace zyn
