// The session's participants as the lobby and results screens list them.
#include "engine/core/containers/Array.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/match/PlayerInfoComparators.h"

namespace zyn {
namespace {

// Adds to the end of out without clearing it. The flag is looked up just when includeFlagged is
// false.
void AppendShown(Array<PlayerInfo*>& out, Array<PlayerInfo*>& from, UiMatchServices& match, bool includeFlagged) {
  for (PlayerInfo* info : from)
    if (includeFlagged || !match.HasInfoFlag(*info, UiMatchServices::kNotInScoreListFlag)) out.PushBack(info);
}

// Local players go in before remote ones, then the sort runs over the whole of out, so entries the
// caller left in it are sorted along with the new ones.
void CollectSorted(Array<PlayerInfo*>& out, PlayerInfoComparators::Family family, uint8_t mode, bool includeFlagged) {
  UiMatchServices& match = GetUiMatchServices();
  PlayerInfoList& infos = GetPlayerInfoList();
  AppendShown(out, infos.Local(), match, includeFlagged);
  AppendShown(out, infos.Remote(), match, includeFlagged);
  SortPlayerInfos(out, family, mode, match);
}

}  // namespace

// Sorts with the lobby family of comparators; mode picks the order within it.
void MenuManagerImpl::CollectPlayerInfosSorted(Array<PlayerInfo*>& out, uint8_t mode, bool includeFlagged) {
  CollectSorted(out, PlayerInfoComparators::kLobbyFamily, mode, includeFlagged);
}

// The same collection as the lobby's, sorted with the results family instead.
void MenuManagerImpl::CollectPlayerInfosSortedAlt(Array<PlayerInfo*>& out, uint8_t mode, bool includeFlagged) {
  CollectSorted(out, PlayerInfoComparators::kResultsFamily, mode, includeFlagged);
}

}  // namespace zyn
