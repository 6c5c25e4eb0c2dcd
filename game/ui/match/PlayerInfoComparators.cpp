// The participant orders of the lobby and results screens.
#include "game/ui/match/PlayerInfoComparators.h"

#include <algorithm>
#include <vector>

#include "game/ui/UiMatchServices.h"

namespace zyn {

// Both families use the mode numbers 0 and 1, so a mode means something only together with its
// family. Mode 2, for example, has no order in either, and SortPlayerInfos then returns at once.
bool PlayerInfoComparators::HasOrder(Family family, uint8_t mode) {
  switch (family) {
    case kLobbyFamily:
      return mode == kTeamAscending || mode == kTeamDescending;
    case kResultsFamily:
      return mode == kScoreDescending || mode == kScoreAscending;
  }
  return false;
}

// Equal scores put the lower team first in both score modes. The comparisons are strict, so equal
// keys give false both ways, as std::stable_sort requires.
bool PlayerInfoComparators::Before(Family family, uint8_t mode, const Keys& a, const Keys& b) {
  if (family == kLobbyFamily) return mode == kTeamAscending ? a.team < b.team : a.team > b.team;
  if (a.score != b.score) return mode == kScoreDescending ? a.score > b.score : a.score < b.score;
  return a.team < b.team;
}

void SortPlayerInfos(Array<PlayerInfo*>& infos, PlayerInfoComparators::Family family, uint8_t mode,
                     UiMatchServices& match) {
  if (!PlayerInfoComparators::HasOrder(family, mode) || infos.Count() < 2) return;
  struct Keyed {
    PlayerInfoComparators::Keys keys;
    PlayerInfo* info = nullptr;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(infos.Count());
  // Each pointer is dereferenced, so the list must hold no null. Reading the keys beforehand keeps
  // them fixed while sorting.
  for (PlayerInfo* info : infos) keyed.push_back({{match.TeamOf(*info), match.ScoreOf(*info)}, info});
  std::stable_sort(keyed.begin(), keyed.end(), [family, mode](const Keyed& a, const Keyed& b) {
    return PlayerInfoComparators::Before(family, mode, a.keys, b.keys);
  });
  for (uint32_t i = 0; i < infos.Count(); ++i) infos[i] = keyed[i].info;
}

}  // namespace zyn
