#pragma once
// The find-match set-up's last step: Ranked, Unranked or System Link. Accept starts the
// discovery with the chosen mode and ranking and opens the searching pop-up; a refused
// discovery shows "Error_Join_Discover" and the screen stays. The tab buttons go over to the
// custom match's mode screen.

#include <cstdint>

#include "game/ui/menus/multiplayer/UiMenuStateBasicMatchSetup.h"

namespace zyn {

class UiMenuStateFindMatchRanking final : public UiMenuStateBasicMatchSetup {
 public:
  using UiMenuStateBasicMatchSetup::UiMenuStateBasicMatchSetup;

  bool OnEnter(int32_t from, int32_t to) override;
  void OnAccept(int32_t value) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  int32_t GetButtonGridSourceId() const override { return kGridSourceIdWithMaps; }

  /// Starts the search of the highlighted ranking.
  void FindMatch();
};

/// The set-up screens' tab buttons on their last step: back to the mode screen, then over to
/// the other path's mode screen.
void SwitchSetupPath(UiMenuStateBasicMatchSetup& screen, int32_t otherModeScreen);
/// Hands the searching pop-up what it shows: the game mode, and ranked or host.
void PrepareSearching(UiMenuStateBasicMatchSetup& screen, int32_t gameMode, bool rankedOrHost);
/// Re-shows the panel as it was when the player backed out of the search.
void ReshowAfterSearch(UiMenuStateBasicMatchSetup& screen);

}  // namespace zyn
