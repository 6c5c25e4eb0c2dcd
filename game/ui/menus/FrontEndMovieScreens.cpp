// The front end's full-screen movies: the attract movie and the new game's intro.
#include "engine/cinematic/MovieLayer.h"
#include "engine/cinematic/MoviePlayer.h"
#include "engine/fx/EffectsLayer.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateFrontEnd.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

// A movie screen waits this long before it queues its movie.
constexpr float kMovieStartDelaySeconds = 0.25f;
// The movie queue's phase once a movie has ended or was stopped.
constexpr int32_t kMovieEnded = 1;
// The intro fades the screen on its own channel: black over five frames, clear for the movie.
constexpr int kIntroFadeChannel = 10;
constexpr float kFadeBlack = 100.0f;
constexpr float kFadeClear = 0.0f;
constexpr int32_t kIntroFadeFrames = 5;
constexpr int32_t kFadeAtOnce = 0;

// The codes that skip a front-end movie.
bool IsMovieSkipCode(int32_t code) {
  return code == kMenuCodeBack || code == kMenuCodeStart || code == kMenuCodeSelect;
}

// Counts a movie screen's start delay down; true in the update it runs out.
bool StartDelayRunsOut(float& delay, float seconds) {
  if (delay <= 0.0f) return false;
  delay -= seconds;
  return delay <= 0.0f;
}

}  // namespace

bool UiMenuStateAttractMode::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  lingerMovieOnExit = false;
  startDelay = kMovieStartDelaySeconds;
  return true;
}

void UiMenuStateAttractMode::Update(float seconds) {
  if (!StartDelayRunsOut(startDelay, seconds)) return;
  GetMovieQueue().Enqueue("AttractMode", false, this);
  GetMovieQueue().MarkMenuMovie();
}

void UiMenuStateAttractMode::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (IsMovieSkipCode(code)) GetMovieLayer().RequestStop();
}

void UiMenuStateAttractMode::OnMoviePhase(int32_t phase) {
  if (phase != kMovieEnded || Manager() == nullptr) return;
  Manager()->RequestExitAll();
  Manager()->ExitAllStates();
  Manager()->Update();
  RequestScreen(kMenuStatePressStart);
}

bool UiMenuStateIntroMovie::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  SetFadeChannelTarget(kIntroFadeChannel, kFadeBlack, kIntroFadeFrames);
  lingerMovieOnExit = false;
  startDelay = kMovieStartDelaySeconds;
  movieId = kNoMovie;
  return true;
}

void UiMenuStateIntroMovie::Update(float seconds) {
  if (!StartDelayRunsOut(startDelay, seconds)) return;
  SetFadeChannelTarget(kIntroFadeChannel, kFadeClear, kFadeAtOnce);
  movieId = GetMovieQueue().Enqueue("NewGameIntro", false, this);
  GetMovieQueue().MarkMenuMovie();
}

void UiMenuStateIntroMovie::OnButtonDown(int32_t code, int32_t /*value*/) {
  if (IsMovieSkipCode(code)) GetMovieLayer().RequestStop();
}

void UiMenuStateIntroMovie::OnMoviePhase(int32_t phase) {
  if (phase != kMovieEnded || movieId == kNoMovie) return;
  movieId = kNoMovie;
  SetFadeChannelTarget(kIntroFadeChannel, kFadeBlack, kFadeAtOnce);
  // A skip while the front end is already going back to press start leads nowhere else.
  if (Manager() != nullptr && Manager()->CurrentId() == Id() && Manager()->PendingId() != kMenuStatePressStart)
    RequestScreen(kMenuStateMain2Game);
}

bool UiMenuStateIntroMovie::OnExit(int32_t from, int32_t to) {
  const bool left = UiMenuStateGeneric::OnExit(from, to);
  if (movieId != kNoMovie) {
    GetMovieQueue().StopIfCurrent(movieId, GetMoviePlayback());
    GetEffectsLayer().ClearFadeChannels();
    movieId = kNoMovie;
  }
  return left;
}

}  // namespace zyn
