/*
 * Drives the character row from two name keys per team: the selected one, which stepping, the
 * scroll bar and team switches move, and the remembered one, which this code changes in
 * TakeCharacter alone. Accepting runs through ChooseShownCharacter, which takes an owned character
 * at once or opens a purchase prompt whose answer comes back later in OnBuyAnswered. With keyboard
 * and mouse the legend value decides whether left, right and accept act on the legend or on the
 * row, so handlers that mean the row first reset it to kNoLegend.
 */
#include "game/ui/menus/multiplayer/UiMenuStateCharacterSelection.h"

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/ProfileServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/RosterLookups.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/UiExtrasServices.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"
#include "game/ui/menus/multiplayer/UiMenuStateMultiplayerMenu.h"

namespace zyn {
namespace {

constexpr int32_t kCodeSwitchTeam = 301;
constexpr int32_t kCodeScrollUp = 72;
constexpr int32_t kCodeScrollDown = 73;
constexpr int32_t kCodeScrollLeft = 302;
constexpr int32_t kCodeScrollRight = 303;
constexpr float kSwitchTeamLockSeconds = 0.35f;
// The directions "SetCharacterIndex" animates the row in.
constexpr int32_t kDirectionLeft = 1;
constexpr int32_t kDirectionRight = 2;
constexpr uintptr_t kRosterImage = 0;

constexpr float kArrowLockSeconds = 0.1f;
constexpr int32_t kPreviousArrow = 0;

// These codes never reach the base class from this screen: OnButtonDown drops them outright, and
// OnButtonRepeat holds them back after using up and down for the legend.
bool IsScrollCode(int32_t code) {
  switch (code) {
    case kCodeScrollUp:
    case kCodeScrollDown:
    case kMenuCodeUp:
    case kMenuCodeUpRepeat:
    case kMenuCodeDown:
    case kMenuCodeDownRepeat:
    case kCodeScrollLeft:
    case kCodeScrollRight: return true;
    default: return false;
  }
}

}  // namespace

UiMenuStateCharacterSelection::UiMenuStateCharacterSelection(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateCharacterProfileBase(id, movieNumber, panelClip),
      buyAnswered_(this, &UiMenuStateCharacterSelection::OnBuyAnswered) {}

bool UiMenuStateCharacterSelection::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateCharacterProfileBase::OnEnter(from, to)) return false;
  // The session may report a team without a page here; the first team is shown then.
  const int32_t localTeam = GetUiMatchSessions().LocalPlayerTeam();
  SetTeam(IsTeamPage(localTeam) ? localTeam : kCharacterFirstTeam);
  // The markers for both teams are set up front from the remembered characters, so switching team
  // needs no further call. A character that is not listed is sent as -1.
  for (const int32_t teamNumber : {kCharacterFirstTeam, kCharacterSecondTeam})
    CallPanel("SetSelectedCharacterIndex",
              {PanelNumber(teamNumber), PanelNumber(IndexInTeam(teamNumber, rememberedCharacter[teamNumber]))});
  SelectCharacter(team, kNoDirection, false);
  BroadcastMenuEvent(kCharacterScreenEnterEvent);
  legend = kNoLegend;
  CallPanel("HighlightCharacterSelection", {flashkit::Value(true)});
  CallPanel("SetLegendSelection", {PanelNumber(kNoLegend)});
  // Assigning a new set destroys the one left from an earlier visit.
  images = std::make_unique<MenuImageRequests>(*this);
  UiMultiplayerData& data = GetUiMultiplayerData();
  // The walk ends at the first index where RosterAt gives null. Every request carries the same
  // receiver word, since the arrival handlers have no need to tell the pictures apart.
  for (uint32_t i = 0; const RosterCharacter* character = data.RosterAt(i); ++i)
    images->Request(character->imageName, kRosterImage);
  return true;
}

// Row and legend highlights exclude each other: -1 lights the row, 0 to 2 light a legend entry.
// The range is not checked here, so callers must keep to it.
void UiMenuStateCharacterSelection::SetLegend(int32_t entry) {
  legend = entry;
  CallPanel("HighlightCharacterSelection", {flashkit::Value(entry == kNoLegend)});
  CallPanel("SetLegendSelection", {PanelNumber(entry)});
}

// Returns true only when something moved; the arrow click uses that to decide whether to lock
// input.
bool UiMenuStateCharacterSelection::ChangeItem(int32_t step) {
  if (!GetUiExtrasServices().IsGamepadMode() && legend != kNoLegend) {
    // Adding kLegendCount keeps the left operand from going negative: from entry 0 a step of -1
    // gives (0 + 3 - 1) % 3 = 2, the last entry.
    SetLegend((legend + kLegendCount + step) % kLegendCount);
    return true;
  }
  if (!IsTeamPage(team)) return false;
  const std::vector<const RosterCharacter*> listed = TeamCharacters(team);
  if (listed.empty()) return false;
  const int32_t count = static_cast<int32_t>(listed.size());
  const int32_t at = IndexInTeam(team, selectedCharacter[team]);
  // Wraps at both ends: with 5 characters, stepping -1 from 0 gives 4 and +1 from 4 gives 0. When
  // the selected key is not listed, either direction lands on the first character.
  const int32_t next = at < 0 ? 0 : (at + count + step) % count;
  // A team with a single character wraps onto itself, which counts as no change.
  if (next == at) return false;
  // The key must be stored before SelectCharacter, which shows whatever the team has selected.
  selectedCharacter[team] = listed[static_cast<size_t>(next)]->nameKey;
  SelectCharacter(team, step < 0 ? kDirectionLeft : kDirectionRight, true);
  return true;
}

void UiMenuStateCharacterSelection::SwitchTeam() {
  if (Manager() != nullptr) Manager()->LockTransitionInput(kSwitchTeamLockSeconds);
  SetTeam(team == kCharacterFirstTeam ? kCharacterSecondTeam : kCharacterFirstTeam);
  // Indexed by the team just switched to, so a character that was only browsed there earlier gives
  // way to the remembered one.
  selectedCharacter[team] = rememberedCharacter[team];
  SelectCharacter(team, kNoDirection, true);
  PlayMenuSound(kMenuSoundOption);
}

void UiMenuStateCharacterSelection::OnButtonDown(int32_t code, int32_t value) {
  if (IsScrollCode(code)) return;
  UiMenuStateManagerImpl* states = Manager();
  if (states == nullptr) return;
  switch (code) {
    case kMenuCodeBack: states->PopState(true, kMpCharacterScreenDelay); return;
    case kMenuCodeSelect: OnAccept(value); return;
    // Replacing instead of pushing keeps the state stack from growing as the player flips between
    // the two character screens.
    case kCodeOtherCharacterScreen: states->ReplaceTopState(kMenuStateMpCharacterProfile, 0.0f); return;
    case kCodeSwitchTeam: SwitchTeam(); return;
    default: UiMenuStateCharacterProfileBase::OnButtonDown(code, value); return;
  }
}

// Without a gamepad, up leaves the legend for the row and down enters it at the profile entry.
// Both do nothing when already there, so a held button does not repeat the panel calls.
void UiMenuStateCharacterSelection::OnButtonRepeat(int32_t code, int32_t value) {
  if (!GetUiExtrasServices().IsGamepadMode()) {
    const bool up = code == kMenuCodeUp || code == kMenuCodeUpRepeat;
    const bool down = code == kMenuCodeDown || code == kMenuCodeDownRepeat;
    if (up && legend != kNoLegend) SetLegend(kNoLegend);
    if (down && legend == kNoLegend) SetLegend(kLegendProfile);
  }
  if (!IsScrollCode(code)) UiMenuStateCharacterProfileBase::OnButtonRepeat(code, value);
}

void UiMenuStateCharacterSelection::OnAccept(int32_t /*value*/) {
  UiMenuStateManagerImpl* states = Manager();
  // A lit legend entry takes the accept for itself and returns before the select sound, so the
  // shown character is not chosen as well.
  if (!GetUiExtrasServices().IsGamepadMode() && legend != kNoLegend && states != nullptr) {
    if (legend == kLegendProfile) states->ReplaceTopState(kMenuStateMpCharacterProfile, 0.0f);
    if (legend == kLegendSwitchTeam) SwitchTeam();
    if (legend == kLegendBack) states->PopState(true, kMpCharacterScreenDelay);
    return;
  }
  PlayMenuSound(kMenuSoundSelect);
  ChooseShownCharacter();
}

// The order of the checks matters: a locked character shows its requirement whatever the salvage,
// and price is looked at only for one that is unlocked and not yet owned.
void UiMenuStateCharacterSelection::ChooseShownCharacter() {
  if (profile == nullptr || !IsTeamPage(team)) return;
  const RosterCharacter* character = FindRosterCharacterByName(team, selectedCharacter[team], false);
  if (character == nullptr) return;
  if (!IsUnlocked(*character)) {
    char text[kRequirementTextBytes];
    RequirementText(*character, RequirementForm::kLong, text, sizeof text);
    ShowMessage(text);
  } else if (IsOwned(*character)) {
    // Accepting the character already remembered does nothing, which spares a needless save.
    if (rememberedCharacter[team] != character->nameKey) TakeCharacter(*character);
  } else if (profile->GetMpSalvage() >= character->price) {
    // The key is kept because the answer arrives in a later call, which looks the character up
    // again instead of holding a pointer.
    offeredCharacter = character->nameKey;
    if (!promptShown) promptShown = ShowMenuPrompt(LocalText(*this, "CharacterProfile_BuyDialog_Title"), buyAnswered_);
  } else {
    ShowMessage(LocalText(*this, "CharacterProfile_NotEnoughSalvage_Title"));
  }
}

// Sets both keys, so the shown and the remembered character agree afterwards. The remembered key
// has to be in place before SaveChoices, which writes the team choices out.
void UiMenuStateCharacterSelection::TakeCharacter(const RosterCharacter& character) {
  rememberedCharacter[team] = character.nameKey;
  selectedCharacter[team] = character.nameKey;
  CallPanel("SetSelectedCharacterIndex", {PanelNumber(team), PanelNumber(IndexInTeam(team, character.nameKey))});
  SaveChoices();
  if (Manager() == nullptr) return;
  // The cast gives null when the hub state is absent or of another type, and the rebuild is then
  // skipped.
  if (auto* hub = dynamic_cast<UiMenuStateMultiplayerMenu*>(Manager()->GetState(kMenuStateMultiplayerHub)))
    hub->RebuildLoadoutCharacters();
}

void UiMenuStateCharacterSelection::OnBuyAnswered(int answer, int /*user*/) {
  // Cleared for every answer, a refusal included, so that a later accept can open the prompt
  // again.
  promptShown = false;
  if (answer <= 0 || profile == nullptr || !IsTeamPage(team)) return;
  const RosterCharacter* character = FindRosterCharacterByName(team, offeredCharacter, false);
  // The answer may come after the character was had some other way, or the salvage spent.
  if (character == nullptr || IsOwned(*character)) return;
  StoreItem item;
  item.priced = character->purchasable ? 1 : 0;
  item.price = character->price;
  item.contentIndex = static_cast<uint16_t>(character->contentPosition);
  // A failed purchase ends here with the remembered character unchanged.
  if (!profile->BuyItem(item)) return;
  // The salvage is read again after the purchase, so the panel shows the reduced balance.
  CallPanel("SetPlayerSalvage", {PanelNumber(profile->GetMpSalvage())});
  SendRequirement(*character);
  TakeCharacter(*character);
}

void UiMenuStateCharacterSelection::ShowMessage(const char* text) { QueueMenuMessage(text, nullptr); }

void UiMenuStateCharacterSelection::Update(float seconds) {
  UiMenuStateCharacterProfileBase::Update(seconds);
  // Covers a change to the gamepad while a legend entry is lit. Testing the legend too keeps the
  // panel from being called on every update.
  if (GetUiExtrasServices().IsGamepadMode() && legend != kNoLegend) SetLegend(kNoLegend);
}

void UiMenuStateCharacterSelection::PlayMenuSound(int32_t kind) {
  // Stepping through characters and switching team sound alike.
  UiMenuStateCharacterProfileBase::PlayMenuSound(kind == kMenuSoundOption ? kMenuSoundMove : kind);
}

bool UiMenuStateCharacterSelection::OnExit(int32_t from, int32_t to) {
  // When the base refuses the exit, the pictures and an open prompt stay as they are.
  if (!UiMenuStateCharacterProfileBase::OnExit(from, to)) return false;
  if (images != nullptr) images->ReleaseAll();
  // An open purchase prompt is cleared away, since its answer would otherwise come to a screen the
  // player has left.
  if (promptShown) {
    if (NotificationDisplayManagerBase* notices = GetNotificationDisplayManager()) notices->Clear(false);
    promptShown = false;
  }
  return true;
}

void UiMenuStateCharacterSelection::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsTarget(target, "CharacterArrows")) {
    // The legend has to be left first, or ChangeItem would step through its entries instead of the
    // characters.
    if (legend != kNoLegend) SetLegend(kNoLegend);
    if (ChangeItem(index == kPreviousArrow ? -1 : 1)) LockInput(kArrowLockSeconds);
  } else if (IsTarget(target, "HorizontalScrollBar")) {
    const std::vector<const RosterCharacter*> listed = TeamCharacters(team);
    // The index comes from the panel and is checked before it is used on the list; an empty list
    // rejects every value.
    if (index < 0 || index >= static_cast<int32_t>(listed.size())) return;
    if (legend != kNoLegend) SetLegend(kNoLegend);
    selectedCharacter[team] = listed[static_cast<size_t>(index)]->nameKey;
    SelectCharacter(team, kNoDirection, true);
    // One click on the scroll bar both shows the character and accepts it, so it may take it, open
    // the prompt or show a message.
    OnAccept(0);
  } else if (IsButtonGrid(target)) {
    if (index < kLegendProfile || index >= kLegendCount) return;
    // Set before OnAccept, which reads the legend to know which entry was clicked.
    SetLegend(index);
    OnAccept(0);
  } else {
    UiMenuStateCharacterProfileBase::OnMouseEvent(kind, index, target);
  }
}

// The receiver interface requires both handlers, but this screen passes nothing on to the panel
// when a picture arrives or goes.
void UiMenuStateCharacterSelection::OnImageArrived(const MenuImageData&, uint32_t, uintptr_t) {}
void UiMenuStateCharacterSelection::OnImageReleased(const MenuImageData&, uintptr_t) {}

}  // namespace zyn
