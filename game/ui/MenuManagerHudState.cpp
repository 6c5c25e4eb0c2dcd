// The menu manager's placement of the movies it opens, its two overlay movies, the game's
// freeze, notifications and save-storage events, and the HUD record's skill masks, marker
// durations and campsite anchors, what the HUD reads of the player's view and controls, and
// the messages, action prompts and countdowns it shows, and its reticle and ammunition counter.
#include <cmath>
#include <cstring>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/core/text/Utf16.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MenuManagerListener.h"
#include "game/ui/MeshPartMasks.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/utilities/UiText.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/hud/HudMessageCalls.h"

namespace zyn {
namespace {

/// The halves of a split HUD (origin and scale, screen fractions).
constexpr float kSecondPlayerOrigin[4] = {0.48f, 0.0f, 0.0f, 0.0f};
constexpr float kSecondPlayerScale[4] = {1.0f, 1.0f, 1.0f, 0.0f};
constexpr float kFirstPlayerOrigin[4] = {0.02f, 0.0f, 0.0f, 0.0f};
constexpr float kFirstPlayerScale[4] = {0.48f, 1.0f, 1.0f, 0.0f};
/// A layout record's words: the layout, then the one the tutorial uses.
constexpr uint32_t kLayoutRecordBytes = 8;
constexpr int32_t kNotificationStyleOther = 0;
// 180 divided by pi, for the result of atan2.
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kFullTurnDegrees = 360.0f;

Vector3 FromFloats(const float (&v)[3]) { return Vector3{v[0], v[1], v[2], 0.0f}; }

// A 3D movie standing on the anchor at its definition's three offsets.
ScaleformPlacementRequest PlacementOn(const ScaleformMovieDesc& desc, uint32_t anchor) {
  ScaleformPlacementRequest request;
  request.instanceId = anchor;
  // The alternate pair replaces only the second and third offsets; the first is vector132 in both
  // cases.
  const bool alternate = desc.usesAlternateVectors != 0;
  request.positions[0] = FromFloats(desc.vector132);
  request.positions[1] = FromFloats(alternate ? desc.alternateVectors[0] : desc.vectors148[0]);
  request.positions[2] = FromFloats(alternate ? desc.alternateVectors[1] : desc.vectors148[1]);
  return request;
}

}  // namespace

// Works in up to three steps: the player's half of a split HUD, a place on the screen, then a
// place in the world. The steps are not exclusive, and a movie that has a screen place and also a
// world flag ends with the world placement, which is sent last.
void MenuManagerImpl::PlaceMovie(ScaleformMovieInstance& movie, const MenuMovieDefinition& definition, Player* player,
                                 uint32_t anchorInstanceId) {
  const ScaleformMovieDesc& desc = definition.desc;
  const int32_t movieId = definition.movieId;
  // With one HUD player, or for a movie without a player, the screen fraction is left as the movie
  // has it.
  if (player != nullptr && hudPlayerCount_ > 1) {
    if (player->GetInputDeviceIndex() != 0)
      movie.SetScreenFraction(kSecondPlayerOrigin, kSecondPlayerScale);
    else
      movie.SetScreenFraction(kFirstPlayerOrigin, kFirstPlayerScale);
  }
  if (desc.screenPlacement != 0) {
    ScaleformPlacementRequest request;
    request.cameraAttached = true;  // on the screen, no instance under it
    request.positions[0] = FromFloats(desc.screenPosition);
    movie.SetWorldPlacement(request);
  }
  // A movie with none of these four flags is flat and is finished here. The rest deals with
  // anchors and layouts.
  if (desc.placed3D == 0 && desc.layoutFlagA == 0 && desc.layoutFlagB == 0 && desc.usesAlternateVectors == 0) return;

  HudPlayerRecord* record = nullptr;
  // Stays null without a player or when no record has this one. The movie is then placed on the
  // plain anchor, without campsite anchors and without the tutorial layout.
  for (HudPlayerRecord& candidate : records_)
    if (player != nullptr && candidate.player == player) record = &candidate;
  uint32_t anchor = anchorInstanceId;
  // An anchor given by the caller wins. Without one the movie stands on the player's own instance,
  // and with neither the anchor stays 0.
  if (anchor == 0 && player != nullptr && player->instance != nullptr) anchor = player->instance->uniqueId;
  // The layout record is read only where it lies inside its group's bytes.
  const void* layout = desc.layoutFlagB != 0 ? nullptr : desc.layoutRecord.Get();
  if (layout != nullptr && !groups_.HoldsBytes(layout, kLayoutRecordBytes)) layout = nullptr;
  if (layout != nullptr && record != nullptr && InTutorialWithBackOverride(*record)) {
    uint32_t words[2];
    std::memcpy(words, layout, sizeof words);
    // Word 1 is the address of the tutorial's layout, stored as 32 bits and widened to a pointer.
    // It gets the same bounds test as the first before it is accepted, and if it fails there is no
    // layout at all: the normal one is not used in its place.
    const void* alternate = reinterpret_cast<const void*>(static_cast<uintptr_t>(words[1]));
    layout = groups_.HoldsBytes(alternate, kLayoutRecordBytes) ? alternate : nullptr;
  }
  // The campsite movies stand on anchors kept in the record by SetCampsiteAnchor, and these
  // replace the anchor worked out above even when they are 0.
  if (record != nullptr) {
    switch (movieId) {
      case kHudMovieCampsiteSkillsTab: anchor = record->skillsAnchor; break;
      case kHudMovieCampsiteTravelTab: anchor = record->travelAnchor; break;
      case kHudMovieCampsiteSalvageTab: anchor = record->salvageAnchor; break;
      case kHudMovieWorldMap: anchor = record->worldMapAnchor; break;
      case kHudMovieCampsiteMain: return;
      case kHudMovieSkillsPanel: case kHudMovieTravelPanel: case kHudMovieSalvagePanel:
        // The panels are not placed yet: only their layout is kept, and SetupCampsiteView places
        // them once their anchors exist. The index relies on the three panel ids being consecutive
        // with skills first, which makes skills 0.
        record->panelLayouts[movieId - kHudMovieSkillsPanel] = layout;
        return;
      default: break;
    }
  }
  ScaleformPlacementRequest request = PlacementOn(desc, anchor);
  // Without fast travel the salvage and skills tabs stand where the UI information says.
  const bool fastTravel = record == nullptr || record->fastTravelAvailable;
  // Filled only when GetCampsitePosition succeeds, and read only then. Index 0 is the salvage tab
  // and 1 the skills tab. A movie without a record counts as having fast travel and keeps its
  // normal position.
  float position[3];
  if (!fastTravel && movieId == kHudMovieCampsiteSalvageTab && GlobalUiInfo::Current().GetCampsitePosition(0, position))
    request.positions[0] = FromFloats(position);
  if (!fastTravel && movieId == kHudMovieCampsiteSkillsTab && GlobalUiInfo::Current().GetCampsitePosition(1, position))
    request.positions[0] = FromFloats(position);
  movie.SetWorldPlacement(request);
}

// Second half of placing a campsite panel: PlaceMovie stored its layout, and this puts the loaded
// movie on the panel's anchor. It can be called again after an anchor changes.
void MenuManagerImpl::SetupCampsiteView(uint32_t player, int32_t panel) {
  static constexpr int32_t kPanelMovies[] = {kHudMovieSkillsPanel, kHudMovieTravelPanel, kHudMovieSalvagePanel};
  // The panel number indexes both arrays below, so it is checked before anything else.
  if (panel < kCampsitePanelSkills || panel > kCampsitePanelSalvage) return;
  HudPlayerRecord& record = GetPlayerHud(player);
  // The order has to match kPanelMovies and the panel numbers: skills, travel, salvage. A swap
  // would put a panel on the anchor of another.
  const uint32_t anchors[] = {record.skillsAnchor, record.travelAnchor, record.salvageAnchor};
  auto* movie = static_cast<ScaleformMovieInstance*>(Live(*CampsitePanelMovie(record, panel)));
  const MenuMovieDefinition* definition = groups_.FindMovieDefinition(kPanelMovies[panel], kAnyPlayerFilter);
  // A missing anchor leaves the panel where it is.
  if (movie == nullptr || definition == nullptr || FindInstanceByIntroID(anchors[panel]) == nullptr) return;
  movie->SetWorldPlacement(PlacementOn(definition->desc, anchors[panel]));
}

void MenuManagerImpl::ReleaseMovie8() {
  Release(movie8_);
  // The time goes to the first record, whether or not it is in use. ShutDownHud relies on being
  // able to overwrite it afterwards.
  records_[0].inputBlockTimers[1] = kMovie8InputBlockSeconds;
}

// The pause group is set on each call, for its own reason, but the hold on the pause manager is
// taken only by the first freeze. FreezeGame(1) followed by FreezeGame(2) leaves one hold.
void MenuManagerImpl::FreezeGame(int32_t reason) {
  SetPauseGroup(reason, true);
  if (!frozen_)
    if (PauseManager* pause = GetPauseManager()) pause->AddHold(&freezeHold_);
  frozen_ = true;
  GetUiGameServices().SetPauseState(kPauseStateFrozen);
}

void MenuManagerImpl::UnfreezeGame(int32_t reason) {
  // Only the group of this reason is released. The hold is not counted by reason: the first
  // unfreeze takes it off, and a further one finds frozen_ false and removes nothing.
  SetPauseGroup(reason, false);
  if (frozen_)
    if (PauseManager* pause = GetPauseManager()) pause->RemoveHold(&freezeHold_);
  frozen_ = false;
  GetUiGameServices().SetPauseState(0);
}

// Returns what the display gives for the record, or -1 when there is no display. The numbers a, b
// and c go into the record's words and d into its extra value, unchanged.
int32_t MenuManagerImpl::AddNotification(const char* text, int32_t a, int32_t b, int32_t c, int32_t kind, int32_t d) {
  NotificationDisplayManagerBase* display = GetNotificationDisplayManager();
  if (display == nullptr) return -1;
  NotificationRecord record;
  record.kind = NotificationRecord::kMessage;
  // Kinds 1 and 2 are styles of their own; any other number, negative ones included, becomes style
  // 0.
  record.style = kind == 1 || kind == 2 ? kind : kNotificationStyleOther;
  // A null text is shown as an empty one, and a text too long for the record is cut.
  CopyStringTruncated(record.text, text == nullptr ? "" : text, kNotificationTextSize);
  record.words[0] = a;
  record.words[1] = b;
  record.words[2] = c;
  record.extraValue = d;
  return display->AddNotification(record);
}

void MenuManagerImpl::ClearNotifications() {
  if (NotificationDisplayManagerBase* display = GetNotificationDisplayManager()) display->Clear(false);
  // Text chat has a display of its own, which is cleared even when there is no notification
  // display.
  GetTextChatDisplayManager().Clear();
}

void MenuManagerImpl::OnSaveStorageEvent(int32_t event, int32_t flag) {
  // Only the ready event with a flag other than 0 changes the state; the rest are ignored.
  if (event == kSaveEventReady && flag != 0) GetUiGameServices().SetSaveStorageState(kSaveStorageStateReady);
}

// Rebuilds the masks from what the player owns now, so it has to run again after a skill is gained
// or lost for GetSkillMask to answer correctly.
void MenuManagerImpl::RefreshSkillMasks(uint32_t player) {
  HudPlayerRecord& record = GetPlayerHud(player);
  // Starting from zero matters because the loop only adds bits: a skill no longer owned would
  // otherwise keep its parts. It also leaves all masks at 0 when there is no player or trait set.
  std::memset(record.skillMasks, 0, sizeof record.skillMasks);
  const PlayerTraitSet* owned = record.player != nullptr ? record.player->GetTraitSet() : nullptr;
  if (owned == nullptr) return;
  const ProgressionData& data = ProgressionData::Current();
  for (uint32_t n = 0; n < data.GetItemCount(); ++n) {
    const ProgressionTrait* item = data.GetItem(static_cast<int32_t>(n));
    // Skill categories map to slots from 0: a type two above kFirstSkillCategory gives slot 2.
    // Lower types give a negative slot and are skipped, like those past the last category.
    const int32_t slot = item->type - HudPlayerRecord::kFirstSkillCategory;
    if (slot < 0 || slot >= static_cast<int32_t>(HudPlayerRecord::kSkillCategoryCount)) continue;
    // The item's index in the progression data is also its trait number.
    if (owned->HasTrait(n) == 0) continue;
    // Several owned skills of one category add up. Word 0 collects the parts to hide and word 1
    // the parts to show.
    record.skillMasks[slot][0] |= item->skillMasks[0];
    record.skillMasks[slot][1] |= item->skillMasks[1];
  }
}

// Dresses a displayed weapon with one item on top of the skills the player owns in its category.
// The item's own parts are applied without asking whether it is owned. Returns the mesh component
// of the model, or null when the item or the model is missing.
MeshComponent* MenuManagerImpl::SetWeaponModelParts(uint32_t modelIntroId, uint32_t player, int32_t itemId) {
  const ProgressionTrait* item = ProgressionData::Current().GetItem(itemId);
  Instance* found = FindInstanceByIntroID(modelIntroId);
  if (item == nullptr || found == nullptr) return nullptr;
  // The work is done on the first instance held by the one found, or on that instance itself if it
  // holds none. The returned component belongs to the same choice.
  Instance& model = FirstHeldOrSelf(*found);
  const ProgressionModelPart* parts = item->modelParts.Get();
  for (uint32_t p = 0; p < item->modelPartCount; ++p)
    VariableRef(model, Symbol::FromId(parts[p].symbol)).SetFloat(parts[p].value);
  const uint32_t hidden = GetSkillMask(player, item->type, 0) | item->skillMasks[0];
  // Showing wins over hiding. With hidden 0b0110 and shown 0b0010, ~hidden switches bits 1 and 2
  // off and the shown mask switches bit 1 on again, so only bit 2 stays hidden. Parts named in
  // neither mask are visible.
  const uint32_t mask = ~hidden | item->skillMasks[1] | GetSkillMask(player, item->type, 1);
  SetMeshPartMask(model, mask);
  return MeshComponent::Of(&model);
}

uint32_t MenuManagerImpl::GetSkillMask(uint32_t player, int32_t category, uint32_t which) const {
  const int32_t slot = category - HudPlayerRecord::kFirstSkillCategory;
  // A category that is not a skill, or a mask number above 1, gives 0, which changes nothing when
  // SetWeaponModelParts combines it with the item's own masks.
  if (slot < 0 || slot >= static_cast<int32_t>(HudPlayerRecord::kSkillCategoryCount) || which > 1) return 0;
  return GetPlayerHud(player).skillMasks[slot][which];
}

// Either the end or the value is written, not both: with keepTime the value argument is ignored
// and the marker ends kMarkerHoldSeconds after time, without it the old end stays.
void MenuManagerImpl::SetMarkerDurations(uint32_t player, float time, float value, bool keepTime) {
  HudPlayerRecord& record = GetPlayerHud(player);
  record.markerTime = time;
  if (keepTime)
    record.markerEnd = time + kMarkerHoldSeconds;
  else
    record.markerValue = value;
}

// Only stores the id. A movie already placed does not move until PlaceMovie or SetupCampsiteView
// runs for it again, so the anchors should be set before the movies open.
void MenuManagerImpl::SetCampsiteAnchor(uint32_t player, int32_t movieId, uint32_t instanceId) {
  HudPlayerRecord& record = GetPlayerHud(player);
  switch (movieId) {
    case kHudMovieCampsiteSkillsTab: record.skillsAnchor = instanceId; break;
    case kHudMovieCampsiteTravelTab: record.travelAnchor = instanceId; break;
    case kHudMovieCampsiteSalvageTab: record.salvageAnchor = instanceId; break;
    case kHudMovieWorldMap: record.worldMapAnchor = instanceId; break;
    default: break;
  }
}

// Gives the angle from where the player looks to the target, clockwise seen from above, in whole
// degrees. Only x and y count, so height makes no difference.
int32_t MenuManagerImpl::GetDirectionAngle(uint32_t player, const Instance* target) const {
  const HudPlayerRecord& record = GetPlayerHud(player);
  Instance* self = record.player != nullptr ? record.player->instance : nullptr;
  PlayerCameraState camera;
  // A missing player, target or camera gives 0, which is also the answer for a target straight
  // ahead; callers cannot tell the two apart.
  if (self == nullptr || target == nullptr || !GetPlayerCameraReads().Read(*self, &camera)) return 0;
  const float forwardX = camera.viewDirection.x, forwardY = camera.viewDirection.y;
  const float toX = target->position.x - self->position.x, toY = target->position.y - self->position.y;
  // Looking straight up or down, or standing exactly above or below the target, leaves no
  // direction in the plane to measure.
  if ((forwardX == 0.0f && forwardY == 0.0f) || (toX == 0.0f && toY == 0.0f)) return 0;
  // The right of the forward direction (z up) counts positive: a target to the right is 90.
  const float ahead = toX * forwardX + toY * forwardY;
  // Looking along +y at a target along +x gives right = 1 and ahead = 0, so 90. Looking along +x
  // at a target along +y gives right = -1, so -90, which becomes 270. The vectors need not be unit
  // length, because both terms scale alike and atan2 uses only their ratio.
  const float right = toX * forwardY - toY * forwardX;
  float degrees = std::atan2(right, ahead) * kDegreesPerRadian;
  if (degrees < 0.0f) degrees += kFullTurnDegrees;
  // Rounding comes after the wrap, so 359.6 becomes 360: the result runs from 0 to 360 inclusive.
  return static_cast<int32_t>(std::lround(degrees));
}

bool MenuManagerImpl::IsCharacterModelAllowed(int32_t modelId) const {
  // Without a player in the first record no model is allowed. The answer can differ between
  // network games and others.
  return records_[0].player != nullptr &&
         GlobalUiInfo::Current().IsCharacterModelAllowed(modelId, GetUiMatchServices().IsNetworkGame());
}

// Messages, prompts and countdowns.

namespace {
constexpr const char* kChallengeCompleteEvent = "uiplus_challenge_complete";
/// A message on the main HUD's bottom line holds experience messages back.
constexpr const char* kBottomLinePath = "_root.bottom_line_mc";
/// The participant's name in UTF-8, cut on a character boundary to fit the message's field.
void CutName(const PlayerInfo& info, char (&out)[MenuManagerImpl::kSystemMessageNameSize]) {
  // One UTF-16 unit needs at most three bytes in UTF-8; a surrogate pair needs four for its two
  // units. The buffer therefore holds the longest name whole, and the cut below works on complete
  // text.
  constexpr uint32_t kUtf8PerUnit = 3;
  char whole[PlayerInfo::kMaxNameCharacters * kUtf8PerUnit + 1] = "";
  Utf16ToUtf8(info.name, -1, whole, sizeof whole);
  uint32_t length = static_cast<uint32_t>(std::strlen(whole));
  if (length >= sizeof out) {
    // Leaves room for the terminator, then steps back while the first byte dropped is a
    // continuation byte. With a field of 5 and the name "abcé", which takes 5 bytes, length goes
    // to 4, lands on the second byte of "é", and moves back to 3: the result is "abc" and no half
    // character.
    length = sizeof out - 1;
    while (length > 0 && (static_cast<uint8_t>(whole[length]) & 0xC0) == 0x80) --length;  // a continuation byte
  }
  std::memcpy(out, whole, length);
  out[length] = '\0';
}

Instance* InstanceOf(const HudPlayerRecord& record) {
  return record.player != nullptr ? record.player->instance : nullptr;
}
}  // namespace

void MenuManagerImpl::ShowStatusMenu(uint32_t player) {
  HudPlayerRecord& record = GetPlayerHud(player);
  // ShowRelicViewXpIncrease checks this flag, so experience shown in the relic view needs the menu
  // to be shown first. HideStatusMenu lowers it again but keeps the movie loaded.
  record.menuShown = true;
  HudMessageCalls::ShowStatusMenu(Live(record.statusMenu), record.statusPanel);
  HudMessageCalls::SendEvent(InstanceOf(record), "uiplus_status_menu_fullscreen_start");
}

void MenuManagerImpl::HideStatusMenu(uint32_t player) {
  HudPlayerRecord& record = GetPlayerHud(player);
  record.menuShown = false;
  HudMessageCalls::HideStatusMenu(Live(record.statusMenu), record.statusPanel);
  HudMessageCalls::SendEvent(InstanceOf(record), "uiplus_status_menu_fullscreen_end");
}

void MenuManagerImpl::ShowRelicViewXpIncrease(uint32_t player, float startPercent, float endPercent, uint32_t xp,
                                              const char* bonusName, int32_t skillPoints) {
  HudPlayerRecord& record = GetPlayerHud(player);
  // Outside the relic view the increase is dropped, not kept for later.
  if (!record.menuShown || record.statusPanel != HudMessageCalls::kRelicViewPanel) return;
  HudMessageCalls::ShowRelicViewXpIncrease(Live(record.statusMenu), startPercent, endPercent, xp, bonusName,
                                           skillPoints);
}

void MenuManagerImpl::AddSelectionMovie(uint32_t player, const IScaleformMovieInstance* movie) {
  // A movie that failed to load is entered as 0, so the positions in the list still match the
  // indexes that SetSelectionStatus receives.
  GetPlayerHud(player).selectionMovies.PushBack(movie != nullptr ? movie->Id() : 0);
}

void MenuManagerImpl::SetSelectionStatus(uint32_t player, uint32_t index) {
  const Array<uint32_t>& movies = GetPlayerHud(player).selectionMovies;
  // All are deselected first, which keeps at most one selected. An index out of range therefore
  // simply clears the selection.
  for (uint32_t id : movies) HudMessageCalls::SetSelectionStatus(Peek(id), false);
  if (index < HudMessageCalls::kSelectionMovieLimit && index < movies.Count())
    HudMessageCalls::SetSelectionStatus(Peek(movies[index]), true);
}

void MenuManagerImpl::HideSelectionMovies(uint32_t player) {
  // The movies are hidden but stay loaded and listed; closing the salvage panel releases them.
  for (uint32_t id : GetPlayerHud(player).selectionMovies) HudMessageCalls::HideSelectionMovie(Peek(id));
}

// Returns the id that RemoveActionPrompt and EndActionPrompt take, or kNoPrompt. Nothing appears
// yet: UpdateActionPrompts loads the movie.
int32_t MenuManagerImpl::QueueActionPrompt(uint32_t player, EventId filter, const char* label, bool blink,
                                           int32_t priority) {
  // A prompt whose filter has no movie could never be shown, so it is refused before it takes a
  // place in the list.
  if (FindMovieDefinition(kHudMovieActionPrompt, filter) == nullptr) return kNoPrompt;
  // A full list refuses the request: the prompts shown make room as they close.
  if (!GetPlayerHud(player).prompts.Append(nextPromptId_, filter, priority, blink, label)) return kNoPrompt;
  // The id moves on only after a prompt was accepted. With nextPromptId_ at 7 the prompt is stored
  // and returned as 7 and the next one gets 8, while a refused request leaves it at 7.
  return nextPromptId_++;
}

// Called with the time of the frame, this brings the one prompt movie in line with the list. It
// finishes a close in progress first, then makes way for a more important prompt, then loads a
// movie if none is up. The other prompt methods only change the list and the flags read here.
void MenuManagerImpl::UpdateActionPrompts(HudPlayerRecord& record, float frameSeconds) {
  HudPromptList& prompts = record.prompts;
  IScaleformMovieInstance* movie = Live(record.actionPrompt);
  // How the close goes depends on what waits. If other prompts are listed and no trigger was sent,
  // the movie is released at once to make room. Otherwise it gets time to play its ending.
  if (movie != nullptr && prompts.closeRequested) {
    // The movie plays its own close; one that never answers is let go after 1.5 s.
    if (prompts.closeTimer > kPromptCloseSeconds || (prompts.Count() != 0 && !prompts.triggerSent)) {
      Release(record.actionPrompt);
      ++statistics_.promptsClosed;
      prompts.closeTimer = 0.0f;
      prompts.closeRequested = false;
      prompts.triggerSent = false;
    } else {
      // Sent once: after this frame the timer is no longer 0. It is left out when EndActionPrompt
      // has already sent a trigger of its own, which would clash with a plain close.
      if (prompts.closeTimer == 0.0f && !prompts.triggerSent)
        movie->SetVariable("_global.trigger_close", flashkit::Value(true), "");
      prompts.closeTimer += frameSeconds;
    }
    // Nothing new is loaded while a close runs or in the call that releases the movie, so the next
    // prompt appears one call later at the earliest.
    return;
  }
  const int32_t best = prompts.HighestPriority();
  if (best == HudPromptList::kNotFound) return;
  const HudPrompt& chosen = prompts.At(static_cast<uint32_t>(best));
  const HudPrompt* shown = prompts.Shown();
  // The movie on screen gives way if its prompt has left the list or a strictly higher priority
  // waits. Equal priority does not replace it, so prompts of the same rank do not push each other
  // out.
  if (movie != nullptr && (shown == nullptr || shown->priority < chosen.priority)) {
    Release(record.actionPrompt);
    ++statistics_.promptsClosed;
    movie = nullptr;
  }
  if (movie != nullptr) return;
  movie = LoadMovie(kHudMovieActionPrompt, chosen.filter, record.player, 0);
  // A failed load records nothing, so the prompt stays listed and the next call tries again.
  if (movie == nullptr) return;
  record.actionPrompt = movie->Id();
  ++statistics_.promptsShown;
  // The position in the list is kept, not the id; Shown() answers from it.
  prompts.shown = best;
  movie->SetVariable("_global.prompt_label", flashkit::Value(chosen.Label()), "");
  movie->SetVariable("_global.trigger_blink", flashkit::Value(chosen.blink), "");
  // RemoveActionPrompt can ask for a close when no movie is up. Without this reset the old request
  // would close the new prompt at once.
  prompts.closeRequested = false;
  prompts.closeTimer = 0.0f;
}

void MenuManagerImpl::RemoveActionPrompt(uint32_t player, int32_t id) {
  HudPromptList& prompts = GetPlayerHud(player).prompts;
  // Removing any listed prompt asks the movie to close, even if a different one is on screen;
  // UpdateActionPrompts then loads the best of those left. An id not in the list changes nothing.
  if (prompts.Remove(id)) prompts.closeRequested = true;
}

// Ends a prompt with a trigger chosen by the caller, so its movie can play a particular ending
// instead of the plain close. With no movie up the call does nothing and the prompt stays listed.
void MenuManagerImpl::EndActionPrompt(uint32_t player, int32_t id, const char* trigger) {
  HudPlayerRecord& record = GetPlayerHud(player);
  IScaleformMovieInstance* movie = Live(record.actionPrompt);
  if (movie == nullptr) return;
  HudPromptList& prompts = record.prompts;
  const HudPrompt* shown = prompts.Shown();
  if (shown != nullptr && shown->id == id) {
    // Tells UpdateActionPrompts that an ending is playing. It then sends no second trigger, and it
    // waits for the timer even when other prompts are listed instead of releasing the movie at
    // once.
    prompts.triggerSent = true;
    prompts.closeRequested = true;
    movie->SetVariable(trigger, flashkit::Value(true), "");
  }
  // Comes last because Shown() above reads the list, and the prompt has to be in it for its id to
  // be compared.
  RemoveActionPrompt(player, id);
}

void MenuManagerImpl::DisplayTutorial(uint32_t player, const char* text1, const char* text2, const char* text3,
                                      int32_t a, int32_t b) {
  HudMessageCalls::DisplayTutorial(GetHudMovie(player, kHudMovieTutorial), text1, text2, text3, a, b);
}

void MenuManagerImpl::HideSubtitleLine(int32_t line) { HudMessageCalls::HideSubtitleLine(Live(subtitles_), line); }

void MenuManagerImpl::SetLoadingPromptShowState(bool show) {
  HudMessageCalls::SetLoadingPromptShowState(Live(loadingPrompt_), show);
}

void MenuManagerImpl::ShowBPrompt(bool show) { HudMessageCalls::ShowBPrompt(Live(loadingPrompt_), show); }

// The first participant is required and the second is optional. The message goes only to the first
// record's main HUD and is dropped if that is not open.
void MenuManagerImpl::ShowSystemMessage(const PlayerInfo* a, const PlayerInfo* b, int32_t message) {
  const HudPlayerRecord& record = records_[0];
  if (a == nullptr || record.playerInstanceId == 0 || record.player == nullptr) return;
  const PlayerInfo* local = record.player->GetPlayerInfo();
  IScaleformMovieInstance* main = Peek(record.mainHud);
  if (local == nullptr || main == nullptr) return;
  UiMatchServices& match = GetUiMatchServices();
  const bool teamBased = !match.AreAlliancesRivals();
  const int32_t localTeam = match.TeamOf(*local);
  // The local player counts as a friend of himself even when all alliances are rivals. Teams are
  // compared only in a team game, and a missing second participant is no friend.
  auto isFriend = [&](const PlayerInfo* info) {
    return info != nullptr && (info == local || (teamBased && match.TeamOf(*info) == localTeam));
  };
  // Both names start empty, so a message with one participant passes an empty second name.
  char nameA[kSystemMessageNameSize] = "", nameB[kSystemMessageNameSize] = "";
  CutName(*a, nameA);
  if (b != nullptr) CutName(*b, nameB);
  HudMessageCalls::ShowSystemMessage(main, nameA, isFriend(a), nameB, isFriend(b), message);
}

void MenuManagerImpl::ShowSpawningOnFriend(uint32_t player, const char* name) {
  HudMessageCalls::ShowSpawningOnFriend(GetHudMovie(player, kHudMovieMain), name);
}

void MenuManagerImpl::SetClockTime(uint32_t seconds, float value) {
  HudPlayerRecord& record = records_[0];
  if (record.playerInstanceId == 0) return;
  HudMessageCalls::SetClockTime(Live(record.mainHud), seconds, value);
}

void MenuManagerImpl::ShowScoreGoal(uint32_t goal) {
  HudMessageCalls::ShowScoreGoal(Live(records_[0].mainHud), goal);
}

void MenuManagerImpl::ShowScoreClock(uint32_t seconds, bool show, float value) {
  HudPlayerRecord& record = records_[0];
  if (record.playerInstanceId == 0) return;
  HudMessageCalls::ShowScoreClock(Live(record.mainHud), seconds, show, value);
}

void MenuManagerImpl::SetCameraOwnerName(uint32_t player, const char* name) {
  HudMessageCalls::SetCameraOwnerName(GetHudMovie(player, kHudMovieMain), name);
}

void MenuManagerImpl::ShowCameraButtons(uint32_t player, bool show) {
  HudMessageCalls::ShowCameraButtons(GetHudMovie(player, kHudMovieMain), show);
}

void MenuManagerImpl::ShowLevelUp(uint32_t player, uint32_t level) {
  HudMessageCalls::ShowLevelUp(GetHudMovie(player, kHudMovieMain), level);
}

// A null player applies the change to all records; otherwise only the record whose player has this
// instance is changed.
void MenuManagerImpl::SetExcludedId(const Instance* player, uint32_t id, bool excluded) {
  for (HudPlayerRecord& record : records_) {
    if (player != nullptr && InstanceOf(record) != player) continue;
    Array<uint32_t>& ids = record.excludedIds;
    // Ends at the position of the id, or at Count() if it is not listed. An id is added only in
    // the second case, so the list holds no duplicates and erasing one entry is enough.
    uint32_t at = 0;
    while (at < ids.Count() && ids[at] != id) ++at;
    if (excluded && at == ids.Count()) ids.PushBack(id);
    if (!excluded && at < ids.Count()) ids.EraseAt(at);
  }
}

bool MenuManagerImpl::IsIdExcluded(uint32_t player, uint32_t id) const {
  for (uint32_t listed : GetPlayerHud(player).excludedIds)
    if (listed == id) return true;
  return false;
}

void MenuManagerImpl::SetCountdownSeconds(uint32_t player, int32_t id, uint32_t seconds) {
  HudMessageCalls::SetCountdownSeconds(GetHudMovie(player, kHudMovieMain), id, seconds);
}

// endMs is a time on the session clock, the one UpdateNetworkPopups compares it with. The
// countdown is only listed here and opened on a later update.
void MenuManagerImpl::AddCountdown(uint32_t player, int32_t id, uint64_t endMs) {
  GetPlayerHud(player).countdowns.Add(id, endMs);
}

void MenuManagerImpl::OpenCountdown(uint32_t player, int32_t id) {
  // kNone is what countdowns.last holds when nothing is open, so it cannot serve as an id.
  if (id == HudCountdowns::kNone) return;
  HudPlayerRecord& record = GetPlayerHud(player);
  HudMessageCalls::ShowCountdown(Live(record.mainHud), id);
  // Marks this countdown as the open one. UpdateNetworkPopups compares it with the first in the
  // list to decide between counting on and opening.
  record.countdowns.last = id;
  const uint64_t nowMs = GetUiMatchServices().SessionClockMs();
  HudCountdown& countdown = record.countdowns.FindOrInsert(id);
  const uint32_t seconds = HudCountdowns::SecondsLeft(countdown.endMs, nowMs);
  // Remembers what the movie was given, so that the update sends a number only when the second
  // changes.
  countdown.shownSeconds = static_cast<int32_t>(seconds);
  SetCountdownSeconds(player, id, seconds);
  HudMessageCalls::SendNumberEvent(InstanceOf(record), "evMPPlayerCountdownOpened", id);
}

void MenuManagerImpl::GetInfocastText(const HudInfocastItem* item, char* out, uint32_t size, const char* separator) {
  // A null result means the text is already in out. Otherwise the result is the key of a message
  // still to be looked up.
  const char* key = FormatInfocastText(item, out, size, separator);
  if (key == nullptr) return;
  // The message is cut to the buffer, and always ends.
  std::strncpy(out, LocalizeString(key), size - 1);
  out[size - 1] = '\0';
}

// The experience and the challenge are independent: an amount of 0 or less skips the first,
// kNoChallenge the second.
void MenuManagerImpl::DisplayXP(uint32_t player, int32_t xp, const char* name, int16_t challenge) {
  HudPlayerRecord& record = GetPlayerHud(player);
  if (xp > 0) HudMessageCalls::DisplayXP(Live(record.mainHud), xp, name);
  if (challenge == kNoChallenge) return;
  const ProgressionLevel* entry = ProgressionData::Current().GetLevelEntry(challenge, kChallengeTable);
  if (entry == nullptr) return;
  // Made once per record and then reused; DestroyRecordListeners deletes it. It has to exist
  // before the events below go out, because the flag raised next is lowered only when the listener
  // reports the challenge complete.
  if (record.challengeListener == nullptr)
    record.challengeListener = new MenuManagerListener(*this, kChallengeCompleteEvent, record.playerInstanceId);
  record.challengeComplete = true;
  HudMessageCalls::SendTextEvent(InstanceOf(record), "uiplus_challenge_desc", GetLocalizedString(entry->descriptionText));
  HudMessageCalls::SendTextEvent(InstanceOf(record), "uiplus_challenge", GetLocalizedString(entry->nameText));
}

// Shows the message now or keeps it for UpdateNetworkPopups. It waits while the bottom line is
// occupied or a challenge is being announced.
void MenuManagerImpl::DisplayXPQueued(uint32_t player, int32_t xp, const char* name, int16_t challenge, uint8_t flag) {
  HudPlayerRecord& record = GetPlayerHud(player);
  // A player without a network handle gets no message at all; it is not queued either.
  if (record.player == nullptr || GetUiMatchServices().NetPlayerHandle(*record.player) == UiMatchServices::kNoNetPlayer)
    return;
  if (HudMessageCalls::HasRootMember(Live(record.mainHud), kBottomLinePath) || record.challengeComplete) {
    record.xpMessages.Push(xp, name, challenge, flag);
    return;
  }
  DisplayXP(player, xp, name, challenge);
}

// Drives what appears by turns on the main HUD of a network game: countdowns, experience messages,
// adaptation banners and collectible popups. The request methods only fill the lists; here one
// entry at a time moves to the screen. Nothing runs while the round is ending, so the lists wait.
void MenuManagerImpl::UpdateNetworkPopups(HudPlayerRecord& record) {
  if (!GetUiMatchServices().IsNetworkGame() || GetUiGameServices().IsEndingNetRound()) return;
  const uint32_t player = record.playerInstanceId;
  HudCountdowns& countdowns = record.countdowns;
  if (Live(record.mainHud) != nullptr && countdowns.Count() != 0) {
    const uint64_t nowMs = GetUiMatchServices().SessionClockMs();
    // Walked backwards because CloseCountdown removes the entry from this same list.
    for (uint32_t i = countdowns.Count(); i-- > 0;)
      if (countdowns.At(i).endMs < nowMs) CloseCountdown(player, countdowns.At(i).id);
    if (countdowns.Count() != 0) {
      const int32_t id = countdowns.At(0).id;
      // Only the first countdown listed is shown. Closing one resets last to kNone, so the next in
      // line fails this test and is opened in the same call.
      if (id == countdowns.last) {
        HudCountdown& running = *countdowns.Find(id);
        const int32_t seconds = static_cast<int32_t>(HudCountdowns::SecondsLeft(running.endMs, nowMs));
        // The movie hears of a new second only: with 9 shown, frames that still give 9 send
        // nothing, and the first that gives 8 sends one update.
        if (seconds != running.shownSeconds) {
          running.shownSeconds = seconds;
          SetCountdownSeconds(player, id, static_cast<uint32_t>(seconds));
        }
      } else {
        OpenCountdown(player, id);
      }
    }
  }
  if (!record.xpMessages.IsEmpty() && !record.challengeComplete &&
      !HudMessageCalls::HasRootMember(Live(record.mainHud), kBottomLinePath)) {
    const HudXpMessage& front = record.xpMessages.Front();
    DisplayXP(player, front.xp, front.Name(), front.challenge);
    // Removed only after it is shown, because front refers to the entry inside the queue. One
    // message goes out per call, since showing it may occupy the bottom line or start a challenge.
    record.xpMessages.Pop();
  }
  IScaleformMovieInstance* main = Live(record.mainHud);
  if (HudMessageCalls::HasRootMember(main, "_root")) {
    // The front adaptation's banner has ended: the next one's shows, and stays in front until it ends.
    Array<uint8_t>& adaptations = record.activeAdaptations;
    if (adaptations.Count() != 0 && !HudMessageCalls::IsRootFlagSet(main, "_root.adaptation_active")) {
      // The first adaptation is the one whose banner was showing, so it is dropped first and the
      // new first one is shown.
      adaptations.EraseAt(0);
      if (adaptations.Count() != 0) DisplayAdaptation(player, adaptations[0]);
    }
    Array<uint32_t>& collectibles = record.collectiblePopups;
    if (collectibles.Count() != 0 && !HudMessageCalls::IsRootFlagSet(main, "_root.collectiblesPopupActive")) {
      // Copied before the erase. Unlike an adaptation, a collectible leaves the list as its popup
      // starts, so the list holds only those still waiting.
      const uint32_t reference = collectibles[0];
      collectibles.EraseAt(0);
      ShowCollectiblesPopup(player, reference);
    }
  }
  // Reached only in a network game whose round is not ending, because of the return at the top.
  UpdateInstinctMessage(record);
}

void MenuManagerImpl::CloseCountdown(uint32_t player, int32_t id) {
  HudPlayerRecord& record = GetPlayerHud(player);
  // A listed countdown is set to 0 on the screen before it goes, so the movie does not keep its
  // last number.
  if (record.countdowns.Has(id)) {
    SetCountdownSeconds(player, id, 0);
    record.countdowns.Remove(id);
  }
  // Reset even when the id was not listed, so the first countdown still in the list is opened anew
  // by the next update. The closing event goes out in both cases.
  record.countdowns.last = HudCountdowns::kNone;
  HudMessageCalls::SendNumberEvent(InstanceOf(record), "evMPPlayerCountdownClosed", id);
}

}  // namespace zyn
