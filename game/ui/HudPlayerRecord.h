#pragma once
// The HUD state of one local player inside the menu manager: its movies (held by live id, so
// a movie the Flash manager has let go reads as absent), the status menu, the HUD's hiding
// and input blocks, the reward shown after a pick-up and the weapon select's force-close.
// A record is free while its key is 0.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "game/ui/hud/AmmoCounterElement.h"
#include "game/ui/hud/HudAimTargets.h"
#include "game/ui/hud/HudCountdowns.h"
#include "game/ui/hud/HudDamageIndicators.h"
#include "game/ui/hud/HudElementMovie.h"
#include "game/ui/hud/HudIndicator.h"
#include "game/ui/hud/HudPromptList.h"
#include "game/ui/hud/HudXpQueue.h"
#include "game/ui/hud/ReticleElement.h"
#include "game/ui/hud/WeaponSelectElement.h"

namespace zyn {

class MenuManagerListener;
class Player;
struct InputActionState;

/// HUD movie ids.
enum HudMovieId : int32_t {
  kHudMovieLoading = 7,
  kHudMovieOverlay8 = 8,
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
  kHudMovieIndicator = 50,
  kHudMovieSkillsPanel = 52,
  kHudMovieTravelPanel = 53,
  kHudMovieSalvagePanel = 54,
  kHudMovieChallengeLabel = 55,
  kHudMovieTeamMemberView = 57,
  kHudMovieInstinct = 72,
  kHudMovieLoadingPrompt = 82,
  kHudMovieMarkers = 84,
  kHudMovieTutorial = 86,
  kHudMovieMain = 89,
  kHudMovieSubtitles = 90,
  kHudMovieOverlay94 = 94,
  kHudMovieCalibration = 95,
};

struct HudPlayerRecord {
  static constexpr int32_t kStatusPanelCount = 5;
  static constexpr int32_t kNoRewardItem = -1;

  // identity
  uint32_t playerInstanceId = 0;  ///< the key; 0 while free
  Player* player = nullptr;
  const InputActionState* actionStates = nullptr;  ///< the player's control-action states (null: none)
  // aim: the "WeaponType" name keys of the weapon in hand now and as the reticle last showed it
  uint32_t weaponType = 0, previousWeaponType = 0;
  bool aiming = false;
  HudAimTarget aimTarget = NoAimTarget();  ///< what her senses last told of the target she aims at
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
  bool statusRequested = false;  ///< a script asked for the status menu
  // HUD hiding
  bool hiddenA = false;
  bool hiddenB = false;
  float hideTimer = 0.0f;
  bool hiddenByCall = false;
  float inputBlockTimers[2] = {0.0f, 0.0f};

  // the frame driver's requests and holds
  bool pendingMovie15 = false;
  bool pendingStatusOpen = false;
  bool pendingStatusMovie = false;
  bool pendingCampsitePanels = false;
  bool pendingMovie25 = false;
  bool pendingHud = false;
  bool pendingMovie89 = false;
  bool overlayRequested = false;  ///< the HUD overlay (37) opens, or shows again, at the next pass
  bool busy = false;              ///< while set the frame driver leaves the player's movies alone
  bool statusBlocked = false;     ///< while set no status movie opens
  bool campsiteHasPanel22 = false;
  bool statusButtonArmed = false;
  bool cinematicHudHidden = false;
  int32_t cinematicHold = 0;          ///< frames before the HUD comes back after a cinematic
  float hudDelay = 0.0f;              ///< seconds before the frame driver's sub-steps run again
  int32_t campsiteCloseCountdown = 0; ///< frames before the campsite panels close (0: none pending)
  int32_t statusOpenLevel = 0;        ///< 3 or 4: how far the status menu opens
  int32_t campsiteMainState = 0;      ///< 1 once the campsite screen's main movie is made
  int32_t statusRequestFrames = -1;   ///< frames since the status menu was asked for (-1: none)
  bool campsitePopup = false;         ///< a campsite pop-up is open

  // campsite: the instances its 3D movies stand on, and the layouts of its panels
  uint32_t skillsAnchor = 0, travelAnchor = 0, salvageAnchor = 0, worldMapAnchor = 0;
  bool fastTravelAvailable = true;
  /// The campsite screen's panel (kCampsitePanel...), its full-screen show and its popups.
  int32_t campsitePanel = 0;
  bool campsiteFullScreen = false;
  bool campsiteCategoryOpen = false;
  bool travelDisabled = false;      ///< the campsite's "travelEnabled" is off
  uint32_t currentCampsite = 0;     ///< the intro id of the campsite the screen stands at
  uint32_t interactionTarget = 0;   ///< the intro id of the instance she interacts with (0: none)
  bool scriptFlag = false;          ///< kept for the scripts, which alone set and read it
  int32_t categoryZoomCountdown = 0;  ///< frames before the category zooms in (0: none)
  /// Frames before a confirm may close the popup: the broken weapon's after its upgrade, the
  /// broken weapon's before it, and the tutorial's.
  int32_t popupCounters[3] = {};
  bool skillTutorial = false, salvageTutorial = false, travelTutorial = false;
  /// The campsite's own tutorial is to show, its guided mode (2) is on, it has been done.
  bool campsiteTutorial = false, guidedTutorial = false, tutorialDone = false;
  bool brokenWeaponPopup = false, upgradePerformed = false;
  // fast travel: the request waits a tenth of a second before the level loads
  static constexpr uint32_t kTravelDestinationSize = 64;
  bool travelPending = false;
  float travelTimer = 0.0f;
  char travelDestination[kTravelDestinationSize] = {};
  const void* panelLayouts[3] = {};  ///< of panels 52, 53 and 54
  /// Per upgrade category (4-8): the OR of the first and of the second masks of the items she owns.
  static constexpr int32_t kFirstSkillCategory = 4;
  static constexpr uint32_t kSkillCategoryCount = 5;
  uint32_t skillMasks[kSkillCategoryCount][2] = {};
  bool thumbnailsAllowed = true;  ///< the HUD may show thumbnails (relics)
  // markers
  float markerTime = 0.0f, markerEnd = 0.0f, markerValue = 0.0f;
  /// The marker movie's margins in 1280 x 720 reference pixels, by kMarkerMargin...: its arrows'
  /// distances from the centre to their tips, asked of the movie when it opens.
  enum MarkerMargin : uint32_t { kObjectiveMarginY, kObjectiveMarginX, kWaypointMarginY, kWaypointMarginX, kMarkerMarginCount };
  float markerMargins[kMarkerMarginCount] = {};
  int32_t displayedMarkers = 0;  ///< objective markers the marker movie shows

  // network game: the listeners on the player, and each network player's effect flags
  static constexpr uint32_t kNetworkListenerCount = 12;
  struct EffectFlags {
    uint32_t netPlayer;  ///< the network player's whole duplicated-object handle (0: none)
    uint32_t flags;
  };
  MenuManagerListener* networkListeners[kNetworkListenerCount] = {};
  MenuManagerListener* challengeListener = nullptr;
  bool challengeComplete = false;  ///< a challenge message shows (cleared when it completes)
  Array<EffectFlags> effectFlags;
  /// The highlight flags of other players, by their instance id.
  struct HighlightFlags {
    uint32_t playerId;
    uint32_t flags;
  };
  Array<HighlightFlags> highlightFlags;

  // messages: the action prompts asked for, the open countdowns, the movies that carry a
  // selection status (by live id, 0 for none) and the ids refused the Revive marker state
  HudPromptList prompts;
  HudCountdowns countdowns;
  HudXpQueue xpMessages;  ///< waiting for the bottom line or a challenge message to clear
  Array<uint32_t> selectionMovies;
  Array<uint32_t> excludedIds;
  Array<uint32_t> collectiblePopups;  ///< network references waiting while a pop-up shows, first first
  // adaptations: each one's icon by id (sorted) with the duration clip of its icon, and the ids
  // whose banners wait, the front one's banner shown
  struct AdaptationIcon {
    uint8_t id;
    flashkit::Value duration;  ///< "_root.adaptation_<id>_mc.duration_mc"
  };
  Array<AdaptationIcon> adaptations;
  Array<uint8_t> activeAdaptations;

  // the reticle and the ammunition counter as last shown, over the movies they are bound to
  HudInstanceMovie reticleMovie{nullptr}, ammoCounterMovie{nullptr}, weaponSelectMovie{nullptr};
  WeaponSelectElement weaponSelectElement;
  HudDamageIndicators damageIndicators;  ///< the directions she was hurt from, on the reticle
  Array<HudIndicator> indicators;        ///< world indicators, sorted by their control's instance id
  ReticleElement reticleElement;
  AmmoCounterElement ammoCounterElement;

  // movies, by live id (0: none)
  uint32_t prompt = 0, actionPrompt = 0, statusPanelMovie = 0, statusMenu = 0;
  uint32_t skillsTab = 0, travelTab = 0, salvageTab = 0, worldMap = 0, campsiteMain = 0, campsiteExtra = 0;
  uint32_t skillsPanel = 0, travelPanel = 0, salvagePanel = 0;
  uint32_t weaponA = 0, weaponB = 0, weaponSelect = 0, reticle = 0, ammoCounter = 0, reload = 0;
  uint32_t markers = 0, tutorial = 0, mainHud = 0, instinct = 0;
  // the instinct message: the object it stands over (movie 72)
  InstanceHandle instinctTarget{0, 0};
  // 3D marker movies: the team-member views (movie 57) by player slot, sorted; the salvage
  // panel's challenge labels (movie 55, by entry number) with the entry slots they stand by
  struct TeamMemberView {
    uint8_t slot;
    uint32_t movie;  ///< live id
  };
  Array<TeamMemberView> teamMemberViews;
  Array<uint32_t> challengeLabels;
  static constexpr uint32_t kChallengeSlotCount = 15;
  struct ChallengeSlot {
    uint8_t state;
    int16_t angle;  ///< degrees
  };
  ChallengeSlot challengeSlots[kChallengeSlotCount] = {};

  /// The slot that holds a HUD movie id, null for ids the record holds no movie for.
  uint32_t* MovieSlot(int32_t movieId);
};

}  // namespace zyn
