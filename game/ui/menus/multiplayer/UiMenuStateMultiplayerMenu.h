#pragma once
// The multiplayer hub, one tab of the front end's top row between the main menu's extras and
// options: a quick match, the find-match and custom-match set-ups, the character screens,
// leaderboards and accolades. It shows the day's infocast, keeps the player's loadout
// characters loaded behind its panel, and refuses the online entries while the active user is
// not signed in online.
//
//   items: 0 quick match, 1 find match (27), 2 custom match (25), 3 character selection (48),
//          4 character profile (47), 5 leaderboards (21), 6 accolades (74)

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/UiOnlineServices.h"

namespace zyn {

class UiMenuStateMultiplayerMenu final : public UiMenuStateGeneric, public InfocastListener {
 public:
  enum Item : int32_t {
    kQuickMatch,
    kFindMatch,
    kCustomMatch,
    kCharacterSelection,
    kCharacterProfile,
    kLeaderboards,
    kAccolades,
    kItemCount
  };
  static constexpr uint32_t kInfocastBytes = 1024;

  UiMenuStateMultiplayerMenu(int32_t id, int32_t movieNumber, const char* panelClip);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnAccept(int32_t value) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnMenuDataLoaded() override;
  void OnStackCleared() override;
  void OnInfocastResult(int32_t result, const char* const* entries, uint32_t count) override;

  /// The state an item leads to (-1 for the quick match and for no item).
  static int32_t ItemState(int32_t item);
  /// Starts a quick match's discovery (item 0).
  void StartQuickMatch();
  /// Loads the characters of the profile's loadout block that are not loaded yet.
  void PreloadLoadoutCharacters();
  /// Loads the loadout block's characters again after a choice changed them (the loaded ones
  /// go first unless keepInstances holds them).
  void RebuildLoadoutCharacters();
  /// Set while the manager rebuilds the stack through this screen: its exit keeps the
  /// loaded characters.
  bool keepInstances = false;
  /// The screen's loaded characters.
  PanelInstanceList characters;
  char infocastText[kInfocastBytes] = {};

 private:
  /// The not-signed-in notice shown on arrival from a neighbouring tab closed: the screen
  /// gives way to the other tab.
  void OnSignInNoticeClosed(int answer, int user);

  Callback2P<UiMenuStateMultiplayerMenu, void, int, int> signInNoticeClosed_;
  int32_t enteredFrom_ = -1;
};

}  // namespace zyn
