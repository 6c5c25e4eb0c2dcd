#pragma once
// Scripts' menu manager ("menumanager"): a namespace of natives over the HUD, the menus and
// the notification display; its one-word value means nothing. These natives show and ask about
// a player's HUD elements, status menu and campsite screen (a player script object names the
// HUD record of its instance; none, or one without a record, the first record), answer the
// fixed questions, give the game flow's camp rows, the notification on display and the menu
// states.
//
//   zyn::InstallBuiltNatives("NtMenuManager", zyn::MenuManagerNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

struct CampTable;
struct RegionDataRecord;

/// Native positions of "menumanager".
enum MenuManagerNative : uint32_t {
  kMenuNativeRequestMovieObject = 0,
  kMenuNativeReleaseMovieObject = 1,
  kMenuNativeSetPendingName = 2,
  kMenuNativeSoundComplete = 3,
  kMenuNativeShowHudElement = 4,
  kMenuNativeHasHudElement = 5,
  kMenuNativeHideHudElement = 6,
  kMenuNativeHideAllHudElements = 7,
  kMenuNativeHideLocalHudElement = 8,
  kMenuNativeRequestHud = 9,
  kMenuNativeRequestHudForAll = 10,
  kMenuNativeHideHudFor = 11,
  kMenuNativeAddPrompt = 12,
  kMenuNativeRemovePrompt = 13,
  kMenuNativePassPrompt = 14,
  kMenuNativeFailPrompt = 15,
  kMenuNativeCycleStatusPage = 16,
  kMenuNativeStatusPage = 17,
  kMenuNativeHideStatusMenu = 18,
  kMenuNativeShowStatusMenu = 19,
  kMenuNativeStatusMenuShown = 20,
  kMenuNativeShutDownStatusMenu = 21,
  kMenuNativeStatusShutdownRequested = 22,
  kMenuNativeRewardItem = 23,
  kMenuNativeReadCampsiteTutorials = 24,
  kMenuNativeCycleCampsitePanel = 25,
  kMenuNativeSelectCampsitePanel = 26,
  kMenuNativeCampsitePanel = 27,
  kMenuNativeLeaveCampsiteFullScreen = 28,
  kMenuNativeEnterCampsiteFullScreen = 29,
  kMenuNativeCampsiteFullScreen = 30,
  kMenuNativeScriptFlag = 31,
  kMenuNativeSetScriptFlag = 32,
  kMenuNativeCampsiteOpen = 33,
  kMenuNativeZoomWorldMap = 34,
  kMenuNativePanelChoiceLocked = 35,
  kMenuNativeFastTravelAvailable = 36,
  kMenuNativeInteractionTarget = 37,
  kMenuNativeCampRow = 38,
  kMenuNativeRegionRow = 39,
  kMenuNativeShowRegionUnits = 40,
  kMenuNativeAlwaysTrue = 41,
  kMenuNativeLeaveInteraction = 42,
  kMenuNativeHudVisible = 43,
  kMenuNativeHudHiddenByCall = 44,
  kMenuNativeSelectWeaponSlot = 45,
  kMenuNativeRefreshAmmoCounters = 46,
  kMenuNativeHideWeaponSelect = 47,
  kMenuNativeRefreshWeaponPanel = 48,
  kMenuNativeRequestStatusMenu = 49,
  kMenuNativeDiscoverRegionHints = 50,
  kMenuNativeDiscoverRelicHints = 51,
  kMenuNativeDiscoverDocumentHints = 52,
  kMenuNativeDiscoverSecretHints = 53,
  kMenuNativeShowRelicThumbnail = 54,
  kMenuNativeSetWeaponModelParts = 55,
  kMenuNativeRefreshSkillMasks = 56,
  kMenuNativeSetCompletionMarker = 57,
  kMenuNativeHideCompletionMarkers = 58,
  kMenuNativeSelectCompletionMarker = 59,
  kMenuNativeShowNotification = 60,
  kMenuNativeShowNotificationWithTexts = 61,
  kMenuNativeAnswerNotification = 62,
  kMenuNativeNotificationShown = 63,
  kMenuNativeClearNotifications = 64,
  kMenuNativeCurrentState = 65,
  kMenuNativePushState = 66,
  kMenuNativeReplaceState = 67,
  kMenuNativeStateResult = 68,
  kMenuNativeSetLoadoutFirstParameter = 69,
  kMenuNativeSetLoadoutSecondParameter = 70,
  kMenuNativeOpenProgressLoadout = 71,
  kMenuNativeGameFlowValue = 72,
  kMenuNativeSetMarkerWaypoint = 73,
  kMenuNativeQuitConfirmationOpen = 74,
  kMenuNativeAlwaysFalse = 75,
  kMenuNativeRequestPopupClose = 76,
  kMenuNativeInLoadoutEdit = 77,
};


/// The menu state native 77 asks about (the loadout edit view).
inline constexpr int32_t kLoadoutEditMenuState = 82;

/// The address word of a camp table's row; 0 for a row outside the table.
uint32_t CampRowWord(const CampTable& camps, int32_t row);
/// The address word of region record row + 1 (the regions a script counts from the first
/// after the world's own); 0 for a negative row or one past the table.
uint32_t RegionRowWord(const RegionDataRecord* regions, uint32_t count, int32_t row);

std::span<const BuiltNative> MenuManagerNatives();

}  // namespace zyn
