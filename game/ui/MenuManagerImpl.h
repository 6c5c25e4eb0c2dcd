#pragma once
// The menu manager: opens the menus' and the HUD's movies by id from the definition groups of
// loaded UI objects, keeps the local player's HUD record and the screen-wide movies (loading
// screen, save icon, subtitles, loading prompt, calibration), shown and hidden through their
// show counts, and answers the HUD-state questions of the game.
//
//   GetMenuManagerImpl().Groups().AddMovieGroupFromObject(hudObject, kHudKey);
//   IScaleformMovieInstance* reticle = GetMenuManagerImpl().LoadPlayerMovie(kHudMovieReticle, player, 0);
//   GetMenuManagerImpl().ShowSaveIcon();   ...   per frame: UpdateSaveIcon(frameScale)
//
// Movies are held by their live ids: one the Flash manager has let go reads as absent and is
// forgotten. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/render/text/DebugCornerText.h"
#include "game/ui/HudPlayerRecord.h"
#include "game/ui/HudStatistics.h"
#include "game/ui/ImageRegistry.h"
#include "game/ui/map/MapMarker.h"
#include "game/ui/utilities/MenuImageTables.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/GraphicsOptionsListener.h"
#include "game/ui/MovieDefinitionGroups.h"
#include "game/ui/ScaleformUserData.h"
#include "game/ui/UiStringKeys.h"
#include "game/ui/hud/HudIndicatorDraw.h"
#include "game/ui/hud/HudInfocastText.h"
#include "game/ui/hud/InteractionChecks.h"
#include "game/ui/hud/ScoreRanking.h"
#include "platform/flash/KitValue.h"

namespace zyn {

class Instance;
struct InputActionState;
class IScaleformMovieInstance;
class MenuManagerListener;
class MeshComponent;
class Msg;
class PlayerInfo;
class ResolveObject;
class MenuScreenOperations;
class ScaleformMovieInstance;
class WeaponComponent;
struct NotificationRecord;

/// The kinds of the calls movies make that the menu manager routes.
enum MovieEventKind : uint32_t {
  kMovieEventRequestClose = 0,
  kMovieEventPress = 1,
  kMovieEventRollOver = 2,
  kMovieEventRollOut = 3,
  kMovieEventRelease = 4,
  kMovieEventOther = 6,
};

/// A hint list made for no game mode yet.
inline constexpr int32_t kHintListNoMode = -2;

class MenuManagerImpl final : public MenuManager, public IImageReceiver {
 public:
  static constexpr float kSaveIconSeconds = 3.5f;
  static constexpr float kSecondsPerFrameUnit = 0.033333f;
  static constexpr uint32_t kOverrideNameSize = 128;
  /// The loading screen's override in a network game (its definitions come with the
  /// multiplayer loading group).
  static constexpr const char* kMultiplayerLoadingOverride = "loadingmultiplayer";

  MenuManagerImpl();
  MenuManagerImpl(const MenuManagerImpl&) = delete;
  MenuManagerImpl& operator=(const MenuManagerImpl&) = delete;
  ~MenuManagerImpl() override;

  // The seam the shell, nodes and natives call.
  void Initialise() override { InitMenus(); }
  /// RequestHudObject.
  void CreateHud() override;
  /// The definition group of the HUD object of the game played (the multiplayer one in a
  /// network game), loaded and registered at once; false when it could not be.
  bool RequestHudObject();
  void IdleStep() override {}
  /// Counts the frame for the HUD line and drives the local player's record (UpdateFrame).
  void Update() override;
  void SetHudMode(int32_t mode) override { ChangeHudMode(mode); }
  void CloseHud() override { CloseLocalHud(); }
  void OpenPopup(int32_t) override {}
  void ClosePopup(int32_t) override {}
  void ClosePausePopup() override {}
  void CloseHintPanel() override {}
  /// Registers the movies of the UI object of that name (the legal screens' "Legal_Menus").
  void QueueResource(const char* name) override;
  void RoundEnded(CallbackBase0P<void>*) override {}
  /// No loadout catalogue is loaded yet (the multiplayer loadout screens bring it): without
  /// one no entry can be checked, so none is reset.
  void ResetUnavailableLoadoutItems() override {}
  void RoundScreensClosed() override {}
  /// The menu HUD cleared and the front end's shared movie closed.
  void FrontEndClosed() override;
  void ResetDebugCornerTexts() override { DebugCornerText::Reset(); }
  void DrawDebugCornerTexts() override { DebugCornerText::Draw(); }
  void ResetStep() override {}
  void CheckHudElements(int32_t) override {}
  bool IsHudBusy(int32_t) const override { return false; }
  bool HasHudElement(int32_t player, int32_t element) const override;
  void SetPlayerMarkerFill(uint32_t, float) override {}
  /// A script's request for the status menu (RequestStatusMenu), held until cleared; the one
  /// record answers for every player index.
  bool HasStatusRequest(int32_t) const override { return records_[0].statusRequested; }
  void ClearStatusRequest(int32_t) override { records_[0].statusRequested = false; }
  bool IsStatusScreenLocked(int32_t) const override { return false; }
  bool RefusesStatusScreen(int32_t) const override { return false; }
  bool IsStatusCloseRequested() const override { return false; }
  void CloseStatusMenu(int32_t) override {}
  void OpenInGameMenu(int32_t, int32_t) override {}
  bool IsNotificationShowing() const override { return false; }
  void LoadRulesResource(uint16_t objectId, int) override { rulesResource_ = objectId; }
  bool IsRulesResourceLoaded(uint16_t objectId) const override {
    return rulesResource_ != 0 && rulesResource_ == objectId;
  }
  void ReleaseRulesResources() override { rulesResource_ = 0; }
  void ReleaseMultiplayerData() override {}
  void ResetLevel(int32_t) override {}
  void ReleaseRulesMainResource() override {}
  /// The loading movie: loaded when missing, closed when hidden.
  void ShowLoadingScreen() override { LoadLoadingMovie(); }
  void HideLoadingScreen() override;
  /// The loading screen's frame step over the milliseconds since its last call (StepLoadingScreen).
  void UpdateLoadingScreen() override;
  void ShowLoadingTip() override {}
  void ClearLoadingFlag() override {}
  /// Invokes the message on the loading movie, when it is there.
  void TellHud(const char* message) override;
  bool AcceptsLoadedLevel() override { return true; }
  void PostLoadStep() override {}
  /// The localized text of a UI string key ("$" first or not), through the string-key table;
  /// the text itself when the key is unknown or its string is missing, null for null.
  const char* LocalizeString(const char* text) override;
  bool AskQuitToWindows() override { return ConfirmQuitToWindows(); }
  /// Alt+Enter toggled full screen: the graphics screen, when there is one, updates its rows.
  void RefreshGraphicsOptionItems() override {
    if (GraphicsOptionsListener* screen = GraphicsOptionsListenerSlot()) screen->OnFullscreenToggled();
  }

  // Definitions and movies.
  MovieDefinitionGroups& Groups() { return groups_; }
  const MenuMovieDefinition* FindMovieDefinition(int32_t movieId, uint32_t playerFilter) const {
    return groups_.FindMovieDefinition(movieId, playerFilter);
  }
  /// The movie of a definition, created for the player (may be null), placed on the screen or
  /// in the world as its definition says (on the anchor instance, else the player's); null
  /// without a definition or when the Flash manager cannot make it. The loading movie brings
  /// the multiplayer loading group in a network game, and plays its override.
  IScaleformMovieInstance* LoadMovie(int32_t movieId, uint32_t playerFilter, Player* player, uint32_t anchorInstanceId);
  IScaleformMovieInstance* LoadPlayerMovie(int32_t movieId, Player* player, uint32_t anchorInstanceId) {
    return LoadMovie(movieId, kAnyPlayerFilter, player, anchorInstanceId);
  }
  /// Sets up the screen-wide movies and the string-key table of the current global UI
  /// information (game initialisation).
  void InitMenus();
  /// The definition group of a UI object under a key: added at once when the object is
  /// resident; else the object is requested at the priority and, with waitNow, the loads in
  /// flight completed and the group added, or without, the group added by the frame that
  /// finds it resident. True when the group is listed on return; nothing for object 0.
  bool RequestMenuObject(uint32_t objectId, bool waitNow, int32_t key, int priority);
  static constexpr int kMenuObjectPriority = 3;
  static constexpr int kCampsiteObjectPriority = 1;
  /// The keys the start objects' groups are listed under: each goes when the HUD mode of the
  /// same number is left.
  static constexpr int32_t kFrontEndObjectKey = 0, kHudObjectKey = 1;
  /// RequestStartObject's kinds.
  static constexpr int32_t kStartObjectFrontEnd = 0, kStartObjectHud = 1;
  /// Kind 0: the front-end UI object, loaded and listed at once; kind 1: in single-player
  /// only, RequestHudObject; other kinds nothing. True when a group was listed.
  bool RequestStartObject(int32_t kind);
  /// The campsite UI object of the global UI information, when it names one, requested and
  /// listed by the frame that finds it resident.
  void RequestCampsiteObject();
  /// "PostGame_Menus_Mp" requested; its group is listed once it arrives, and then (or at once
  /// when it is resident already) `loaded` is told through Forward. `loaded` must outlive the
  /// load. Nothing for a name the object list does not know.
  bool RequestPostGameMenus(CallbackBase0P<void>* loaded) {
    return RequestNamedMenuObject(kPostGameMenusResource, loaded);
  }
  /// The same for "Legal_Menus", told to nobody.
  bool RequestLegalMenus() { return RequestNamedMenuObject(kLegalMenusResource, nullptr); }
  /// The completion of a named menu object's load (user1 the manager, user2 the object id):
  /// the default section completion, then the object's group listed once it is resident and
  /// loaded, then the request's callback told.
  static void OnMenuObjectLoaded(void* primary, uintptr_t user1, uintptr_t user2, ResolveObject* object);
  static constexpr uint32_t kLocalizeKeySize = 256;
  // UI objects let go: each one's definition group goes, and with it the use of the object
  // that the group holds (the one its load took).
  /// The HUD object of the game played: the multiplayer one in a network game.
  void UnloadMenuObject();
  /// "PostGame_Menus_Mp".
  void UnloadPostGameMenus() { UnloadMenuObjectNamed(kPostGameMenusResource); }
  /// "Legal_Menus".
  void UnloadLegalMenus() { UnloadMenuObjectNamed(kLegalMenusResource); }
  /// The front-end object; the loading screen's game-mode timer then waits 3 s.
  void UnloadBankMenuObject();
  /// Registers the front-end UI object's movies and opens the movie the main menu's screens
  /// share, which stays open until the front end closes.
  void OpenFrontEndMenus();
  /// The movie the main menu, the save slots, the difficulty and the chapter select share.
  static constexpr int32_t kFrontEndSharedMovie = 61;
  static constexpr const char* kPostGameMenusResource = "PostGame_Menus_Mp";
  static constexpr float kBankMenuUnloadSeconds = 3.0f;
  float GameModeTimer() const { return gameModeTimer_; }

  // The HUD record and its movies.
  /// The record of the player instance id; the first record when none holds it.
  HudPlayerRecord& GetPlayerHud(uint32_t playerInstanceId);
  const HudPlayerRecord& GetPlayerHud(uint32_t playerInstanceId) const;
  /// The HUD movie of an id (the record's, or the manager's screen-wide ones); null for ids
  /// the HUD holds no movie for and for movies not loaded.
  IScaleformMovieInstance* GetHudMovie(uint32_t playerInstanceId, int32_t movieId) const;
  /// Opens the HUD movie of an id in the player's HUD record (the first record when she has
  /// none); an open one stays as it is.
  void OpenHudMovie(uint32_t playerInstanceId, int32_t movieId);
  /// Closes the HUD movie of an id in the record OpenHudMovie opens it in; nothing when closed.
  void CloseHudMovie(uint32_t playerInstanceId, int32_t movieId);
  void SetHudVisible(uint32_t playerInstanceId, bool visible);
  /// The record's reticle and ammunition counter over their live movies: reset and unbound
  /// once a movie has gone, reset and bound again to a new one.
  ReticleElement& BoundReticle(HudPlayerRecord& record);
  AmmoCounterElement& BoundAmmoCounter(HudPlayerRecord& record);
  void SetReticleCharge(uint32_t playerInstanceId, float charge);
  void SetReticleOvercharge(uint32_t playerInstanceId, float a, float b);
  /// The hit feedback of the reticle when the player hits the target.
  void ShowReticleHitFeedback(uint32_t playerInstanceId, uint32_t targetInstanceId);
  /// The reticle of a frame of aim: its depth from the player, then the type, spread, hover,
  /// head shot and opacity that changed, and the shoot-through alpha her upgrades give;
  /// nothing without a reticle movie.
  void UpdateReticle(uint32_t playerInstanceId, const ReticleFrame& frame);
  /// Offline, with her traits, inventory, the global UI information and a reticle: the
  /// alternate-fire state of the weapon type of her current slot in the reticle's globals.
  void UpdateAltFireState(uint32_t playerInstanceId);
  /// The ammunition counter shows the values, writing only what changed; nothing without its movie.
  void UpdateAmmoCounter(uint32_t playerInstanceId, const AmmoCounterValues& values);
  /// Gathers what the counter shows of the weapon in her weapon slot and updates it; nothing
  /// without the counter's movie, her inventory, a weapon there or its HUD ammunition name.
  void RefreshAmmoCounter(uint32_t playerInstanceId);
  /// The counter shown (or, online, its ammunition part hidden): its movie loaded when missing
  /// ("uiplus_HUD_display"), else its show count raised from 0; then refreshed. Nothing while
  /// the HUD is hidden; a movie that cannot be made marks the counter's load as failed.
  void ShowAmmoCounter(HudPlayerRecord& record, bool show);
  void ShowAmmoCounterFor(uint32_t playerInstanceId, bool show) { ShowAmmoCounter(GetPlayerHud(playerInstanceId), show); }
  /// The counter comes up for 2 s with its light leak playing.
  void FlashAmmoCounter(uint32_t playerInstanceId);
  /// Unless it is kept shown, the counter's show count is lowered ("uiplus_HUD_display_off").
  void HideAmmoCounter(HudPlayerRecord& record);
  /// Off a mounted weapon: while the clip (of the weapon's alternate weapon, when it fires
  /// through one) holds less than she carries, the reload prompt (38)
  /// comes up ("uiplus_HUD_display_reload"), else an open one is told to reload ("_root.UIReload").
  void UpdateReloadPrompt(uint32_t playerInstanceId);
  /// The aim's frame step (not between network rounds): the weapon in hand and whether she
  /// aims (state flag 453, cancelled by 458 and 473; a mounted weapon, 487, is the "Turret");
  /// entering aim brings the reticle (36) in ("uiplus_enter_aim_mode") and the counter up,
  /// aiming steps the spread and the reticle's prompt and refreshes the counter, leaving takes
  /// the reticle's charge and show count, the reload prompt and, online, the counter away
  /// ("uiplus_exit_aim_mode"); the counter's display and flash timers run down and hide it.
  void UpdateAim(HudPlayerRecord& record);
  /// The reticle's frame while she aims: its alternate-fire state and charge, then its type
  /// (the weapon's fire prompt, "disabled" while her fire is disabled, "bow_fire_arrow" for a
  /// charged shot at a bow target), spread, hover, and the target's opacity and head-shot
  /// flags; 0 without a weapon or a prompt, else 1.
  int32_t UpdateWeaponPrompt(uint32_t playerInstanceId, float spreadPercent, bool interactable,
                             const HudAimTarget& target);
  /// Whether the player may interact with the target her senses aim at (the interact
  /// profile's and the target's checks).
  bool CanInteractWithTarget(Instance* player, Instance* target, const HudAimTarget& aim);
  /// Whether the user may use the target through a use record at the distance: a usable
  /// record in her weapon's reach on a target no one occupies, with the upgrade her weapon in
  /// hand needs (none without an inventory). Her senses filter their targets by it.
  bool CanUseTarget(Instance* user, Instance* target, const HudUseRecord& use, float distance);
  static constexpr int16_t kAimFlag = 453;
  static constexpr int16_t kAimCancelFlag = 458;
  static constexpr int16_t kAimBlockFlag = 473;
  static constexpr int16_t kMountedWeaponFlag = 487;
  static constexpr int16_t kMaxSpeedProperty = 192;
  static constexpr uint32_t kAimCancelController = 1;
  /// Damage taken from the source: from no player or NPC only "on_screen_damage_non_directional";
  /// else the source's direction entry gets its 3 s back and "on_screen_damage_direction" names
  /// the compass sector it came from.
  void ShowDamageFrom(uint32_t playerInstanceId, Instance* source);
  /// A new direction entry for damage from the source (a listed one only gets its time back).
  void AddDamageDirection(uint32_t playerInstanceId, Instance* source);
  /// Per frame, last in UpdateAim: the directions with time left shown with their fade, the
  /// first one out of time destroyed.
  void UpdateDamageIndicators(uint32_t playerInstanceId);
  /// "_root.ShowDamageDirection" (angle, 0, the source's id, fade) on the reticle; the angle.
  int32_t ShowDamageDirection(uint32_t playerInstanceId, const Instance* source, float fade);
  /// "_root.DestroyDamageDirection" (id) on the reticle.
  void DestroyDamageDirection(uint32_t playerInstanceId, int32_t id);
  /// "_root.ReticuleReleaseCharge" on the reticle movie.
  void ReleaseReticleCharge(uint32_t playerInstanceId);
  /// The record's weapon select over its live movie (35 or 49), as the reticle is.
  WeaponSelectElement& BoundWeaponSelect(HudPlayerRecord& record);
  /// The weapon select asked for: its movie (35 offline, 49 online) made and its slots filled
  /// when missing, its show count raised, "_root.UIDisplayWeaponSelect" (the game's value), the
  /// counter refreshed.
  void ShowWeaponSelect(uint32_t playerInstanceId, int32_t offlineValue, int32_t onlineValue);
  /// "_root.UIHideWeaponSelect" (value); the show count is lowered 0.5 s later.
  void HideWeaponSelect(uint32_t playerInstanceId, bool value);
  /// The weapon select's close delay counts down by the frame; at its end the show count falls.
  void UpdateWeaponSelectClose(HudPlayerRecord& record, float seconds);
  /// Single-player: the slot state of the type for the record of that very player (no
  /// fallback), with her trait table and inventory.
  void UpdateSlotState(uint32_t playerInstanceId, int32_t type);
  /// A trait the player gained: the slot of the weapon whose alternate ammunition it upgrades.
  void OnTraitGained(uint32_t playerInstanceId, uint32_t trait);
  void UpdateTypeAmmoCount(uint32_t playerInstanceId, int32_t type, bool force);
  /// Offline, the bow's, shotgun's, machine gun's and handgun's counts in that order; online
  /// the directional slots' (left, right, up, down), unforced.
  void RefreshAmmoCounts(uint32_t playerInstanceId, bool force);
  /// Every slot's state (bow, machine gun, handgun, shotgun), then every count forced.
  void RefreshWeaponSlots(uint32_t playerInstanceId);
  /// A slot chosen on the wheel (a weapon type offline, a direction online), unless her
  /// inventory is locked: an empty or unusable slot clears her selection offline; else its
  /// weapon is equipped when it is not already, its slot redrawn, and the wheel shown with the
  /// weapon's ammunition name and the slot.
  void OnWeaponSlotSelected(uint32_t playerInstanceId, int32_t slot);
  /// Online: every directional slot's item and counts (left, right, up, down).
  void RefreshDirectionalSlots(uint32_t playerInstanceId);
  /// The replicated inventory's item changed: its directional slot (1, 3, 5 or 7) is redrawn,
  /// or only its counts.
  void OnDirectionalSlotItemChanged(uint32_t playerInstanceId, const Instance* item);
  void OnDirectionalSlotAmmoChanged(uint32_t playerInstanceId, const Instance* item, bool force);
  /// What the indicator node asks for: the kind, the control it follows, two words passed on
  /// (the first the anchor marker), a team, the object number, a progress and the object whose
  /// owner colours it.
  struct IndicatorRequest {
    int32_t kind = kIndicatorObject;
    Instance* control = nullptr;
    int32_t words[2] = {};
    uint8_t team = 0, value = 0, progress = 0;
    Instance* object = nullptr;
  };
  /// A world indicator (movie 50 anchored on the control) set up by its kind and kept in the
  /// record's list by the control's id; false without a control, for a control already followed
  /// or when the movie cannot be made.
  bool AddIndicator(uint32_t playerInstanceId, const IndicatorRequest& request);
  /// AddIndicator for the first record's player; false without a control or that player.
  bool AddIndicatorForFirstPlayer(const IndicatorRequest& request);
  /// The point an indicator follows: the control's marker (0: its position), w 1; all zero
  /// without a control.
  static Vector3 GetIndicatorAnchorPosition(Instance* control, int32_t marker);
  /// While a round runs, the queen's gauge of the control's indicator goes to frame n + 1.
  void SetQueenGaugeFrame(uint32_t playerInstanceId, uint32_t controlInstanceId, uint32_t frame);
  /// The control's indicator goes with its movie, and the objects no indicator keys any more;
  /// false when the record had no indicator of the control.
  bool RemoveIndicator(uint32_t playerInstanceId, uint32_t controlInstanceId);
  /// Hides or shows the local HUD player's indicator of the control; nothing without a local
  /// HUD player.
  void UpdateLocalIndicator(uint32_t controlInstanceId, bool hidden);
  /// Keeps the object until no HUD player's indicator list holds an indicator of the key.
  void QueueIndicatorObject(uint32_t key, std::unique_ptr<HudIndicatorObject> object);
  /// Destroys every queued object whose key no HUD player's indicator list holds.
  void DropOrphanIndicatorObjects();
  uint32_t QueuedIndicatorObjectCount() const { return static_cast<uint32_t>(indicatorObjects_.size()); }
  /// The record's indicator of a control (binary search), or null.
  HudIndicator* FindIndicator(uint32_t playerInstanceId, uint32_t controlInstanceId);
  IScaleformMovieInstance* GetIndicatorMovie(uint32_t playerInstanceId, uint32_t controlInstanceId);
  /// A hidden indicator is not drawn; hiding lowers its movie's show count (not below 0),
  /// showing raises it; nothing when the flag does not change.
  void SetIndicatorHidden(uint32_t playerInstanceId, uint32_t controlInstanceId, bool hidden);
  /// "TweenAlpha" of the fade state (0-6) on the indicator movie; states 2 and 4 freeze the
  /// tracked point, 2 with the hold time of the global UI information.
  void SetIndicatorFadeState(uint32_t playerInstanceId, uint32_t controlInstanceId, int32_t state);
  /// Kind 6 for a teammate, else 7, and "_root.SetTeammate".
  void SetTeammate(uint32_t playerInstanceId, uint32_t controlInstanceId, bool teammate);
  /// The voice clip plays from frame 2.
  void FlashVoiceIndicator(uint32_t playerInstanceId, uint32_t controlInstanceId);
  // Marker states (PlayerMarkerState) of the HUD player's indicators; nothing without a HUD
  // player or an indicator of the control.
  /// The state asked for (the queen's None and Revive become QueenNormal and QueenDown), shown
  /// by its frames; refused: Boost while carrying, Seize but on a friend, Revive on her own or
  /// an excluded indicator and but on a friend or in free-for-all. Leaving a carry fades the
  /// indicator back in and shows a carrier's remaining boost; leaving Revive turns the arrow
  /// to its team colour, leaving Hidden shows the indicator again. Her own indicator shows only
  /// in the states that show it. Forced: set even when it is the current state.
  void SetPlayerMarkerState(uint32_t playerKey, uint32_t controlKey, int32_t state, bool force);
  /// Becoming the queen: QueenTrap from Trap, else QueenNormal; no longer: Trap from
  /// QueenTrap, else None.
  void SetPlayerMarkerQueen(uint32_t playerKey, uint32_t controlKey, bool on);
  /// A filling gauge empowers the queen, an empty one makes her normal again; the fill clip
  /// follows a positive value.
  void SetQueenGauge(uint32_t playerKey, uint32_t controlKey, float value);
  /// The frame of the HUD player's indicators in a network game: a player's boost bar and seize
  /// ratio (None once spent), a carry ending with the carried object and an enemy carrier's
  /// fade stepping through its tweens, a friend's trap following her; an icon's progress
  /// circle following its consumable.
  void UpdatePlayerMarkers(HudPlayerRecord& record);
  /// A carrier's indicator goes to Carry; the object's indicator takes the owner's colour and
  /// the local player's team.
  void UpdateOwnerTeamColor(uint32_t objectKey, uint32_t carrierKey, int32_t colour);
  // The score indicator of the main HUD (the local HUD player's).
  /// Keeps the rules' settings and team list (both needed), brings the indicator up and fills it.
  void ShowScoreHud(const ScoreHudSettings* settings, const ScoreTeamList* teams);
  /// The present players or teams, ranked, in their shown order, on the main HUD's score
  /// indicator: "ShowScores" (rows, not the display flag), then "SetScore" with the row count,
  /// 10 and ten values a row. Nothing without the settings, the main HUD or her player info.
  void UpdateScoreIndicator();
  /// The object store's events of a participant's player info: one appeared (joined, then
  /// the scores), one changed to the session state of leaving (left, then the scores), one
  /// removed (its countdowns).
  enum NetObjectEvent : uint32_t {
    kNetEventInfoAppeared = 2,
    kNetEventInfoRemoved = 8,
    kNetEventInfoDestroyed = 256,
    kNetEventInfoChanged = 1024,
  };
  static constexpr int32_t kSessionStateLeft = 9;
  void OnNetObjectEvent(uint32_t kind, const PlayerInfo* info);
  /// Appends the session's participants (this machine's, then the others) to `out`, leaving
  /// out those the score list does not show unless `includeFlagged`, and orders them by the
  /// lobby's family (CollectPlayerInfosSorted) or the results' family (...SortedAlt) in `mode`
  /// (PlayerInfoComparators); the lobby and results screens list them so.
  void CollectPlayerInfosSorted(Array<PlayerInfo*>& out, uint8_t mode, bool includeFlagged);
  void CollectPlayerInfosSortedAlt(Array<PlayerInfo*>& out, uint8_t mode, bool includeFlagged);
  /// "HideStaticMessage", then "ShowExecutionsRemaining" (text, count) on the main HUD.
  void ShowExecutionsRemaining(int32_t count);
  /// "HideKilledByInfo" on the player's main HUD; the killed-by images go.
  void HideKilledByInfo(uint32_t playerKey);
  /// A teammate's view (movie 57) in her player slot, replacing the slot's last one: placed in
  /// 3D at the position (on the attach instance, else in the world), turned from where movie
  /// 57's definition stands at the teammate toward the position and a quarter turn on. 1 when
  /// shown; 0 for no record player, no slot or someone not on her team.
  int32_t ShowTeamMemberView(Player* teammate, Instance* attach, const Vector3& position);
  void RemoveTeamMemberView(uint8_t slot);
  /// The salvage panel's challenge label of an entry (movie 55, made on first use and kept):
  /// its completion and visibility, turned by the progression item's angle, in 3D on the anchor.
  /// Nothing past making the movie while the salvage panel or the anchor is missing.
  void SetChallengeListEntry(uint32_t playerInstanceId, uint32_t anchorIntroId, uint32_t index, int32_t itemId,
                             bool completed);
  /// The update callback of every indicator movie (its value the control's id): the movie's
  /// indicator drawn through the player's view.
  static void OnIndicatorMovieCallback(ScaleformMovieInstance* movie, uint32_t controlInstanceId);
  /// The first record's indicator of the control on that movie drawn for the frame: nothing
  /// when it is hidden, gone or its control is.
  void DrawIndicatorMovie(ScaleformMovieInstance& movie, uint32_t controlInstanceId);
  /// Places objective marker `index` (1-based; 0 is no marker) or, with `waypoint`, the
  /// waypoint marker of the record's marker movie at a point of the 512 x 448 HUD frame (about
  /// its centre), kept inside the profile's safe frame less the margins, with its edge code.
  void OffsetObjectiveMarker(HudPlayerRecord& record, float hudX, float hudY, bool waypoint, uint32_t index);
  /// The marker movie's frame, for the record whose marker movie it is: one objective marker
  /// per running sub-objective of the current objective while the focus instance lives (shown
  /// while the focus instance is not physically active), then the map marker's waypoint.
  void UpdateMarkers(IScaleformMovieInstance& movie);
  /// The instinct message over the best object the instinct vision shows: inside both view
  /// cones of her camera, with the best alignment and a clear line; a new winner takes the
  /// highlight and the message movie (72) from the old one.
  void UpdateInstinctMessage(HudPlayerRecord& record);
  /// The update callback of the marker movie.
  static void OnMarkerMovieCallback(ScaleformMovieInstance* movie, uint32_t value);
  /// The player's current view of the game render (view 0 without one).
  static HudIndicatorView PlayerView(const Player* player);
  /// The control's "evControlRemove": the first record's indicator of it goes, when that
  /// record has a player.
  void OnControlRemoved(uint32_t controlInstanceId);
  /// The loading movie's team objective: a random objective text of the game mode for the
  /// local player's team ("SetTeamObjective"); nothing without the movie, a team or a text.
  void SetTeamObjective();
  void SetHudElementVisible(uint32_t playerInstanceId, int32_t movieId, bool visible);

  // Screen-wide movies.
  /// The loading movie, loaded when missing (a new load: the hint timer set from the UI
  /// information, the title and the child movie still to come).
  void LoadLoadingMovie();
  void ReleaseLoadingMovie() { Release(loading_); }
  bool IsLoadingMovieVisible() const;
  void SetLoadingOverride(const char* name);
  /// The scripts' name for the loading screen: the override name, not yet taken by a
  /// loading screen (its done flag cleared).
  void SetPendingName(const char* name);
  /// True once a loading screen took the override name the scripts gave last.
  bool IsPendingNameDone() const { return loadingOverrideDone_; }
  const char* LoadingOverride() const { return loadingOverride_; }
  void SignalLevelLoadComplete() { TellHud("LevelLoadComplete"); }
  void ShowSaveIcon();
  void LoadSaveIcon();
  /// Counts the save icon's time down by the frame; once it is out, lowers its show count a frame.
  void UpdateSaveIcon(float frameScale);
  void ReleaseSaveIcon() { Release(saveIcon_); }
  float SaveIconTimer() const { return saveIconTimer_; }
  void LoadSubtitleMovie();
  void SetSubtitleLine(int32_t line, const char* text, bool flag, float a, float b);
  /// Lowers the subtitles' show count by one, or to 0 for all; the movie, or null.
  IScaleformMovieInstance* HideSubtitles(bool all);
  void ReleaseSubtitleMovie() { Release(subtitles_); }
  void LoadLoadingPrompt();
  void ReleaseLoadingPrompt() { Release(loadingPrompt_); }
  void LoadDisplayCalibration();
  void ReleaseDisplayCalibration() { Release(calibration_); }

  /// Movie 8, loaded when missing; its release gives the first record's input 0.2 s of block.
  void LoadMovie8() { LoadInto(movie8_, kHudMovieOverlay8); }
  void ReleaseMovie8();
  /// Movie 94, only when it is not loaded.
  void LoadMovie94() { LoadInto(movie94_, kHudMovieOverlay94); }
  static constexpr float kMovie8InputBlockSeconds = 0.2f;

  // The game held and told.
  /// Pauses the reason's sound pause group, holds the pause manager and sets pause state 4.
  void FreezeGame(int32_t reason);
  /// Resumes the pause group, lets the hold go and sets pause state 0.
  void UnfreezeGame(int32_t reason);
  bool IsGameFrozen() const { return frozen_; }
  static constexpr int32_t kPauseStateFrozen = 4;
  /// A message of the notification display (its style from the kind: 1 and 2 their own, else
  /// 0); its id, or -1 without a display.
  int32_t AddNotification(const char* text, int32_t a, int32_t b, int32_t c, int32_t kind, int32_t d);
  /// Clears the notification display's messages and the text chat.
  void ClearNotifications();
  /// The save storage's event: 2 with the flag set puts it into state 3.
  static void OnSaveStorageEvent(int32_t event, int32_t flag);
  static constexpr int32_t kSaveEventReady = 2;
  static constexpr int32_t kSaveStorageStateReady = 3;

  // The loading screen.
  /// Counts the hint timer down; once the movie's child movie has loaded, shows the game
  /// mode's title once a load (online, before the session runs, for modes up to 13) and a
  /// new hint whenever the timer runs out. Nothing while the loading movie is not open.
  void StepLoadingScreen(uint32_t elapsedMs);
  /// A random hint of the game mode's list and the general ones that suit the player's team
  /// and progress, none shown twice until the list is made again (when it is empty, or the
  /// mode, team or progress changed); a hint with an image comes with its thumbnail.
  void ShowRandomHint();
  /// A random background of the game mode, requested for the loading screen.
  void ChooseLoadingBackground(int32_t gameMode);
  static constexpr int32_t kLastTitledGameMode = 13;
  bool IsGameModeTitleShown() const { return gameModeShown_; }
  uint32_t HintCandidateCount() const { return hintCandidates_.Count(); }

  // The killed-by panel.
  /// The local player was killed: a live killer with a player record is shown on the main
  /// HUD ("_root.SetKilledByInfo") and her portrait asked for; the kill goes to the kill feed
  /// in every case.
  void ShowKilledBy(uint32_t playerInstanceId, Player* killer, int32_t damageType);

  // The HUD's players and modes.
  static constexpr int32_t kHudModeNone = -1;
  /// A local player enters the world: unless the record is taken, it is reset and keyed to
  /// the player, and the weapon select (35 offline, 49 online) and, offline, the main HUD open.
  void AddHudRecord(Instance& player);
  /// The player leaves: her record is reset and the count of HUD players lowered.
  void ReleaseHudRecord(Instance& player);
  /// The front end closed: the local record's status panel (18) and campsite group (28) close
  /// and the image requests of its campsite panels (52-54) go.
  void ClearMenuHud();
  /// Empties a record: its movies closed, every field back to its start.
  void ResetHudRecord(HudPlayerRecord& record);
  uint32_t HudPlayerCount() const { return hudPlayerCount_; }
  /// Switches the HUD mode: from none to any, from 0 to none or 1, from 1 to 0 only; the
  /// definition groups of the mode left go. False (nothing changed) for the same mode or a
  /// refused switch.
  bool ChangeHudMode(int32_t mode);
  int32_t HudMode() const { return hudMode_; }

  // The frame driver.
  /// The frame's HUD steps, in order: pending group loads, the player's movies, the loading screen.
  void UpdateFrame(uint32_t playerInstanceId);
  /// Cinematic hiding, then (unless the HUD delay holds them back) the compass and the
  /// pending movies, then the record's own timers; nothing while the record is busy or free.
  void UpdatePlayerMovies();
  /// Offline: the compass opens while the vision mode runs and goes when it stops.
  void UpdateCompass(HudPlayerRecord& record);
  /// Opens the movies asked for since the last pass, answers the status button and counts
  /// the record's timers down.
  void ProcessPendingMovies(HudPlayerRecord& record);
  /// Adds the definition groups whose objects have arrived (cancelled ones are dropped).
  void ProcessLoadedUnits();
  /// A request for a player movie by number (13-90): most are marked for the next pass, 30,
  /// 31, 32, 84, 86 and 90 open at once; other numbers do nothing.
  void RequestPlayerMovie(uint32_t playerInstanceId, int32_t movieId);
  /// HUD movies open now: the record's and the screen-wide ones.
  uint32_t CountOpenHudMovies() const;
  HudStatistics& Statistics() { return statistics_; }
  /// Writes the HUD line to the log.
  void LogHudSummary() const;
  int32_t StatusOpenCountdown() const { return statusOpenCountdown_; }

  // HUD-state accessors (by player instance id; the first record when none matches).
  void CycleStatusPanel(uint32_t player, int32_t step);
  int32_t GetStatusPanel(uint32_t player) const { return GetPlayerHud(player).statusPanel; }
  bool IsStatusMenuShown(uint32_t player) const { return GetPlayerHud(player).menuShown; }
  bool IsHudInputBlocked(uint32_t player) const;
  bool IsRewardPending(uint32_t player) const { return GetPlayerHud(player).rewardPending; }
  void SetRewardPending(uint32_t player, int32_t flag);
  void ClearReward(uint32_t player);
  void SetRewardItem(uint32_t player, int32_t value, int32_t item);
  bool IsRewardItemPending(uint32_t player) const { return GetPlayerHud(player).rewardItemPending; }
  int32_t GetRewardItem(uint32_t player) const { return GetPlayerHud(player).rewardItem; }
  void SetHudHiddenA(uint32_t player, bool on) { GetPlayerHud(player).hiddenA = on; }
  void SetHudHiddenB(uint32_t player, bool on) { GetPlayerHud(player).hiddenB = on; }
  bool IsHudHidden(uint32_t player) const;
  /// Hidden flag B; else while the game is paused by the menus (pause state 1 or 2) or with
  /// hidden flag A.
  bool IsHudSuppressed(uint32_t player) const;
  /// Marks the status menu's shutdown and, with the menu movie open, sends
  /// "uiplus_status_menu_shutdown".
  void RequestStatusMenuShutdown(uint32_t player);
  /// "_root.ZoomButton" on the world map, "_root.CloseTutorial" on the tutorial movie,
  /// "_root.HideExecutionsRemaining" (with a player) and "_root.HideSpectatorModeHUD" on the
  /// main HUD, each when its movie is open.
  void PressZoomButton(uint32_t player) { InvokeOnHudMovie(player, kHudMovieWorldMap, "_root.ZoomButton"); }
  void CloseTutorial(uint32_t player) { InvokeOnHudMovie(player, kHudMovieTutorial, "_root.CloseTutorial"); }
  void HideExecutionsRemaining(uint32_t player);
  void HideSpectatorHud(uint32_t player) { InvokeOnHudMovie(player, kHudMovieMain, "_root.HideSpectatorModeHUD"); }
  /// The point-tracker rule's value for the multiplayer HUD.
  void SetPointTrackerValue(float value) { pointTrackerValue_ = value; }
  float PointTrackerValue() const { return pointTrackerValue_; }
  void SetHudHiddenDefault(uint32_t player, bool value);
  void SetHideTimer(uint32_t player, float seconds);
  /// Stores the flag; on a change to set, sends "uiplus_HUD_weapon_select_force_close".
  void ForceCloseWeaponSelect(uint32_t player, bool flag);
  bool IsWeaponSelectForceClosed(uint32_t player) const { return GetPlayerHud(player).weaponSelectForceClosed; }
  /// Caches, per upgrade category 4-8, the OR of the first and of the second masks of the
  /// progression items of that category the record's player owns (0 without a player).
  void RefreshSkillMasks(uint32_t player);
  /// The cached masks of a category (4-8; 0 for another): which 0 or 1.
  uint32_t GetSkillMask(uint32_t player, int32_t category, uint32_t which) const;
  /// The campsite's weapon model (by intro id; a holder stands for its first held instance)
  /// shows an upgrade: the item's named floats set on it, and its part mask NOT(the cached
  /// first mask of the item's category OR the item's first) OR the item's second OR the
  /// cached second, its high word 0. The model's mesh; null without the item or the model.
  MeshComponent* SetWeaponModelParts(uint32_t modelIntroId, uint32_t player, int32_t itemId);
  /// Degrees (0 up to 360, clockwise seen from above) from the camera's forward direction of
  /// the record's player to the direction from her to the target, both on the ground plane;
  /// 0 without a player, her camera or a target apart from her on that plane.
  int32_t GetDirectionAngle(uint32_t player, const Instance* target) const;
  /// The control-action states the record keeps for its player (null: none).
  const InputActionState* GetPlayerActionState(uint32_t player) const { return GetPlayerHud(player).actionStates; }
  /// True when the local record has a player and the global UI info offers the model id in
  /// this kind of game (network or offline).
  bool IsCharacterModelAllowed(int32_t modelId) const;
  /// With keepTime, the marker time and its end 2.5 s later; else the time and the value.
  void SetMarkerDurations(uint32_t player, float time, float value, bool keepTime);
  static constexpr float kMarkerHoldSeconds = 2.5f;
  /// The instance a campsite movie (21-24) stands on.
  void SetCampsiteAnchor(uint32_t player, int32_t movieId, uint32_t instanceId);
  void SetFastTravelAvailable(uint32_t player, bool available) { GetPlayerHud(player).fastTravelAvailable = available; }
  bool IsFastTravelAvailable(uint32_t player) const { return GetPlayerHud(player).fastTravelAvailable; }

  // Messages, prompts and countdowns of the main HUD and the stand-alone movies. Each does
  // nothing when its movie is not open.
  /// Shows the status menu on its panel and sends "uiplus_status_menu_fullscreen_start".
  void ShowStatusMenu(uint32_t player);
  /// Hides it and sends "uiplus_status_menu_fullscreen_end".
  void HideStatusMenu(uint32_t player);
  /// Only while the status menu shows the relic view.
  void ShowRelicViewXpIncrease(uint32_t player, float startPercent, float endPercent, uint32_t xp,
                               const char* bonusName, int32_t skillPoints);
  /// A movie that carries a selection status (by live id).
  void AddSelectionMovie(uint32_t player, const IScaleformMovieInstance* movie);
  void SetSelectionStatus(uint32_t player, uint32_t index);
  void HideSelectionMovies(uint32_t player);
  /// Lists an action prompt for the prompt movie's definition of the filter; its id (from 1,
  /// one counter for every request), or kNoPrompt without that definition or with the list full.
  int32_t QueueActionPrompt(uint32_t player, EventId filter, const char* label, bool blink, int32_t priority);
  static constexpr int32_t kNoPrompt = 0;
  /// Per frame: runs the prompt movie's close sequence (at most 1.5 s), else shows the prompt
  /// of highest priority, replacing a shown one of lower priority.
  void UpdateActionPrompts(HudPlayerRecord& record, float frameSeconds);
  static constexpr float kPromptCloseSeconds = 1.5f;
  /// The requester's prompt goes (the movie closes at the next frame).
  void RemoveActionPrompt(uint32_t player, int32_t id);
  /// The shown prompt is told it passed (or failed) and closes; the prompt goes. Nothing
  /// without the prompt movie.
  void PassActionPrompt(uint32_t player, int32_t id) { EndActionPrompt(player, id, "_global.trigger_pass"); }
  void FailActionPrompt(uint32_t player, int32_t id) { EndActionPrompt(player, id, "_global.trigger_fail"); }
  void DisplayTutorial(uint32_t player, const char* text1, const char* text2, const char* text3, int32_t a, int32_t b);
  void HideSubtitleLine(int32_t line);
  void SetLoadingPromptShowState(bool show);
  void ShowBPrompt(bool show);
  /// A message about other players on the local main HUD: A (needed) and B (may be null), each
  /// a friend when she is the local participant or, in a team game, of the local team.
  void ShowSystemMessage(const PlayerInfo* a, const PlayerInfo* b, int32_t message);
  static constexpr int32_t kSystemMessagePlayerLeft = 16;
  static constexpr int32_t kSystemMessagePlayerJoined = 17;
  static constexpr uint32_t kSystemMessageNameSize = 256;
  void ShowSpawningOnFriend(uint32_t player, const char* name);
  /// The local player's score clock; nothing without a HUD player.
  void SetClockTime(uint32_t seconds, float value);
  void ShowScoreGoal(uint32_t goal);
  void ShowScoreClock(uint32_t seconds, bool show, float value);
  void SetCameraOwnerName(uint32_t player, const char* name);
  void ShowCameraButtons(uint32_t player, bool show);
  void ShowLevelUp(uint32_t player, uint32_t level);
  /// Lists (excluded) or unlists an id in the player's record (null: any record).
  void SetExcludedId(const Instance* player, uint32_t id, bool excluded);
  bool IsIdExcluded(uint32_t player, uint32_t id) const;
  void SetCountdownSeconds(uint32_t player, int32_t id, uint32_t seconds);
  /// The countdown of the id ends at endMs (session clock), not shown yet.
  void AddCountdown(uint32_t player, int32_t id, uint64_t endMs);
  /// Shows the countdown with its seconds left and sends "evMPPlayerCountdownOpened"; nothing for -1.
  void OpenCountdown(uint32_t player, int32_t id);
  /// Zeroes and drops an open countdown; "evMPPlayerCountdownClosed" goes out in every case.
  void CloseCountdown(uint32_t player, int32_t id);
  bool HasCountdown(uint32_t player, int32_t id) const { return GetPlayerHud(player).countdowns.Has(id); }
  /// The main menu's infocast line into out (size bytes): a message item's texts, else the
  /// localized default or player-offline message, cut to fit.
  void GetInfocastText(const HudInfocastItem* item, char* out, uint32_t size, const char* separator);
  static constexpr int16_t kNoChallenge = -1;
  /// Experience on the main HUD (above 0), and a challenge's description and title sent as
  /// "uiplus_challenge_desc" and "uiplus_challenge" (its level entry of table 1).
  void DisplayXP(uint32_t player, int32_t xp, const char* name, int16_t challenge);
  /// Online only: waits in the record's queue while the bottom line or a challenge message
  /// shows, else DisplayXP now.
  void DisplayXPQueued(uint32_t player, int32_t xp, const char* name, int16_t challenge, uint8_t flag);
  static constexpr uint32_t kChallengeTable = 1;
  /// Per frame in a network game (not between rounds): closes the countdowns that have ended,
  /// opens the first running one or refreshes its seconds, shows one waiting XP message, the
  /// next adaptation banner once the shown one ends and one waiting collectibles pop-up once
  /// none shows, then the instinct message.
  void UpdateNetworkPopups(HudPlayerRecord& record);
  /// Countdown ids: the player's own while standing and while down, the rules' end after she
  /// went down, and the one of a flagged participant that the local player of team 4 sees.
  static constexpr int32_t kCountdownStanding = 0;
  static constexpr int32_t kCountdownDown = 1;
  static constexpr int32_t kCountdownFlagged = 2;
  static constexpr int32_t kCountdownRulesEnd = 3;
  static constexpr uint32_t kPlayerInfoFlagCountdown = 10;
  static constexpr int32_t kCountdownWatchingTeam = 4;
  /// A participant's countdown changed (or she was removed): her own record gets the countdown
  /// of her state when it has none (and, down, the rules' end too); a flagged participant's
  /// goes to a local player of team 4. Nothing once its end has passed.
  void OnPlayerInfoCountdown(const PlayerInfo& info);
  /// The team's goal in the goal map (the point-tracking rule fills it); kNoGoal when absent.
  int32_t GetTeamGoal(int32_t team) const;
  void SetTeamGoal(int32_t team, int32_t goal) { teamGoals_[team] = goal; }
  static constexpr int32_t kNoGoal = -1;
  /// The adaptation's banner on the main HUD (its texts and numbers); nothing for an
  /// adaptation the catalogue does not know.
  void DisplayAdaptation(uint32_t player, uint32_t adaptationId);
  /// The duration bar of the adaptation's icon: "_y" at 13.75 plus 36.5 times the fraction.
  void SetAdaptationDuration(uint32_t player, uint32_t adaptationId, float fraction);
  /// An adaptation the catalogue knows: with a main HUD its icon made once ("_root.AddAdaptation"
  /// with its two numbers) and kept with its duration clip; its duration set; then, with a
  /// main HUD, listed for its banner, shown now unless a banner shows.
  void AddAdaptation(uint32_t player, uint32_t adaptationId, float fraction);
  /// "_root.RemoveAdaptation" on the main HUD; the icon and its waiting banner go.
  void RemoveAdaptation(uint32_t player, uint32_t adaptationId);
  static constexpr uint32_t kAdaptationPathSize = 64;
  static constexpr float kAdaptationBarTop = 13.75f;
  static constexpr float kAdaptationBarTravel = 36.5f;
  /// The collectibles pop-up of the collectible the network reference names, when the
  /// catalogue has it for the player.
  void ShowCollectiblesPopup(uint32_t player, uint32_t netReference);
  /// Waits in the record's queue while a collectibles pop-up shows, else shows it now.
  void ShowCollectiblesPopupQueued(uint32_t player, uint32_t netReference);
  static constexpr uint32_t kCollectiblePopupCategory = 3;

  // Calls from the movies.
  static constexpr int32_t kMovieEventTaken = 1;
  static constexpr int32_t kMovieEventNotTaken = -1;
  static constexpr int32_t kNoFocusButton = -1;
  /// "requestclose", "onmousepress", "onmouserollover", "onmouserollout", "onmousereleased"
  /// are 0-4; any other name 6.
  static uint32_t GetMovieEventKind(const char* name);
  /// A call from a movie made for `screen` (null: none); 1 taken, -1 left to the movie's
  /// external interface. A close request nothing takes pops the menu-state stack.
  int32_t OnMovieEvent(IScaleformMovieInstance* movie, const char* name, const flashkit::Value* args, uint32_t count,
                       MenuScreenOperations* screen);
  /// Routes a mouse event to the current screen; true when it is taken (or swallowed).
  bool RouteMouseEvent(uint32_t kind, IScaleformMovieInstance* movie, const flashkit::Value* args, uint32_t count,
                       MenuScreenOperations* screen);
  /// The user data of a movie LoadMovie made; null for others and for movies gone.
  ScaleformUserData* UserDataOf(const IScaleformMovieInstance* movie);
  /// Only mouse events of this button pass while it is set (kNoFocusButton: all pass).
  void SetFocusButton(int32_t button) { focusButton_ = button; }
  /// The movie-call handler of the movies LoadMovie makes (the one manager, no screen).
  static int32_t OnMovieCall(IScaleformMovieInstance* movie, const char* method, const flashkit::Value* args,
                             uint32_t count, uint32_t value);

  // The focus instance scripts set.
  void SetFocusInstance(InstanceHandle instance) { focusInstance_ = instance; }
  /// The focus instance, null when none is set or it is gone.
  Instance* GetFocusInstance() const;

  // The map marker.
  /// Places the marker for the player: refused (false) while one is placed, without the
  /// global UI information or for item 0; the player's region, and her unit unless the given
  /// one is asked for.
  bool PlaceMapMarker(uint32_t playerInstanceId, const float (&position)[4], uint16_t unit, int32_t itemId,
                      bool useGivenUnit);
  void ClearMapMarker() { mapMarker_.Release(); }
  /// Moves a placed marker onto the target, keeping its unit and item.
  void ReplaceMapMarker(uint32_t playerInstanceId, const Instance* target);
  int32_t GetMarkedItemId() const { return mapMarker_.markedItemId; }
  Instance* GetMapMarkerInstance(uint32_t) const { return mapMarker_.GetInstance(); }
  MapMarker& Marker() { return mapMarker_; }

  // The scripts' requests (MenuManagerScriptRequests.cpp). A player key is the HUD record's
  // player instance id.
  /// The UI object's definition group goes, its movies with it; a load of it still waiting to
  /// be listed is cancelled.
  void ReleaseMenuObject(uint32_t objectId);
  /// The UI object requested, its definition group listed under the key by the frame that
  /// finds it resident.
  void QueueObjectMovie(uint32_t objectId, int32_t key);
  /// "SoundComplete" on the movie the menus share, when it is open.
  void NotifyMenuSoundComplete();
  /// The instance the player interacts with (an intro id; 0: none).
  void SetInteractionTarget(uint32_t player, uint32_t introId) { GetPlayerHud(player).interactionTarget = introId; }
  uint32_t GetInteractionTarget(uint32_t player) const { return GetPlayerHud(player).interactionTarget; }
  /// Leaving an interaction: the screen fades out, the target (its exit effects disabled) and
  /// the player hear "interact_use_abort", the UI object is queued under the key, the campsite
  /// closes and the status menu is asked to shut down.
  void LeaveInteraction(uint32_t player, uint32_t objectId, int32_t key);
  static constexpr int kInteractionFadeChannel = 10;
  static constexpr float kInteractionFadePercent = 100.0f;
  static constexpr int32_t kInteractionFadeFrames = 10;
  static constexpr int32_t kStatusRequestScript = 1;
  /// The status menu asked for (mode kStatusRequestScript): held for the pause step's status
  /// check until it clears it. Other modes do nothing.
  void RequestStatusMenu(uint32_t player, int32_t mode);
  /// The waypoint is the map marker, placed on its intro (its marked item) at a world position
  /// in the given unit; false while one is placed or without the global UI information.
  bool SetWaypoint(uint32_t player, const float (&position)[4], uint16_t unit, uint32_t introId);
  bool HasWaypoint() const { return mapMarker_.IsPlaced(); }
  /// The intro the waypoint stands on; 0 without one.
  uint32_t WaypointIntro() const { return HasWaypoint() ? static_cast<uint32_t>(mapMarker_.markedItemId) : 0; }

  // Game events.
  static constexpr uint32_t kManagerListenerCount = 3;
  static constexpr uint32_t kEffectWindStormAlly = 0x01;  ///< a friend of the wind storm's caller
  static constexpr uint32_t kEffectWindStormFoe = 0x02;   ///< a foe of the caller
  static constexpr uint32_t kEffectWindStormMarks = kEffectWindStormAlly | kEffectWindStormFoe;
  static constexpr uint32_t kEffectInSmoke = 0x04;
  static constexpr uint32_t kEffectSmokeFlags = 0x1C;  ///< in smoke, smoke owner seen, smoke owner mark
  static constexpr uint32_t kEffectSmokeOwnerMarks = 0x18;  ///< smoke owner seen and smoke owner mark
  static constexpr uint32_t kEffectInFlare = 0x20;
  static constexpr uint32_t kEffectFlashed = 0x40;
  /// The reaction to an event one of the manager's listeners heard (counted for the HUD line).
  void HandleHudEvent(EventId id, Msg* msg);
  /// The session's events, heard through the listener the menus' set-up registers.
  void OnSessionEvent(uint32_t event, void* data);
  uint32_t SessionEventsHeard() const { return sessionEventsHeard_; }
  /// The manager's own listeners: combat entry and exit and collectibles, sent to no instance.
  void CreateManagerListeners();
  void DestroyManagerListeners();
  /// The twelve network listeners on the record's player (none without a player).
  void CreateNetworkListeners(HudPlayerRecord& record);
  /// Deletes the record's challenge listener and its network listeners.
  void DestroyRecordListeners(HudPlayerRecord& record);
  /// ORs the mask into the effect flags of the player's network player (set), or ANDs it in;
  /// the record's player when none is given, nothing when the player has no network player.
  void SetPlayerEffectFlags(HudPlayerRecord& record, uint32_t mask, const Player* player, bool set);
  /// The wind storm blows: every other player of the match is marked a friend or a foe of the
  /// player who rang the bell (nothing to mark without that caller). Its end clears the marks
  /// and the caller. The see-through highlight they bring is the HUD markers'.
  void OnWindStormActivated(HudPlayerRecord& record);
  void OnWindStormDeactivated(HudPlayerRecord& record);
  /// The record's player sees the smoke's owner: the owner marks are set on her (cleared when
  /// she leaves it). The see-through highlight they bring is the HUD markers'.
  void OnSmokeEnteredOwner(HudPlayerRecord& record, const Player& owner);
  void OnSmokeExitedOwner(HudPlayerRecord& record, const Player& owner);
  /// The effect flags the record of a player instance keeps for a network player (0: none).
  uint32_t PlayerEffectFlags(uint32_t playerInstanceId, uint32_t netPlayer) const;
  static constexpr uint32_t kHighlightHud = 0x40;
  static constexpr uint32_t kHighlightBit5 = 0x20;
  /// In every local record, ORs the bits into the player's highlight flags (set) or ANDs
  /// them in (clear: the bits given are the ones kept).
  void SetHighlightFlag(uint32_t playerId, uint32_t bits, bool set);
  void SetHudHighlight(uint32_t playerId, bool on) {
    SetHighlightFlag(playerId, on ? kHighlightHud : ~kHighlightHud, on);
  }
  /// Clears 0x20 from every player's highlight flags.
  void ClearHighlightBit5();
  /// The player's highlight flags in the local record (0: none).
  uint32_t HighlightFlagsOf(uint32_t playerId) const;
  /// The network player who rang the bell of the wind storm, and whether the storm blows.
  uint32_t WindStormCaller() const { return windStormCaller_; }
  bool IsWindStormActive() const { return windStormActive_; }

  // Images.
  static constexpr uint32_t kImagePathSize = 256;
  /// An image an element movie asks for: its name and the four numbers the movie is given back.
  struct ImageResourceRecord {
    char name[MenuImageData::kNameSize];
    float numbers[4];
  };
  /// A direct image resource on its way to a movie, held by the movie's live id.
  struct ImageResourceRequest {
    uint32_t movieId;
    ImageResourceRecord record;
    ResolveObject* image;
  };
  ImageRegistry& Images() { return images_; }
  MenuImageTables& ImageTables() { return imageTables_; }
  /// Releases every image table (their movies given back, their values let go).
  void ReleaseImageTables() { imageTables_.ReleaseAll(); }
  /// "<data root>Design\Image Resources\<name>.drm"; false when it does not fit.
  static bool FormatImageResourcePath(char* out, uint32_t size, const char* name);
  /// Loads the image the data names once, for the registry; false for "null", an empty name
  /// or a name already listed.
  bool RequestMenuImage(const MenuImageData& data);
  /// An image for one of the player's HUD movies (it gets "_root.loadImage" on arrival, with
  /// the label, a text that outlives the request, as its name when one is given); nothing for "null".
  bool RequestPanelImage(uint32_t playerInstanceId, const char* image, int32_t hudMovieId,
                         const char* label = nullptr);
  /// The relic's thumbnail for the status menu, named "relic_thumbnail": only while the
  /// record allows thumbnails, for an id not negative that has an image.
  bool RequestRelicThumbnail(uint32_t playerInstanceId, int32_t relicId);
  /// The world map's page image as the height map of the status menu (19) or, large, of the
  /// fast-travel panel (53), named "heightmap"; nothing while no map is discovered.
  bool RequestHeightmap(uint32_t playerInstanceId, bool large);
  static constexpr const char* kRelicThumbnailLabel = "relic_thumbnail";
  static constexpr const char* kHeightmapLabel = "heightmap";
  /// The registry's load completion (user1 the manager, user2 the request).
  static void OnImageResourceLoaded(void* primary, uintptr_t user1, uintptr_t user2, ResolveObject* object);
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;
  /// "_root.loadImage" on the data's HUD movie with the texture, 0, 0, 512, 512 and the name.
  void LoadElementImage(uint32_t textureId, const MenuImageData& data);
  /// Loads an image for an element movie's "_root.loadImage"; false for "null" or no movie.
  bool RequestImageResource(IScaleformMovieInstance* movie, const ImageResourceRecord& record);
  static void OnImageResourceDone(void* primary, uintptr_t user1, uintptr_t user2, ResolveObject* object);
  static void OnImageResourceCancelled(uintptr_t user, ResolveObject* object);
  /// Hands the loaded image to its movie when the movie is still alive, else drops the file;
  /// frees the request.
  void DeliverImageResource(ImageResourceRequest* request);

  // Small operations.
  /// The kill icon of a damage type (-1 for types with none).
  static int32_t KillIconForDamage(const void* killer, const void* victim, int32_t damageType);
  static bool InvokeWithNumber(IScaleformMovieInstance* movie, const char* name, int32_t number);
  static constexpr uint32_t kTextPathSize = 128;
  /// Sets the text field at the movie path (".text" appended) to the localized text of the
  /// string id when that field holds a string; false without a text or a string field.
  static bool SetTextFieldByKey(IScaleformMovieInstance* movie, const char* path, int32_t stringId);
  /// The quit question's answer: yes asks the game to quit; the question is no longer open.
  void OnQuitConfirmed(int32_t yes, int32_t second);
  void SetQuitConfirmationOpen(bool open) { quitConfirmationOpen_ = open; }
  bool IsQuitConfirmationOpen() const { return quitConfirmationOpen_; }
  /// Asks "Menu_QuitToWindowsWarning" once (a second call while it is queued asks nothing);
  /// false when no notification display exists to ask it.
  bool ConfirmQuitToWindows();

  // The campsite screen (a player key is the HUD record's player instance id).
  enum CampsitePanel : int32_t { kCampsitePanelSkills = 0, kCampsitePanelTravel = 1, kCampsitePanelSalvage = 2 };
  /// The panel and the tabs' highlights: without fast travel the second panel is the salvage
  /// one; past either end the choice wraps. Nothing for the current panel.
  void SetCampsitePanel(uint32_t player, int32_t panel);
  /// The next panel in the step's direction that is not locked (the first after three
  /// refusals), shown; nothing while travel is disabled.
  void CycleCampsitePanel(uint32_t player, int32_t step);
  /// The chosen panel's movie loaded (with its event, its height map for fast travel, its
  /// full-screen show and its locks told), the others released, the tabs highlighted.
  void UpdateCampsitePanels(uint32_t player);
  /// Unless the chosen panel is locked: full screen, the tabs and the map hidden, the panel's
  /// show call; false when locked.
  bool ShowCampsiteFullScreen(uint32_t player);
  void HideCampsiteFullScreen(uint32_t player);
  /// Travel waits a tenth of a second (UpdateCampsite), then the level of the destination
  /// loads with the target as its arrival; the arrival completes it.
  void RequestFastTravel(uint32_t player, const char* destination, uint32_t targetIntroId);
  bool IsTravelRequested() const { return travelRequested_; }
  /// The request done: the target, when it and the player are there, is set by the player.
  uint32_t CompleteTravel(uint32_t player);
  /// A popup's close is asked for without a press.
  void RequestCampsitePopupClose() { closePopupRequest_ = true; }
  /// The campsite's frame: the category zoom, the popups' counters and confirms, fast travel.
  void UpdateCampsite(HudPlayerRecord& record);
  /// The persistent lock variable of the global UI information is set (none: unlocked).
  static bool IsCampsiteLocked(uint32_t lock);
  /// Reads which campsite tutorials are to show from their global variables and starts the
  /// tutorial popup's wait before a confirm may close it.
  void ReadCampsiteTutorials(uint32_t player);
  /// Stands the panel's movie in 3D on its anchor instance at its definition's offsets;
  /// nothing without the movie, its definition or the anchor.
  void SetupCampsiteView(uint32_t player, int32_t panel);
  /// The campsite the screen stands at (an intro id): travel opens only when its script's
  /// "travelEnabled" is true.
  void SetCurrentCampsite(uint32_t player, uint32_t campsiteInstanceId);
  /// Hands (a, b) to the script listeners of the skills panel (52).
  void NotifyCampsiteListeners(uint32_t player, int32_t a, int32_t b);
  /// The region variables a fast travel leaves: her region's index, the next region's index
  /// (hers again when the travel target stands in it) and her region's id.
  void SetTravelRegionVariables(HudPlayerRecord& record);
  /// A movie of the player's campsite group is open.
  bool IsCampsiteOpen(uint32_t player) const { return IsCampsiteGroupOpen(GetPlayerHud(player)); }

  // HUD release. A player key is the HUD record's player instance id.
  /// Closes one element of the player's HUD by its element number, its images first;
  /// closing an element that is not open does nothing.
  void CloseHudElement(uint32_t playerKey, int32_t element);
  /// Closes every element of the player's HUD, then hides the subtitles.
  void CloseAllHudElements(uint32_t playerKey);
  /// The two above for the local HUD player, when there is one.
  void CloseLocalHud();
  void CloseLocalHudElement(int32_t element);
  /// Queues an element to close at the next ClosePendingHudElements, which closes the queue
  /// in order.
  void QueueHudElementClose(uint32_t playerKey, int32_t element);
  void ClosePendingHudElements();
  uint32_t PendingHudElementCloses() const { return pendingCloses_.Count(); }
  /// The whole HUD at a change of game state: movie 8, the loading overlay, the save icon and
  /// the local HUD; with the flag the subtitle movie too.
  void ShutDownHud(bool releaseSubtitles) override;
  /// Releases the loading overlay (movie 7) with its child-movie state and the images.
  void CloseChildMovieOverlay();

 private:
  /// Entering aim, or the weapon changed under a shown reticle: the reticle shown again with its
  /// fade, or loaded; while aiming its prompt and the counter follow.
  void EnterAim(HudPlayerRecord& record);
  /// The reticle's charge of a held shot: started while the shot is held short of its charge
  /// time, charged (and overcharging by the weapon's curve) past it, let go when released.
  void StepReticleCharge(HudPlayerRecord& record, const WeaponComponent& weapon);
  void EndActionPrompt(uint32_t player, int32_t id, const char* trigger);
  IScaleformMovieInstance* OpenRecordMovie(HudPlayerRecord& record, int32_t movieId);
  bool HasRecordMovie(HudPlayerRecord& record, int32_t movieId);
  void ReleaseRecordMovie(HudPlayerRecord& record, int32_t movieId);
  /// Sends the named event to the record's player (to no instance without one).
  static void SendHudEvent(const HudPlayerRecord& record, const char* name);
  /// True when the record's player has both tutorial script variables set.
  static bool InTutorialWithBackOverride(const HudPlayerRecord& record);
  void InvokeOnHudMovie(uint32_t player, int32_t movieId, const char* path);
  /// Hands (button, item) to the movie's script listeners under the event's name.
  static void TellScriptListeners(IScaleformMovieInstance* movie, const char* event, int32_t button, int32_t item);
  /// A press on a campsite movie reaches its panel's and the campsite screen's listeners.
  void RouteCampsitePress(IScaleformMovieInstance* movie, int32_t button, int32_t item);
  /// Attaches user data of the movie id to a new movie (dropping that of movies gone).
  void AttachUserData(const IScaleformMovieInstance& movie, int32_t movieId);
  /// The live movie of an id, or null (and the id forgotten).
  static IScaleformMovieInstance* Live(uint32_t& id);
  static IScaleformMovieInstance* Peek(uint32_t id);
  /// Closes a screen-wide movie still held by the Flash manager and forgets it.
  static void Release(uint32_t& id);
  /// The live movie of the id, else a new one of the movie id (the id follows).
  IScaleformMovieInstance* LoadInto(uint32_t& id, int32_t movieId);
  void UnloadMenuObjectNamed(const char* name);
  bool RequestNamedMenuObject(const char* name, CallbackBase0P<void>* loaded);
  void MenuObjectArrived(uint32_t objectId);
  /// Callbacks of named menu objects still loading.
  struct MenuObjectWaiter {
    uint32_t objectId;
    CallbackBase0P<void>* loaded;
  };
  Array<MenuObjectWaiter> menuObjectWaiters_;
  HudPlayerRecord* FindHudRecord(uint32_t playerKey);
  void ReleaseElementImages(const HudPlayerRecord& record, int32_t element);
  /// Element 18: the status menu's end, told to the player; element 19: its movie closed.
  void EndStatusMenu(HudPlayerRecord& record);
  void CloseStatusMenuMovie(HudPlayerRecord& record);
  void ReleaseIndicators(HudPlayerRecord& record);
  static bool IsPanelLocked(const HudPlayerRecord& record, int32_t panel);
  static uint32_t* CampsitePanelMovie(HudPlayerRecord& record, int32_t panel);
  void ShowCampsitePanelContent(HudPlayerRecord& record);
  void SetCampsiteTabsVisible(HudPlayerRecord& record, bool visible);
  void StepCampsitePopup(HudPlayerRecord& record);
  bool travelRequested_ = false;
  uint32_t travelTarget_ = 0;
  bool closePopupRequest_ = false;
  std::vector<ScoreEntry> CollectScoreEntries();
  const ScoreHudSettings* scoreSettings_ = nullptr;
  const ScoreTeamList* scoreTeams_ = nullptr;
  void StepPlayerIndicator(HudPlayerRecord& record, HudIndicator& indicator, float frameUnits);
  void StepEnemyCarryFade(HudPlayerRecord& record, HudIndicator& indicator, float frameUnits);
  /// A Carry's line from the player's view to the tracked anchor is blocked.
  bool CarrierLineBlocked(const HudPlayerRecord& record, const HudIndicator& indicator);
  void CloseMainHud(HudPlayerRecord& record);
  /// Whether a movie of the campsite group (21-24, 29) is open.
  static bool IsCampsiteGroupOpen(const HudPlayerRecord& record);
  /// LoadMovie's placement: the split screen of several HUD players, the definition's screen
  /// placement and its 3D layout.
  void PlaceMovie(ScaleformMovieInstance& movie, const MenuMovieDefinition& definition, Player* player,
                  uint32_t anchorInstanceId);

  MovieDefinitionGroups groups_;
  UiStringKeys stringKeys_;
  HudPlayerRecord records_[1];
  bool hudHiddenDefault_ = false;
  char loadingOverride_[kOverrideNameSize] = {};
  bool loadingOverrideDone_ = false;
  uint32_t loading_ = 0, saveIcon_ = 0, subtitles_ = 0, loadingPrompt_ = 0, calibration_ = 0;
  uint32_t frontEndShared_ = 0;
  float saveIconTimer_ = 0.0f;
  uint16_t rulesResource_ = 0;
  int32_t focusButton_ = kNoFocusButton;
  int32_t hudMode_ = kHudModeNone;
  InstanceHandle focusInstance_{0, 0};
  uint32_t hudPlayerCount_ = 0;
  float lastMouse_[2] = {-1.0f, -1.0f};
  Array<ScaleformUserData> userData_;
  MapMarker mapMarker_;
  float pointTrackerValue_ = 0.0f;
  bool quitConfirmationOpen_ = false;
  Callback2P<MenuManagerImpl, void, int, int> quitAnswer_{this, &MenuManagerImpl::OnQuitAnswer};
  void OnQuitAnswer(int yes, int second) { OnQuitConfirmed(yes, second); }
  struct PendingClose {
    uint32_t playerKey;
    int32_t element;
  };
  Array<PendingClose> pendingCloses_;
  int32_t nextPromptId_ = 1;
  MenuManagerListener* managerListeners_[kManagerListenerCount] = {};
  /// One "evControlRemove" listener per control an indicator follows.
  std::unordered_map<uint32_t, MenuManagerListener*> controlRemovalListeners_;
  void ListenForControlRemoval(uint32_t controlInstanceId);
  void StopListeningForControlRemoval(uint32_t controlInstanceId);
  void StopListeningForControlRemovals();
  Callback2P<MenuManagerImpl, void, uint32_t, void*> sessionListener_{this, &MenuManagerImpl::OnSessionEvent};
  bool sessionListenerAdded_ = false;
  uint32_t sessionEventsHeard_ = 0;
  uint32_t windStormCaller_ = 0;
  bool windStormActive_ = false;
  int32_t statusOpenCountdown_ = 0;  ///< frames in which a status-button press may still be answered
  HudStatistics statistics_;
  std::unordered_map<int32_t, int32_t> teamGoals_;  ///< team index -> goal
  std::vector<std::pair<uint32_t, std::unique_ptr<HudIndicatorObject>>> indicatorObjects_;  ///< by indicator key
  uint32_t movie8_ = 0, movie94_ = 0;
  bool frozen_ = false;
  CallbackStatic1P<void, unsigned int> freezeHold_{[](unsigned int) {}};
  float gameModeTimer_ = 0.0f;  ///< seconds until the loading screen's next hint and game-mode refresh
  bool childMovieLoaded_ = false, gameModeShown_ = false;
  uint64_t loadingClockMs_ = 0;
  struct HintKey {
    int32_t gameMode, team;
    uint32_t progress;
    bool operator==(const HintKey&) const = default;
  };
  HintKey hintKey_{kHintListNoMode, 0, 0};
  Array<uint32_t> hintCandidates_;  ///< rows of the UI information's hint table
  MenuImageTables imageTables_;
  // Last, so that it goes first: releasing its images calls back into the manager.
  ImageRegistry images_{*this};
};

/// The one menu manager (the menu manager slot's default).
MenuManagerImpl& GetMenuManagerImpl();

}  // namespace zyn
