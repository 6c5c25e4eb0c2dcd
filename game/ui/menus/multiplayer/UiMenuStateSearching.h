#pragma once
// The pop-up between a match set-up and the lobby (also its quick variant in the hub's movie):
// it shows what the session manager does (searching, creating, joining an invitation) and
// follows its session events: a search's end opens the results, a creation's or discovery's
// failure raises "Error_Discovery_Failed" once per event (its dismissal pops the pop-up), and a
// cancellation or a left session pops it. Entered with nothing under way it waits one update
// and leaves.
//
//   searching.SetSearch(gameMode, ranked);  // by the set-up screen, before it pushes 32
//   ... 0x4000 -> 33 (results) ...

#include <cstdint>
#include <string>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/multiplayer/UiMenuStateMatchPopup.h"

namespace zyn {

class UiMenuStateSearching final : public UiMenuStateMatchPopup {
 public:
  static constexpr int32_t kGridSourceId = 2000;

  UiMenuStateSearching(int32_t id, int32_t movieNumber, const char* panelClip);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void Update(float seconds) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnSessionEvent(uint32_t event, void* data) override;

  /// What the set-up screen searches for or creates: the game mode, and ranked (a search) or
  /// host (a creation).
  void SetSearch(int32_t mode, bool rankedOrHostFlag) {
    gameMode = mode;
    rankedOrHost = rankedOrHostFlag;
  }
  /// Dismissed "Error_Discovery_Failed": the pop-up closes.
  void OnErrorDismissed(int answer, int user);

  int32_t gameMode;
  bool rankedOrHost = false;
  bool waiting = false;
  bool quick = false;
  bool invitation = false;

 private:
  const char* Text(const char* key) const;
  void ShowStatus(const char* key);
  void RaiseDiscoveryError();
  void Close();

  Callback2P<UiMenuStateSearching, void, int, int> errorDismissed_;
  int32_t errorId_ = -1;  ///< the prepared error, once registered
};

}  // namespace zyn
