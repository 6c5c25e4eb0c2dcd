#pragma once
// The orders the lobby and results screens list a session's participants in: two families,
// each choosing its order by a mode byte. The keys are read once through the match services
// and participants with equal keys keep the order they were collected in.
//
//   zyn::SortPlayerInfos(infos, zyn::PlayerInfoComparators::kResultsFamily,
//                        zyn::PlayerInfoComparators::kScoreDescending, zyn::GetUiMatchServices());

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

class PlayerInfo;
class UiMatchServices;

class PlayerInfoComparators {
 public:
  enum Family : uint8_t {
    /// By team: the lobby's sides together.
    kLobbyFamily,
    /// By score, equal scores by team: the results' standings.
    kResultsFamily,
  };
  /// Modes of the lobby family.
  static constexpr uint8_t kTeamAscending = 0, kTeamDescending = 1;
  /// Modes of the results family.
  static constexpr uint8_t kScoreDescending = 0, kScoreAscending = 1;

  /// What a participant is ordered by.
  struct Keys {
    int32_t team = 0;
    int32_t score = 0;
  };
  /// True when the family has an order of this mode; any other mode leaves the list as it is.
  static bool HasOrder(Family family, uint8_t mode);
  /// True when a goes before b in the family's order of `mode` (which must have an order).
  static bool Before(Family family, uint8_t mode, const Keys& a, const Keys& b);
};

/// Orders the whole list by the family's order of `mode`, stably; nothing for a mode without
/// an order.
void SortPlayerInfos(Array<PlayerInfo*>& infos, PlayerInfoComparators::Family family, uint8_t mode,
                     UiMatchServices& match);

}  // namespace zyn
