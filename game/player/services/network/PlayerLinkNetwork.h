#pragma once
// How the player's markup links reach the other stations: the replication of her grab,
// secondary and cover links by her network player, the replicated link a copy applies, and the
// commit of her secondary link, and the commit of the update a set-up made to what she sends. Each replication sends only from the master copy with no
// operation pending; a null link sends an empty link. The least network has no network objects
// and keeps every link where it is.
//
//   if (zyn::GetPlayerNetwork().HasNetPlayer(*owner)) zyn::GetPlayerLinkNetwork().ReplicateLink(*owner, &link);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Markup;
struct MarkupLink;

class PlayerLinkNetwork {
 public:
  virtual ~PlayerLinkNetwork() = default;
  /// Replicates her grab, secondary or cover link (null: an empty link).
  virtual void ReplicateGrabLink(Instance& player, const MarkupLink* link) = 0;
  virtual void ReplicateLink(Instance& player, const MarkupLink* link) = 0;
  virtual void ReplicateCoverLink(Instance& player, const MarkupLink* link) = 0;
  /// On a copy, applies the replicated grab link.
  virtual void ApplyReplicatedLink(Instance& player) = 0;
  /// Commits her secondary link: on a network copy the replicated link wins; on the master or
  /// offline the link is kept and replicated.
  virtual void SyncSecondaryLink(Instance& player, MarkupLink& link) = 0;
  /// Sends the changes an attach set-up made to her replicated state.
  virtual void CommitUpdate(Instance& player) = 0;
  /// The target markup her network object replicates; null without one.
  virtual Markup* ReplicatedTarget(Instance& player) = 0;
};

class LeastPlayerLinkNetwork final : public PlayerLinkNetwork {
 public:
  void ReplicateGrabLink(Instance&, const MarkupLink*) override {}
  void ReplicateLink(Instance&, const MarkupLink*) override {}
  void ReplicateCoverLink(Instance&, const MarkupLink*) override {}
  void ApplyReplicatedLink(Instance&) override {}
  void SyncSecondaryLink(Instance&, MarkupLink&) override {}
  void CommitUpdate(Instance&) override {}
  Markup* ReplicatedTarget(Instance&) override { return nullptr; }
};

ServiceSlot<PlayerLinkNetwork>& PlayerLinkNetworkSlot();
inline PlayerLinkNetwork& GetPlayerLinkNetwork() { return PlayerLinkNetworkSlot().Get(); }

}  // namespace zyn
