/*
 * Turns movie numbers into open Flash movies and keeps track of them, together with the HUD state
 * of the local player. LoadMovie looks a number up in groups_, so the UI object that brings the
 * definition has to be listed before its movie can open. Movies are remembered by live id, in the
 * manager's own fields through LoadInto or in records_[0], and later uses look the id up again
 * with Live or Peek, so a movie that has gone reads as null. InitMenus has to run early: it makes
 * the loader, installs the services and preloads the save icon and subtitles. AddHudRecord and
 * ReleaseHudRecord then bracket a player's time in the world.
 */
#include "game/ui/MenuManagerImpl.h"

#include <algorithm>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/file/FileSystem.h"
#include "game/player/Player.h"
#include "game/player/regions/RegionManager.h"
#include "engine/file/LocalizedText.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuPlayerHudService.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/utilities/UiText.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/map/WorldMap.h"

namespace zyn {
namespace {

// Passed as the last argument of the loading movie's two override calls, whose method names are
// bare. ShowSaveIcon and SetSubtitleLine spell the prefix in the name instead and pass an empty
// last argument.
constexpr char kRoot[] = "_root.";
/// The game's pause states in which the menus hold the game.
constexpr int32_t kPauseStateMenu = 1, kPauseStateMenuHeld = 2;
// A variable inside the movie, separate from the show count that the save icon and the subtitles
// go by.
constexpr char kVisible[] = "_root._visible";

/// HUD movies SetHudVisible shows and hides, in its order.
constexpr int32_t kHudVisibleMovies[] = {kHudMoviePrompt,        kHudMovieActionPrompt, kHudMovieAmmoCounter,
                                         kHudMovieReticle,       kHudMovieReload,       kHudMovieWeaponSelect,
                                         kHudMovieStatusPanel,   kHudMovieStatusMenu,   kHudMovieMarkers};
/// The movies the campsite group's visibility covers.
constexpr int32_t kCampsiteGroupMovies[] = {kHudMovieCampsiteTravelTab, kHudMovieCampsiteSalvageTab,
                                            kHudMovieCampsiteSkillsTab, kHudMovieWorldMap, kHudMovieCampsiteExtra};

// Guards SetHudElementVisible: an id that reaches the default is ignored before any movie is
// looked up. A new HUD movie has to be added here before it can be shown or hidden on its own.
bool ElementVisibilityApplies(int32_t movieId) {
  switch (movieId) {
    case kHudMovieActionPrompt: case kHudMovieStatusPanel: case kHudMovieStatusMenu:
    case kHudMovieCampsiteSkillsTab: case kHudMovieCampsiteTravelTab: case kHudMovieCampsiteSalvageTab:
    case kHudMovieWorldMap: case kHudMovieCampsiteMain: case kHudMovieWeaponA: case kHudMovieWeaponB:
    case kHudMovieWeaponBAlias: case kHudMovieWeaponSelect: case kHudMovieWeaponSelectOnline:
    case kHudMovieReticle: case kHudMovieAmmoCounter: case kHudMovieReload: case kHudMovieSaveIcon:
    case kHudMovieSkillsPanel: case kHudMovieTravelPanel: case kHudMovieSalvagePanel:
    case kHudMovieLoadingPrompt: case kHudMovieSubtitles:
      return true;
    default:
      return false;
  }
}

// The show count is not on the interface, hence the cast. It is unchecked, so the movie must not
// be null and must really be a ScaleformMovieInstance, which is what LoadMovie also assumes.
void SetShowCount(IScaleformMovieInstance* movie, int32_t count) {
  static_cast<ScaleformMovieInstance*>(movie)->SetShowCount(count);
}
int32_t ShowCount(IScaleformMovieInstance* movie) { return static_cast<ScaleformMovieInstance*>(movie)->ShowCount(); }
// Stops at 0, so 2 becomes 1 and 0 stays 0. UpdateSaveIcon relies on this, since it goes on
// lowering the count each frame after its time is out.
void LowerShowCount(IScaleformMovieInstance* movie) { SetShowCount(movie, std::max(ShowCount(movie) - 1, 0)); }

}  // namespace

// The Flash manager is made first so that it outlives the manager, whose groups give their
// record sections back to it on the way out.
MenuManagerImpl::MenuManagerImpl() { GetScaleformManager(); }

// Takes back what was registered elsewhere before the members go. sessionListener_ is itself a
// member, so the match services would otherwise be left with a pointer into a destroyed object.
MenuManagerImpl::~MenuManagerImpl() {
  if (sessionListenerAdded_) GetUiMatchServices().RemoveSessionListener(&sessionListener_);
  DestroyManagerListeners();
  StopListeningForControlRemovals();
  for (HudPlayerRecord& record : records_) DestroyRecordListeners(record);
}

// Takes the id by reference because a lookup that finds nothing also resets it to 0. Use Peek
// where the id must stay as it is, as in const methods.
IScaleformMovieInstance* MenuManagerImpl::Live(uint32_t& id) {
  IScaleformMovieInstance* movie = Peek(id);
  if (movie == nullptr) id = 0;
  return movie;
}

// Id 0 stands for no movie and is answered without asking the Flash manager.
IScaleformMovieInstance* MenuManagerImpl::Peek(uint32_t id) {
  return id == 0 ? nullptr : GetScaleformManager().FindInstance(id);
}

// Can be called again without effect: the id ends at 0 whether the movie was open, already gone or
// never loaded.
void MenuManagerImpl::Release(uint32_t& id) {
  if (IScaleformMovieInstance* movie = Live(id)) movie->Close(false);
  id = 0;
}

// A load that fails leaves the id at 0, so the next call tries again. The movie belongs to no
// player and has no anchor instance.
IScaleformMovieInstance* MenuManagerImpl::LoadInto(uint32_t& id, int32_t movieId) {
  if (IScaleformMovieInstance* movie = Live(id)) return movie;
  IScaleformMovieInstance* movie = LoadMovie(movieId, kAnyPlayerFilter, nullptr, 0);
  id = movie == nullptr ? 0 : movie->Id();
  return movie;
}

// The caller has to keep the returned movie's id, since only the user data records it here. The
// definition pointer leads into groups_ and is last used for placing, before the loading branch
// can list another group.
IScaleformMovieInstance* MenuManagerImpl::LoadMovie(int32_t movieId, uint32_t playerFilter, Player* player,
                                                    uint32_t anchorInstanceId) {
  const MenuMovieDefinition* definition = groups_.FindMovieDefinition(movieId, playerFilter);
  if (definition == nullptr) return nullptr;
  IScaleformMovieInstance* movie = GetScaleformManager().CreateMovieInstance(&definition->desc, player, &OnMovieCall, 0);
  if (movie == nullptr) return nullptr;
  PlaceMovie(*static_cast<ScaleformMovieInstance*>(movie), *definition, player, anchorInstanceId);
  AttachUserData(*movie, movieId);
  if (movieId == kHudMovieLoading) {
    if (GetUiMatchServices().IsNetworkGame()) {
      // Waits for the load (true), so the group's definitions are listed before the movie is told
      // below which override to play.
      RequestMenuObject(GlobalUiInfo::Current().LoadingGroupObjectId(), true, MovieDefinitionGroups::kNoKey,
                        kMenuObjectPriority);
      // Replaces a name the scripts gave through SetPendingName: in a network game this one wins.
      SetLoadingOverride(kMultiplayerLoadingOverride);
    }
    // An empty name means no override: the done flag is left alone, yet PlayLoadingOverride is
    // still invoked.
    if (loadingOverride_[0] != '\0') {
      const flashkit::Value name(loadingOverride_);
      movie->Invoke("SetLoadingOverride", nullptr, &name, 1, kRoot);
      // Read by the scripts through IsPendingNameDone. The name itself is not cleared, so a later
      // loading movie is given it again unless SetLoadingOverride changes it.
      loadingOverrideDone_ = true;
    }
    movie->Invoke("PlayLoadingOverride", nullptr, nullptr, 0, kRoot);
  }
  return movie;
}

void MenuManagerImpl::OpenFrontEndMenus() {
  // Has to come before the load: the shared movie's definition is looked up in the groups, and
  // without it LoadInto leaves the id at 0.
  RequestStartObject(kStartObjectFrontEnd);
  LoadInto(frontEndShared_, kFrontEndSharedMovie);
}

void MenuManagerImpl::FrontEndClosed() {
  ClearMenuHud();
  Release(frontEndShared_);
}

// Chooses the object by the kind of game at the moment of the call. Call it before that kind
// changes, or the group asked to go is the other object's.
void MenuManagerImpl::UnloadMenuObject() {
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  groups_.RemoveMovieGroupOfObject(GetUiMatchServices().IsNetworkGame() ? info.NetHudObjectId() : info.HudObjectId());
}

void MenuManagerImpl::UnloadMenuObjectNamed(const char* name) {
  if (const uint32_t objectId = FindObjectIDByName(name); objectId != MovieDefinitionGroups::kNoObject)
    groups_.RemoveMovieGroupOfObject(objectId);
}

void MenuManagerImpl::UnloadBankMenuObject() {
  groups_.RemoveMovieGroupOfObject(GlobalUiInfo::Current().FrontEndObjectId());
  // The same timer that LoadLoadingMovie sets from the UI information, so whichever of the two ran
  // last counts.
  gameModeTimer_ = kBankMenuUnloadSeconds;
}

void MenuManagerImpl::AttachUserData(const IScaleformMovieInstance& movie, int32_t movieId) {
  // Entries of movies that have gone are dropped only here, when the next movie is made. The loop
  // runs backwards so that erasing an entry does not make it skip the one after.
  for (uint32_t i = userData_.Count(); i-- > 0;)
    if (Peek(userData_[i].instanceId) == nullptr) userData_.EraseAt(i);
  ScaleformUserData& data = userData_.EmplaceBack();
  data.instanceId = movie.Id();
  data.movieId = movieId;
}

// Use the returned pointer at once: the next LoadMovie removes from and adds to the array it
// points into.
ScaleformUserData* MenuManagerImpl::UserDataOf(const IScaleformMovieInstance* movie) {
  if (movie == nullptr || Peek(movie->Id()) == nullptr) return nullptr;
  for (ScaleformUserData& data : userData_)
    if (data.instanceId == movie->Id()) return &data;
  return nullptr;
}

void MenuManagerImpl::InitMenus() {
  ScaleformManager& flash = GetScaleformManager();
  // Must precede the save icon and subtitle loads below, and keeps a loader that already exists.
  if (flash.GetLoader() == nullptr) flash.InitLoader();
  ResetDebugCornerTexts();
  PlayerHudServiceSlot().Install(GetMenuPlayerHudService());
  PlayerDamageHudSlot().Install(GetMenuPlayerDamageHud());
  HudPlayerMarkersSlot().Install(GetMenuPlayerMarkers());
  HudMatchScoresSlot().Install(GetMenuHudMatchScores());
  PlayerInjuryHudSlot().Install(GetMenuInjuryHud());
  GetUiGameServices().InstallSaveActivityCallback(&OnSaveStorageEvent);
  CreateManagerListeners();
  // The flag keeps a second InitMenus from registering the same listener twice; the destructor
  // reads it to know whether there is one to remove.
  if (!sessionListenerAdded_) {
    GetUiMatchServices().AddSessionListener(UiMatchServices::kEverySessionEvent, &sessionListener_);
    sessionListenerAdded_ = true;
  }
  stringKeys_.Load(GlobalUiInfo::Current());
  mapMarker_.SetMarkerObject(GlobalUiInfo::Current().MarkerObjectId());
  LoadSaveIcon();
  LoadSubtitleMovie();
  // The subtitle movie is loaded ahead of time but held at a count of 0 until SetSubtitleLine
  // raises it.
  if (IScaleformMovieInstance* subtitles = Live(subtitles_)) SetShowCount(subtitles, 0);
  loading_ = 0;
}

// The result is either the localized text or the very pointer passed in, so the caller must keep
// its own text alive for as long as it uses the result.
const char* MenuManagerImpl::LocalizeString(const char* text) {
  if (text == nullptr) return nullptr;
  char key[kLocalizeKeySize];
  // A key too long for the table's keys is none of them: cutting it could match another.
  if (std::strlen(text) >= sizeof key) return text;
  // Letters are substituted in a copy because the caller's text is const. With a 256-byte key, a
  // text of 255 characters still fits with its terminator, and one of 256 has already been
  // returned unchanged.
  std::strcpy(key, text);
  SubstituteLetters(key);
  int32_t stringId = 0;
  // The "$" is looked for in the original text, so the substitution in the copy cannot affect the
  // test. "$Key" and "Key" are therefore looked up alike.
  if (!stringKeys_.Find(text[0] == '$' ? key + 1 : key, &stringId)) return text;
  bool found = false;
  const char* localized = GetLocalizedString(stringId, &found);
  return found ? localized : text;
}

// Never fails, so a caller cannot tell a match from the fallback without comparing
// playerInstanceId, as ReleaseHudRecord does. Id 0 marks a free record and does not count as a
// match.
HudPlayerRecord& MenuManagerImpl::GetPlayerHud(uint32_t playerInstanceId) {
  for (HudPlayerRecord& record : records_)
    if (record.playerInstanceId != 0 && record.playerInstanceId == playerInstanceId) return record;
  return records_[0];
}

const HudPlayerRecord& MenuManagerImpl::GetPlayerHud(uint32_t playerInstanceId) const {
  return const_cast<MenuManagerImpl*>(this)->GetPlayerHud(playerInstanceId);
}

// The screen-wide movies are answered whatever player is given. The const_cast is there only
// because MovieSlot is not const: the slot is read, and a stale id in it stays until something
// calls Live or Release on it.
IScaleformMovieInstance* MenuManagerImpl::GetHudMovie(uint32_t playerInstanceId, int32_t movieId) const {
  switch (movieId) {
    case kHudMovieSaveIcon: return Peek(saveIcon_);
    case kHudMovieSubtitles: return Peek(subtitles_);
    case kHudMovieCalibration: return Peek(calibration_);
    default: break;
  }
  uint32_t* slot = const_cast<HudPlayerRecord&>(GetPlayerHud(playerInstanceId)).MovieSlot(movieId);
  return slot == nullptr ? nullptr : Peek(*slot);
}

// The player number is looked up as an instance id, so one that matches no record gets the first
// record's movies.
bool MenuManagerImpl::HasHudElement(int32_t player, int32_t element) const {
  return GetHudMovie(static_cast<uint32_t>(player), element) != nullptr;
}

void MenuManagerImpl::SetHudVisible(uint32_t playerInstanceId, bool visible) {
  // Stored even when no movie is open, because the loop below reaches only the movies loaded at
  // this moment.
  GetPlayerHud(playerInstanceId).hiddenByCall = !visible;
  for (int32_t movieId : kHudVisibleMovies)
    if (IScaleformMovieInstance* movie = GetHudMovie(playerInstanceId, movieId))
      movie->SetVariable(kVisible, flashkit::Value(visible), "");
}

void MenuManagerImpl::SetHudElementVisible(uint32_t playerInstanceId, int32_t movieId, bool visible) {
  // Handled before the filter, as the group number stands for several movies and is not a movie in
  // the record.
  if (movieId == kHudMovieCampsiteGroup) {
    for (int32_t member : kCampsiteGroupMovies)
      if (IScaleformMovieInstance* movie = GetHudMovie(playerInstanceId, member))
        movie->SetVariable(kVisible, flashkit::Value(visible), "");
    return;
  }
  if (!ElementVisibilityApplies(movieId)) return;
  // The loading prompt's id is kept by the manager, and GetHudMovie has no case for it, so it is
  // read directly.
  IScaleformMovieInstance* movie =
      movieId == kHudMovieLoadingPrompt ? Peek(loadingPrompt_) : GetHudMovie(playerInstanceId, movieId);
  if (movie != nullptr) movie->SetVariable(kVisible, flashkit::Value(visible), "");
}

void MenuManagerImpl::LoadLoadingMovie() {
  // An open movie keeps its timer and title state. If a load fails, loading_ stays 0 and the next
  // call resets them again.
  if (Live(loading_) != nullptr) return;
  // A new load: its child movie, its title and its first hint are still to come.
  childMovieLoaded_ = gameModeShown_ = false;
  gameModeTimer_ = GlobalUiInfo::Current().GameModeRefreshSeconds();
  LoadInto(loading_, kHudMovieLoading);
}

void MenuManagerImpl::HideLoadingScreen() { ReleaseLoadingMovie(); }

bool MenuManagerImpl::IsLoadingMovieVisible() const {
  const IScaleformMovieInstance* movie = Peek(loading_);
  return movie != nullptr && movie->IsVisible();
}

// Null and an empty string both clear the override; a name too long for the buffer is cut.
void MenuManagerImpl::SetLoadingOverride(const char* name) {
  CopyStringTruncated(loadingOverride_, name == nullptr ? "" : name, kOverrideNameSize);
}

void MenuManagerImpl::SetPendingName(const char* name) {
  SetLoadingOverride(name);
  loadingOverrideDone_ = false;
}

void MenuManagerImpl::TellHud(const char* message) {
  if (IScaleformMovieInstance* movie = Live(loading_)) movie->Invoke(message, nullptr, nullptr, 0, "");
}

void MenuManagerImpl::ShowSaveIcon() {
  IScaleformMovieInstance* icon = LoadInto(saveIcon_, kHudMovieSaveIcon);
  if (icon == nullptr) return;
  // Raises the count to 1 at most, so repeated saves do not stack up and one lowering hides the
  // icon. Each call does restart the animation and the full 3.5 seconds.
  if (ShowCount(icon) <= 0) SetShowCount(icon, 1);
  icon->Invoke("_root.StartAnimation", nullptr, nullptr, 0, "");
  saveIconTimer_ = kSaveIconSeconds;
}

// Preloads the icon without showing it through ShowSaveIcon: only a newly made movie has its count
// lowered, so an icon already on show is left alone.
void MenuManagerImpl::LoadSaveIcon() {
  if (Live(saveIcon_) != nullptr) return;
  if (IScaleformMovieInstance* icon = LoadInto(saveIcon_, kHudMovieSaveIcon)) LowerShowCount(icon);
}

void MenuManagerImpl::UpdateSaveIcon(float frameScale) {
  if (saveIcon_ == 0) return;
  // A frame scale of 1 takes off 0.033333 s, so the 3.5 s last about 105 such frames.
  saveIconTimer_ -= frameScale * kSecondsPerFrameUnit;
  if (saveIconTimer_ > 0.0f) return;
  // Held at 0 so that the timer does not run further below zero while the icon stays loaded.
  saveIconTimer_ = 0.0f;
  if (IScaleformMovieInstance* icon = Live(saveIcon_)) LowerShowCount(icon);
}

void MenuManagerImpl::LoadSubtitleMovie() { LoadInto(subtitles_, kHudMovieSubtitles); }

void MenuManagerImpl::SetSubtitleLine(int32_t line, const char* text, bool flag, float a, float b) {
  IScaleformMovieInstance* movie = LoadInto(subtitles_, kHudMovieSubtitles);
  if (movie == nullptr) return;
  // Brings the count up to 1 without adding to it for every line, so after any number of lines set
  // from a count of 0, one HideSubtitles(false) takes the movie back to 0.
  if (ShowCount(movie) < 1) SetShowCount(movie, 1);
  const flashkit::Value args[] = {flashkit::Value(static_cast<double>(line)), flashkit::Value(text),
                                  flashkit::Value(flag), flashkit::Value(static_cast<double>(a)),
                                  flashkit::Value(static_cast<double>(b))};
  movie->Invoke("_root.SetSubtitleLine", nullptr, args, 5, "");
}

IScaleformMovieInstance* MenuManagerImpl::HideSubtitles(bool all) {
  IScaleformMovieInstance* movie = Live(subtitles_);
  if (movie == nullptr) return nullptr;
  // From a count of 3, "all" gives 0 and the other branch gives 2, which leaves the movie up for
  // whoever else raised it.
  if (all)
    SetShowCount(movie, 0);
  else
    LowerShowCount(movie);
  return movie;
}

void MenuManagerImpl::LoadLoadingPrompt() { LoadInto(loadingPrompt_, kHudMovieLoadingPrompt); }

void MenuManagerImpl::LoadDisplayCalibration() { LoadInto(calibration_, kHudMovieCalibration); }

void MenuManagerImpl::AddHudRecord(Instance& player) {
  HudPlayerRecord& record = records_[0];
  // There is one record, so a second player is turned away here, before she is counted.
  if (record.playerInstanceId != 0) return;
  ++hudPlayerCount_;
  // Must come before the fields are filled, since it ends by assigning a fresh record over
  // everything.
  ResetHudRecord(record);
  record.playerInstanceId = player.uniqueId;
  record.player = GetPlayerOfInstance(&player);
  if (record.player != nullptr) record.actionStates = GetUiGameServices().PlayerActionStates(*record.player);
  // Takes over the choice made by SetHudHiddenDefault, possibly before there was a player to apply
  // it to.
  record.hiddenA = hudHiddenDefault_;
  const bool online = GetFlashUiHooks().IsOnline();
  const int32_t weaponSelect = online ? kHudMovieWeaponSelectOnline : kHudMovieWeaponSelect;
  if (IScaleformMovieInstance* movie = LoadPlayerMovie(weaponSelect, record.player, player.uniqueId))
    record.weaponSelect = movie->Id();
  if (!online)
    if (IScaleformMovieInstance* movie = LoadPlayerMovie(kHudMovieMain, record.player, player.uniqueId))
      record.mainHud = movie->Id();
  // Comes after record.player is set, because the network listeners are made on that player.
  if (GetUiMatchServices().IsNetworkGame()) CreateNetworkListeners(record);
}

void MenuManagerImpl::ReleaseHudRecord(Instance& player) {
  HudPlayerRecord& record = GetPlayerHud(player.uniqueId);
  // GetPlayerHud falls back to the first record for an unknown player; without this test, a player
  // with no record would wipe someone else's.
  if (record.playerInstanceId != player.uniqueId) return;
  ResetHudRecord(record);
  // The count is unsigned, so lowering it at 0 would wrap to a huge number.
  if (hudPlayerCount_ > 0) --hudPlayerCount_;
}

void MenuManagerImpl::ClearMenuHud() {
  HudPlayerRecord& record = records_[0];
  ReleaseRecordMovie(record, kHudMovieStatusPanel);
  // Backwards: a release takes its request out of the list.
  for (uint32_t i = images_.Count(); i-- > 0;) {
    ImageRegistry::Request* request = images_.At(i);
    const int32_t movieId = request->data.hudMovieId;
    // The range test depends on the skills, travel and salvage panel ids being consecutive; a new
    // id placed between them would lose its images here too.
    if (request->data.playerInstanceId == record.playerInstanceId && movieId >= kHudMovieSkillsPanel &&
        movieId <= kHudMovieSalvagePanel)
      images_.Release(request);
  }
  for (int32_t member : kCampsiteGroupMovies) ReleaseRecordMovie(record, member);
  GetScaleformManager().CloseChildMovies();
}

void MenuManagerImpl::OnSessionEvent(uint32_t, void*) { ++sessionEventsHeard_; }

// The record holds only ids and listener pointers, so movies must be closed and listeners deleted
// before the fresh record overwrites them. The player count is left to the callers.
void MenuManagerImpl::ResetHudRecord(HudPlayerRecord& record) {
  // Ids in this range without a slot in the record give null and are skipped.
  for (int32_t movieId = kHudMoviePrompt; movieId <= kHudMovieMain; ++movieId)
    if (uint32_t* slot = record.MovieSlot(movieId)) Release(*slot);
  for (HudPlayerRecord::TeamMemberView& view : record.teamMemberViews) Release(view.movie);
  for (uint32_t& label : record.challengeLabels) Release(label);
  DestroyRecordListeners(record);
  record = HudPlayerRecord{};
  DropOrphanIndicatorObjects();  // its indicators went with it
}

bool MenuManagerImpl::ChangeHudMode(int32_t mode) {
  if (mode == hudMode_) return false;
  // Mode 1 cannot go straight to none: it has to pass through 0, and each step drops the groups of
  // the mode left.
  const bool allowed = hudMode_ == kHudModeNone || (hudMode_ == 0 && (mode == kHudModeNone || mode == 1)) ||
                       (hudMode_ == 1 && mode == 0);
  if (!allowed) return false;
  const int32_t left = hudMode_;
  hudMode_ = mode;
  // Groups are keyed by mode number, so going from 1 to 0 removes those listed under key 1, such
  // as the HUD object's. The new mode is already in place when they go.
  groups_.RemoveMovieGroupsByKey(left);
  return true;
}

void MenuManagerImpl::CycleStatusPanel(uint32_t player, int32_t step) {
  HudPlayerRecord& record = GetPlayerHud(player);
  record.statusPanel += step;
  // Past either end the panel lands on the opposite end, with no remainder carried: from the last
  // panel, a step of 1 or of 2 both give panel 0, and from panel 0 a step of -1 gives the last.
  if (record.statusPanel >= HudPlayerRecord::kStatusPanelCount) record.statusPanel = 0;
  if (record.statusPanel < 0) record.statusPanel = HudPlayerRecord::kStatusPanelCount - 1;
  GetWorldMap().StopScrollSound();
}

bool MenuManagerImpl::IsHudInputBlocked(uint32_t player) const {
  const HudPlayerRecord& record = GetPlayerHud(player);
  return record.inputBlockTimers[0] > 0.0f || record.inputBlockTimers[1] > 0.0f;
}

void MenuManagerImpl::SetRewardPending(uint32_t player, int32_t flag) {
  HudPlayerRecord& record = GetPlayerHud(player);
  record.rewardPending = flag != 0;
  // A flag of 1 marks the reward pending but leaves rewardFlag as it was; 0 clears both, and any
  // other value sets both.
  if (flag != 1) record.rewardFlag = flag != 0;
}

void MenuManagerImpl::ClearReward(uint32_t player) {
  HudPlayerRecord& record = GetPlayerHud(player);
  record.rewardPending = record.rewardItemPending = record.rewardFlag = false;
  record.rewardValue = 0;
  record.rewardItem = HudPlayerRecord::kNoRewardItem;
}

void MenuManagerImpl::SetRewardItem(uint32_t player, int32_t value, int32_t item) {
  HudPlayerRecord& record = GetPlayerHud(player);
  record.rewardItem = item;
  record.rewardValue = value;
  record.rewardItemPending = record.rewardPending = record.rewardFlag = true;
}

bool MenuManagerImpl::IsHudHidden(uint32_t player) const {
  const HudPlayerRecord& record = GetPlayerHud(player);
  return record.hiddenB || record.hiddenA || record.hideTimer > 0.0f;
}

void MenuManagerImpl::SetHudHiddenDefault(uint32_t player, bool value) {
  // Kept even when nobody is in the record, so that the next AddHudRecord picks it up; a present
  // player gets it at once.
  hudHiddenDefault_ = value;
  HudPlayerRecord& record = GetPlayerHud(player);
  if (record.player != nullptr) record.hiddenA = value;
}

void MenuManagerImpl::SetHideTimer(uint32_t player, float seconds) {
  HudPlayerRecord& record = GetPlayerHud(player);
  // Dropped when the record has no player, unlike the hidden default, which is remembered.
  if (record.player != nullptr) record.hideTimer = seconds;
}

// Not the same question as IsHudHidden: this one counts the menus' pause but not the hide timer,
// while IsHudHidden counts the timer but not the pause.
bool MenuManagerImpl::IsHudSuppressed(uint32_t player) const {
  const HudPlayerRecord& record = GetPlayerHud(player);
  if (record.hiddenB) return true;
  const int32_t pause = GetUiGameServices().PauseState();
  return pause == kPauseStateMenu || pause == kPauseStateMenuHeld || record.hiddenA;
}

void MenuManagerImpl::ForceCloseWeaponSelect(uint32_t player, bool flag) {
  HudPlayerRecord& record = GetPlayerHud(player);
  if (flag && !record.weaponSelectForceClosed) SendHudEvent(record, "uiplus_HUD_weapon_select_force_close");
  record.weaponSelectForceClosed = flag;
}

void MenuManagerImpl::RequestStatusMenuShutdown(uint32_t player) {
  HudPlayerRecord& record = GetPlayerHud(player);
  // The request stays marked even when the menu movie is not open; only the event depends on the
  // movie.
  record.shutdownRequested = true;
  if (Peek(record.statusMenu) != nullptr) SendHudEvent(record, "uiplus_status_menu_shutdown");
}

void MenuManagerImpl::InvokeOnHudMovie(uint32_t player, int32_t movieId, const char* path) {
  if (IScaleformMovieInstance* movie = GetHudMovie(player, movieId)) movie->Invoke(path, nullptr, nullptr, 0, "");
}

void MenuManagerImpl::HideExecutionsRemaining(uint32_t player) {
  if (GetPlayerHud(player).player != nullptr) InvokeOnHudMovie(player, kHudMovieMain, "_root.HideExecutionsRemaining");
}

bool MenuManagerImpl::SetTextFieldByKey(IScaleformMovieInstance* movie, const char* path, int32_t stringId) {
  bool found = false;
  const char* text = GetLocalizedString(stringId, &found);
  if (movie == nullptr || !found || text == nullptr) return false;
  char field[kTextPathSize];
  ResolveMoviePath(field, sizeof field, path);
  // The suffix gets only the space left in the buffer: after a path of 100 characters, 28 of the
  // 128 bytes remain for ".text" and its terminator.
  const size_t length = std::strlen(field);
  CopyStringTruncated(field + length, ".text", sizeof field - length);
  flashkit::Value current;
  // Reads the field first, so that a path leading to nothing, or to something other than a string,
  // is not written to.
  if (!movie->GetVariable(&current, field, "") || !current.IsString()) return false;
  return movie->SetVariable(field, flashkit::Value(text), "");
}

void MenuManagerImpl::OnQuitConfirmed(int32_t yes, int32_t) {
  if (yes != 0) GetUiGameServices().RequestQuit();
  quitConfirmationOpen_ = false;
}

bool MenuManagerImpl::PlaceMapMarker(uint32_t playerInstanceId, const float (&position)[4], uint16_t unit,
                                     int32_t itemId, bool useGivenUnit) {
  if (mapMarker_.IsPlaced() || !GlobalUiInfo::Current().IsValid()) return false;
  // requestedUnit keeps the unit the caller gave, even when the player's own unit is the one
  // placed below. ReplaceMapMarker passes this value on.
  mapMarker_.requestedUnit = unit;
  mapMarker_.useGivenUnit = useGivenUnit;
  mapMarker_.markedItemId = itemId;
  if (itemId == MapMarker::kNoItem) return false;
  const Instance* player = FindInstanceByIntroID(playerInstanceId);
  // A player who cannot be found does not stop the placing: the marker goes down with kNoRegion
  // and the caller's unit.
  const uint32_t region = player != nullptr ? RegionManager::GetInstance().GetInstanceRegion(*player) : MapMarker::kNoRegion;
  if (!useGivenUnit && player != nullptr)
    if (const StreamComponent* stream = GetStreamComponent(player)) unit = stream->currentUnitId;
  mapMarker_.Place(position, unit, region);
  return true;
}

void MenuManagerImpl::ReplaceMapMarker(uint32_t playerInstanceId, const Instance* target) {
  if (!mapMarker_.IsPlaced() || target == nullptr) return;
  // Both values are copied before Release, so they do not depend on what it leaves in the marker.
  // The release itself is needed because PlaceMapMarker refuses while a marker is placed.
  const uint16_t unit = mapMarker_.requestedUnit;
  const int32_t item = mapMarker_.markedItemId;
  mapMarker_.Release();
  const float position[4] = {target->position.x, target->position.y, target->position.z, 1.0f};
  PlaceMapMarker(playerInstanceId, position, unit, item, true);
}

Instance* MenuManagerImpl::GetFocusInstance() const {
  return GetInstance(focusInstance_);
}

int32_t MenuManagerImpl::KillIconForDamage(const void* killer, const void* victim, int32_t damageType) {
  // The two pointers are only compared, so any objects will do. With damage type 5, one party
  // killing another gives icon 24, while a missing party or a self-kill gives 7; type 6 gives 4
  // and 25 in the same way.
  const bool twoParties = killer != nullptr && victim != nullptr && killer != victim;
  switch (damageType) {
    case 1: case 58: return 5;
    case 5: return twoParties ? 24 : 7;
    case 6: return twoParties ? 4 : 25;
    case 11: case 12: return 2;
    case 14: return 1;
    case 15: return 3;
    case 16: case 17: case 18: case 19: case 20: return 0;
    case 27: case 29: case 40: case 41: case 42: return 6;
    case 34: return 23;
    case 35: return 26;
    case 36: return 21;
    case 37: return 22;
    case 38: return 20;
    case 39: return 19;
    case 43: return 18;
    default: return -1;
  }
}

// The movie must not be null: unlike InvokeOnHudMovie, this does not check. The number reaches the
// movie as a double.
bool MenuManagerImpl::InvokeWithNumber(IScaleformMovieInstance* movie, const char* name, int32_t number) {
  const flashkit::Value arg(static_cast<double>(number));
  return movie->Invoke(name, nullptr, &arg, 1, "");
}

// Lives as long as the process: at exit the services its destructor would call (the network
// manager behind the session listener) may already be gone.
MenuManagerImpl& GetMenuManagerImpl() {
  static MenuManagerImpl* manager = new MenuManagerImpl();
  return *manager;
}

}  // namespace zyn
