#pragma once
// The found match's pop-up (also its quick variant in the hub's movie): it names the match
// and shows its first map's picture, counts five seconds down and then opens the lobby, or
// hands the session to the match when the session manager's start check says it may start.
// Back during the countdown cancels the join and goes back to searching.

#include <cstdint>
#include <memory>
#include <string>

#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/MenuImageRequests.h"
#include "game/ui/menus/multiplayer/UiMenuStateMatchPopup.h"

namespace zyn {

class UiMenuStateMatchFound final : public UiMenuStateMatchPopup, public IImageReceiver {
 public:
  static constexpr float kCountdownSeconds = 5.0f;

  UiMenuStateMatchFound(int32_t id, int32_t movieNumber, const char* panelClip);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void Update(float seconds) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;

  float countdown = kCountdownSeconds;
  bool cancelled = false;
  int32_t gameMode;
  std::unique_ptr<MenuImageRequests> images;

 private:
  /// Asks for the lobby unless it is already pending or shown.
  void OpenLobby();
};

}  // namespace zyn
