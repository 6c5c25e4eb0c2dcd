// Nodes that read and steer a player from level logic: who the local player is, the overlay
// she hosts, her ammunition menu and her ammunition counts.
//
//   350 AGLocalPlayerNode   353 AGPlayerHostedOverlayToggle   364 AGPlayerAmmoMenuNode
//   354 AGPlayerAmmoNode

#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/MenuLayer.h"

namespace zyn::nodes {

namespace player_nodes {

// The player's index in the player list (her HUD's owner index); -1 when she is not listed.
int32_t ListIndexOf(const Player& player) {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i)
    if (&players.At(i) == &player) return static_cast<int32_t>(i);
  return -1;
}

/// Who a player is: her slot number (from 1) and controller when she plays on this machine;
/// -1 and controller 10 for a remote player or one without her player record. Waits, frame
/// by frame, while the instance is not a player character yet.
class AGLocalPlayerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 5;
  /// What a remote player (or one without a record) sends.
  static constexpr int32_t kRemoteSlot = -1;
  static constexpr int32_t kRemoteController = 10;

  AGLocalPlayerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 3), evaluateAtStart_(Flag(data, 4)) {
    BindUnsignedInput(0, &player_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    const bool written = Written(*this, 0);
    if (written) player_.cached = {0, 0};
    if (reason == kActivateStart) {
      if (written || (!inputs[0].IsConnected() && evaluateAtStart_)) Evaluate();
    } else if (reason == kActivateUpdate || reason == kActivateInputWritten) {
      Evaluate();
    }
  }

 private:
  void Evaluate() {
    const Instance* instance = Resolve(*this, player_);
    if (instance == nullptr || (instance->flags & Instance::kPlayerFlag) == 0) {
      StartUpdates();
      return;
    }
    const Player* player = Player::Of(instance);
    const bool local = player != nullptr && player->controlKind == Player::kControlLocal;
    if (local) {
      const PlayerInfo* info = player->GetPlayerInfo();
      const int32_t slot = info != nullptr ? info->slot : -1;
      if (slot < 0) {
        // No slot yet: the wait ends without an answer.
        StartUpdates();
        StopUpdates();
        return;
      }
      SendInt(*this, 0, slot + 1);
      SendInt(*this, 1, player->GetInputDeviceIndex());
    } else {
      SendInt(*this, 0, kRemoteSlot);
      SendInt(*this, 1, kRemoteController);
    }
    SendBool(*this, 2, local);
    StopUpdates();
  }

  bool evaluateAtStart_;
  AGInstanceRef player_;
};

}  // namespace player_nodes

/// Shows an overlay instance hosted by a player, or takes it away again.
class AGPlayerHostedOverlayToggle final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGPlayerHostedOverlayToggle(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 2) {
    BindUnsignedInput(0, &player_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(1, &overlay_.introId, Read<uint32_t>(data, 4));
    BindSignalInput(2);
    BindSignalInput(3);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) player_.cached = {0, 0};
    if (Written(*this, 1)) overlay_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    Player* player = PlayerOf(Resolve(*this, player_));
    if (player == nullptr) return;
    InstanceHandle& hosted = player->graphRecords.hostedOverlay;
    if (Written(*this, 2)) {
      hosted = HandleOf(Resolve(*this, overlay_));
      Signal(*this, 0);
    } else if (Written(*this, 3) && hosted.IsSet()) {
      hosted = {0, 0};
      Signal(*this, 1);
    }
  }

 private:
  AGInstanceRef player_;
  AGInstanceRef overlay_;
};

/// Whether a local player's HUD can show the ammunition menu.
class AGPlayerAmmoMenuNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  /// The HUD element of the ammunition menu.
  static constexpr int32_t kAmmoMenuElement = 37;

  AGPlayerAmmoMenuNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    const Player* player = SignalledPlayer(*this, player_, reason);
    if (player == nullptr) return;
    const bool available = player->controlKind == Player::kControlLocal &&
                           GetMenuManager().HasHudElement(player_nodes::ListIndexOf(*player), kAmmoMenuElement);
    Signal(*this, available ? 0 : 1);
  }

 private:
  AGInstanceRef player_;
};

/// Gives, takes, sets and reports a player's ammunition of one key.
class AGPlayerAmmoNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 36;
  enum Input : uint32_t { kGive = 0, kTake = 1, kSet = 2, kReport = 3, kFlagOn = 4, kFlagOff = 5, kPlayer = 6 };
  enum Output : uint32_t { kUpdated = 0, kCount = 1, kEmpty = 2, kFull = 3, kWeaponValue = 4 };

  AGPlayerAmmoNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 5), key_(Read<uint32_t>(data, 0)), announce_(Flag(data, 4)) {
    BindIntInput(kGive, &give_, Read<int32_t>(data, 8));
    BindIntInput(kTake, &take_, Read<int32_t>(data, 12));
    BindIntInput(kSet, &set_, Read<int32_t>(data, 16));
    BindSignalInput(kReport);
    BindSignalInput(kFlagOn);
    BindSignalInput(kFlagOff);
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 32));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    const Player* player = PlayerOf(Resolve(*this, player_));
    InventoryComponent* inventory = player != nullptr ? FindInventoryComponent(player->instance) : nullptr;
    if (inventory == nullptr) return;
    if (Written(*this, kReport)) Report(*inventory);
    if (Written(*this, kGive)) {
      // The inventory queues the pickup notice when the gain is announced.
      inventory->AddAmmo(key_, give_, announce_);
      Report(*inventory);
    }
    if (Written(*this, kTake)) {
      inventory->ConsumeAmmo(key_, take_);
      Report(*inventory);
    }
    if (Written(*this, kSet)) {
      inventory->SetAmmoCount(key_, static_cast<uint16_t>(set_ < 0 ? 0 : set_ > UINT16_MAX ? UINT16_MAX : set_), false);
      Report(*inventory);
    }
  }

 private:
  void Report(const InventoryComponent& inventory) {
    const uint32_t count = inventory.GetAmmoCount(key_);
    int32_t loaded = 0;
    int32_t second = 0;
    inventory.GetEquippedAmmoValues(loaded, second);
    SendInt(*this, kCount, static_cast<int32_t>(count));
    SendInt(*this, kWeaponValue, loaded);
    if (count == 0) Signal(*this, kEmpty);
    if (count >= inventory.GetAmmoMax(key_)) Signal(*this, kFull);
    Signal(*this, kUpdated);
  }

  uint32_t key_;
  bool announce_;
  int32_t give_ = 0;
  int32_t take_ = 0;
  int32_t set_ = 0;
  AGInstanceRef player_;
};

namespace {

const int32_t kPlayerRegistered[] = {
    // Qualified: the instance identity family has a class of the same name.
    Add<player_nodes::AGLocalPlayerNode>(350),
    Add<AGPlayerHostedOverlayToggle>(353),
    Add<AGPlayerAmmoMenuNode>(364),
    Add<AGPlayerAmmoNode>(354),
};

}  // namespace

}  // namespace zyn::nodes
