#pragma once
// The pre-match room, entered only while the session manager is in its lobby state: the
// session's players with their levels, characters, teams and readiness, the map vote and the
// match-start countdown, and the menu (character selection and profile, team switch, match
// options, ready, invite, leaderboards, leave). Once the countdown is within the rules' lock
// time the lobby locks (phase 4) and refuses what would change the player. The player profile
// and match options open over it without leaving it.
//
//   items: 0-1 the maps of the vote, 2 character selection, 3 character profile, 4 switch team,
//          5 match options, 6-7 ready, 8 invite, 9 leaderboards, 10 leave, 11 + n player n
//   phases: 0 none, 1 waiting, 2 map vote open, 3 map vote counting down, 4 locked

#include <cstdint>
#include <memory>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/MenuImageRequests.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"

namespace zyn {

class UiMenuStateLobby final : public UiMenuStateGeneric, public IImageReceiver {
 public:
  enum Item : int32_t {
    kFirstMap,
    kSecondMap,
    kCharacterSelection,
    kCharacterProfile,
    kSwitchTeam,
    kMatchOptions,
    kReady,
    kReadyToo,
    kInvite,
    kLeaderboards,
    kLeave,
    kFirstPlayer
  };
  enum Phase : int32_t { kNoPhase, kWaiting, kVoteOpen, kVoteCountdown, kLocked };
  enum Region : int32_t { kNoRegion, kMapRegion, kMenuRegion, kPlayerRegion };

  UiMenuStateLobby(int32_t id, int32_t movieNumber, const char* panelClip);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void Update(float seconds) override;
  void OnAccept(int32_t value) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void OnSessionEvent(uint32_t event, void* data) override;
  void SetSelectedIndex(int32_t index) override;
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;
  /// Lets go of the map pictures (the main menu asks it on every entry, and the exit does).
  void ReleaseKeptImages() override;

  /// Chooses the backdrop record of the game mode (10 gives 0, 6 gives 1, any other 2); the set-up
  /// screens ask it when they are entered from the multiplayer menu.
  void SetBackdropForGameMode(int32_t gameMode);
  /// Deactivates the active backdrop part and activates the chosen record's.
  void SwitchBackdrop();
  void SetPhase(int32_t next);
  void SetRegion(int32_t next);
  void RefreshPlayers();
  void SendSetupLobby();
  /// The leave prompt's answer: a positive one leaves the session for the searching screen.
  void OnLeaveAnswered(int answer, int user);

  int32_t phase = kNoPhase;
  int32_t region = kNoRegion;
  int32_t menuHighlight = -1;
  int32_t playerHighlight = -1;
  bool voted = false;
  bool newItems = false;
  bool hasTimers = false;  ///< the lobby state's timers are taken while it is entered
  bool leavePromptShown = false;
  int32_t backdropIndex = 2;
  int32_t activeBackdropUnit = 0;
  int32_t activeBackdropPart = -1;  ///< -1 none
  std::unique_ptr<MenuImageRequests> images;
  float hintSecondsLeft = -1.0f;  ///< below 0: no hint timer
  uint32_t nextHint = 0;

 private:
  bool MapsOpenForVoting() const { return (phase == kVoteOpen || phase == kVoteCountdown) && !voted; }
  void ToggleReady();
  void SwitchTeam();
  void StepPhases();
  void SendStartTimer();
  void HideVoteDisplays();
  void ShowSessionMaps(const LobbySession& session);
  void SendReadyText();
  /// While the team assignment evens the teams itself: whether one of this station's players
  /// would be moved ("setAutoBalanceVisible").
  void SendAutoBalance();
  /// "ClearMapImages", then the map pictures of the vote's two slots or of the fixed map.
  void SendMapImages(const LobbySession& session);
  void StepHint(float seconds);
  void SendVoiceStates();
  /// Takes the leave prompt off the display when it is shown.
  void DismissLeavePrompt();
  /// Pushes the state with its delay unless the lobby is locked; true when pushed.
  bool PushUnlessLocked(int32_t state, float delay);

  Callback2P<UiMenuStateLobby, void, int, int> leaveAnswered_;
};

}  // namespace zyn
