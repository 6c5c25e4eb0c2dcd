/*
 * Holds what the character screens share: the current profile, the chosen character and loadout
 * set per team, and the calls that show them in the panel. Entry takes the profile, fills unset
 * choices and sends the roster and progress; exit writes the choices back and drops the profile.
 * Between the two, left and right go to the derived class's ChangeItem, while SetTeam and
 * SelectCharacter update the panel. Characters are kept by name key and turned into a position
 * among the team's listed characters only when the panel needs one.
 */
#include "game/ui/menus/multiplayer/UiMenuStateCharacterProfileBase.h"

#include <cstdio>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/file/LocalizedText.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/profile/ProfileServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuLookups.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/RosterLookups.h"
#include "game/ui/menus/UiOnlineServices.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"

namespace zyn {
namespace {

constexpr const char* kCharacterSelectEvent = "uiplus_menu_multiplayer_characterselect";
// The backdrop's character-select message: its kind word, then the character's value.
constexpr int32_t kCharacterSelectKind = 5;
constexpr int32_t kCharacterSelectPayloadBytes = 20;
constexpr uint32_t kNoEventUserWord = 0;
constexpr float kMoveLockSeconds = 0.3f;
constexpr float kRepeatLockSeconds = 0.1f;
constexpr int32_t kStepLeft = -1;
constexpr int32_t kStepRight = 1;

struct CharacterSelectPayload {
  int32_t kind = kCharacterSelectKind;
  uint32_t characterValue = 0;
  uint32_t unused[3] = {};
};
// The broadcast passes the struct's address with this byte count, so the two must agree: 4 + 4 + 3
// * 4 = 20.
static_assert(sizeof(CharacterSelectPayload) == kCharacterSelectPayloadBytes);

ItemRequirement RequirementOf(const RosterCharacter& character) {
  ItemRequirement requirement;
  requirement.kind = character.requirementKind;
  requirement.value = character.requiredValue;
  return requirement;
}

// The content position is narrowed to 16 bits, so it has to fit in them.
StoreItem StoreItemOf(const RosterCharacter& character) {
  StoreItem item;
  item.priced = character.purchasable ? 1 : 0;
  item.price = character.price;
  item.contentIndex = static_cast<uint16_t>(character.contentPosition);
  return item;
}

}  // namespace

UiMenuStateCharacterProfileBase::UiMenuStateCharacterProfileBase(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateGeneric(id, movieNumber, panelClip) {}

// Without a current profile the entry is refused before the generic entry has run. The profile is
// stored only once that entry succeeds, and it must be set before ApplyDefaultCharacters, which
// reads it unchecked.
bool UiMenuStateCharacterProfileBase::OnEnter(int32_t from, int32_t to) {
  PlayerProfile* current = PlayerProfileManager::FindCurrentProfile();
  if (current == nullptr) return false;
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  profile = current;
  ApplyDefaultCharacters();
  SendCharacterDetails();
  SendProgression();
  return true;
}

// A key of 0 means unset. A choice kept from an earlier visit wins, then the stored block's
// character, then the team's default. The remembered character is filled only when unset, whereas
// the loadout set is taken from the block on each entry.
void UiMenuStateCharacterProfileBase::ApplyDefaultCharacters() {
  const LoadoutBlock* block = profile->GetLoadoutData();
  for (const int32_t teamNumber : {kCharacterFirstTeam, kCharacterSecondTeam}) {
    if (selectedCharacter[teamNumber] == 0 && block != nullptr)
      selectedCharacter[teamNumber] = static_cast<uint32_t>(block->characters[teamNumber]);
    if (selectedCharacter[teamNumber] == 0) selectedCharacter[teamNumber] = DefaultTeamCharacterKey(teamNumber);
    if (rememberedCharacter[teamNumber] == 0) rememberedCharacter[teamNumber] = selectedCharacter[teamNumber];
    if (block != nullptr)
      loadoutIndex[teamNumber] = static_cast<uint8_t>(block->ValidSelection(LoadoutBlock::SideOfTeam(teamNumber)));
  }
}

// Keeps roster order and leaves out characters whose unit is not present. The roster is read until
// the first null entry.
std::vector<const RosterCharacter*> UiMenuStateCharacterProfileBase::TeamCharacters(int32_t forTeam) {
  std::vector<const RosterCharacter*> listed;
  UiMultiplayerData& data = GetUiMultiplayerData();
  for (uint32_t i = 0; const RosterCharacter* character = data.RosterAt(i); ++i)
    if (character->team == forTeam && character->unitPresent) listed.push_back(character);
  return listed;
}

// Counts only the team's listed characters. With present characters of the first, second and first
// team in that order, the third has index 1 in the first team. A key that is not listed gives -1.
int32_t UiMenuStateCharacterProfileBase::IndexInTeam(int32_t forTeam, uint32_t nameKey) {
  const std::vector<const RosterCharacter*> listed = TeamCharacters(forTeam);
  for (size_t i = 0; i < listed.size(); ++i)
    if (listed[i]->nameKey == nameKey) return static_cast<int32_t>(i);
  return -1;
}

// Requirement kind 0 means none, so such a character is unlocked as soon as there is a profile.
// Without a profile nothing counts as unlocked.
bool UiMenuStateCharacterProfileBase::IsUnlocked(const RosterCharacter& character) const {
  return profile != nullptr && (character.requirementKind == 0 || profile->MeetsRequirement(RequirementOf(character)));
}

bool UiMenuStateCharacterProfileBase::IsOwned(const RosterCharacter& character) const {
  return profile != nullptr && profile->IsItemOwned(StoreItemOf(character));
}

// The text is emptied first, so an unlocked and owned character leaves a valid empty string. A
// lock comes before the price: a character both locked and not owned shows its requirement. The
// buy text has one form, whichever is asked for.
void UiMenuStateCharacterProfileBase::RequirementText(const RosterCharacter& character, RequirementForm form, char* out,
                                                     uint32_t room) const {
  if (room == 0) return;
  out[0] = '\0';
  const bool longForm = form == RequirementForm::kLong;
  if (!IsUnlocked(character)) {
    // Every kind other than prestige is worded as a level requirement.
    const bool prestige = character.requirementKind == ItemRequirement::kPrestige;
    const char* key = prestige ? (longForm ? "CharacterHasPrestigeRequirement_Long" : "CharacterHasPrestigeRequirement_Short")
                               : (longForm ? "CharacterHasLevelRequirement_Long" : "CharacterHasLevelRequirement_Short");
    FormatWithNumber(LocalText(*this, key), character.requiredValue, out, room);
  } else if (!IsOwned(character)) {
    std::snprintf(out, room, "%s", LocalText(*this, "CharacterProfile_Buy_Short"));
  }
}

void UiMenuStateCharacterProfileBase::SendProgression() {
  if (profile == nullptr) return;
  const int32_t prestige = profile->GetMpPrestige();
  const uint32_t level = profile->GetMpLevel();
  CallPanel("SetPlayerLevel", {PanelNumber(static_cast<int32_t>(level))});
  CallPanel("SetPlayerSalvage", {PanelNumber(profile->GetMpSalvage())});
  CallPanel("SetPlayerPrestige", {PanelNumber(prestige)});
  // The number sent is the prestige the player would reach, next to whether he may take it now.
  CallPanel("SetPrestigeMode", {PanelNumber(prestige + 1), flashkit::Value(profile->CanPrestige())});
  // The bar runs from the current level's threshold to the next one's: at level 7 below the cap,
  // those of 8 and 7 are sent. At the cap both are the same.
  const uint32_t nextLevel = profile->IsMaxLevel() ? level : level + 1;
  CallPanel("SetPlayerExperience",
            {PanelNumber(static_cast<int32_t>(PlayerProfile::GetLevelThreshold(nextLevel))),
             PanelNumber(static_cast<int32_t>(PlayerProfile::GetLevelThreshold(level))), PanelNumber(profile->GetMpXP())});
}

// Sends one flat list: the count, then six values per character, the first team before the second.
// Three characters make 1 + 3 * 6 = 19 values. A change to the order or number of values must be
// matched in the panel.
void UiMenuStateCharacterProfileBase::SendCharacterDetails() {
  std::vector<flashkit::Value> args;
  std::vector<const RosterCharacter*> listed = TeamCharacters(kCharacterFirstTeam);
  const std::vector<const RosterCharacter*> second = TeamCharacters(kCharacterSecondTeam);
  listed.insert(listed.end(), second.begin(), second.end());
  args.emplace_back(static_cast<double>(listed.size()));
  for (const RosterCharacter* character : listed) {
    const bool unlocked = IsUnlocked(*character);
    const bool seen = profile != nullptr && profile->IsItemSeen(character->characterId, static_cast<uint32_t>(character->team));
    // Owned and free characters show no price.
    const int32_t price = IsOwned(*character) ? 0 : character->price;
    args.emplace_back(GetLocalizedString(character->nameTextId));
    args.emplace_back(static_cast<double>(character->characterId));
    args.emplace_back(static_cast<double>(character->team));
    args.emplace_back(static_cast<double>(price));
    // Only an unlocked character can be marked as new, so one that is still locked does not use up
    // its mark.
    args.emplace_back(unlocked && !seen);
    args.emplace_back(unlocked);
  }
  flashkit::Value ignored;
  Invoke("SetCharacterDetails", &ignored, args.data(), static_cast<uint32_t>(args.size()));
}

void UiMenuStateCharacterProfileBase::SendRequirement(const RosterCharacter& character) {
  char text[kRequirementTextBytes];
  RequirementText(character, RequirementForm::kShort, text, sizeof text);
  const bool buyable = IsUnlocked(character) && !IsOwned(character) && character.purchasable;
  CallPanel("SetRequirement", {flashkit::Value(text), PanelNumber(IsOwned(character) ? 0 : character.price),
                               flashkit::Value(buyable)});
}

void UiMenuStateCharacterProfileBase::SetTeam(int32_t newTeam) {
  team = newTeam;
  CallPanel("SetTeam", {PanelNumber(newTeam)});
  CallPanel("SetTeamName", {PanelNumber(newTeam), flashkit::Value(GetTeamName(newTeam))});
  if (profile == nullptr) return;
  // Showing a team marks its unlocked characters as seen. The details went out on entry, before
  // this, so the new marks already in the panel last until they are next sent.
  for (const RosterCharacter* character : TeamCharacters(newTeam))
    if (IsUnlocked(*character)) profile->MarkItemSeen(character->characterId, static_cast<uint32_t>(newTeam));
}

// The panel gets the index even when it is -1, but the requirement and the broadcast need a
// character found in the roster. The broadcast is optional so that a page can be refreshed without
// announcing its character to the backdrop.
void UiMenuStateCharacterProfileBase::SelectCharacter(int32_t forTeam, int32_t direction, bool broadcast) {
  if (!IsTeamPage(forTeam)) return;
  const uint32_t key = selectedCharacter[forTeam];
  CallPanel("SetCharacterIndex", {PanelNumber(forTeam), PanelNumber(IndexInTeam(forTeam, key)), PanelNumber(direction)});
  const RosterCharacter* character = FindRosterCharacterByName(forTeam, key, false);
  if (character != nullptr) SendRequirement(*character);
  if (!broadcast || character == nullptr) return;
  CharacterSelectPayload payload;
  payload.characterValue = character->characterValue;
  if (EventManager* events = GetEventManager())
    events->BroadcastByName(kCharacterSelectEvent, nullptr, kCharacterSelectPayloadBytes, &payload, kNoEventUserWord);
}

// Works on a copy of the stored block, so whatever is not chosen here keeps its value. If the
// current profile is no longer the one taken on entry, nothing is written, which keeps one
// player's choices out of another's profile.
void UiMenuStateCharacterProfileBase::SaveChoices() {
  PlayerProfile* current = PlayerProfileManager::FindCurrentProfile();
  if (current == nullptr || current != profile || GetUiOnlineServices().ActiveUserSlot() == UiOnlineServices::kNoUser)
    return;
  const LoadoutBlock* stored = profile->GetLoadoutData();
  if (stored == nullptr) return;
  LoadoutBlock block = *stored;
  if (IsTeamPage(team)) block.team = team;
  for (const int32_t teamNumber : {kCharacterFirstTeam, kCharacterSecondTeam})
    block.selectedLoadout[LoadoutBlock::SideOfTeam(teamNumber)] = static_cast<int8_t>(loadoutIndex[teamNumber]);
  UiMatchSessions& sessions = GetUiMatchSessions();
  const int32_t localTeam = sessions.LocalPlayerTeam();
  for (uint32_t slot = 0; slot < kLoadoutTeams; ++slot) {
    const RosterCharacter* character =
        FindRosterCharacterByName(static_cast<int32_t>(slot), selectedCharacter[slot], false);
    // A character that was only looked at, still locked or not owned, is not saved; the block
    // keeps its former one.
    if (character == nullptr || !IsUnlocked(*character) || !IsOwned(*character)) continue;
    block.characters[slot] = static_cast<int32_t>(character->nameKey);
    // The session is told only about the character of the team the local player is on.
    if (static_cast<int32_t>(slot) == localTeam) sessions.SendLocalCharacter(character->characterId, localTeam);
  }
  // An unchanged block is not written again.
  if (!block.SameAs(*stored)) profile->SetLoadoutBlock(block, true);
}

void UiMenuStateCharacterProfileBase::OnButtonDown(int32_t code, int32_t value) {
  // Left and right end here even when ChangeItem refuses, so the generic handler does not see
  // them. The lock and the sound follow only a real change.
  if (code == kMenuCodeLeft || code == kMenuCodeRight) {
    if (ChangeItem(code == kMenuCodeLeft ? kStepLeft : kStepRight)) {
      LockInput(kMoveLockSeconds);
      PlayMenuSound(kMenuSoundMove);
    }
    return;
  }
  UiMenuStateGeneric::OnButtonDown(code, value);
}

// A held key uses the shorter lock, 0.1 instead of 0.3 seconds, so repeated steps come faster than
// single presses.
void UiMenuStateCharacterProfileBase::OnButtonRepeat(int32_t code, int32_t value) {
  if (code == kMenuCodeLeftRepeat || code == kMenuCodeRightRepeat) {
    if (ChangeItem(code == kMenuCodeLeftRepeat ? kStepLeft : kStepRight)) {
      LockInput(kRepeatLockSeconds);
      PlayMenuSound(kMenuSoundMove);
    }
    return;
  }
  UiMenuStateGeneric::OnButtonRepeat(code, value);
}

bool UiMenuStateCharacterProfileBase::OnExit(int32_t from, int32_t to) {
  // Saving must come before the pointer is cleared, since SaveChoices compares the current profile
  // with it and reads the stored block through it.
  SaveChoices();
  profile = nullptr;
  return UiMenuStateGeneric::OnExit(from, to);
}

}  // namespace zyn
