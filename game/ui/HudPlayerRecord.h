#pragma once
// The HUD state of one local player inside the menu manager: its movies (held by live id, so
// a movie the Flash manager has let go reads as absent), the status menu, the HUD's hiding
// and input blocks, the reward shown after a pick-up and the weapon select's force-close.
// A record is free while its key is 0.

#include <cstdint>

namespace zyn {

class Player;

/// HUD movie ids.
enum HudMovieId : int32_t {
  kHudMovieLoading = 7,
  kHudMoviePrompt = 15,
  kHudMovieActionPrompt = 16,
  kHudMovieStatusPanel = 18,
  kHudMovieStatusMenu = 19,
  kHudMovieCampsiteSkillsTab = 21,
  kHudMovieCampsiteTravelTab = 22,
  kHudMovieCampsiteSalvageTab = 23,
  kHudMovieWorldMap = 24,
  kHudMovieCampsiteMain = 25,
  kHudMovieCampsiteGroup = 28,  ///< the visibility of 21-24 and 29 at once
  kHudMovieCampsiteExtra = 29,
  kHudMovieWeaponA = 30,
  kHudMovieWeaponB = 31,
  kHudMovieWeaponBAlias = 32,
  kHudMovieWeaponSelect = 35,
  kHudMovieReticle = 36,
  kHudMovieAmmoCounter = 37,
  kHudMovieReload = 38,
  kHudMovieSaveIcon = 40,
  kHudMovieWeaponSelectOnline = 49,
  kHudMovieSkillsPanel = 52,
  kHudMovieTravelPanel = 53,
  kHudMovieSalvagePanel = 54,
  kHudMovieLoadingPrompt = 82,
  kHudMovieMarkers = 84,
  kHudMovieTutorial = 86,
  kHudMovieMain = 89,
  kHudMovieSubtitles = 90,
  kHudMovieCalibration = 95,
};

struct HudPlayerRecord {
  static constexpr int32_t kStatusPanelCount = 5;
  static constexpr int32_t kNoRewardItem = -1;

  // identity
  uint32_t playerInstanceId = 0;  ///< the key; 0 while free
  Player* player = nullptr;
  // weapon select
  bool weaponSelectRequested = false;
  bool weaponSelectForceClosed = false;
  // status menu
  bool shutdownRequested = false;
  int32_t statusPanel = 0;
  bool menuShown = false;
  bool rewardPending = false;
  bool rewardItemPending = false;
  int32_t rewardItem = kNoRewardItem;
  int32_t rewardValue = 0;
  bool rewardFlag = false;
  // HUD hiding
  bool hiddenA = false;
  bool hiddenB = false;
  float hideTimer = 0.0f;
  bool hiddenByCall = false;
  float inputBlockTimers[2] = {0.0f, 0.0f};

  // movies, by live id (0: none)
  uint32_t prompt = 0, actionPrompt = 0, statusPanelMovie = 0, statusMenu = 0;
  uint32_t skillsTab = 0, travelTab = 0, salvageTab = 0, worldMap = 0, campsiteMain = 0, campsiteExtra = 0;
  uint32_t skillsPanel = 0, travelPanel = 0, salvagePanel = 0;
  uint32_t weaponA = 0, weaponB = 0, weaponSelect = 0, reticle = 0, ammoCounter = 0, reload = 0;
  uint32_t markers = 0, tutorial = 0, mainHud = 0;

  /// The slot that holds a HUD movie id, null for ids the record holds no movie for.
  uint32_t* MovieSlot(int32_t movieId);
};

}  // namespace zyn
