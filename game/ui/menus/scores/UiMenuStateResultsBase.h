#pragma once
// The base of the screens between rounds and at a match's end: the scoreboard of every player
// whose info says so (or is this station's), the game's round and match texts, the outcome
// texts, the local player's performance and accolades (which decide whether the round
// highlights have something to show), and the countdown clock to the next round. When the
// countdown has run out the session is asked, once, to go on from its round's end.
//
//   enter:   BindCountdownClip, SetGameInfo, BuildTables, SetLocalPlayerHighlights, outcome texts
//   update:  UpdateClock, OnRoundTimerExpired once the round end has passed, voice states

#include <cstdint>

#include "engine/sound/SoundOwner.h"
#include "game/ui/menus/MenuImageRequests.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/scores/RoundCountdownClock.h"
#include "game/ui/menus/scores/UiMenuStateScoreMenuBase.h"

namespace zyn {

class UiMenuStateResultsBase : public UiMenuStateScoreMenuBase {
 public:
  /// The player-info flag of a participant the results list.
  static constexpr uint32_t kResultsListedFlag = 12;
  /// The state of the round highlights.
  static constexpr int32_t kRoundHighlightsState = kMenuStateRoundHighlights;
  /// The reason a screen stops its music.
  static constexpr int32_t kMusicStopReason = 4;
  /// The screen-fade channel of the round's end.
  static constexpr int kResultsFadeChannel = 9;
  static constexpr float kFadedOut = 100.0f;
  static constexpr float kFadedIn = 0.0f;
  static constexpr int32_t kOneFrame = 1;

  using UiMenuStateScoreMenuBase::UiMenuStateScoreMenuBase;

  /// Listed when the info has flag 12 or is this station's.
  bool IncludePlayer(const ScoreParticipant& participant) override;
  /// "TRIBE n", n the team index (the type) plus 1.
  bool GetTeamName(uint32_t bufferSize, char* buffer, int32_t teamType) override;
  bool OnExit(int32_t from, int32_t to) override;
  void ReleasePanelValues() override;
  void Update(float seconds) override;

  /// "SetGameInfo": the mode's and level's names, rounds played and to win, match over, the
  /// rules' mode text.
  virtual void SetGameInfo();
  /// Builds the lists, sorts them, names the teams and sends the screen's tables.
  virtual void BuildTables();
  /// Writes the whole seconds left into the clock's texts when they change; "clock_end" at 0.
  virtual void UpdateClock();
  /// Takes the panel's countdown clock and its texts, and the round's end as the timer.
  virtual void BindCountdownClip();
  /// "SetLocalPlayerPerformance" and "SetLocalPlayerHighlights"; decides highlightsPending.
  virtual void SetLocalPlayerHighlights();
  /// While the rules run at a round's or match's end: the timer is cleared and the session
  /// asked to go on.
  virtual void OnRoundTimerExpired();

  /// The match and round outcome texts.
  void SetOutcomeTexts();
  /// Starts the results music of the local round outcome, letting the old one go.
  void PlayResultsMusic();
  /// Stops the music once (soundStopped).
  void StopMusicOnce();
  /// The seconds left to the round's end (0 once passed, or without a countdown).
  float RemainingSeconds() const { return clock_.RemainingSeconds(); }
  /// True while a countdown runs.
  bool HasTimer() const { return clock_.IsSet(); }

  bool highlightsPending = false;
  bool soundStopped = false;
  SoundHandle music;
  /// The images the screen shows (the local player's character), handed to its panel.
  MenuImageRequests characterImages{*this};

 protected:
  RoundCountdownClock clock_;
};

}  // namespace zyn
