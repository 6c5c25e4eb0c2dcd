#pragma once
// The player's frame's view of her replicated player while the network manager lives: whether
// she has one (her network handle names a NetPlayer), its state-control truths 654 and 655,
// gait and yaw-offset bytes, the input actions it sends, and its frame step (the master sends
// position and rotation, a duplica gives the replicated position). The player-info questions,
// the role and the markup leave go to the network that was in force before.
//
//   zyn::NetPlayerNetwork network(zyn::PlayerNetworkSlot().Get());
//   zyn::ScopedService<zyn::PlayerNetwork> use(zyn::PlayerNetworkSlot(), network);

#include <cstdint>

#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

class NetPlayerNetwork final : public PlayerNetwork {
 public:
  explicit NetPlayerNetwork(PlayerNetwork& others) : others_(others) {}

  bool IsOffline() override { return others_.IsOffline(); }
  bool IsHost() override { return others_.IsHost(); }
  bool HasNetPlayer(Instance& player) override;
  uint32_t PlayerInfoIndex(Instance& player) override { return others_.PlayerInfoIndex(player); }
  bool ReplicatedTruths(Instance& player, bool truths[2]) override;
  bool LeaveMarkupRemotely(Instance& player) override { return others_.LeaveMarkupRemotely(player); }
  bool ReplicatedGait(Instance& player, uint8_t* gait) override;
  void SetReplicatedGait(Instance& player, uint8_t gait) override;
  void SendInputAction(Instance& player) override;
  void SendYawOffset(Instance& player, int16_t offset) override;
  bool TakeChangedYawOffset(Instance& player, int16_t* offset) override;
  NetInstance* FindNetPlayer(Instance& player) override;
  bool StepReplica(Instance& player, float frameStep, Vector3* position) override;
  void StepMaster(Instance& player, float frameStep) override;
  bool NamesNetPlayer(uint32_t handle) override;
  NetPlayerInfoFields* CreateNetPlayerInfo(PlayerInfo& record, const uint32_t words[2]) override {
    return others_.CreateNetPlayerInfo(record, words);
  }
  void AddPlayerInfoListener(PlayerInfoEventListener* listener) override { others_.AddPlayerInfoListener(listener); }
  void RemovePlayerInfoListener(PlayerInfoEventListener* listener) override {
    others_.RemovePlayerInfoListener(listener);
  }
  uint32_t PlayerInfoCount() override { return others_.PlayerInfoCount(); }
  NetPlayerInfoFields* PlayerInfoAt(uint32_t index) override { return others_.PlayerInfoAt(index); }

 private:
  PlayerNetwork& others_;
};

}  // namespace zyn
