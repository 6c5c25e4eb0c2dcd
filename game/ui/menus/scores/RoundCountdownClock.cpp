/*
 * Counts down to a round end given in session clock milliseconds and writes the seconds into a
 * panel clip. Bind copies the target once; Update and ExpireIfDue then work from that copy and the
 * current session clock. The clip is optional: without it the seconds are still tracked and expiry
 * still works.
 */
#include "game/ui/menus/scores/RoundCountdownClock.h"

#include <cstdio>

#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateBase.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"

namespace zyn {
namespace round_clock {

constexpr const char* kClockClip = "countdown_clock_mc";
constexpr const char* kClockText = "timer_txt";
constexpr const char* kClockText2 = "timer2_txt";
constexpr const char* kClockEndLabel = "clock_end";
constexpr const char* kReturnLobbyKey = "$Result_ReturnLobby";
constexpr double kMillisecondsToSeconds = 0.001;

}  // namespace round_clock

void RoundCountdownClock::Bind(UiMenuStateBase& screen) {
  using namespace round_clock;
  Release();
  flashkit::Value text;
  // A clip lacking either text is dropped again, so Update can write both without checking them.
  if (!screen.panelValue.GetMember(kClockClip, &clock_) || clock_.IsUndefined() ||
      !clock_.GetMember(kClockText, &text) || !clock_.GetMember(kClockText2, &text))
    Release();
  const MatchRoundState round = GetUiMatchServices().RoundState();
  if (round.sessionState == MatchRoundState::kMatchEndState)
    screen.CallPanel("SetNextRoundInTxt", {PanelText(LocalText(screen, kReturnLobbyKey))});
  set_ = round.roundEndSet;
  targetMs_ = round.roundEndMs;
  // The seconds left are never negative, so -1 makes the first Update with a target write the
  // texts.
  lastSecondShown_ = -1;
}

float RoundCountdownClock::RemainingSeconds() const {
  if (!set_) return 0.0f;
  const uint64_t now = GetUiMatchServices().SessionClockMs();
  // The times are unsigned, so a passed target must be caught before the subtraction, which would
  // wrap to a huge number.
  if (now >= targetMs_) return 0.0f;
  return static_cast<float>(static_cast<double>(targetMs_ - now) * round_clock::kMillisecondsToSeconds);
}

void RoundCountdownClock::Update() {
  if (!set_) return;
  // Fractions are cut off: 2500 ms left shows 2, and 0 already shows during the last second,
  // before ExpireIfDue can act.
  const int32_t seconds = SecondsLeft();
  if (seconds == lastSecondShown_) return;
  lastSecondShown_ = seconds;
  if (clock_.IsUndefined()) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", seconds);
  flashkit::Value shown;
  shown.SetOwnedString(text);
  clock_.SetMember(round_clock::kClockText, shown);
  clock_.SetMember(round_clock::kClockText2, shown);
  if (seconds == 0) clock_.GotoAndPlay(round_clock::kClockEndLabel);
}

bool RoundCountdownClock::ExpireIfDue() {
  UiMatchServices& match = GetUiMatchServices();
  LocalMatchPerformance local;
  // Any failed condition leaves set_ alone, so a later call tries again.
  if (!set_ || RemainingSeconds() > 0.0f || !match.LocalPerformance(&local)) return false;
  const MatchRoundState round = match.RoundState();
  const bool atEnd =
      round.sessionState == MatchRoundState::kRoundEndState || round.sessionState == MatchRoundState::kMatchEndState;
  if (!round.rulesRunning || !atEnd) return false;
  // Clearing the target makes later calls return false until Bind sets a new one.
  set_ = false;
  match.AdvanceSessionState();
  return true;
}

}  // namespace zyn
