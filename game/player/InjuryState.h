#pragma once
// A local player's injury: a progression item of her participant record that her object data
// names, kept in step with the injured state of her health. It answers whether she is
// injured, injures her and heals her, gives and tests the rested item, and tells the HUD when
// her injured hit reaction starts. Injury can be forced off by her instance variable
// "player_injury_injured_status_forced_off". Only a local player has one: callers test for it.
//
//   if (player.injury != nullptr && player.injury->IsInjured()) ...
//   per frame: player.injury->Step();
//
// Main thread only.

#include <cstdint>

#include "engine/core/events/EventListener.h"

namespace zyn {

class Instance;
class Player;
class PlayerInfo;

class InjuryState {
 public:
  static constexpr const char* kForcedOffVariable = "player_injury_injured_status_forced_off";
  static constexpr const char* kReactionDisabledVariable = "disable_injury_reaction";
  static constexpr const char* kHitReactStartEvent = "Injured_HitReact_Start";

  /// Clears the forced-off variable and listens for her injured hit reaction.
  explicit InjuryState(Instance* instance);
  InjuryState(const InjuryState&) = delete;
  InjuryState& operator=(const InjuryState&) = delete;

  bool IsForcedOff() const;
  /// Asked by the NPC melee actions.
  bool IsReactionDisabled() const;
  /// Whether she holds the injured item (false while injury is forced off).
  bool IsInjured() const;
  /// Takes the injured item back (unless injury is forced off) and leaves the injured health
  /// state; with notify the HUD flashes her weapon panel.
  void ClearInjury(bool notify);
  /// Takes the injured item back, forced off or not.
  void RemoveInjuredTrait();
  /// Gives the injured item, enters the injured health state and shows her weapon panel.
  void SetInjured();
  /// Gives the rested item; nothing else changes.
  void SetRested();
  /// True unless she holds the rested item (true as well when anything is missing).
  bool LacksRestedTrait() const;
  /// The per-frame step: the health state follows the item.
  void Step();

 private:
  class HitReactListener final : public EventListener {
   public:
    explicit HitReactListener(const Instance* instance);
  };

  // Her player and participant record, or null.
  Player* OwnerPlayer() const;
  PlayerInfo* OwnerInfo() const;
  uint32_t Trait(uint32_t field) const;

  Instance* instance_;
  HitReactListener hitReact_;
};

/// The shell's three steps over every local player with an injury state.
void InjureLocalPlayers();
/// Heals them without notice; where injury is forced off the injured item is taken back too.
void HealLocalPlayers();
void RestLocalPlayers();

}  // namespace zyn
