#pragma once
// The menu manager's natives that hand the HUD a request of the scripts' own: UI objects let
// go, the loading screen's pending name, the menus' sound cue, prompts for a listener, the
// record's read-only answers, the interaction target and leaving it, the weapon slot, the
// campsite's weapon model, the status-menu request, notifications with their texts, the menu
// states' script words, the loadout screen of the game-progress record, the global menu flags
// and the waypoint on a map marker. NtMenuManager.cpp lists them at their positions.
//
// Game thread only.

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"

namespace zyn::menu_manager_natives {

/// The HUD record key of the player object argument at `at`: its instance's id (0: none,
/// which the first record answers).
inline uint32_t PlayerKey(uint32_t n, const uint32_t* a, uint32_t at) {
  const Instance* player = InstanceOfObjectWord(WordArgument(n, a, at));
  return player != nullptr ? player->uniqueId : 0;
}

void ReleaseMovieObject(void*, uint32_t n, const uint32_t* a, void*);
void SetPendingName(void*, uint32_t n, const uint32_t* a, void*);
void SoundComplete(void*, uint32_t n, const uint32_t* a, void*);
void AddPrompt(void*, uint32_t n, const uint32_t* a, void* result);
void StatusShutdownRequested(void*, uint32_t n, const uint32_t* a, void* result);
void RewardItem(void*, uint32_t n, const uint32_t* a, void* result);
void InteractionTarget(void*, uint32_t n, const uint32_t* a, void* result);
void LeaveInteraction(void*, uint32_t n, const uint32_t* a, void*);
void HudHiddenByCall(void*, uint32_t n, const uint32_t* a, void* result);
void SelectWeaponSlot(void*, uint32_t n, const uint32_t* a, void*);
void SetWeaponModelParts(void*, uint32_t n, const uint32_t* a, void*);
void RequestStatusMenu(void*, uint32_t n, const uint32_t* a, void*);
void ShowNotification(void*, uint32_t n, const uint32_t* a, void* result);
void ShowNotificationWithTexts(void*, uint32_t n, const uint32_t* a, void* result);
void StateResult(void*, uint32_t n, const uint32_t* a, void* result);
void SetLoadoutFirstParameter(void*, uint32_t n, const uint32_t* a, void*);
void SetLoadoutSecondParameter(void*, uint32_t n, const uint32_t* a, void*);
/// Native 71: the loadout screen with the game-flow id of the progress record's source 1 or 2
/// (0 without a record), its parameters 1 and 0, pushed.
void OpenProgressLoadout(void*, uint32_t n, const uint32_t* a, void*);
void SetMarkerWaypoint(void*, uint32_t n, const uint32_t* a, void* result);
void QuitConfirmationOpen(void*, uint32_t n, const uint32_t* a, void* result);
void RequestPopupClose(void*, uint32_t n, const uint32_t* a, void*);

}  // namespace zyn::menu_manager_natives
