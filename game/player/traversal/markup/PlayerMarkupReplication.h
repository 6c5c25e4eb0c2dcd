#pragma once
// How the player's current markup and markup parameter meet her replicated player, and what
// the current-markup code asks of the owners of markups: whether this machine controls her
// markup (offline, or the master copy with no operation pending), the replicated markup and
// parameter a replica takes, the writes a controller sends, the markup notice; an owner's
// interaction rank and the downward press on an owner's body; a replica's answer to clearing a
// target record of hers, and the clear a controller sends. The least form is offline with
// no network player, knows no interaction records and presses nothing.
//
//   zyn::PlayerMarkupReplication& net = zyn::GetPlayerMarkupReplication();
//   if (!net.ControlsMarkup(*hero)) markup = net.ReplicatedMarkup(*hero);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Markup;
struct TraversalTargetRecord;

/// How an owner's interaction record ranks its markup for the nearby object.
struct InteractionRank {
  int16_t priority = 0;
  float first = 0.0f;
  float second = 0.0f;
  uint8_t dataFlags = 0;  ///< the flag byte of its data (kInteractionNotNearby, kInteractionNearbyFlag)
};

/// InteractionRank::dataFlags: the owner is never the nearby object.
inline constexpr uint8_t kInteractionNotNearby = 0x10;
/// InteractionRank::dataFlags: the flag the player reads off her nearby object.
inline constexpr uint8_t kInteractionNearbyFlag = 0x08;

class PlayerMarkupReplication {
 public:
  virtual ~PlayerMarkupReplication() = default;
  /// This machine writes her markup: offline, or her master copy with no operation pending.
  virtual bool ControlsMarkup(Instance& player) = 0;
  /// The replicated markup (null for none) and parameter.
  virtual Markup* ReplicatedMarkup(Instance& player) = 0;
  virtual float ReplicatedParameter(Instance& player) = 0;
  /// Sends the markup and the parameter through her replicated player.
  virtual void SendMarkup(Instance& player, Markup* markup) = 0;
  virtual void SendParameter(Instance& player, float parameter) = 0;
  /// Her replicated player's markup notice.
  virtual bool NotifyMarkup(Instance& player) = 0;
  /// A replica's replicated player takes over clearing the record: true when it did.
  virtual bool ReplicatedClearTarget(Instance& player, TraversalTargetRecord& record) = 0;
  /// Sends the clear of the record through her replicated player.
  virtual void SendTargetClear(Instance& player, const TraversalTargetRecord& record) = 0;
  /// The owner's interaction record's rank; false without one.
  virtual bool OwnerInteractionRank(Instance& owner, InteractionRank* out) = 0;
  /// A downward force at the point on the owner's body, of the contact kind.
  virtual void PressOnOwner(int32_t kind, Instance& player, Instance& owner, float force, const Vector3& point) = 0;
};

class LeastPlayerMarkupReplication final : public PlayerMarkupReplication {
 public:
  bool ControlsMarkup(Instance&) override { return true; }
  Markup* ReplicatedMarkup(Instance&) override { return nullptr; }
  float ReplicatedParameter(Instance&) override { return 0.0f; }
  void SendMarkup(Instance&, Markup*) override {}
  void SendParameter(Instance&, float) override {}
  bool NotifyMarkup(Instance&) override { return false; }
  bool ReplicatedClearTarget(Instance&, TraversalTargetRecord&) override { return false; }
  void SendTargetClear(Instance&, const TraversalTargetRecord&) override {}
  bool OwnerInteractionRank(Instance&, InteractionRank*) override { return false; }
  void PressOnOwner(int32_t, Instance&, Instance&, float, const Vector3&) override {}
};

ServiceSlot<PlayerMarkupReplication>& PlayerMarkupReplicationSlot();
inline PlayerMarkupReplication& GetPlayerMarkupReplication() { return PlayerMarkupReplicationSlot().Get(); }

}  // namespace zyn
