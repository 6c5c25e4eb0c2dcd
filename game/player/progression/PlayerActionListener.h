#pragma once
// A listener of what players do: damage and kills, deaths, weapon use, flags, interactions,
// revives, hits, finishers and the rules' own events. A listener joins one list when it is
// constructed and leaves it when destroyed; each broadcast walks the list in registration
// order, calling that notification of every listener (each does nothing unless a listener
// needs it). Main thread only.
//
//   class RecentDeaths final : public zyn::PlayerActionListener {
//     void OnPlayerDied(zyn::Player& player) override;
//   };
//   zyn::BroadcastPlayerDied(player);   // the host's death state

#include <cstdint>

namespace zyn {

class Instance;
class Player;
struct DamageInfo;
struct InteractionRecord;

class PlayerActionListener {
 public:
  /// Joins the list.
  PlayerActionListener();
  /// Leaves the list.
  virtual ~PlayerActionListener();
  PlayerActionListener(const PlayerActionListener&) = delete;
  PlayerActionListener& operator=(const PlayerActionListener&) = delete;

  /// The host's damage with a known responsible player.
  virtual void OnDamage(Player& /*attacker*/, Instance& /*victim*/, const DamageInfo& /*damage*/) {}
  /// An instance killed or downed; `final` for a kill that is not a downing.
  virtual void OnKill(Player& /*killer*/, Instance& /*victim*/, const DamageInfo& /*damage*/, bool /*final*/) {}
  /// A player died (on the host).
  virtual void OnPlayerDied(Player& /*player*/) {}
  virtual void OnWeaponUsed(Player& /*player*/, Instance* /*weapon*/, Instance* /*target*/) {}
  virtual void OnFlagObtained(Player& /*player*/, Instance& /*flag*/) {}
  virtual void OnFlagDelivered(Player& /*player*/, Instance& /*flag*/) {}
  /// An interaction ended.
  virtual void OnInteraction(Player& /*player*/, Instance& /*object*/, const InteractionRecord& /*record*/) {}
  virtual void OnInteractionAlt(Player& /*player*/, Instance& /*object*/, const InteractionRecord& /*record*/) {}
  /// The host's revive.
  virtual void OnRevive(Player& /*reviver*/, Player& /*revived*/) {}
  virtual void OnHit(Player& /*player*/, const DamageInfo& /*damage*/) {}
  virtual void OnFinisher(Player& /*player*/, Instance& /*victim*/) {}
  /// An event of the rules: its value and code.
  virtual void OnRuleEvent(Player& /*player*/, int32_t /*value*/, int32_t /*code*/) {}

  /// The listeners registered now.
  static uint32_t ListenerCount();
};

/// Calls OnPlayerDied of every listener, in registration order.
void BroadcastPlayerDied(Player& player);

}  // namespace zyn
