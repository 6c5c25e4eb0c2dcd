// Nodes that ask about a player in a multiplayer match through her replicated player-info:
// whether she is the VIP (and who is), whether she spawned on a friend, and who finishes or
// revives whom.
//
//   379 AGPlayerPriestessVIPMode         381 AGPlayerHasSpawnedOnFriendNode
//   382 AGPlayerMultiplayerFinisherNode  383 AGPlayerMultiplayerReviveNode
//
// Offline no player has a replicated player-info, so these nodes fire nothing.

#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/MenuLayer.h"

namespace zyn::nodes {

namespace player_match_nodes {

/// The first player of the list whose player-info passes the test, or null.
template <class Test>
Player* FindListedPlayer(Test test) {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    const NetPlayerInfoFields* info = NetInfoOf(players.At(i));
    if (info != nullptr && test(*info)) return &players.At(i);
  }
  return nullptr;
}

/// Sends the intro id of a player's instance on the output; nothing for none.
void SendPlayer(ActionGraphNode& node, uint32_t output, const Player* player) {
  if (player != nullptr && player->instance != nullptr) SendUnsigned(node, output, player->instance->uniqueId);
}

}  // namespace player_match_nodes

/// Tests and sets a player's VIP flags, fills her HUD marker, and finds the VIP.
class AGPlayerPriestessVIPMode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  enum Input : uint32_t { kPlayer = 0, kTestVip = 1, kTestSecond = 2, kSetSecond = 3, kFill = 4, kFindVip = 5 };
  enum Output : uint32_t { kVip = 0, kVipYes = 1, kVipNo = 2, kSecond = 3, kSecondYes = 4, kSecondNo = 5, kVipId = 6 };
  /// The flag bit that marks the VIP, and the second flag the node tests and sets.
  static constexpr uint32_t kVipBit = 8;
  static constexpr uint32_t kSecondBit = 9;

  AGPlayerPriestessVIPMode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 7) {
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(kTestVip);
    BindSignalInput(kTestSecond);
    BindSignalInput(kSetSecond);
    BindFloatInput(kFill, &fill_, Read<float>(data, 8));
    BindSignalInput(kFindVip);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    const Player* player = PlayerOf(Resolve(*this, player_));
    NetPlayerInfoFields* info = player != nullptr ? NetInfoOf(*player) : nullptr;
    if (info == nullptr) return;
    if (Written(*this, kTestVip)) Test(*info, kVipBit, kVip);
    if (Written(*this, kTestSecond)) Test(*info, kSecondBit, kSecond);
    if (Written(*this, kSetSecond) && !info->HasFlag(kSecondBit)) info->SetFlag(kSecondBit, true);
    if (Written(*this, kFill) && !info->HasFlag(kSecondBit))
      GetMenuManager().SetPlayerMarkerFill(player->instance->uniqueId, fill_);
    if (Written(*this, kFindVip))
      player_match_nodes::SendPlayer(*this, kVipId, player_match_nodes::FindListedPlayer([](const NetPlayerInfoFields& other) { return other.HasFlag(kVipBit); }));
  }

 private:
  // The bool output, then its yes or no signal just after it.
  void Test(const NetPlayerInfoFields& info, uint32_t bit, uint32_t output) {
    const bool set = info.HasFlag(bit);
    Signal(*this, set ? output + 1 : output + 2);
    SendBool(*this, output, set);
  }

  AGInstanceRef player_;
  float fill_ = 0.0f;
};

/// Whether a player in a match spawned on a friend.
class AGPlayerHasSpawnedOnFriendNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  AGPlayerHasSpawnedOnFriendNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &player_.introId, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    const Player* player = SignalledPlayer(*this, player_, reason);
    const NetPlayerInfoFields* info = player != nullptr ? NetInfoOf(*player) : nullptr;
    if (info != nullptr) Signal(*this, info->SpawnedOnFriend() ? 0 : 1);
  }

 private:
  AGInstanceRef player_;
};

/// The other party of a player's finisher or revive in a match: the partner her player-info
/// names, or the player whose player-info names her.
class PlayerPartnerNode : public ActionGraphNode {
 protected:
  static constexpr uint32_t kDataBytes = 4;
  PlayerPartnerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindUnsignedInput(0, &player_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
  }
  /// The player's instance and her player-info when the node is asked in a match; else null.
  const NetPlayerInfoFields* Asked(uint32_t reason, const Instance** instance) {
    if (Written(*this, 0)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 1) || NetManagerBase::IsOffline()) return nullptr;
    const Player* player = PlayerOf(Resolve(*this, player_));
    if (player == nullptr) return nullptr;
    *instance = player->instance;
    return NetInfoOf(*player);
  }

 private:
  AGInstanceRef player_;
};

class AGPlayerMultiplayerFinisherNode final : public PlayerPartnerNode {
 public:
  using PlayerPartnerNode::kDataBytes;
  AGPlayerMultiplayerFinisherNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : PlayerPartnerNode(graph, typeId, data) {}
  void Activate(uint32_t reason, uintptr_t) override {
    const Instance* instance = nullptr;
    const NetPlayerInfoFields* info = Asked(reason, &instance);
    if (info == nullptr) return;
    if (info->IsFinisherVictim()) {
      const InstanceHandle victim = instance->handle;
      player_match_nodes::SendPlayer(*this, 0, player_match_nodes::FindListedPlayer([victim](const NetPlayerInfoFields& other) { return other.GetFinisherTarget() == victim; }));
    } else if (const Instance* target = GetInstance(info->GetFinisherTarget())) {
      SendUnsigned(*this, 0, target->uniqueId);
    }
  }
};

class AGPlayerMultiplayerReviveNode final : public PlayerPartnerNode {
 public:
  using PlayerPartnerNode::kDataBytes;
  AGPlayerMultiplayerReviveNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : PlayerPartnerNode(graph, typeId, data) {}
  void Activate(uint32_t reason, uintptr_t) override {
    const Instance* instance = nullptr;
    const NetPlayerInfoFields* info = Asked(reason, &instance);
    if (info == nullptr) return;
    if (const Instance* partner = GetInstance(info->GetRevivePartner())) {
      SendUnsigned(*this, 0, partner->uniqueId);
      return;
    }
    const InstanceHandle self = instance->handle;
    player_match_nodes::SendPlayer(*this, 0, player_match_nodes::FindListedPlayer([self](const NetPlayerInfoFields& other) { return other.GetRevivePartner() == self; }));
  }
};

namespace {

const int32_t kPlayerMatchRegistered[] = {
    Add<AGPlayerPriestessVIPMode>(379),
    Add<AGPlayerHasSpawnedOnFriendNode>(381),
    Add<AGPlayerMultiplayerFinisherNode>(382),
    Add<AGPlayerMultiplayerReviveNode>(383),
};

}  // namespace

}  // namespace zyn::nodes
