#pragma once
// A link network that records what the activities replicate, apply, sync and commit, and
// answers the target markup her network object replicates. While it lives, its network role
// answers whether she has a network player (`role.netPlayers`).
//
//   test_activities::FakeNetwork network;
//   zyn::ScopedService<zyn::PlayerLinkNetwork> use(zyn::PlayerLinkNetworkSlot(), network);

#include <vector>

#include "game/player/markup/MarkupLink.h"
#include "game/player/services/network/PlayerLinkNetwork.h"
#include "tests/game/player/SessionNetwork.h"

namespace test_activities {

class FakeNetwork final : public zyn::PlayerLinkNetwork {
 public:
  struct Sent {
    char link;  ///< 'g', 's' or 'c'
    bool empty;
  };
  void ReplicateGrabLink(zyn::Instance&, const zyn::MarkupLink* l) override { sent.push_back({'g', l == nullptr}); }
  void ReplicateLink(zyn::Instance&, const zyn::MarkupLink* l) override { sent.push_back({'s', l == nullptr}); }
  void ReplicateCoverLink(zyn::Instance&, const zyn::MarkupLink* l) override { sent.push_back({'c', l == nullptr}); }
  void ApplyReplicatedLink(zyn::Instance&) override { ++applied; }
  void SyncSecondaryLink(zyn::Instance&, zyn::MarkupLink& link) override { synced = &link; }
  void CommitUpdate(zyn::Instance&) override { ++committed; }
  zyn::Markup* ReplicatedTarget(zyn::Instance&) override { return target; }
  test::NetworkRole role;
  std::vector<Sent> sent;
  int applied = 0;
  int committed = 0;
  const zyn::MarkupLink* synced = nullptr;
  zyn::Markup* target = nullptr;  ///< the target markup her network object replicates

 private:
  zyn::ScopedService<zyn::PlayerNetwork> useRole_{zyn::PlayerNetworkSlot(), role};
};

}  // namespace test_activities
