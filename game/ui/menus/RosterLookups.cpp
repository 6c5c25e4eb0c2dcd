/*
 * Answers questions about the character roster and the game flow table by walking them from index
 * 0 and taking the first match. The character lookups share one walker and differ in the condition
 * they pass to it. No state is kept here, so each call reads the data afresh.
 */
#include "game/ui/menus/RosterLookups.h"

#include "engine/core/hash/NameHash.h"

namespace zyn {
namespace {

// Teams that no character lookup matches: none, and the unassigned team.
constexpr int32_t kNoTeamNumber = 0;
constexpr int32_t kUnassignedTeamNumber = 13;
constexpr int32_t kFirstTeamNumber = 4;
constexpr int32_t kSecondTeamNumber = 5;

// The roster is read without a count: a null record marks its end and doubles as the "not found"
// result. That test must stay ahead of `matches`, which dereferences the record.
template <typename Matches>
const RosterCharacter* FirstCharacter(Matches matches) {
  UiMultiplayerData& data = GetUiMultiplayerData();
  for (uint32_t i = 0;; ++i) {
    const RosterCharacter* character = data.RosterAt(i);
    if (character == nullptr || matches(*character)) return character;
  }
}

// Rejects teams 0 and 13 before comparing, so a record that itself carries team 13 is still not
// found for team 13.
bool Listable(const RosterCharacter& character, int32_t team, bool all) {
  return team != kNoTeamNumber && team != kUnassignedTeamNumber && character.team == team &&
         (all || character.unitPresent);
}

}  // namespace

const RosterCharacter* FindRosterCharacter(int32_t team, uint16_t characterId, bool all) {
  return FirstCharacter([&](const RosterCharacter& c) { return Listable(c, team, all) && c.characterId == characterId; });
}

const RosterCharacter* FindRosterCharacterByName(int32_t team, uint32_t nameKey, bool all) {
  if (nameKey == 0) return nullptr;
  return FirstCharacter([&](const RosterCharacter& c) { return Listable(c, team, all) && c.nameKey == nameKey; });
}

const RosterCharacter* FindRosterCharacterByImage(int32_t imageId) {
  if (imageId == 0) return nullptr;
  return FirstCharacter([&](const RosterCharacter& c) { return c.imageId == imageId; });
}

// Does not go through Listable, so missing units count and team 13 can match. It tests both fields
// on each record, as an id may occur under several teams.
bool IsCharacterOfTeam(uint16_t characterId, int32_t team) {
  return FirstCharacter([&](const RosterCharacter& c) { return c.characterId == characterId && c.team == team; }) !=
         nullptr;
}

uint16_t LobbyCharacterModel(uint16_t characterId) {
  const RosterCharacter* character =
      FirstCharacter([&](const RosterCharacter& c) { return c.characterId == characterId; });
  return character != nullptr ? character->modelObjectId : 0;
}

uint32_t DefaultTeamCharacterKey(int32_t team) {
  if (team == kFirstTeamNumber) return NameHash("", "olvek_mp").Value();
  if (team == kSecondTeamNumber) return NameHash("", "scavenger_den_mp").Value();
  return 0;
}

uint32_t GetGameFlowValue(uint32_t key) {
  UiMultiplayerData& data = GetUiMultiplayerData();
  UiMultiplayerData::FlowKeyValue entry;
  // The walk ends when FlowEntryAt returns false. A stored value of 0 looks the same to the caller
  // as a missing key.
  for (uint32_t i = 0; data.FlowEntryAt(i, &entry); ++i)
    if (entry.key == key) return entry.value;
  return 0;
}

}  // namespace zyn
