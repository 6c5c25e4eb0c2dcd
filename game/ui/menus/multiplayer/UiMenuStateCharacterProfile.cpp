/*
 * Runs the two team pages and the legend of the profile screen on top of the base class, which
 * owns the profile pointer, the chosen characters and the saving. The selected index picks the
 * page, the page picks the team, and a change of team sends that team's data and announces its
 * character. While the legend holds the focus, it takes left, right and accept away from the page.
 * Mouse hits are turned into the same calls as keys, so both routes share their checks. Prestige
 * goes through a prompt whose answer arrives later by callback.
 */
#include "game/ui/menus/multiplayer/UiMenuStateCharacterProfile.h"

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateMainMenu.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/UiExtrasServices.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"

namespace zyn {
namespace {

constexpr int32_t kCodePrestige = 301;
// The loadout screens the profile opens, whose return keeps the page.
constexpr int32_t kFirstLoadoutState = 66;
// Both ends belong to the range: 66 and 72 each count as loadout screens.
constexpr int32_t kLastLoadoutState = 72;
constexpr int32_t kLoadoutsOverviewState = 66;

// The mouse targets of the two team pages and the legend's prestige source.
constexpr const char* kPageTargets[2][3] = {
    {"Direction_survivorsFrame_mc", "survivorsFrame_mc_LoadSelector_Selection", "survivorsFrame_mc_Bar"},
    {"Direction_scavengersFrame_mc", "scavengersFrame_mc_LoadSelector_Selection", "scavengersFrame_mc_Bar"}};
// The order matches the columns of kPageTargets, and kNoPageTarget doubles as the column count in
// the search loop.
enum PageTarget : int32_t { kDirectionTarget, kLoadSelectorTarget, kBarTarget, kNoPageTarget };
constexpr int32_t kPrestigeSource = 2001;
constexpr int32_t kLeftArrow = 0;

int32_t TeamOfPage(int32_t page) { return page == UiMenuStateCharacterProfile::kSecondTeamPage ? kCharacterSecondTeam : kCharacterFirstTeam; }

}  // namespace

UiMenuStateCharacterProfile::UiMenuStateCharacterProfile(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateCharacterProfileBase(id, movieNumber, panelClip),
      prestigeAnswered_(this, &UiMenuStateCharacterProfile::OnPrestigeAnswered) {
  // The page stays as it was while the loadout screens are over the profile.
  resetSelectionOnLeave = false;
}

bool UiMenuStateCharacterProfile::OnEnter(int32_t from, int32_t to) {
  // Read before the base entry runs, so last visit's page is known whatever that entry does to the
  // selection.
  const int32_t keptPage = selectedIndex;
  if (!UiMenuStateCharacterProfileBase::OnEnter(from, to)) return false;
  SendTeamNames();
  SendGamerTag();
  BroadcastMenuEvent(kCharacterScreenEnterEvent);
  // Both teams get their character and loadout set without a broadcast; only the page shown below
  // announces its character.
  for (const int32_t teamNumber : {kCharacterFirstTeam, kCharacterSecondTeam}) {
    SelectCharacter(teamNumber, kNoDirection, false);
    SendLoadoutIndex(teamNumber);
  }
  UiMatchSessions& sessions = GetUiMatchSessions();
  sessions.SetMultiplayerBackdropActive(true);
  const bool fromLoadouts = from >= kFirstLoadoutState && from <= kLastLoadoutState;
  int32_t page = sessions.LocalPlayerTeam() == kCharacterSecondTeam ? kSecondTeamPage : kFirstTeamPage;
  // A return from the loadouts goes back to the page left behind; other entries open the local
  // player's team.
  if (fromLoadouts && (keptPage == kFirstTeamPage || keptPage == kSecondTeamPage)) page = keptPage;
  // Forgetting the team makes SetSelectedIndex see a change, so ShowPage sends the team and
  // announces its character even when the page is the same as last time.
  team = kNoTeam;
  ShowPage(page);
  SendNewLoadoutBadges();
  legend = kNoLegend;
  CallPanel("SetLegendSelection", {PanelNumber(kNoLegend)});
  return true;
}

void UiMenuStateCharacterProfile::SendNewLoadoutBadges() {
  if (profile == nullptr) return;
  CallPanel("SetNewSurvivorLoadout", {flashkit::Value(profile->HasNewItems(kCharacterFirstTeam, true))});
  CallPanel("SetNewKethmunLoadout", {flashkit::Value(profile->HasNewItems(kCharacterSecondTeam, true))});
}

void UiMenuStateCharacterProfile::ShowPage(int32_t page) {
  SetSelectedIndex(page);
  SetHighlight(page, 0);
}

// The team follows the page here. Selecting the page of the current team again stops early, so its
// character is not announced twice, and an index that is no page reaches only the base class.
void UiMenuStateCharacterProfile::SetSelectedIndex(int32_t index) {
  UiMenuStateCharacterProfileBase::SetSelectedIndex(index);
  if (index != kFirstTeamPage && index != kSecondTeamPage) return;
  const int32_t pageTeam = TeamOfPage(index);
  if (pageTeam == team) return;
  SetTeam(pageTeam);
  SelectCharacter(pageTeam, kNoDirection, true);
}

void UiMenuStateCharacterProfile::SendLoadoutIndex(int32_t forTeam) {
  CallPanel("SetLoadoutIndex", {PanelNumber(forTeam), PanelNumber(loadoutIndex[forTeam])});
}

void UiMenuStateCharacterProfile::SetLegend(int32_t entry) {
  legend = entry;
  CallPanel("SetLegendSelection", {PanelNumber(entry)});
}

// With the legend focused in keyboard mode, a step wraps among its two entries: from 1 a step
// right gives (1 + 2 + 1) % 2 = 0. That path returns false, so the base handler adds neither sound
// nor lock. True means that the loadout set really changed.
bool UiMenuStateCharacterProfile::ChangeItem(int32_t step) {
  if (!GetUiExtrasServices().IsGamepadMode() && legend != kNoLegend) {
    SetLegend((legend + kLegendCount + step) % kLegendCount);
    return false;
  }
  if (!IsTeamPage(team) || profile == nullptr) return false;
  const uint32_t side = LoadoutBlock::SideOfTeam(team);
  const int32_t start = loadoutIndex[team];
  constexpr int32_t kSets = static_cast<int32_t>(kLoadoutsPerSide);
  // Adding kSets keeps the remainder from going negative: from set 0, a step of -1 gives kSets -
  // 1. The walk skips locked sets and gives up on coming back to start, so loadoutIndex must hold
  // a value below kSets.
  for (int32_t set = (start + kSets + step) % kSets; set != start; set = (set + kSets + step) % kSets) {
    // Slots are numbered across both sides, so the set number is offset by the side's block of
    // kLoadoutsPerSide.
    if (!profile->MeetsSlotRequirement(side * kLoadoutsPerSide + static_cast<uint32_t>(set))) continue;
    loadoutIndex[team] = static_cast<uint8_t>(set);
    SendLoadoutIndex(team);
    return true;
  }
  return false;
}

void UiMenuStateCharacterProfile::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateManagerImpl* states = Manager();
  if (states == nullptr) return;
  const bool gamepad = GetUiExtrasServices().IsGamepadMode();
  switch (code) {
    case kMenuCodeBack: states->PopState(true, kMpCharacterScreenDelay); return;
    case kMenuCodeUp:
    case kMenuCodeDown:
      if (gamepad) return;
      // The legend lies below the two pages.
      if (code == kMenuCodeDown && legend == kNoLegend) {
        SetLegend(kLegendSelection);
      } else if (code == kMenuCodeUp && legend != kNoLegend) {
        // Leaving the legend highlights the page again, as the selected index still names it.
        SetLegend(kNoLegend);
        ShowPage(selectedIndex);
      }
      return;
    case kMenuCodeSelect: OnAccept(value); return;
    // Replaces the top state instead of pushing, so the profile does not stay beneath the
    // selection screen.
    case kCodeOtherCharacterScreen: states->ReplaceTopState(kMenuStateMpCharacterSelection, 0.0f); return;
    case kCodePrestige: OfferPrestige(); return;
    default: UiMenuStateCharacterProfileBase::OnButtonDown(code, value); return;
  }
}

void UiMenuStateCharacterProfile::OnButtonRepeat(int32_t code, int32_t value) {
  if (GetUiExtrasServices().IsGamepadMode()) UiMenuStateCharacterProfileBase::OnButtonRepeat(code, value);
}

void UiMenuStateCharacterProfile::Update(float seconds) {
  UiMenuStateCharacterProfileBase::Update(seconds);
  SendCountDown();
  // Up and down are ignored in gamepad mode, so a focus left on the legend could not be moved off
  // it. Switching to the gamepad therefore hands the focus back to the page.
  if (!GetUiExtrasServices().IsGamepadMode() || legend == kNoLegend) return;
  ShowPage(selectedIndex);
  SetLegend(kNoLegend);
}

void UiMenuStateCharacterProfile::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target)) {
    // The prestige button is told apart by its source in kind; the legend entries are told apart
    // by index.
    if (kind == kPrestigeSource) {
      OfferPrestige();
      return;
    }
    if (index != kLegendSelection && index != kLegendBack) return;
    // Set first, because OnAccept picks its action from the legend.
    SetLegend(index);
    OnAccept(0);
    return;
  }
  for (int32_t page = kFirstTeamPage; page <= kSecondTeamPage; ++page) {
    int32_t hit = kNoPageTarget;
    for (int32_t t = kDirectionTarget; t < kNoPageTarget; ++t)
      if (IsTarget(target, kPageTargets[page][t])) hit = t;
    if (hit == kNoPageTarget) continue;
    // The legend must lose the focus and the clicked page must be shown before the hit is handled.
    // Otherwise an arrow would step the legend, or the set of the other team.
    SetLegend(kNoLegend);
    ShowPage(page);
    if (hit == kDirectionTarget) {
      OnButtonDown(index == kLeftArrow ? kMenuCodeLeft : kMenuCodeRight, 0);
    } else if (hit == kLoadSelectorTarget && index >= 0 && index < static_cast<int32_t>(kLoadoutsPerSide) &&
               profile != nullptr &&
               profile->MeetsSlotRequirement(LoadoutBlock::SideOfTeam(team) * kLoadoutsPerSide + static_cast<uint32_t>(index))) {
      loadoutIndex[team] = static_cast<uint8_t>(index);
      SendLoadoutIndex(team);
    }
    // The event is used up even if only the bar was hit or the clicked set is locked.
    return;
  }
  UiMenuStateCharacterProfileBase::OnMouseEvent(kind, index, target);
}

void UiMenuStateCharacterProfile::OnAccept(int32_t /*value*/) {
  UiMenuStateManagerImpl* states = Manager();
  if (states == nullptr) return;
  PlayMenuSound(kMenuSoundSelect);
  // The legend is tested before the page, since selectedIndex keeps naming a page while the legend
  // has the focus.
  if (legend == kLegendBack) {
    states->PopState(true, kMpCharacterScreenDelay);
  } else if (legend == kLegendSelection) {
    states->ReplaceTopState(kMenuStateMpCharacterSelection, 0.0f);
  } else if (selectedIndex == kFirstTeamPage || selectedIndex == kSecondTeamPage) {
    states->PushState(kLoadoutsOverviewState, kMpCharacterScreenDelay);
  }
}

void UiMenuStateCharacterProfile::OfferPrestige() {
  // The flag stops a second prompt while one is open. It takes the result of the request, so a
  // prompt that did not open can be offered again.
  if (profile == nullptr || !profile->CanPrestige() || prestigePromptShown) return;
  prestigePromptShown = ShowMenuPrompt(LocalText(*this, "CharacterProfile_PrestigeDialog_Title"), prestigeAnswered_);
}

void UiMenuStateCharacterProfile::OnPrestigeAnswered(int answer, int /*user*/) {
  prestigePromptShown = false;
  // The answer may come after the level or the profile changed: ask again.
  if (answer <= 0 || profile == nullptr || !profile->CanPrestige()) return;
  profile->SetMpXP(0);
  profile->SetMpPrestige(profile->GetMpPrestige() + 1);
  // Levels and requirements are read from the profile, so the progress and both teams' requirement
  // texts are sent anew after the change.
  SendProgression();
  for (const int32_t teamNumber : {kCharacterFirstTeam, kCharacterSecondTeam}) {
    SelectCharacter(teamNumber, kNoDirection, false);
    SendLoadoutIndex(teamNumber);
  }
}

bool UiMenuStateCharacterProfile::OnExit(int32_t from, int32_t to) {
  if (!UiMenuStateCharacterProfileBase::OnExit(from, to)) return false;
  // An open prompt is closed with the screen, and the flag is reset so that the next visit can
  // offer prestige again.
  if (prestigePromptShown) {
    if (NotificationDisplayManagerBase* notices = GetNotificationDisplayManager()) notices->Clear(false);
    prestigePromptShown = false;
  }
  return true;
}

}  // namespace zyn
