#pragma once
// The player's current markup as her replicated player carries it while the network manager
// lives: her master copy controls it and sends the markup reference and T; a duplica reads
// the reference back as the markup it resolves here (none until the markup's unit is
// streamed in) and T held inside its segments. The markup notice, target clears, interaction
// ranks and presses go to the answers that were in force before, as do players without a
// replicated player.
//
//   zyn::NetPlayerMarkupNetwork markups(zyn::PlayerMarkupReplicationSlot().Get());
//   zyn::ScopedService<zyn::PlayerMarkupReplication> use(zyn::PlayerMarkupReplicationSlot(), markups);

#include <cstdint>

#include "game/player/traversal/markup/PlayerMarkupReplication.h"

namespace zyn {

class NetPlayer;

class NetPlayerMarkupNetwork final : public PlayerMarkupReplication {
 public:
  explicit NetPlayerMarkupNetwork(PlayerMarkupReplication& others) : others_(others) {}

  bool ControlsMarkup(Instance& player) override;
  Markup* ReplicatedMarkup(Instance& player) override;
  float ReplicatedParameter(Instance& player) override;
  void SendMarkup(Instance& player, Markup* markup) override;
  void SendParameter(Instance& player, float parameter) override;
  bool NotifyMarkup(Instance& player) override { return others_.NotifyMarkup(player); }
  bool ReplicatedClearTarget(Instance& player, TraversalTargetRecord& record) override {
    return others_.ReplicatedClearTarget(player, record);
  }
  void SendTargetClear(Instance& player, const TraversalTargetRecord& record) override {
    others_.SendTargetClear(player, record);
  }
  bool OwnerInteractionRank(Instance& owner, InteractionRank* out) override {
    return others_.OwnerInteractionRank(owner, out);
  }
  void PressOnOwner(int32_t kind, Instance& player, Instance& owner, float force, const Vector3& point) override {
    others_.PressOnOwner(kind, player, owner, force, point);
  }

  /// The markup a reference names on this station: on the bound instance of the replicated
  /// instance its intro handle names, else in the static world; null when it is not loaded
  /// or has no data.
  static Markup* ResolveMarkup(int16_t id, uint32_t introHandle);

 private:
  PlayerMarkupReplication& others_;
};

}  // namespace zyn
