#pragma once
// The character selection: a team's characters in a row with their requirements and prices.
// Left and right show the previous or next one; accept chooses it when owned, offers to buy it
// with salvage when unlocked, and says what it needs when locked. The friends-list button
// switches to the other team; with the keyboard and mouse a legend offers the profile (0), the
// other team (1) and back (2).

#include <cstdint>
#include <memory>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/MenuImageRequests.h"
#include "game/ui/menus/multiplayer/UiMenuStateCharacterProfileBase.h"

namespace zyn {

class UiMenuStateCharacterSelection final : public UiMenuStateCharacterProfileBase, public IImageReceiver {
 public:
  enum Legend : int32_t { kNoLegend = -1, kLegendProfile, kLegendSwitchTeam, kLegendBack, kLegendCount };

  UiMenuStateCharacterSelection(int32_t id, int32_t movieNumber, const char* panelClip);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void OnAccept(int32_t value) override;
  void Update(float seconds) override;
  void PlayMenuSound(int32_t kind) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;

  /// Chooses the current team's shown character: selects it when owned, offers to buy it,
  /// or says why it cannot be had.
  void ChooseShownCharacter();
  /// Shows the other team with the character it had.
  void SwitchTeam();
  void SetLegend(int32_t entry);

  int32_t legend = kNoLegend;
  bool promptShown = false;
  /// The character the open purchase prompt is about (its name key).
  uint32_t offeredCharacter = 0;
  std::unique_ptr<MenuImageRequests> images;

 protected:
  bool ChangeItem(int32_t step) override;

 private:
  void OnBuyAnswered(int answer, int user);
  void ShowMessage(const char* text);
  void TakeCharacter(const RosterCharacter& character);

  Callback2P<UiMenuStateCharacterSelection, void, int, int> buyAnswered_;
};

}  // namespace zyn
