#pragma once
// The player's character profile: his level, experience, prestige and salvage, and one page per
// team (0 the first team, 1 the second) with the team's character and loadout set. Left and
// right step the page's loadout set through the unlocked ones; accept opens the loadouts;
// with the keyboard and mouse a legend under the pages offers the character selection (0) and
// back (1). A player at the level cap may prestige through a prompt.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/multiplayer/UiMenuStateCharacterProfileBase.h"

namespace zyn {

class UiMenuStateCharacterProfile final : public UiMenuStateCharacterProfileBase {
 public:
  enum Page : int32_t { kFirstTeamPage, kSecondTeamPage };
  enum Legend : int32_t { kNoLegend = -1, kLegendSelection, kLegendBack, kLegendCount };

  UiMenuStateCharacterProfile(int32_t id, int32_t movieNumber, const char* panelClip);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void SetSelectedIndex(int32_t index) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void OnAccept(int32_t value) override;
  void Update(float seconds) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;

  /// Asks whether to prestige, when the player may.
  void OfferPrestige();
  void SetLegend(int32_t entry);

  int32_t legend = kNoLegend;
  bool prestigePromptShown = false;

 protected:
  bool ChangeItem(int32_t step) override;

 private:
  void OnPrestigeAnswered(int answer, int user);
  void ShowPage(int32_t page);
  void SendLoadoutIndex(int32_t forTeam);
  void SendNewLoadoutBadges();

  Callback2P<UiMenuStateCharacterProfile, void, int, int> prestigeAnswered_;
};

}  // namespace zyn
