/*
 * Shows one player's profile card and lets the local user mute him or open his store page.
 * SetPlayer must name the account before entry; OnEnter then clears the old card, draws the
 * loading page and requests the new one. OnProfileCard stores the answer and calls ShowPage, which
 * picks the loading, not-found or full page from received and card alone. Buttons, mouse clicks
 * and direct codes all end in OnButtonDown. While the lobby lies beneath, this screen passes its
 * updates on to it.
 */
#include "game/ui/menus/multiplayer/UiMenuStatePlayerProfile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/hash/NameHash.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/RosterLookups.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/utilities/UiText.h"

namespace zyn {
namespace {

// These counts are the number of values the panel calls pass by position; the arrays in ShowPage
// and SendLoadout must have exactly as many entries.
constexpr int32_t kStatisticPlaces = 9;
constexpr int32_t kLoadoutPlaces = 11;
constexpr int32_t kNoLoadoutValue = -1;
constexpr int32_t kNoPrestigeShown = 1;
constexpr int32_t kNoGridHighlight = -1;
constexpr uint32_t kNumberTextRoom = 48;
constexpr int32_t kPercentScale = 100;
constexpr int32_t kMuteCode = 300;
constexpr int32_t kCardCode = 297;
constexpr uintptr_t kCharacterImage = 0;

// "unfinished (percent%)" of the matches started, or "unfinished" when none started.
void FormatUnfinished(int32_t started, int32_t finished, char* out, uint32_t room) {
  // Taking the larger count keeps the result from going negative when more matches are recorded as
  // finished than started. With 20 started and 17 finished, 3 are unfinished, which is 3 * 100 /
  // 20 = 15 percent; with 10 started and 12 finished, 12 are counted and 0 are unfinished.
  const int32_t counted = std::max(started, finished);
  const int32_t unfinished = counted - finished;
  // Returns before the division, which would otherwise divide by zero.
  if (counted <= 0) {
    FormatStringTruncated(out, room, "%d", unfinished);
    return;
  }
  char percent[kNumberTextRoom];
  FormatDecimal(static_cast<float>(unfinished) * kPercentScale / static_cast<float>(counted), percent, sizeof percent);
  FormatStringTruncated(out, room, "%d (%s%%)", unfinished, percent);
}

}  // namespace

void UiMenuStatePlayerProfile::SetPlayer(uint64_t account, const char* playerName) {
  accountId = account;
  // A null name becomes an empty one, and a longer name is cut to fit with its terminator. The
  // text is copied, so the caller's string need not outlive the call.
  std::snprintf(name, sizeof name, "%s", playerName != nullptr ? playerName : "");
}

bool UiMenuStatePlayerProfile::CanMute() const {
  UiPlayerProfiles& profiles = GetUiPlayerProfiles();
  return accountId != profiles.LocalAccountId() && profiles.IsInRunningSession(accountId);
}

// Gives the lobby only when it lies directly beneath this screen; with another state in between
// the answer is null.
UiMenuStateBase* UiMenuStatePlayerProfile::LobbyBeneath() const {
  if (Manager() == nullptr || Manager()->PreviousId() != kMenuStateMpLobby) return nullptr;
  return Manager()->GetState(kMenuStateMpLobby);
}

bool UiMenuStatePlayerProfile::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  if (images == nullptr) images = std::make_unique<MenuImageRequests>(*this);
  // Both are reset before ShowPage, so the page starts as loading and never shows the previous
  // player's values.
  received = false;
  card = PlayerProfileCard{};
  ShowPage();
  CallPanel("SetGridButtonCaption", {PanelNumber(kMuteButton), PanelText(LocalText(*this, "PlayerProfile_Mute"))});
  CallPanel("SetGridButtonCaption", {PanelNumber(kCardButton), PanelText(LocalText(*this, "PlayerProfile_Gamercard"))});
  CallPanel("SetGridButtonCaption", {PanelNumber(kBackButton), PanelText(LocalText(*this, "PlayerProfile_Back"))});
  // Back is a valid choice whether or not this player can be muted, so it is the starting
  // selection.
  SelectButton(kBackButton);
  // The request goes last, so that an answer, however early it comes, finds the state already
  // reset and its page is not drawn over.
  GetUiPlayerProfiles().RequestProfileCard(accountId, name, this);
  return true;
}

void UiMenuStatePlayerProfile::OnProfileCard(uint64_t account, const PlayerProfileCard& answered) {
  if (account != accountId || ActiveMovie() == nullptr) return;  // another player's, or the panel is gone
  // A card without multiplayer data is not stored, but received is still set; that pair is what
  // makes ShowPage draw the not-found page.
  if (answered.hasMultiplayerData) card = answered;
  received = true;
  ShowPage();
}

// Three cases: nothing received yet gives the loading text in the name and in every statistic;
// received without data gives the error message, dashes and the known name; received with data
// gives the full page. Each call sends the whole page, so nothing of an earlier case stays
// visible.
void UiMenuStatePlayerProfile::ShowPage() {
  const bool withData = received && card.hasMultiplayerData;
  CallPanel("ShowErrorMessage", {flashkit::Value(received && !withData)});
  if (!withData) {
    if (received) CallPanel("SetErrorMessage", {PanelText(LocalText(*this, "KVR_ProfileNotFound"))});
    const char* filler = received ? "-" : LocalText(*this, "Leaderboards_Loading");
    CallPanel("SetPlayerLevel", {PanelText("-")});
    CallPanel("SetPlayerPrestige", {PanelNumber(kNoPrestigeShown)});
    CallPanel("SetGamerTag", {PanelText(received ? name : filler)});
    std::vector<flashkit::Value> statistics(kStatisticPlaces, PanelText(filler));
    Invoke("SetStatistics", nullptr, statistics.data(), kStatisticPlaces);
    std::vector<flashkit::Value> loadout(kLoadoutPlaces, PanelNumber(kNoLoadoutValue));
    Invoke("SetLoadout", nullptr, loadout.data(), kLoadoutPlaces);
    SendMuteButton();
    return;
  }
  const int32_t* values = card.values;
  const int32_t* stats = card.statistics;
  char ratio[kNumberTextRoom];
  FormatRatio(stats[PlayerProfileCard::kKills], stats[PlayerProfileCard::kDeaths], ratio, sizeof ratio);
  char unfinished[kNumberTextRoom];
  FormatUnfinished(stats[PlayerProfileCard::kMatchesStarted], stats[PlayerProfileCard::kMatchesFinished], unfinished,
                   sizeof unfinished);
  // Passed by position, so the order is part of the panel's interface: awards, achievement
  // progress, survival feats, wins, losses, kills, kill ratio, unfinished matches, XP.
  const flashkit::Value statistics[kStatisticPlaces] = {
      PanelNumber(static_cast<int32_t>(card.awardCount)), PanelNumber(values[PlayerProfileCard::kAchievementProgress]),
      PanelNumber(stats[PlayerProfileCard::kSurvivalFeats]), PanelNumber(stats[PlayerProfileCard::kWins]),
      PanelNumber(stats[PlayerProfileCard::kLosses]), PanelNumber(stats[PlayerProfileCard::kKills]), PanelText(ratio),
      PanelText(unfinished), PanelNumber(values[PlayerProfileCard::kXP])};
  Invoke("SetStatistics", nullptr, statistics, kStatisticPlaces);
  // The level is not part of what is read from the card; it is worked out from the XP.
  CallPanel("SetPlayerLevel",
            {PanelNumber(static_cast<int32_t>(PlayerProfile::GetLevelForXP(values[PlayerProfileCard::kXP])))});
  CallPanel("SetGamerTag", {PanelText(name)});
  CallPanel("SetPlayerPrestige", {PanelNumber(values[PlayerProfileCard::kPrestige])});
  SendLoadout();
  SendMuteButton();
}

void UiMenuStatePlayerProfile::SendLoadout() {
  SessionLoadout loadout;
  // The loadout the session knows for this account comes first; the card's fields are used only
  // when the session has none for him.
  if (!GetUiPlayerProfiles().SessionLoadoutOf(accountId, &loadout)) {
    const int32_t* values = card.values;
    loadout.team = values[PlayerProfileCard::kTeam];
    loadout.character = values[PlayerProfileCard::kCharacter];
    loadout.primary = values[PlayerProfileCard::kPrimary];
    loadout.secondary = values[PlayerProfileCard::kSecondary];
    loadout.thrown = values[PlayerProfileCard::kThrown];
    loadout.booster = values[PlayerProfileCard::kBooster];
    loadout.relic = values[PlayerProfileCard::kRelic];
    std::copy(std::begin(card.upgrades), std::end(card.upgrades), loadout.upgrades);
  }
  // Replaced before the lookup, so that the image request and the value sent to the panel both use
  // the same stand-by character. The team is left as it was.
  if (loadout.character == 0) loadout.character = static_cast<int32_t>(NameHash("", "olvek_mp").Value());
  const RosterCharacter* character =
      FindRosterCharacterByName(loadout.team, static_cast<uint32_t>(loadout.character), false);
  // The picture arrives later through OnImageArrived. If the roster has no entry or no image name,
  // the loadout values are still sent, just without a new picture.
  if (character != nullptr && character->imageName != nullptr && images != nullptr)
    images->Request(character->imageName, kCharacterImage);
  const flashkit::Value values[kLoadoutPlaces] = {
      PanelNumber(loadout.team),      PanelNumber(loadout.character), PanelNumber(loadout.primary),
      PanelNumber(loadout.secondary), PanelNumber(loadout.thrown),    PanelNumber(loadout.booster),
      PanelNumber(loadout.relic),     PanelNumber(loadout.upgrades[0]), PanelNumber(loadout.upgrades[1]),
      PanelNumber(loadout.upgrades[2]), PanelNumber(loadout.upgrades[3])};
  Invoke("SetLoadout", nullptr, values, kLoadoutPlaces);
}

void UiMenuStatePlayerProfile::SendMuteButton() {
  const bool canMute = CanMute();
  CallPanel("SetShowMuteButton", {flashkit::Value(canMute)});
  CallPanel("SetCanMute", {flashkit::Value(canMute)});
  // The caption names what a press will do, not the present state: a muted player gets the unmute
  // text.
  const char* key = GetUiPlayerProfiles().IsMuted(accountId) ? "PlayerProfile_Unmute" : "PlayerProfile_Mute";
  CallPanel("SetGridButtonCaption", {PanelNumber(kMuteButton), PanelText(LocalText(*this, key))});
}

// Keeps selectedButton and the panel's mark together. The hover handlers bypass it on purpose of
// leaving selectedButton alone, so accept and left or right go on from the last chosen button.
void UiMenuStatePlayerProfile::SelectButton(int32_t button) {
  selectedButton = button;
  CallPanel("SetSelectedGridButton", {PanelNumber(button)});
}

void UiMenuStatePlayerProfile::OnButtonDown(int32_t code, int32_t value) {
  switch (code) {
    case kMenuCodeBack:
      if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
      return;
    case kMenuCodeLeft:
    case kMenuCodeRight: {
      // The selection wraps between the lowest allowed button and back. If the player cannot be
      // muted the lowest is 1: right from 2 gives 3 and wraps to 1, and left from 1 gives 0 and
      // wraps to 2.
      const int32_t lowest = CanMute() ? kMuteButton : kCardButton;
      int32_t button = selectedButton + (code == kMenuCodeLeft ? -1 : 1);
      if (button < lowest) button = kBackButton;
      if (button > kBackButton) button = lowest;
      PlayMenuSound(kMenuSoundMove);
      SelectButton(button);
      return;
    }
    case kMenuCodeSelect: OnAccept(value); return;
    case kCardCode: GetUiPlayerProfiles().ShowStoreUserPage(accountId); return;
    case kMuteCode:
      // Asked again at the press, since the player may have left the session after the page was
      // drawn. This also stops a mouse click on the mute button when muting is not possible.
      if (!CanMute()) return;
      GetUiPlayerProfiles().ToggleMute(accountId);
      // Redrawn so that the caption changes between mute and unmute.
      ShowPage();
      return;
    default: UiMenuStateGeneric::OnButtonDown(code, value); return;
  }
}

void UiMenuStatePlayerProfile::OnAccept(int32_t value) {
  // Indexed by Button, so the order must match the enum. The select code must not appear here:
  // OnButtonDown would call OnAccept again without end.
  static constexpr int32_t kButtonCodes[] = {kMuteCode, kCardCode, kMenuCodeBack};
  if (selectedButton >= kMuteButton && selectedButton <= kBackButton) OnButtonDown(kButtonCodes[selectedButton], value);
}

void UiMenuStatePlayerProfile::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (!IsButtonGrid(target)) {
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
    return;
  }
  // Indices outside the three buttons are dropped before they can become the selection. A valid
  // click selects and accepts in one step.
  if (index < kMuteButton || index > kBackButton) return;
  SelectButton(index);
  OnAccept(0);
}

void UiMenuStatePlayerProfile::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target))
    CallPanel("SetSelectedGridButton", {PanelNumber(index)});
  else
    UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
}

void UiMenuStatePlayerProfile::OnMouseRollOut(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target))
    CallPanel("SetSelectedGridButton", {PanelNumber(kNoGridHighlight)});
  else
    UiMenuStateGeneric::OnMouseRollOut(kind, index, target);
}

void UiMenuStatePlayerProfile::Update(float seconds) {
  // The lobby gets its update from here only when it is directly beneath, while the countdown is
  // sent whenever the lobby is anywhere on the stack.
  if (UiMenuStateBase* lobby = LobbyBeneath()) lobby->Update(seconds);
  if (Manager() != nullptr && Manager()->IsStateOnStack(kMenuStateMpLobby)) SendCountDown();
}

bool UiMenuStatePlayerProfile::OnExit(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnExit(from, to)) return false;
  // Withdraws the pending request, since this object is registered as its listener. It happens
  // only after the generic exit has agreed, so a refused exit keeps the request and the images.
  GetUiPlayerProfiles().CancelProfileCards(this);
  if (images != nullptr) {
    images->ReleaseAll();
    images.reset();
  }
  constexpr int32_t kClosesEveryMenu = -1;
  // When every menu closes, the lobby beneath is told too, with itself as the state being left, so
  // that its own exit code runs.
  if (to == kClosesEveryMenu) {
    if (UiMenuStateBase* lobby = LobbyBeneath()) lobby->OnExit(kMenuStateMpLobby, to);
  }
  return true;
}

void UiMenuStatePlayerProfile::OnImageArrived(const MenuImageData& /*data*/, uint32_t textureId, uintptr_t /*word*/) {
  CallPanel("LoadCharacterImage", {PanelNumber(static_cast<int32_t>(textureId))});
}

// Nothing to undo: the texture id is passed straight to the panel and not kept here.
void UiMenuStatePlayerProfile::OnImageReleased(const MenuImageData& /*data*/, uintptr_t /*word*/) {}

}  // namespace zyn
