/*
 * Plays the video named by movieName through the movie queue, driven by one phase and one timer.
 * OnEnter arms the timer, Update makes the timed transitions, OnButtonDown the pressed ones, and
 * OnMoviePhase closes the screen when the queue reports the end. movieNumber ties the screen to
 * its queue entry and is kNoMovie whenever there is nothing of its own to stop. movieName has to
 * be set before the start delay runs out, because Update reads it then.
 */
#include "game/ui/menus/extras/UiMenuStateExtrasVideoPlayer.h"

#include "engine/cinematic/MoviePlayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/UiExtrasServices.h"

namespace zyn {
namespace {

constexpr int32_t kVideoEnded = 1;
constexpr bool kNoLoop = false;
// While its own movie ends the queue still holds it: at most one entry means none follows.
constexpr size_t kMoviesLeftAtEnd = 1;

}  // namespace

bool UiMenuStateExtrasVideoPlayer::IsPlayerCode(int32_t code) {
  return (code >= 25 && code <= 28) || code == 81 || code == kMenuCodeBack || code == kMenuCodeStart ||
         code == kMenuCodeUp || code == kMenuCodeDown || code == kMenuCodeLeft || code == kMenuCodeRight ||
         code == kMenuCodeSelect || (code >= 296 && code <= 301);
}

bool UiMenuStateExtrasVideoPlayer::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  timer = kStartSeconds;
  phase = kStarting;
  movieNumber = kNoMovie;
  GetUiExtrasServices().CountExtrasView(ExtrasView::kVideos);
  return true;
}

void UiMenuStateExtrasVideoPlayer::Update(float seconds) {
  // Zero means that no timed transition is waiting, as during plain playback. Each phase that
  // needs one sets the timer together with the phase.
  if (timer <= 0.0f) return;
  timer -= seconds;
  if (timer > 0.0f) return;
  timer = 0.0f;
  switch (phase) {
    case kStarting:
      movieNumber = GetMovieQueue().Enqueue(movieName.c_str(), kNoLoop, this);
      GetMovieQueue().MarkMenuMovie();
      phase = kPlaying;
      return;
    case kBackButtonShown:
      CallPanelByPath("ShowBackButton", {flashkit::Value(false)});
      phase = kPlaying;
      return;
    case kFadingOut:
      // Stopping resets movieNumber, so the StopMovie in OnExit finds no movie to stop a second
      // time.
      StopMovie();
      if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
      return;
    default: return;
  }
}

void UiMenuStateExtrasVideoPlayer::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (!IsPlayerCode(code)) return;
  switch (phase) {
    // Nothing has been queued yet, so the screen closes at once, without a fade.
    case kStarting:
      if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
      return;
    case kPlaying:
      CallPanelByPath("ShowBackButton", {flashkit::Value(true)});
      timer = kBackButtonSeconds;
      phase = kBackButtonShown;
      return;
    case kBackButtonShown:
      // Other presses neither hide the button nor extend its time: the five seconds run from the
      // press that showed it.
      if (code != kMenuCodeBack) return;
      timer = kFadeSeconds;
      phase = kFadingOut;
      CallPanelByPath("FadeForExit", {flashkit::Value(static_cast<double>(kFadeSeconds))});
      return;
    default: return;
  }
}

void UiMenuStateExtrasVideoPlayer::OnMoviePhase(int32_t moviePhase) {
  // The ending movie still counts as pending. With Pending() at 1 the screen closes; at 2 another
  // movie follows and the screen stays.
  if (moviePhase != kVideoEnded || movieNumber == kNoMovie || GetMovieQueue().Pending() > kMoviesLeftAtEnd) return;
  // Cleared before the pop, so a repeated end notice is ignored and OnExit does not try to stop a
  // movie that is already over.
  movieNumber = kNoMovie;
  if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
}

bool UiMenuStateExtrasVideoPlayer::OnExit(int32_t from, int32_t to) {
  StopMovie();
  return UiMenuStateGeneric::OnExit(from, to);
}

void UiMenuStateExtrasVideoPlayer::StopMovie() {
  if (movieNumber != kNoMovie) GetMovieQueue().StopIfCurrent(movieNumber, GetMoviePlayback());
  GetMovieQueue().ClearPending();
  movieNumber = kNoMovie;
}

}  // namespace zyn
