/*
 * Answers the menus' questions by passing them to the running game's services, holding no state of
 * its own. Sounds that must be stopped later live in the caller's handle, which StartMenuSound
 * fills and StopSound empties. Movies are named by number: one call makes a new copy, another
 * finds a copy already open, and calls from a movie go back through the menu manager with their
 * screen.
 */
#include "game/ui/menus/MenuStateHost.h"

#include "engine/core/time/Clock.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundOwner.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovie.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiGameServices.h"

namespace zyn {
namespace {

constexpr int32_t kFirstInputDevice = 0;
constexpr int32_t kFirstLocalPlayer = 0;
// The game run state in which the menus route no input.
constexpr int32_t kRunStateNoMenuInput = 1;

}  // namespace

uint64_t GameMenuStateHost::NowMs() { return GetTimeMs(); }

// The scale counts 30 Hz frames: 1 gives about 0.033 seconds and 2 about 0.067.
float GameMenuStateHost::FrameSeconds() { return GetFrameTimeScale().Get() * FrameTimeScale::kSecondsPerFrame; }

bool GameMenuStateHost::IsInputDown(int32_t code) { return GetUiGameServices().IsInputDown(kFirstInputDevice, code); }

bool GameMenuStateHost::MenusMayTakeInput() {
  UiGameServices& game = GetUiGameServices();
  // All four conditions must hold, and the first that fails ends the test, so the later services
  // are not asked.
  return game.PauseState() != kRunStateNoMenuInput && !GetMenuManager().IsNotificationShowing() &&
         !GetTextChatDisplayManager().IsTakingTypedText() && game.IsInputDevicePresent(kFirstInputDevice);
}

void GameMenuStateHost::SetCursorCapture(bool captured) { GetUiGameServices().SetCursorCapture(captured); }

bool GameMenuStateHost::HudKeepsPointer() {
  return GetMenuManager().HasHudElement(kFirstLocalPlayer, kHudElementStatusScreen);
}

void GameMenuStateHost::PlayMenuSound(uint32_t entry) {
  SoundHandle dropped;  // the sound plays on; nothing holds it
  PlayMenuSoundEntry(&dropped, entry);
}

// Plays the same entries as PlayMenuSound, but the handle stays with the caller, who needs it for
// StopSound.
void GameMenuStateHost::StartMenuSound(uint32_t entry, SoundHandle* handle) { PlayMenuSoundEntry(handle, entry); }

// The global sound data names no results music yet: the round ends in silence.
void GameMenuStateHost::StartResultsMusic(int32_t, SoundHandle* handle) { handle->Reset(); }

void GameMenuStateHost::StopSound(SoundHandle* handle, int32_t reason) {
  // A sound that has already ended leaves no owner to stop. The handle is reset in both cases, so
  // stopping it twice does no harm.
  if (SoundOwner* owner = handle->Get()) owner->Stop(reason);
  handle->Reset();
}

IScaleformMovieInstance* GameMenuStateHost::LoadMenuMovie(int32_t movieNumber) {
  // Does not look for an open copy first; a caller that wants to reuse one asks FindOpenMenuMovie
  // beforehand.
  return GetMenuManagerImpl().LoadMovie(movieNumber, kAnyPlayerFilter, nullptr, 0);
}

IScaleformMovieInstance* GameMenuStateHost::FindOpenMenuMovie(int32_t movieNumber) {
  // Open movies are found by name, so the number is first turned into its definition. Nothing is
  // loaded on this path.
  const MenuMovieDefinition* definition = GetMenuManagerImpl().FindMovieDefinition(movieNumber, kAnyPlayerFilter);
  if (definition == nullptr) return nullptr;
  const ScaleformMovie* open = GetScaleformManager().FindMovieByName(definition->desc.name.Get());
  // A movie can be open without a running copy; the empty test must come before taking element 0.
  if (open == nullptr || open->Instances().IsEmpty()) return nullptr;
  return open->Instances()[0];
}

int32_t GameMenuStateHost::RouteMovieCall(IScaleformMovieInstance* movie, const char* method,
                                          const flashkit::Value* args, uint32_t count, MenuScreenOperations* screen) {
  // The screen goes along with the call so that the menu manager can act on the one whose movie
  // made it.
  return GetMenuManagerImpl().OnMovieEvent(movie, method, args, count, screen);
}

const char* GameMenuStateHost::LocalizeString(const char* key) { return GetMenuManager().LocalizeString(key); }

void GameMenuStateHost::SetHudElementVisible(uint32_t playerInstanceId, int32_t element, bool visible) {
  GetMenuManagerImpl().SetHudElementVisible(playerInstanceId, element, visible);
}

void GameMenuStateHost::SetPlayerHudVisible(uint32_t playerInstanceId, bool visible) {
  GetMenuManagerImpl().SetHudVisible(playerInstanceId, visible);
}

}  // namespace zyn
