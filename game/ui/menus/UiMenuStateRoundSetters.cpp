// The panel setters of a multiplayer round every screen shares: the gamer tag, the party's
// size, the round countdown, the team votes, the objective, the round's accolades and
// achievements, and the sub-state with its vote fields.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/ui/GlobalUiInfo.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuLookups.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateBase.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/UiOnlineServices.h"
#include "game/ui/utilities/UiText.h"

namespace zyn {
namespace {

constexpr uint8_t kUserSlotCount = 4;
constexpr const char* kDefaultGamerTag = "default";
constexpr const char* kPartyPluralKey = "MultiMenu_PlayersInParty";
constexpr const char* kPartySingularKey = "MultiMenu_PlayerInParty";
// Where the party text takes its number.
constexpr const char* kPartyCountPattern = "%d";
constexpr int32_t kObjectiveMain = 0;
constexpr int32_t kObjectiveSub = 1;
constexpr int32_t kEarnedAccolade = 1;
constexpr int32_t kEarnedAchievement = 2;
constexpr int32_t kSurvivorTeamId = 4;

// The objective's mode key by game mode: the survivors' then the scavengers'.
struct ObjectiveModeKeys {
  // Matched by equality, so the rows may stand in any order; a mode without a row is legal and
  // gives an empty key.
  int32_t gameMode;
  const char* survivor;
  const char* scavenger;
};
constexpr ObjectiveModeKeys kObjectiveModeKeys[] = {
    {2, "survivor_deathmatch", "scavenger_deathmatch"},
    {6, "survivor_rescue", "scavenger_rescue"},
    {10, "survivor_cry_for_help", "scavenger_cry_for_help"},
    {11, "survivor_freeforall", "scavenger_freeforall"},
};

// Looks the mode up linearly and picks the column by side: mode 6 gives "survivor_rescue" when
// survivors is true and "scavenger_rescue" otherwise. An unlisted mode such as 3 gives "", never
// null, so the result can go straight into a panel value.
const char* ObjectiveModeKey(int32_t gameMode, bool survivors) {
  for (const ObjectiveModeKeys& keys : kObjectiveModeKeys)
    if (keys.gameMode == gameMode) return survivors ? keys.survivor : keys.scavenger;
  return "";
}

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

void UiMenuStateBase::SendGamerTag() {
  UiOnlineServices& online = GetUiOnlineServices();
  const uint8_t slot = online.ActiveUserSlot();
  // Only slots 0 to 3 are looked up. Any other slot, or a user without a name, shows the default
  // tag, so the panel gets a text in every case.
  const char* name = slot < kUserSlotCount ? online.UserName(slot) : nullptr;
  char tag[kMaxGamerTagBytes];
  CopyUtf8Truncated(tag, sizeof tag, name != nullptr ? name : kDefaultGamerTag);
  CallPanel("SetGamerTag", {flashkit::Value(tag)});
}

void UiMenuStateBase::SendNumPartyMembers() {
  const int32_t members = GetUiOnlineServices().PartySize();
  // A party of 0 or 1 takes the singular text. Without a manager, or when the lookup returns null,
  // the key itself is shown.
  const char* key = members > 1 ? kPartyPluralKey : kPartySingularKey;
  const char* localised = manager_ != nullptr ? manager_->Host().LocalizeString(key) : key;
  if (localised == nullptr) localised = key;
  // The localised text only ever gets the number in place of its pattern: it is no format.
  char count[16];
  std::snprintf(count, sizeof count, "%d", members);
  // Starts zeroed because the empty first byte is the signal below that no replacement took place.
  // With 3 members, "%d players" becomes "3 players"; a translation without the pattern leaves the
  // buffer empty and is copied as it stands.
  char text[kMaxPartyTextBytes] = {};
  if (std::strstr(localised, kPartyCountPattern) != nullptr)
    ReplaceInString(text, sizeof text, localised, kPartyCountPattern, count);
  if (text[0] == '\0') CopyUtf8Truncated(text, sizeof text, localised);
  CallPanel("SetNumPartyMembers", {flashkit::Value(text)});
}

// Sends the whole seconds left on the session timer, or closes this screen once the closing
// threshold is reached. A missing, unset, negative or non-finite timer is sent as hidden with 0
// seconds and closes nothing.
void UiMenuStateBase::SendCountDown() {
  const UiOnlineServices::SessionTimer timer = GetUiOnlineServices().CurrentTimer();
  bool show = false;
  int32_t seconds = 0;
  bool expired = false;
  if (timer.exists && timer.targetSet && timer.secondsLeft >= 0.0 && std::isfinite(timer.secondsLeft)) {
    // The finite and non-negative checks above must come first, since casting NaN or infinity to
    // an integer is undefined. Rounding down makes a threshold count as soon as its second is
    // entered: with a closing threshold of 5, 5.9 seconds left becomes 5 and already expires.
    seconds = static_cast<int32_t>(std::floor(timer.secondsLeft));
    const UiCountDownThresholds thresholds = GlobalUiInfo::Current().CountDownThresholds();
    show = seconds <= thresholds.showSeconds;
    expired = seconds <= thresholds.closeSeconds;
  }
  if (expired) {
    // The countdown is not sent on this path, because the screen is being taken off the stack.
    if (manager_ != nullptr) manager_->PopState(true, 0.0f);
    return;
  }
  CallPanel("SetCountDown", {flashkit::Value(show), PanelNumber(seconds)});
}

void UiMenuStateBase::SendTeamVotes() {
  int32_t first = 0;
  int32_t second = 0;
  GetUiOnlineServices().TeamVotes(&first, &second);
  CallPanelByPath("SetTeamVotes", {PanelNumber(first), PanelNumber(second)});
}

void UiMenuStateBase::SendObjective() {
  UiOnlineServices::Objective objective;
  if (!GetUiOnlineServices().CurrentObjective(&objective)) return;
  const char* first = nullptr;
  const char* second = nullptr;
  // Both branches put the main objective first and the sub-objective second, whichever of the two
  // is current. A main objective brings its sub-objective's text along, while a sub-objective
  // brings its parent's. An unknown kind returns without touching what the panel shows.
  if (objective.kind == kObjectiveMain) {
    first = objective.text;
    second = objective.subObjectiveText;
  } else if (objective.kind == kObjectiveSub) {
    first = objective.parentText;
    second = objective.text;
  } else {
    return;
  }
  const char* modeKey = ObjectiveModeKey(GetUiMatchServices().GameMode(), team == kSurvivorTeamId);
  CallPanelByPath("SetObjective", {flashkit::Value(TextOrEmpty(first)), flashkit::Value(TextOrEmpty(second)),
                                   flashkit::Value(modeKey)});
}

// Builds one flat argument list: the two counts, then a text and a description for each item. Two
// accolades and one achievement give 2 + 3 * 2 = 8 values, starting with 2 and 1. The panel can
// split the pairs only by those counts, so counts and pairs must stay in step.
void UiMenuStateBase::SendAccoladesAndAchievements() {
  UiOnlineServices& online = GetUiOnlineServices();
  const uint32_t count = online.EarnedItemCount();
  // The two counters lead; the pairs follow, accolades first.
  std::vector<flashkit::Value> args(2);
  int32_t counts[2] = {0, 0};
  // One pass over the earned items per kind groups accolades before achievements while keeping the
  // service's order within each group. Items of another kind are neither sent nor counted.
  for (const int32_t kind : {kEarnedAccolade, kEarnedAchievement}) {
    for (uint32_t i = 0; i < count; ++i) {
      const UiOnlineServices::EarnedItem item = online.EarnedItemAt(i);
      if (item.kind != kind) continue;
      args.emplace_back(TextOrEmpty(item.text));
      args.emplace_back(FindLevelDescription(item.text));
      ++counts[kind == kEarnedAccolade ? 0 : 1];
    }
  }
  // The counts are known only after both passes, so they fill the two places reserved at the
  // front.
  args[0] = PanelNumber(counts[0]);
  args[1] = PanelNumber(counts[1]);
  Invoke("SetAccoladesAndAchievements", nullptr, args.data(), static_cast<uint32_t>(args.size()));
}

// Each change of sub-state starts with a fresh vote: closed, not cast, choice 0. State 1 also
// reads the flow's vote times, and state 0 withdraws the eligibility to vote. Other states leave
// voteEligible and voteOffset as they were.
void UiMenuStateBase::SetSubState(int32_t state) {
  subState = state;
  voteOpen = false;
  hasVoted = false;
  voteChoice = 0;
  lastVoteSecond = -1;
  if (state == 1) {
    float voteTime = 0.0f;
    float voteCountdown = 0.0f;
    // The offset is the vote time less its countdown, so 30 and 10 seconds give 20. If the service
    // has no times, kNoVoteOffset marks that there is none.
    voteOffset = GetUiOnlineServices().CurrentFlowVoteTimes(&voteTime, &voteCountdown) ? voteTime - voteCountdown
                                                                                        : kNoVoteOffset;
  } else if (state == 0) {
    voteEligible = false;
    voteOffset = kNoVoteOffset;
  }
  CallPanel("SetSubState", {PanelNumber(state)});
}

}  // namespace zyn
