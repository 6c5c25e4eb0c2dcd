#pragma once
// What the menu manager asks of a network match: whether one is played, whose players the
// network controls, the duplicated-object handle of a player's network player, and the game
// rules' word that the main HUD shows. The game shell installs the real answers over the
// network layer; the least one answers as an offline single-player game.
//
//   const int32_t weaponSelect = GetUiMatchServices().IsNetworkGame() ? 49 : 35;

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Player;

class UiMatchServices {
 public:
  /// The handle of no network player.
  static constexpr uint32_t kNoNetPlayer = 0;

  virtual ~UiMatchServices() = default;
  /// True while a network game is played (and not being left).
  virtual bool IsNetworkGame() = 0;
  /// True when the network, not this machine, controls the player.
  virtual bool IsNetworkControlled(const Player& player) = 0;
  /// The whole duplicated-object handle of the player's network player; kNoNetPlayer for none.
  virtual uint32_t NetPlayerHandle(const Player& player) = 0;
  /// Tells the game rules that the main HUD shows.
  virtual void OnMainHudShown() = 0;
};

class LeastUiMatchServices final : public UiMatchServices {
 public:
  bool IsNetworkGame() override { return false; }
  bool IsNetworkControlled(const Player&) override { return false; }
  uint32_t NetPlayerHandle(const Player&) override { return kNoNetPlayer; }
  void OnMainHudShown() override {}
};

ServiceSlot<UiMatchServices>& UiMatchServicesSlot();
/// UiMatchServicesSlot().Get().
UiMatchServices& GetUiMatchServices();

}  // namespace zyn
