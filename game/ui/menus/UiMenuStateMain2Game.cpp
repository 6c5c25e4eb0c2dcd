/*
 * Takes the player from the menus into the game: OnEnter asks for a save slot's load or for a
 * level, and Update finishes the handover and reports the menus done once handoverTimer runs out.
 * ChapterReplayActive is tested first and SaveSlotContinueMode after it; both are globals shared
 * with other screens.
 */
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateFrontEnd.h"

namespace zyn {
namespace {

// The new game's first level.
constexpr const char* kNewGameLevel = "cine_chaos_beach";
constexpr int32_t kFirstSaveSlot = 1;
constexpr int32_t kNormalDifficulty = 1;

int32_t ProfileDifficulty() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  return profile != nullptr ? profile->GetDifficulty() : kNormalDifficulty;
}

int32_t ProfileSaveSlot() {
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  return profile != nullptr ? profile->GetSaveSlot() : kFirstSaveSlot;
}

}  // namespace

bool UiMenuStateMain2Game::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  handoverTimer = kHandoverSeconds;
  chapterRequested_ = false;
  if (ChapterReplayActive) return true;
  UiFrontEndServices& frontEnd = GetUiFrontEndServices();
  if (SaveSlotContinueMode) {
    const int32_t slot = ProfileSaveSlot();
    frontEnd.LoadSaveSlot(slot);
    // The load above already has its slot number, so moving the profile off the campsite slot here
    // does not change which save is loaded.
    PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    if (slot == kCampsiteSaveSlot && profile != nullptr) profile->SetSaveSlot(profile->GetSecondSaveSlot());
  } else {
    frontEnd.ResetGameStateForNewGame(ProfileDifficulty());
    frontEnd.RequestLevelLoad(kNewGameLevel, kStartModeNewGame);
  }
  return true;
}

void UiMenuStateMain2Game::Update(float seconds) {
  UiFrontEndServices& frontEnd = GetUiFrontEndServices();
  if (ChapterReplayActive && SelectedChapterIndex != kNoChapter) {
    UiFrontEndServices::Chapter chapter;
    // Once per entry: a level request repeated while it loads would reset the game again.
    if (!chapterRequested_ && frontEnd.ChapterAt(SelectedChapterIndex, &chapter)) {
      frontEnd.ResetGameStateForNewGame(ProfileDifficulty());
      frontEnd.SetGameFlowText(chapter.text);
      frontEnd.RequestLevelLoad(chapter.level, kStartModeChapterReplay);
    }
    // Set even when ChapterAt finds nothing, so the lookup is not repeated before the next entry.
    chapterRequested_ = true;
  } else if (!ChapterReplayActive && SaveSlotContinueMode) {
    if (frontEnd.QueuedSaveOperation() != 0) return;  // the load is still on its way
    const bool corrupted = frontEnd.IsSaveCorrupted();
    // Cleared so that the load's result is handled once; the countdown below was held back until
    // now.
    SaveSlotContinueMode = false;
    if (corrupted) {
      RequestScreen(kMenuStateMainMenu);
      return;
    }
    frontEnd.StartGame(kStartModeContinue);
  } else if (!ChapterReplayActive) {
    frontEnd.HandOverSaveSlot(ProfileSaveSlot());
  }
  // Zero means the handover is done, so SetMenuDone comes once per entry: 0.04 left and a step of
  // 0.06 give -0.02, stored as 0.
  if (handoverTimer <= 0.0f) return;
  handoverTimer -= seconds;
  if (handoverTimer > 0.0f) return;
  handoverTimer = 0.0f;
  frontEnd.SetMenuDone();
}

}  // namespace zyn
