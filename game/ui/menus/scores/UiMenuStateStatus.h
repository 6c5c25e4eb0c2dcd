#pragma once
// The scoreboards a player opens during a multiplayer match, one per kind of game (competitive
// teams, individual players, co-operation): they quiet the game's input actions while shown,
// show the scoreboard with the objective, send the players' voice states every frame, and let
// the player open a player's store page (289) or mute him (300). Back (83), 81, 204 and 290
// close every menu back to the game and give the input actions back.
//
//   Show(kMenuStateStatusCompetitive);  ...  OnButtonDown(kMenuCodeBack)  ->  back in the game

#include <cstdint>

#include "game/ui/menus/scores/UiMenuStateScoreMenuBase.h"

namespace zyn {

class UiMenuStateStatusBase : public UiMenuStateScoreMenuBase {
 public:
  /// The codes that close the screen beside back (83).
  static constexpr int32_t kCloseCodeA = 81;
  static constexpr int32_t kCloseCodeB = 204;
  static constexpr int32_t kCloseCodeC = 290;
  /// The code that mutes or unmutes the selected player.
  static constexpr int32_t kMuteCode = 300;

  using UiMenuStateScoreMenuBase::UiMenuStateScoreMenuBase;

  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void Update(float seconds) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  /// Gives the input actions back, however the screen is left.
  bool OnExit(int32_t from, int32_t to) override;

  /// Mutes the selected player, or unmutes him; never the local player.
  void ToggleSelectedMute();
  /// "SetMuteVisible" (false for the local row or none) and "SetMuteText" for the selection.
  void RefreshMuteButton();

 private:
  bool inputHeld_ = false;
};

class UiMenuStateStatusCompetitive final : public UiMenuStateStatusBase {
 public:
  using UiMenuStateStatusBase::UiMenuStateStatusBase;
};

class UiMenuStateStatusIndividual final : public UiMenuStateStatusBase {
 public:
  using UiMenuStateStatusBase::UiMenuStateStatusBase;
};

class UiMenuStateStatusCoop final : public UiMenuStateStatusBase {
 public:
  using UiMenuStateStatusBase::UiMenuStateStatusBase;
};

}  // namespace zyn
