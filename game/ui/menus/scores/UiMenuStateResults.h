#pragma once
// The screen at the end of a round: the results base with the objectives, the highlights button
// and, for the team that chooses, the team vote (sub-state 1: left and right pick a side, select
// casts the vote, the seconds count down). With something to show and before the round's end
// it goes on to the round highlights (77) and back; it stops the music 4 s before the next
// round and fades out at 0.5 s, once each. Back asks whether to leave for the main menu.
//
//   codes (sub-state 0): 83 exit warning, 273/277 to the panel, 289 store page, 301 highlights
//   codes (sub-state 1): 83 back to the scoreboard once voted, 281/285 choose, 289 vote

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/scores/UiMenuStateResultsBase.h"

namespace zyn {

class UiMenuStateResults : public UiMenuStateResultsBase {
 public:
  /// The session events the results follow: the vote counts changed, and the ready flags.
  static constexpr uint32_t kVoteCountEvent = 0x8;
  static constexpr uint32_t kReadyFlagsEvent = 0x80000;
  /// The code that opens the round highlights.
  static constexpr int32_t kHighlightsCode = 301;
  /// The seconds before the round's end at which the music stops and the screen fades out.
  static constexpr float kMusicStopSeconds = 4.0f;
  static constexpr float kFadeOutSeconds = 0.5f;
  /// How the main tracker is asked to return to the main menu after the exit warning.
  static constexpr int32_t kReturnKind = 2;
  static constexpr int32_t kReturnReason = 3;

  UiMenuStateResults(int32_t id, int32_t movieNumber, const char* panelClip);

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void Update(float seconds) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void OnSessionEvent(uint32_t event, void* data) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnMouseRollOut(int32_t kind, int32_t index, const char* target) override;
  void BuildTables() override;

  /// "SetReadyState"(slot, ready).
  virtual void SetReadyState(uint8_t slot, bool ready);
  /// The round's end as the screen shown over the results sees it: the music stops at 4 s,
  /// and `shown`'s panel fades out at 0.5 s (once each; at once without a countdown).
  void StepRoundEnd(UiMenuStateBase& shown);
  /// The exit warning's answer: input comes back; a confirmation returns to the main menu.
  void OnExitAnswered(int answer, int user);

  bool fadedOut = false;
  /// The notification id while no exit warning is shown.
  static constexpr int32_t kNoNotification = -1;
  /// The exit warning while it is shown.
  int32_t notificationId = kNoNotification;
  int32_t enteredFrom = -1;

 protected:
  /// The entry every results screen shares; false when the generic entry refuses.
  bool EnterResults(int32_t from, int32_t to);
  void ShowExitWarning();
  void CastVote();
  void SetVoteSelection(int32_t choice);
  void SetVoteLegend(int32_t index);
  void UpdateVote(float remaining);
  void OpenHighlights();
  /// Asks for the image of the local player's character, the roster entry of her row's image.
  void RequestLocalCharacterImage();

  Callback2P<UiMenuStateResults, void, int, int> exitAnswered_;
};

/// The results of a game of individual players: the same, with the results music.
class UiMenuStateIndividiualPlayersResults final : public UiMenuStateResults {
 public:
  using UiMenuStateResults::UiMenuStateResults;
  bool OnEnter(int32_t from, int32_t to) override;
};

}  // namespace zyn
