#pragma once
// Another player's multiplayer profile over the lobby: a loading page while the profile
// manager fetches it, then his level, prestige, name, statistics and loadout, or a not-found
// message. Three buttons: mute or unmute (only for another player of the running session), his
// store card, and back.

#include <cstdint>
#include <memory>

#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/MenuImageRequests.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/multiplayer/UiPlayerProfiles.h"

namespace zyn {

class UiMenuStatePlayerProfile final : public UiMenuStateGeneric, public IImageReceiver, public PlayerProfileCardListener {
 public:
  enum Button : int32_t { kMuteButton, kCardButton, kBackButton };
  static constexpr uint32_t kNameBytes = 193;

  using UiMenuStateGeneric::UiMenuStateGeneric;

  /// Whose profile the next entry shows (the lobby and the leaderboards fill it in).
  void SetPlayer(uint64_t accountId, const char* name);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void Update(float seconds) override;
  void OnAccept(int32_t value) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;
  void OnProfileCard(uint64_t accountId, const PlayerProfileCard& card) override;
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;

  /// Another player of the running session, not the local user.
  bool CanMute() const;
  /// Shows the page by what has been received.
  void ShowPage();

  uint64_t accountId = 0;
  char name[kNameBytes] = {};
  PlayerProfileCard card;
  bool received = false;
  int32_t selectedButton = kBackButton;
  std::unique_ptr<MenuImageRequests> images;

 private:
  void SendLoadout();
  void SendMuteButton();
  void SelectButton(int32_t button);
  UiMenuStateBase* LobbyBeneath() const;
};

}  // namespace zyn
