/*
 * Runs the multiplayer hub from entry to exit. Entry asks for the infocast, loads the scene and
 * preloads the loadout characters, and a later callback fills in the infocast text. Accept either
 * starts a quick match's discovery or pushes the state that the item table gives. The sign-in rule
 * is kept in two places: OnExit refuses the listed online states, and StartQuickMatch checks for
 * itself. The characters stay loaded while deeper screens are open and are released on the way out
 * of the multiplayer tabs, unless keepInstances holds them.
 */
#include "game/ui/menus/multiplayer/UiMenuStateMultiplayerMenu.h"

#include "engine/file/Language.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/RosterLookups.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"

namespace zyn {
namespace {

// Indexed by Item, so the order here must follow the enum. The quick match has -1 because
// accepting it starts a discovery instead of opening a state from this table.
constexpr int32_t kHubItemStates[UiMenuStateMultiplayerMenu::kItemCount] = {
    -1, kMenuStateFindMatchMode, kMenuStateCustomMatchMode, kMenuStateMpCharacterSelection,
    kMenuStateMpCharacterProfile, kMenuStateMpLeaderboards, kMenuStateMpAccolades};
constexpr const char* kHubEvent = "uiplus_menu_multiplayer";
constexpr const char* kUnloadStreamLayerEvent = "uiplus_menu_multiplayer_unloadstreamlayer";
constexpr const char* kHubInfocastSeparator = "\t";
// The loadout block's character slots the hub keeps loaded (team numbers).
constexpr uint32_t kFirstPreloadSlot = 1;
constexpr uint32_t kLastPreloadSlot = 12;
constexpr uint32_t kHubCharacterSpawnValue = 0;
constexpr int32_t kHubCharacterPriority = 2;
// The new-items badges of the character selection and character profile entries.
constexpr int32_t kCharacterSelectionBadge = 3;
constexpr int32_t kCharacterProfileBadge = 4;

// Without an online layer this answers true, so the sign-in checks block nothing there.
bool IsSignedInOnline() {
  UiOnlineServices& online = GetUiOnlineServices();
  return !online.IsOnlineLayerPresent() || online.ActiveUserSigninState() == UiOnlineServices::kSignedInOnline;
}

// The quick match is not covered here: the state it pushes is not in this list, which is why
// StartQuickMatch makes its own check.
bool NeedsSignIn(int32_t state) {
  return state == kMenuStateMpLeaderboards || state == kMenuStateCustomMatchMode || state == kMenuStateFindMatchMode;
}

}  // namespace

UiMenuStateMultiplayerMenu::UiMenuStateMultiplayerMenu(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateGeneric(id, movieNumber, panelClip),
      signInNoticeClosed_(this, &UiMenuStateMultiplayerMenu::OnSignInNoticeClosed) {}

int32_t UiMenuStateMultiplayerMenu::ItemState(int32_t item) {
  return item >= 0 && item < kItemCount ? kHubItemStates[item] : -1;
}

bool UiMenuStateMultiplayerMenu::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  // Kept because the sign-in notice is answered later, when OnSignInNoticeClosed needs to know
  // which tab the player came from.
  enteredFrom_ = from;
  GetUiOnlineServices().RequestInfocast(GetCurrentLanguage(), false, this);
  BroadcastMenuEvent(kHubEvent);
  UiMatchSessions& sessions = GetUiMatchSessions();
  sessions.SetMultiplayerBackdropActive(false);
  // Coming from a neighbouring tab without being signed in only queues the notice; the front-end
  // character is not released and the scene is not loaded, since closing the notice leads away
  // again. Arriving from another state loads the scene even when signed out, and the online
  // entries are then refused one by one.
  const bool fromNeighbourTab = from == kMenuStateMpExtras || from == kMenuStateMpOptions;
  if (fromNeighbourTab && !IsSignedInOnline()) {
    QueueMenuMessage(LocalText(*this, "Error_not_signed_in"), &signInNoticeClosed_);
  } else {
    GetUiFrontEndServices().ReleaseFrontEndCharacter();
    sessions.LoadMultiplayerScene();
  }
  // Coming back from a set-up puts the selection and its highlight on the entry that leads there.
  if (from == kMenuStateCustomMatchMode) {
    SetSelectedIndex(kCustomMatch);
    SetHighlight(kCustomMatch, 0);
  } else if (from == kMenuStateFindMatchMode) {
    SetSelectedIndex(kFindMatch);
    SetHighlight(kFindMatch, 0);
  }
  PreloadLoadoutCharacters();
  return true;
}

void UiMenuStateMultiplayerMenu::PreloadLoadoutCharacters() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LoadoutBlock* block = profile != nullptr ? profile->GetLoadoutData() : nullptr;
  if (block == nullptr) return;
  for (uint32_t slot = kFirstPreloadSlot; slot <= kLastPreloadSlot; ++slot) {
    // The slot number serves twice, as the index into the block's characters and as the team for
    // the roster lookup, so the two numberings must stay in step. Index 0 is not read.
    const RosterCharacter* character =
        FindRosterCharacterByName(static_cast<int32_t>(slot), static_cast<uint32_t>(block->characters[slot]), false);
    if (character == nullptr || character->modelObjectId == 0) continue;
    // Two slots may name the same model, and characters from an earlier entry may still be loaded;
    // this test keeps each model in the list once.
    if (characters.Find(character->modelObjectId) != nullptr) continue;
    characters.Add(character->modelObjectId, kHubCharacterSpawnValue, nullptr, false, kHubCharacterPriority);
  }
}

// With keepInstances set nothing is removed, so the list gains the new choice's models and also
// keeps those of the old one.
void UiMenuStateMultiplayerMenu::RebuildLoadoutCharacters() {
  if (!keepInstances) characters.RemoveAll();
  PreloadLoadoutCharacters();
}

void UiMenuStateMultiplayerMenu::OnSignInNoticeClosed(int /*answer*/, int /*user*/) {
  if (Manager() == nullptr) return;
  // The page buttons order the tabs as options, hub, extras. A player who came from the extras
  // goes on to the options and the other way round, so he passes over the hub instead of being
  // sent back.
  if (enteredFrom_ == kMenuStateMpExtras)
    Manager()->ReplaceTopState(kMenuStateMpOptions, 0.0f);
  else if (enteredFrom_ == kMenuStateMpOptions)
    Manager()->ReplaceTopState(kMenuStateMpExtras, 0.0f);
  Manager()->LockTransitionInput(kMpTabSwitchLockSeconds);
}

// An index outside the items gives state -1, so it only plays the sound and locks the input. The
// lock comes last and applies whether or not a state was pushed, which keeps a second press from
// acting during the transition.
void UiMenuStateMultiplayerMenu::OnAccept(int32_t /*value*/) {
  PlayMenuSound(kMenuSoundSelect);
  if (selectedIndex == kQuickMatch) {
    StartQuickMatch();
  } else if (const int32_t state = ItemState(selectedIndex); state >= 0 && Manager() != nullptr) {
    const bool characterScreen = selectedIndex == kCharacterSelection || selectedIndex == kCharacterProfile;
    Manager()->PushState(state, characterScreen ? kMpCharacterScreenDelay : 0.0f);
  }
  if (Manager() != nullptr) Manager()->LockTransitionInput(kMpAcceptLockSeconds);
}

void UiMenuStateMultiplayerMenu::StartQuickMatch() {
  if (!IsSignedInOnline()) {
    ShowMenuMessage(*this, "Error_not_signed_in");
    return;
  }
  UiMatchSessions& sessions = GetUiMatchSessions();
  // Until the game flow is loaded the press has no effect and no message is shown.
  if (!sessions.IsGameFlowLoaded()) return;
  MatchSetupParams params;
  params.linkType = MatchSetupParams::kLinkOnline;
  params.hasSearchWords = true;
  params.quickMatchWord = 1;
  sessions.QuickMatchValues(&params.searchWords[0], &params.searchWords[1]);
  if (PlayerProfileManager::FindCurrentProfile() != nullptr) {
    sessions.CountMatchStart(UiMatchSessions::MatchKind::kQuick);
    const uint8_t user = GetUiOnlineServices().ActiveUserSlot();
    // With no active user slot the match is set up for local user 0. Without a profile this block
    // is skipped: the start is not counted and localUser keeps its default.
    params.localUser = user == UiOnlineServices::kNoUser ? 0 : user;
  }
  // The discovery has to be running before the pop-up is pushed, because the searching pop-up
  // chooses its session events and its status text by IsDiscoveryRunning on entry. A discovery
  // that does not start leaves the player on the hub with a notice.
  if (sessions.StartDiscovery(params)) {
    if (Manager() != nullptr) Manager()->PushState(kMenuStateSearchingQuick, 0.0f);
  } else {
    ShowAnyUserNotice(*this, "Error_Join_Discover");
  }
}

// The generic state sees each code first, then the hub adds its own action. The page codes replace
// the top state instead of pushing, so moving between tabs does not deepen the stack.
void UiMenuStateMultiplayerMenu::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (Manager() == nullptr) return;
  switch (code) {
    case kMenuCodeBack:
      Manager()->PopState(true, 0.0f);
      Manager()->LockTransitionInput(kMpBackLockSeconds);
      return;
    case kMenuCodeSelect: OnAccept(value); return;
    case kMpCodePreviousPage:
    case kMpCodeNextPage:
      Manager()->ReplaceTopState(code == kMpCodePreviousPage ? kMenuStateMpOptions : kMenuStateMpExtras, 0.0f);
      Manager()->LockTransitionInput(kMpTabSwitchLockSeconds);
      return;
    default: return;
  }
}

bool UiMenuStateMultiplayerMenu::OnExit(int32_t from, int32_t to) {
  // Tested before the generic exit, so a refusal leaves the screen as it was. For example,
  // accepting find match while signed out pushes its state, and this exit answers with the message
  // and false.
  if (NeedsSignIn(to) && !IsSignedInOnline()) {
    ShowMenuMessage(*this, "Error_not_signed_in");
    return false;
  }
  if (!UiMenuStateGeneric::OnExit(from, to)) return false;
  GetUiMatchSessions().DropOtherQueuedMovies();
  // Only these three targets leave the multiplayer part of the front end. On the way to a deeper
  // screen, such as the character selection, the characters stay loaded and need not be fetched
  // again on return.
  if (to == kMenuStateMainMenu || to == kMenuStateMpExtras || to == kMenuStateMpOptions) {
    BroadcastMenuEvent(kUnloadStreamLayerEvent);
    if (!keepInstances) characters.RemoveAll();
  }
  return true;
}

void UiMenuStateMultiplayerMenu::OnMenuDataLoaded() {
  UiMatchSessions& sessions = GetUiMatchSessions();
  // Both badges are sent with their current value, true or false, so a badge also goes out once
  // nothing unseen is left.
  CallPanel("SetHasNewItems", {flashkit::Value(static_cast<double>(kCharacterSelectionBadge)),
                               flashkit::Value(sessions.HasUnseenCharacter())});
  CallPanel("SetHasNewItems", {flashkit::Value(static_cast<double>(kCharacterProfileBadge)),
                               flashkit::Value(sessions.HasUnseenLoadoutItem())});
}

// Clearing the stack releases the characters under the same keepInstances rule as the exit.
void UiMenuStateMultiplayerMenu::OnStackCleared() {
  if (!keepInstances) characters.RemoveAll();
}

void UiMenuStateMultiplayerMenu::OnInfocastResult(int32_t result, const char* const* entries, uint32_t count) {
  // The answer arrives by callback, possibly after the panel is gone. A failed request or a
  // missing movie leaves the stored text unchanged.
  if (result != UiOnlineServices::kInfocastSucceeded || ActiveMovie() == nullptr) return;
  JoinInfocastEntries(entries, count, kHubInfocastSeparator, infocastText, kInfocastBytes);
  StartInfocast(infocastText);
}

}  // namespace zyn
