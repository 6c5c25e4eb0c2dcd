#include "game/shell/scripts/values/GameTeamNatives.h"

#include <cstring>
#include <iterator>

#include "engine/script/natives/NativeArguments.h"

using zyn::BuiltNative;

namespace game_team_natives {
namespace {

/// The numbers with records of their own; the first record also answers every other number.
constexpr int32_t kTeamNumbers[] = {0, 4, 5};

GameTeamRecord g_teams[std::size(kTeamNumbers)];

int32_t TeamNumber(const void* self) {
  int32_t number = 0;
  std::memcpy(&number, self, sizeof number);
  return number;
}

// 0: the number names a team.
void IsTeam(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) zyn::StoreBoolResult(result, TeamNumber(self) != 0);
}
// 1 to 3: the score, set and added to.
void Score(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) zyn::StoreIntResult(result, GameTeamOf(TeamNumber(self)).score);
}
void SetScore(void* self, uint32_t n, const uint32_t* a, void*) {
  if (self != nullptr) GameTeamOf(TeamNumber(self)).score = zyn::IntArgument(n, a, 0);
}
void AddScore(void* self, uint32_t n, const uint32_t* a, void*) {
  if (self == nullptr) return;
  // Wraps as the 32-bit score word does, rather than overflowing a signed sum.
  GameTeamRecord& team = GameTeamOf(TeamNumber(self));
  team.score = static_cast<int32_t>(static_cast<uint32_t>(team.score) + zyn::WordArgument(n, a, 0));
}
// 4: the players of the team: none is filed into one yet.
void PlayerCount(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) zyn::StoreIntResult(result, 0);
}
void Number(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) zyn::StoreIntResult(result, TeamNumber(self));
}

constexpr BuiltNative kGameTeamList[] = {{0, &IsTeam},   {1, &Score},       {2, &SetScore},
                                         {3, &AddScore}, {4, &PlayerCount}, {5, &Number}};
static_assert(std::size(kGameTeamList) == 6);

}  // namespace
}  // namespace game_team_natives

GameTeamRecord& GameTeamOf(int32_t number) {
  for (size_t i = 0; i < std::size(game_team_natives::kTeamNumbers); ++i)
    if (game_team_natives::kTeamNumbers[i] == number) return game_team_natives::g_teams[i];
  return game_team_natives::g_teams[0];
}

void ResetGameTeams() {
  for (GameTeamRecord& team : game_team_natives::g_teams) team = GameTeamRecord{};
}

std::span<const BuiltNative> GameTeamNatives() { return game_team_natives::kGameTeamList; }
